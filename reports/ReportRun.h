#pragma once

#include "rules/ReportTable.h"

#include <QString>
#include <QStringList>
#include <functional>

class TuData;

// Making the tonnage report of the sales the sales table currently shows (the selected report
// period, or every sale when none is selected), with the lines of its record file.

enum class RecordFileFormat {
    FixedWidth,     // the standard file (".txt"): one record line per sale
    CommaSeparated, // ".csv": the short header and one short line per sale
};

// The period fields of the first sale shown, which name the report files.
struct ReportPeriodFields {
    QString shipperId;
    QString storeId;
    QString state;
    QString period;
    QString fertYear;
};

// Takes the next piece of a report file's bytes.
using FileBytesWriter = std::function<void(QByteArrayView)>;

struct TonnageReportOutput {
    QStringList reportLines; // the printed report
    QByteArray fileBytes;    // the record file
    int saleCount = 0;       // the sales reported
    ReportPeriodFields first;

    QStringList fileLines() const; // the record file's lines
};

// Makes the report table anew (deleting "Report.CDS" in the user folder first), sums every
// shown sale into it, prints it under the state's name (the selected state's `STATENAME`)
// with county names from data.cCounties, makes the file lines (fixed-width lines with the
// optional part when withOptional) and closes the report table, which writes "Report.CDS".
// The sales table's cursor does not move. Throws store::Error when a sale's `QUANTITY`,
// `CONTAINER` or `USE` is not a number; the report table then stays open and empty.
// With writeFile, the file's bytes go to it in pieces as they are made, from any thread, and
// fileBytes stays empty: a large ledger's file is then never held whole. What writeFile
// throws reaches the caller.
TonnageReportOutput MakeTonnageReport(TuData& data, const QString& stateName,
                                      RecordFileFormat format, bool withOptional,
                                      const FileBytesWriter& writeFile = {});

// The base name of a report file from the first sale's fields: state, period, the last two
// digits of the fertilizer year and shipper ID ("AL0116123456").
QString RecordFileBaseName(const ReportPeriodFields& first);
