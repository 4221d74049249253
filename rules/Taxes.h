#pragma once

#include "data/StateRates.h"

#include <QString>
#include <QStringView>

// The tax and fees of the sale being entered, the dealer's running estimate at the State page's
// flat rates (a period's fees follow the state's rules: PeriodFees.h), from the texts of its
// quantity (tons, as typed; blank counts as 0 and the entry shows "0") and N, P and K edits. A
// product whose N, P and K texts are each exactly "0" pays the lime fee only; any other pays the
// tonnage tax and fee, plus the nitrogen tax when N is not exactly "0" and the phosphate tax when P
// is not. The quantity is read in the dealer's number format; throws store::Error when it is not a
// number.
double EntryTax(QStringView quantity, QStringView n, QStringView p, QStringView k,
                const TaxRates& rates);

// An amount as money in the dealer's currency format with two decimals, after rounding it
// to six significant digits ("$12,345.70" for 12345.678 in the United States).
QString MoneyText(double amount);

// What the entry shows as its amount when the sale is not taxable.
inline const QString notTaxableMoneyText = QStringLiteral("$0.00");
