#pragma once

#include "reports/ReportFileImport.h"
#include "rules/ReportSelection.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

class TuData;

// Reading report files back into the sales table: the standard (".txt"), comma-separated
// (".csv") and AgXML (".xml") files the system writes serve as backups.

// The eight-digit reference code of a moment: its month, day, hour, minute and second as
// one decimal number MMDDhhnnss, written in upper-case hexadecimal ("485F0023" for
// 14 December 18:55:07). Sales appended within the same second share it.
QString MakeRefNum(const QDateTime& moment = QDateTime::currentDateTime());

// The report key under which an AgXML file's base name is listed: its first six characters
// (state, period, two-digit year) followed by the current store, when the name has six
// characters and its fifth and sixth are a number; else the name itself.
QString XMLFileKey(const QString& name, const QString& currentStoreId);

// The kind of a report file by its extension (letter case ignored); none for another.
std::optional<ReportFileKind> ReportFileKindOf(const QString& path);

// Appends one sale per detail of the AgXML file for the current store and saves the sales
// table. The report's state is the document's recipient's when it is a state of the states
// table, else that of the report name ("GA1416654321": state, period, year, shipper ID) that
// the file's base name, or else the document's own identifier, is; a file that gives neither
// is refused, naming what it looked at. Its shipper ID is the recipient's "Shipper ID", else
// the report name's, else the document's sender's own identifier, and is refused when it is
// not one to six digits. A file whose base name is a report name is refused when the document
// names another state (its recipient's or its identifier's) or shipper ID (its recipient's or
// its identifier's) than the name, saying both.
// Quantities are read with "." as the decimal point, as every AgXML document writes them.
//
// All or nothing: every sale is built before the first is appended; a failure (unreadable
// file, a value that is not a number or does not fit its field, a negative quantity) throws
// store::Error and appends nothing; so does a file whose sales the store holds already
// (ReportFileImport, SalesInLedgerAlready), unless options say to import them again. Returns
// the number of sales appended.
int ImportAgXML(TuData& data, const QString& filePath, ReportImportOptions options = {});

// Imports a report file of the kind for the current store with the reader of that kind
// ("Import"): the standard and comma-separated readers read the file line by line
// (ReportFileLines; the comma-separated one takes its base name too), the AgXML one the file.
// Afterwards the sales table shows every sale, also when the import fails. Nothing is appended
// when it fails, nor when the store holds the file's sales already (SalesInLedgerAlready) and
// options do not say to import them again. Returns the number of sales appended.
int ImportReportFile(TuData& data, const QString& filePath, ReportFileKind kind,
                     ReportImportOptions options = {});

// A report file that the import panel lists: its name without folder and extension, and the
// text that describes it.
struct ListedReportFile {
    QString baseName;
    QString description;
};

// The report files of the kind in the user folder, in name order: every file whose name ends
// in the kind's extension (letter case ignored) and is longer than it. Each is described by
// ReportLabel of its base name; an AgXML file by ReportLabel of XMLFileKey of its base name
// with the current store. The base names are listed as found; reading one goes through
// ReportFilePath, which makes it safe.
std::vector<ListedReportFile> ListReportFiles(TuData& data, ReportFileKind kind);

// The text of a report file as the import panel shows it: the lines of a standard or
// comma-separated file (ReadReportFileLines) one a line, an AgXML file as its UTF-8 text.
// Throws store::Error naming the file when it cannot be read.
QString ReportFileText(const QString& path, ReportFileKind kind);
