#include "ledger/Ledger.h"

#include "data/TuData.h"
#include "ledger/FirmLookup.h"
#include "rules/Periods.h"
#include "rules/ReportSelection.h"
#include "rules/SaleEntry.h"
#include "rules/StateRules.h"
#include "store/Error.h"
#include "store/RowRef.h"

#include <QLocale>

namespace {

bool isFiveDigits(const QString& zip) {
    if (zip.size() != zipCodeLength)
        return false;
    for (const QChar c : zip) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// "Jul 2015", "Jul-Sep 2015" or "Jul 2015-Jun 2016": the months of a period.
QString periodName(const ReportingRules& rules, const QString& fertYear, int period) {
    const QString year = ReportYearOf(rules, fertYear, period);
    const QDate from = QDate::fromString(FromMonthOf(rules, year, period), u"yyyy-MM");
    const QDate thru = QDate::fromString(ThruMonthOf(rules, year, period), u"yyyy-MM");
    if (!from.isValid() || !thru.isValid())
        return {};
    const QLocale c = QLocale::c();
    if (from == thru)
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
    if (!county.isEmpty() && !county.endsWith(QLatin1String("County"), Qt::CaseInsensitive))
        county += QStringLiteral(" County");
    if (place.state.isEmpty())
        return county;
    return county.isEmpty() ? place.state : county + QStringLiteral(", ") + place.state;
}

QString RecordedSale::summary() const {
    const double tons = record.QUANTITY.toDouble() / 1000;
    return QStringLiteral("Recorded %1 of %2 in %3, period %4 (%5)")
        .arg(tons == 1 ? QStringLiteral("1 ton")
                       : QStringLiteral("%1 tons").arg(QLocale::c().toString(tons, 'g', 12)),
             record.GRADE.trimmed(), placeText(), periodName, historyText);
}

SaleOutcome Ledger::recordSale(const SaleInput& input) {
    SaleOutcome outcome;
    QStringList& errors = outcome.errors;
    if (input.storeId.isEmpty())
        errors.append(
            QStringLiteral("There is no store yet: set up the first store before saving a sale."));
    if (const QString problem = SaleDateProblem(input.date); !problem.isEmpty())
        errors.append(problem);

    std::optional<ZipPlace> place;
    if (!isFiveDigits(input.zip))
        errors.append(ZipCodeNotFiveDigits(input.zip));
    else if (!(place = LookUpZipCode(m_data, input.zip)))
        errors.append(ZipCodeNotFound(input.zip));

    SaleEntry entry;
    entry.storeID = input.storeId;
    ReportingRules rules;
    if (place) {
        entry.countyKey = place->countyKey;
        const std::vector<store::Record> states =
            m_data.cStates.rowsHolding(QStringLiteral("STATEID"), {place->state});
        if (states.empty())
            errors.append(QStringLiteral("ZIP code %1: its state %2 is not in the states table")
                              .arg(input.zip, place->state));
        else
            rules = ReportingRulesOf(store::RowRef(&m_data.cStates, &states.front()));
        if (input.date.isValid()) {
            entry.fertYear = FertYearOfDate(input.date, rules.begMonth);
            entry.period = PeriodOfDate(rules, input.date);
        }
        entry.shipperID = input.shipperId.has_value()
                              ? *input.shipperId
                              : StoreLicenceIn(m_data, input.storeId, place->state)
                                    .value_or(StoreShipperId(m_data, input.storeId).value_or(""));
    }

    entry.taxable = input.taxable;
    if (!input.taxable && !input.taxPayer.isEmpty()) {
        const std::optional<TaxPayingFirm> payer =
            WholesaleCustomer(m_data, input.storeId, input.taxPayer);
        if (!payer) {
            errors.append(QStringLiteral("Tax payer: the store %1 has no wholesale customer "
                                         "\"%2\"")
                              .arg(input.storeId, input.taxPayer));
        } else {
            entry.taxPayer.lookup = TaxPayerFirm::Lookup::Found;
            entry.taxPayer.name = payer->name;
            entry.taxPayer.address = payer->address;
            entry.taxPayer.city = payer->city;
            entry.taxPayer.state = payer->state;
            entry.taxPayer.zipCode = payer->zipCode;
        }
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
    if (errors.isEmpty()) {
        try {
            sale.record = BuildSalesRecord(entry);
        } catch (const store::Error& e) {
            errors.append(e.message());
        }
    }
    if (!errors.isEmpty())
        return outcome;

    sale.record.ZIP = input.zip;
    sale.place = *place;
    const int period = entry.period.toInt();
    sale.periodName = periodName(rules, entry.fertYear, period);
    sale.historyText = HistoryText(input.storeId, place->state, rules, period, entry.fertYear);

    store::Table& sales = m_data.UFTRS;
    AppendSalesRecord(sales, sale.record);
    sales.saveToFile(); // takes the row back when it cannot write
    outcome.sale = std::move(sale);
    return outcome;
}
