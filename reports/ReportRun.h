#pragma once

#include "ledger/PeriodSums.h"

#include <QString>
#include <QStringList>
#include <functional>

class TuData;
struct Period;

// Making the tonnage report of a report period, with the lines of its record file.

enum class RecordFileFormat {
    FixedWidth,     // the standard file (".txt"): one record line per sale
    CommaSeparated, // ".csv": the short header and one short line per sale
};

// Takes the next piece of a report file's bytes.
using FileBytesWriter = std::function<void(QByteArrayView)>;

struct TonnageReportOutput {
    QStringList reportLines; // the printed report
    QByteArray fileBytes;    // the record file
    PeriodSums sums;         // of the sales reported

    int saleCount() const { return sums.sales; }

    QStringList fileLines() const; // the record file's lines
};

// Makes the report table anew (deleting "Report.CDS" in the user folder first), sums every
// sale of the period into it, prints the sums under the name of the period's state
// (`STATENAME`) with county names from data.cCounties, makes the file lines (fixed-width lines
// with the optional part when withOptional) and closes the report table, which writes
// "Report.CDS". No table's view, filter or cursor moves. Throws store::Error when a sale's
// `QUANTITY`, `CONTAINER` or `USE` is not a number; the report table then stays open and empty.
// With writeFile, the file's bytes go to it in pieces as they are made, from any thread, and
// fileBytes stays empty: a large ledger's file is then never held whole. What writeFile
// throws reaches the caller.
TonnageReportOutput MakeTonnageReport(TuData& data, const Period& period, RecordFileFormat format,
                                      bool withOptional, const FileBytesWriter& writeFile = {});
