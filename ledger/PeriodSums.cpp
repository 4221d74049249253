/*
 * Keeps running totals of a period's sales, one sale per call, with the tonnage worked out by
 * AddSaleTons.
 */
#include "ledger/PeriodSums.h"

#include "rules/ReportTable.h"

void PeriodSums::add(const store::RowRef& sale, const SalesFieldIndexes& at) {
    ++sales;
    tons += AddSaleTons(tonnage, sale, at);
}

std::vector<SalesField> PeriodSums::fieldsRead() {
    return SaleTonsFields();
}
