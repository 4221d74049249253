#pragma once

#include "rules/ReportSelection.h"

#include <QString>
#include <QStringList>
#include <optional>

class TuData;
namespace store {
class Table;
}
struct Period;

// The report files that were written of a period, and whether they still hold its sales.

struct WrittenReport {
    QString path;                 // the newest report file of the period; empty when none
    bool holdsShownSales = false; // it holds exactly the period's sales
};

// The newest report file (".txt", ".csv" or ".xml") of the period in the user folder, under
// any shipper ID the period's files are named by: the store's, its licence's in the state, or
// a sale's. Compares it with the period's sales, which `sales` shows: a fixed-width or
// comma-separated file line by line with the lines the writer makes now, an AgXML file detail
// by detail, each as the walk over the sales and the reading of the file reach it (neither is
// held whole). A file that cannot be read holds nothing.
WrittenReport NewestReportOf(TuData& data, const Period& period, const store::Table& sales);
// The same among the files of those base names (ReportBaseNamesOf).
WrittenReport NewestReportOf(TuData& data, const store::Table& sales, const QStringList& baseNames);

// Whether the fixed-width or comma-separated report file holds, line by line, the lines the writer
// makes now of the sales `sales` shows, in its order. Throws store::Error when the file cannot be
// read.
bool ReportFileLinesAre(const store::Table& sales, const QString& path, ReportFileKind kind);

// The base names a period's report files may have ("AL0116123456"), as above.
QStringList ReportBaseNamesOf(const TuData& data, const Period& period, const store::Table& sales);
// The same, given the shipper IDs of the period's sales.
QStringList ReportBaseNamesOf(const TuData& data, const Period& period,
                              const QStringList& saleShipperIds);
