/*
 * Estimates the tax of one typed sale and formats amounts as money, choosing the charges by
 * comparing texts, not numbers.
 */
#include "rules/Taxes.h"

#include "data/DealerLocale.h"
#include "store/Error.h"

#include <cmath>

double EntryTax(QStringView quantity, QStringView n, QStringView p, QStringView k,
                const TaxRates& rates) {
    const QString typed = quantity.trimmed().isEmpty() ? QStringLiteral("0") : quantity.toString();
    QLocale locale = dealerLocale();
    // In the United States format "1,234" is thus refused, not read as 1234.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double q = locale.toDouble(typed.trimmed(), &ok);
    if (!ok || !std::isfinite(q))
        throw store::Error(QStringLiteral("'%1' is not a valid floating point value").arg(typed));

    const QLatin1String zero("0");
    double tax = 0;
    if (n == zero && p == zero && k == zero)
        tax = q * rates.limeFee;
    else
        tax = q * rates.tonTax + q * rates.tonFee;
    // A blank or "0.0" is not the text "0", so it is charged like a product with nitrogen.
    if (n != zero)
        tax += q * rates.nTonTax;
    if (p != zero)
        tax += q * rates.pTonTax;
    return tax;
}

QString MoneyText(double amount) {
    const double rounded = QString::number(amount, 'g', 6).toDouble();
    return dealerLocale().toCurrencyString(rounded, QString(), 2);
}
