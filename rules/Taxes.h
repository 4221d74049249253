#pragma once

#include "data/StateRates.h"

#include <QString>
#include <QStringView>

namespace store {
class RowRef;
class Table;
} // namespace store

// The tax and fees of the sale being entered, from the texts of its quantity (tons, as typed;
// blank counts as 0 and the entry shows "0") and N, P and K edits. A product whose N, P and K
// texts are each exactly "0" pays the lime fee only; any other pays the tonnage tax and fee,
// plus the nitrogen tax when N is not exactly "0" and the phosphate tax when P is not.
// The quantity is read in the dealer's number format; throws store::Error when it is not a
// number.
double EntryTax(QStringView quantity, QStringView n, QStringView p, QStringView k,
                const TaxRates& rates);

// The five totals of a report period.
struct PeriodTaxes {
    double tonTax = 0;
    double tonFee = 0;
    double nTax = 0;
    double pTax = 0;
    double limeFee = 0;

    double total() const { return tonTax + tonFee + nTax + pTax + limeFee; }
};

// The totals over every row of the current view of the sales table whose tax the dealer pays
// (tax code 1; a sale whose tax another firm pays, tax code 2, is reported but not charged):
// the tonnage tax and fee on every such row, the nitrogen tax on rows with N, the phosphate
// tax on rows with P but no N, the lime fee on rows without N, P and K. The cursor does not move.
// Throws store::Error when a row's `QUANTITY`, `N`, `P` or `K` is not a number.
PeriodTaxes SumPeriodTaxes(const store::Table& sales, const TaxRates& rates);

// An amount as money in the dealer's currency format with two decimals, after rounding it
// to six significant digits ("$12,345.70" for 12345.678 in the United States).
QString MoneyText(double amount);

// What the entry shows as its amount when the sale is not taxable.
inline const QString notTaxableMoneyText = QStringLiteral("$0.00");
