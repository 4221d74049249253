/*
 * Computes tonnage taxes and fees in two ways: EntryTax from the texts of one sale being typed,
 * SumPeriodTaxes from the stored rows of the sales view. Both take their rates from a TaxRates,
 * and MoneyText turns an amount into display text.
 */
#include "rules/Taxes.h"

#include "data/DealerLocale.h"
#include "store/Error.h"
#include "store/Table.h"

#include <cmath>

double EntryTax(QStringView quantity, QStringView n, QStringView p, QStringView k,
                const TaxRates& rates) {
    const QString typed = quantity.trimmed().isEmpty() ? QStringLiteral("0") : quantity.toString();
    QLocale locale = dealerLocale();
    // Without this option "1,000" would be read as a thousand in a locale that groups with commas;
    // with it the text is refused.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double q = locale.toDouble(typed.trimmed(), &ok);
    if (!ok || !std::isfinite(q))
        throw store::Error(QStringLiteral("'%1' is not a valid floating point value").arg(typed));

    const QLatin1String zero("0");
    double tax = 0;
    // Texts are compared, not values: "0.0" or an empty text does not count as zero here.
    if (n == zero && p == zero && k == zero)
        tax = q * rates.limeFee;
    else
        tax = q * rates.tonTax + q * rates.tonFee;
    if (n != zero)
        tax += q * rates.nTonTax;
    if (p != zero)
        tax += q * rates.pTonTax;
    return tax;
}

PeriodTaxes SumPeriodTaxes(const store::Table& sales, const TaxRates& rates) {
    PeriodTaxes totals;
    for (int i = 0; i < sales.recordCount(); ++i) {
        const store::RowRef row = sales.rowAt(i);
        // Another firm pays the tax of this tonnage: it is reported, not charged.
        if (row.text(u"TAXCODE").trimmed() == u"2")
            continue;
        const double q = row.toDouble(u"QUANTITY") / 1000;
        const double n = row.toDouble(u"N");
        const double p = row.toDouble(u"P");
        const double k = row.toDouble(u"K");
        totals.tonTax += rates.tonTax * q;
        totals.tonFee += rates.tonFee * q;
        if (n > 0)
            totals.nTax += rates.nTonTax * q;
        if (n == 0 && p > 0)
            totals.pTax += rates.pTonTax * q;
        if (n == 0 && p == 0 && k == 0)
            totals.limeFee += rates.limeFee * q;
    }
    return totals;
}

QString MoneyText(double amount) {
    // Six significant digits turn 1234567 into "1.23457e+06", which reads back as 1234570.
    const double rounded = QString::number(amount, 'g', 6).toDouble();
    return dealerLocale().toCurrencyString(rounded, QString(), 2);
}
