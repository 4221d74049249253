#pragma once

#include "data/SalesRecord.h"
#include "rules/TonnageReport.h"

#include <QString>
#include <QStringList>

class TuData;

// The report table of the sales the sales table currently shows (the selected report period,
// or every sale when none is selected): their tons summed, stored in "Report.CDS" and printed.

// Adds the tons of one sale (AddToReport with its state, use, container, tons, K, P, N, code
// and county). Throws store::Error when its `QUANTITY`, `CONTAINER` or `USE` is not a number.
void AddSaleTons(TonnageSums& sums, const store::RowRef& sale, const SalesFieldIndexes& at);
// The fields AddSaleTons reads.
std::vector<SalesField> SaleTonsFields();

// The sums of every sale of the current view of the sales table. The cursor does not move.
// Throws store::Error when a sale's `QUANTITY`, `CONTAINER` or `USE` is not a number.
TonnageSums SumTonnage(const store::Table& sales);

// Makes the report table anew and empty, open: deletes "Report.CDS" in the user folder first.
// Throws store::Error when the file cannot be deleted.
void MakeReportTableAnew(TuData& data);

// Writes the sums into the report table MakeReportTableAnew made, prints it under the state's
// name with county names from data.cCounties (PrintReport) and closes it, which writes
// "Report.CDS". Returns the printed report.
QStringList FileReportTable(TuData& data, const TonnageSums& sums, const QString& stateName);
