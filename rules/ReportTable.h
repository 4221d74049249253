#pragma once

#include "data/SalesRecord.h"
#include "rules/TonnageReport.h"

#include <QString>
#include <QStringList>

class TuData;

// The report table of a report period's sales: their tons summed, stored in "Report.CDS" and
// printed.

// Adds the tons of one sale (AddToReport with its state, use, container, tons, K, P, N, code
// and county) and returns them. Throws store::Error when its `QUANTITY`, `CONTAINER` or `USE`
// is not a number.
double AddSaleTons(TonnageSums& sums, const store::RowRef& sale, const SalesFieldIndexes& at);
// The fields AddSaleTons reads.
std::vector<SalesField> SaleTonsFields();

// Makes the report table anew and empty, open, in memory: "Report.CDS" in the user folder
// stays as it is until FileReportTable replaces it.
void MakeReportTableAnew(TuData& data);

// Writes the sums into the report table MakeReportTableAnew made and closes it, writing it as
// "Report.CDS" by replacement (store::files::replaceTableFile), and returns the sums printed
// under the state's name with county names from data.cCounties (PrintReport).
// Throws store::Error when the file cannot be written; "Report.CDS" is then unchanged.
QStringList FileReportTable(TuData& data, const TonnageSums& sums, const QString& stateName);
