/*
 * Turns a dealer's input into a stored sale, or into a list of reasons why not. The ZIP code gives
 * the state, whose rules give the fertilizer year and period. Problems are collected along the
 * way, and the record is built only when there are none. The texts the dealer reads are composed
 * before the row is appended and saved.
 */
#include "ledger/Ledger.h"

#include "data/TuData.h"
#include "ledger/FirmLookup.h"
#include "rules/NumberText.h"
#include "rules/Period.h"
#include "rules/ReportSelection.h"
#include "rules/SaleEntry.h"
#include "store/Error.h"

#include <QLocale>

namespace {

// "Jul 2015", "Jul-Sep 2015" or "Jul 2015-Jun 2016": the months of a period.
QString periodName(const ReportingRules& rules, const QString& fertYear, const QString& period) {
    const std::optional<PeriodDays> days = PeriodDaysOf(rules, period, fertYear);
    if (!days)
        return {};
    const QDate from = days->first;
    const QDate thru = days->last;
    const QLocale c = QLocale::c();
    // The year is compared as well as the month, so a span from July 2015 to July 2016 is not
    // shown as a single month.
    if (from.month() == thru.month() && from.year() == thru.year())
        return c.toString(from, u"MMM yyyy");
    if (from.year() == thru.year())
        return c.toString(from, u"MMM") + u'-' + c.toString(thru, u"MMM yyyy");
    return c.toString(from, u"MMM yyyy") + u'-' + c.toString(thru, u"MMM yyyy");
}

} // namespace

QString ZipCodeNotFiveDigits(const QString& zip) {
    return QStringLiteral("ZIP code %1 is not a five-digit code").arg(zip);
}

QString RecordedSale::placeText() const {
    QString county = place.countyName.trimmed();
    // "Lauderdale" becomes "Lauderdale County", while a name that already ends in "County", in any
    // case, stays as it is.
    if (!county.isEmpty() && !county.endsWith(QLatin1String("County"), Qt::CaseInsensitive))
        county += QStringLiteral(" County");
    if (place.state.isEmpty())
        return county;
    // The comma is written only between two parts, so a missing county leaves just the state.
    return county.isEmpty() ? place.state : county + QStringLiteral(", ") + place.state;
}

QString RecordedSale::summary() const {
    // QUANTITY holds thousandths of a ton: "12500" is 12.5 tons, and "1000" is exactly 1 and takes
    // the singular.
    const double tons = record.QUANTITY.toDouble() / 1000;
    // All texts go into one arg() call, which replaces the places in a single pass; a "%1" inside
    // a grade or county name is therefore left alone.
    return QStringLiteral("Recorded %1 of %2 in %3, period %4 (%5)")
        .arg(tons == 1 ? QStringLiteral("1 ton")
                       : QStringLiteral("%1 tons").arg(QLocale::c().toString(tons, 'g', 12)),
             record.GRADE.trimmed(), placeText(), periodName, historyText);
}

SaleOutcome Ledger::recordSale(const SaleInput& input) {
    SaleOutcome outcome;
    // Errors are gathered instead of returned at once, so that the dealer sees all problems of the
    // input together.
    QStringList& errors = outcome.errors;
    if (input.storeId.isEmpty())
        errors.append(
            QStringLiteral("There is no store yet: set up the first store before saving a sale."));
    if (const QString problem = SaleDateProblem(input.date); !problem.isEmpty())
        errors.append(problem);

    std::optional<ZipPlace> place;
    // The form is checked before the table is searched, and `place` is assigned in the last
    // condition. It is therefore empty exactly when one of the two messages was added.
    if (input.zip.size() != zipCodeLength || !AllDigits(input.zip))
        errors.append(ZipCodeNotFiveDigits(input.zip));
    else if (!(place = LookUpZipCode(m_data, input.zip)))
        errors.append(ZipCodeNotFound(input.zip));

    SaleEntry entry;
    entry.storeID = input.storeId;
    ReportingRules rules;
    // Without a place there is no state to take rules or a licence from. The fields left unset
    // here are never stored, because an error is already listed.
    if (place) {
        entry.countyKey = place->countyKey;
        if (const std::optional<ReportingRules> ofState = RulesOfState(m_data, place->state))
            rules = *ofState;
        else
            errors.append(QStringLiteral("ZIP code %1: its state %2 is not in the states table")
                              .arg(input.zip, place->state));
        // The year and period can only be derived from a real date.
        if (input.date.isValid()) {
            entry.fertYear = FertYearOfDate(input.date, rules.begMonth);
            entry.period = PeriodOfDate(rules, input.date);
        }
        // A given ID is used even when it is empty, since only its presence is tested. Otherwise
        // the licence in the state of sale comes first, then the store's own ID, then an empty
        // text.
        entry.shipperID = input.shipperId.has_value()
                              ? *input.shipperId
                              : StoreLicenceIn(m_data, input.storeId, place->state)
                                    .value_or(StoreShipperId(m_data, input.storeId).value_or(""));
    }

    entry.taxable = input.taxable;
    // A payer named on a taxable sale is ignored, and a sale that is not taxable may leave the
    // payer empty.
    if (!input.taxable && !input.taxPayer.isEmpty()) {
        if (const std::optional<TaxPayerFirm> payer =
                WholesaleCustomer(m_data, input.storeId, input.taxPayer))
            entry.taxPayer = *payer;
        else
            errors.append(QStringLiteral("Tax payer: the store %1 has no wholesale customer "
                                         "\"%2\"")
                              .arg(input.storeId, input.taxPayer));
    }
    entry.reference = input.reference;
    entry.code = input.code;
    entry.n = input.n;
    entry.p = input.p;
    entry.k = input.k;
    entry.quantity = input.tons;
    entry.container = input.container;
    entry.use = input.use;
    entry.pesticide = input.pesticide;
    entry.secMicro = input.secondary;
    entry.ca = input.ca;
    entry.mg = input.mg;
    entry.s = input.s;
    entry.cl = input.cl;
    entry.b = input.b;
    entry.cu = input.cu;
    entry.fe = input.fe;
    entry.mn = input.mn;
    entry.zn = input.zn;
    entry.mo = input.mo;

    RecordedSale sale;
    // The record is built only from an entry without known problems, so its own checks do not add
    // errors that merely follow from a missing place.
    if (errors.isEmpty()) {
        try {
            sale.record = BuildSalesRecord(entry);
        } catch (const store::Error& e) {
            errors.append(e.message());
        }
    }
    // Past this point the list is empty, which means the ZIP code was found and `place` can be
    // read.
    if (!errors.isEmpty())
        return outcome;

    // The ZIP code is not among the values handed over in the entry, so it is added to the
    // finished record.
    sale.record.ZIP = input.zip;
    sale.place = *place;
    sale.periodName = periodName(rules, entry.fertYear, entry.period);
    sale.historyText =
        HistoryText(input.storeId, place->state, rules, entry.period.toInt(), entry.fertYear);

    store::Table& sales = m_data.UFTRS;
    AppendSalesRecord(sales, sale.record);
    sales.saveToFile(); // takes the row back when it cannot write
    // Set only after the save has returned, so a caller never gets a sale that is not in the file.
    outcome.sale = std::move(sale);
    return outcome;
}
