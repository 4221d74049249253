/*
 * Turns the input of a sale into a finished sales record, stores it, and reads stored sales back
 * by report period. composeSale() holds the checks for single and batched sales alike: it settles
 * the place first, because the state found there leads to the rules, the period and the shipper
 * ID, then fills a SaleEntry for BuildSalesRecord(). recordSale() appends the result and saves at
 * once, while a SaleBatch collects records in a SalesImport until commit(). What composing looks
 * up is kept in Lookups for the ledger's lifetime, so a later change of those tables is not
 * noticed by the same ledger.
 */
#include "ledger/Ledger.h"

#include "data/TuData.h"
#include "ledger/FirmLookup.h"
#include "ledger/SalePlace.h"
#include "rules/NumberText.h"
#include "rules/ReportSelection.h"
#include "rules/SaleEntry.h"
#include "rules/TonnageReport.h"
#include "store/Error.h"
#include "store/RowRef.h"

#include <QHash>
#include <QLocale>

namespace {

// "Jul 2015", "Jul-Sep 2015" or "Jul 2015-Jun 2016": the months of a period.
QString periodName(const ReportingRules& rules, const QString& fertYear, const QString& period) {
    const std::optional<PeriodDays> days = PeriodDaysOf(rules, period, fertYear);
    // A period that the rules cannot turn into days gets an empty name, not an error.
    if (!days)
        return {};
    const QDate from = days->first;
    const QDate thru = days->last;
    // The C locale keeps the month names English whatever the language of the machine.
    const QLocale c = QLocale::c();
    // The year is compared as well, or a period ending in the same month a year later would pass
    // for a single month.
    if (from.month() == thru.month() && from.year() == thru.year())
        return c.toString(from, u"MMM yyyy");
    if (from.year() == thru.year())
        return c.toString(from, u"MMM") + u'-' + c.toString(thru, u"MMM yyyy");
    return c.toString(from, u"MMM yyyy") + u'-' + c.toString(thru, u"MMM yyyy");
}

// The part of the input a field of the record comes from.
SaleInputPart partOf(SalesField field) {
    switch (field) {
    case SalesField::StoreID:
        return SaleInputPart::Store;
    case SalesField::FERTYEAR:
    case SalesField::PERIOD:
        return SaleInputPart::Date;
    case SalesField::SHIPPERID:
        return SaleInputPart::Shipper;
    case SalesField::REFNUM:
        return SaleInputPart::Reference;
    case SalesField::FERTCODE:
        return SaleInputPart::Code;
    case SalesField::N:
        return SaleInputPart::N;
    case SalesField::P:
        return SaleInputPart::P;
    case SalesField::K:
        return SaleInputPart::K;
    case SalesField::QUANTITY:
        return SaleInputPart::Tons;
    case SalesField::TAXCODE:
    case SalesField::FIRMNAME:
        return SaleInputPart::TaxPayer;
    case SalesField::ZIP:
    case SalesField::STATE:
    case SalesField::COUNTY:
        return SaleInputPart::Place;
    // Fields without a case of their own are reported here, so that every SaleValueError finds a
    // part of the input.
    default:
        return SaleInputPart::Secondary;
    }
}

// Calls find() only the first time a key is asked for. A failed look-up is kept too, as an empty
// optional, so a wrong ZIP code repeated over many lines is searched for once. The reference
// points into the hash, and a later insert into that hash may invalidate it: use or copy the value
// before asking the same hash again.
template <class Key, class Value, class Find>
const Value& remembered(QHash<Key, Value>& known, const Key& key, Find find) {
    auto it = known.constFind(key);
    if (it == known.constEnd())
        it = known.insert(key, find());
    return *it;
}

} // namespace

// What a ledger looked up already, by the texts it looked them up by.
struct Ledger::Lookups {
    QHash<QString, std::optional<ZipPlace>> zips;
    QHash<QString, std::optional<ZipPlace>> counties; // by state, tab, county
    QHash<QString, std::optional<ReportingRules>> rules;
    using Pair = std::pair<QString, QString>;
    QHash<Pair, QString> shippers;                      // by store and state
    QHash<QString, std::optional<TaxPayerFirm>> payers; // by store, tab, FirmID
    struct Texts {
        QString periodName;
        QString historyText;
    };
    QHash<std::pair<Pair, Pair>, Texts> periods; // by store and state, year and period
    struct YearAndPeriod {
        QString fertYear;
        QString period;
    };
    QHash<std::pair<QString, qint64>, YearAndPeriod> periodsOfDays; // by state and day
    // Counts the ZIP codes that were not remembered yet; a repeated code does not raise it.
    int zipsLookedUp = 0;
};

namespace {

// After this many ZIP codes looked up one at a time, the table is read whole: a query each
// costs more than reading it once for a batch of many places.
constexpr int zipLookUpsBeforeReading = 4;

} // namespace

Ledger::Ledger(TuData& data) : m_data(data), m_lookups(std::make_unique<Lookups>()) {}

Ledger::~Ledger() = default;

QString ZipCodeNotFiveDigits(const QString& zip) {
    if (zip.isEmpty())
        return QStringLiteral("ZIP code: none was given (a ZIP code has five digits)");
    return QStringLiteral("ZIP code %1 is not a five-digit code").arg(zip);
}

QStringList SaleOutcome::messages() const {
    QStringList texts;
    for (const SaleProblem& problem : problems)
        texts.append(problem.message);
    return texts;
}

QString RecordedSale::placeText() const {
    return PlaceText(place);
}

QString RecordedSale::tonsText() const {
    // QUANTITY holds thousandths of a ton: 12500 gives 12.5 and the text "12.5 tons". Twelve
    // significant digits hide the rounding tail of the division.
    const double tons = record.QUANTITY.toDouble() / 1000;
    return tons == 1 ? QStringLiteral("1 ton")
                     : QStringLiteral("%1 tons").arg(QLocale::c().toString(tons, 'g', 12));
}

QString RecordedSale::gradeText() const {
    return ReportGradeText(record.N, record.P, record.K).trimmed();
}

QString RecordedSale::summary() const {
    return QStringLiteral("Recorded %1 of %2 in %3, period %4 (%5)")
        .arg(tonsText(), gradeText(), placeText(), periodName, historyText);
}

// Returns the place, or adds one reason to `problems` and returns nothing, so a missing place
// always comes with a refusal.
std::optional<ZipPlace> Ledger::placeOf(const SaleInput& input,
                                        std::vector<SaleProblem>& problems) {
    const auto refused = [&problems](const QString& message) {
        problems.push_back({SaleInputPart::Place, message});
        return std::nullopt;
    };
    // State and county count only while the ZIP code is empty; a ZIP code given beside them
    // decides alone. With all three empty the ZIP test below reports that none was given.
    if (input.zip.isEmpty() && (!input.state.isEmpty() || !input.county.isEmpty())) {
        if (input.state.isEmpty() || input.county.isEmpty())
            return refused(QStringLiteral("Place: a county needs its state, and a state its "
                                          "county, where no ZIP code is given"));
        // The tab keeps state and county apart in the key, so that two different pairs do not run
        // together into one text.
        const std::optional<ZipPlace>& place =
            remembered(m_lookups->counties, input.state + u'\t' + input.county,
                       [&] { return CountyPlace(m_data, input.state, input.county); });
        if (!place)
            return refused(CountyNotFound(input.state, input.county));
        return place;
    }
    if (input.zip.size() != zipCodeLength || !AllDigits(input.zip))
        return refused(ZipCodeNotFiveDigits(input.zip));
    const std::optional<ZipPlace>& place = remembered(m_lookups->zips, input.zip, [&] {
        // The count meets the limit once, so a ledger reads the table whole at most one time, just
        // before its fourth new code is looked up. A table that is not active is left as it is.
        if (++m_lookups->zipsLookedUp == zipLookUpsBeforeReading && m_data.ZipCodes.active())
            m_data.ZipCodes.readRows();
        return LookUpZipCode(m_data, input.zip);
    });
    if (!place)
        return refused(ZipCodeNotFound(input.zip));
    return place;
}

// Goes on after a refusal so that the outcome lists the reasons together. Without a place there
// are no rules, so the checks that need them are skipped and add no follow-on messages. The
// outcome holds a sale only when `problems` stayed empty.
SaleOutcome Ledger::composeSale(const SaleInput& input) {
    SaleOutcome outcome;
    std::vector<SaleProblem>& problems = outcome.problems;
    if (input.storeId.isEmpty())
        problems.push_back(
            {SaleInputPart::Store,
             QStringLiteral(
                 "There is no store yet: set up the first store before saving a sale.")});
    if (const QString problem = DateProblem(input.date); !problem.isEmpty())
        problems.push_back({SaleInputPart::Date, problem});

    const std::optional<ZipPlace> place = placeOf(input, problems);

    SaleEntry entry;
    entry.storeID = input.storeId;
    ReportingRules rules;
    if (place) {
        entry.countyKey = place->countyKey;
        // For a state without rules, `rules` keeps its default values and the steps below still
        // run on them; the problem added here keeps their results out of any record.
        if (const std::optional<ReportingRules>& ofState = remembered(
                m_lookups->rules, place->state, [&] { return RulesOfState(m_data, place->state); }))
            rules = *ofState;
        else
            problems.push_back({SaleInputPart::Place,
                                QStringLiteral("ZIP code %1: its state %2 is not in the states "
                                               "table")
                                    .arg(input.zip, place->state)});
        // A fertilizer year that leaves the years would name others in its text.
        if (DateProblem(input.date).isEmpty()) {
            // Asked only about a date that passed DateProblem(), so that one bad date does not
            // give two messages.
            if (const QString problem = SaleDateProblem(input.date, rules.begMonth);
                !problem.isEmpty())
                problems.push_back({SaleInputPart::Date, problem});
        }
        // A valid date outside the accepted years still comes through here, but its problem is
        // already listed. An invalid one has no day to look up by.
        if (input.date.isValid()) {
            // The rules follow from the state, so state and day are enough for the key: many sales
            // of one day in one state work out their period once.
            const Lookups::YearAndPeriod& of =
                remembered(m_lookups->periodsOfDays, {place->state, input.date.toJulianDay()}, [&] {
                    return Lookups::YearAndPeriod{FertYearOfDate(input.date, rules.begMonth),
                                                  PeriodOfDate(rules, input.date)};
                });
            entry.fertYear = of.fertYear;
            entry.period = of.period;
        }
        // An ID that is set but empty still counts as given. Otherwise the licence in the state
        // comes first, then the store's own ID, then an empty text. value_or() evaluates its
        // argument in any case, so both rows are read, but once for each store and state.
        entry.shipperID =
            input.shipperId.has_value()
                ? *input.shipperId
                : remembered(m_lookups->shippers, {input.storeId, place->state}, [&] {
                      return StoreLicenceIn(m_data, input.storeId, place->state)
                          .value_or(StoreShipperId(m_data, input.storeId).value_or(""));
                  });
    }

    entry.taxable = input.taxable;
    // A payer named on a taxable sale is not looked up. An untaxed sale that names none goes on
    // with the entry's default payer.
    if (!input.taxable && !input.taxPayer.isEmpty()) {
        if (const std::optional<TaxPayerFirm>& payer =
                remembered(m_lookups->payers, input.storeId + u'\t' + input.taxPayer, [&] {
                    return WholesaleCustomer(m_data, input.storeId, input.taxPayer);
                }))
            entry.taxPayer = *payer;
        else
            problems.push_back({SaleInputPart::TaxPayer,
                                QStringLiteral("Tax payer: the store %1 has no wholesale customer "
                                               "\"%2\"")
                                    .arg(input.storeId, input.taxPayer)});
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
    // Tried only while nothing is refused, because the entry may otherwise lack its place, period
    // or payer. The exception ends the building at one field, so this step adds at most one
    // problem.
    if (problems.empty()) {
        try {
            sale.record = BuildSalesRecord(entry);
        } catch (const SaleValueError& e) {
            problems.push_back({partOf(e.field()), e.message()});
        }
    }
    if (!problems.empty())
        return outcome;

    // `place` is set here, since a sale without one has returned above. The ZIP code is taken from
    // the place and not from the input, which has none for a sale given by state and county.
    sale.record.ZIP = place->zip;
    sale.record.SALEDATE = SaleDateText(input.date);
    sale.place = *place;
    // Both texts depend on store, state, year and period, so all four are in the key; the rules
    // need no part of it, as the state settles them.
    const Lookups::Texts& texts = remembered(
        m_lookups->periods, {{input.storeId, place->state}, {entry.fertYear, entry.period}}, [&] {
            return Lookups::Texts{periodName(rules, entry.fertYear, entry.period),
                                  HistoryText(input.storeId, place->state, rules,
                                              entry.period.toInt(), entry.fertYear)};
        });
    sale.periodName = texts.periodName;
    sale.historyText = texts.historyText;
    outcome.sale = std::move(sale);
    return outcome;
}

// When saving throws, the outcome is lost with the exception, so a sale that is returned is one
// that was stored.
SaleOutcome Ledger::recordSale(const SaleInput& input) {
    SaleOutcome outcome = composeSale(input);
    if (!outcome.sale)
        return outcome;
    store::Table& sales = m_data.UFTRS;
    AppendSalesRecord(sales, outcome.sale->record);
    sales.saveToFile(); // takes the row back when it cannot write
    return outcome;
}

SaleBatch::SaleBatch(Ledger& ledger)
    : m_ledger(ledger), m_import(std::make_unique<SalesImport>(ledger.data().UFTRS, true)) {}

SaleBatch::~SaleBatch() = default;

// The record joins the import only after it was composed in full, so added() does not count
// refused sales.
SaleOutcome SaleBatch::add(const SaleInput& input) {
    SaleOutcome outcome = m_ledger.composeSale(input);
    if (!outcome.sale)
        return outcome;
    m_import->append(outcome.sale->record);
    return outcome;
}

int SaleBatch::added() const {
    return m_import->appended();
}

void SaleBatch::commit() {
    m_import->save();
}

QSet<QString> StoredReferences(TuData& data, const QString& storeId) {
    store::Table& sales = data.UFTRS;
    if (!sales.active())
        sales.open();
    const int store = sales.requireField(u"StoreID");
    const int reference = sales.requireField(u"REFNUM");
    QSet<QString> references;
    // Only the two columns needed are asked for, and other stores' rows are passed over by
    // comparing the text. A reference that stands on several sales is in the set once.
    sales.forEachStoredRow({store, reference}, [&](const store::RowRef& row) {
        if (row.text(store) == storeId)
            references.insert(row.text(reference));
    });
    return references;
}

std::vector<Period> Ledger::periods(const QString& storeId) {
    std::vector<Period> found;
    // The keys cover the sales of every store, so those of other stores are dropped here; the
    // order of the rest is kept.
    for (const StoredPeriodKey& key : StoredPeriodKeys(m_data)) {
        if (key.storeId != storeId)
            continue;
        if (std::optional<Period> stored =
                StoredPeriodOf(m_data, storeId, key.state, key.fertYear, key.period, key.saleDate))
            found.push_back(std::move(*stored));
    }
    return found;
}

PeriodSales Ledger::sales(const Period& period) {
    return PeriodSales(m_data, period);
}

PeriodSums Ledger::sums(const Period& period) {
    // Held in a variable because `sales` refers to the table it gives out; it has to last until
    // the loop has ended.
    const PeriodSales ofPeriod(m_data, period);
    const store::Table& sales = ofPeriod.table();
    const SalesFieldIndexes at(sales);
    std::vector<int> fields;
    // The rows are read for the fields PeriodSums names, so a field that add() comes to use must
    // be listed in fieldsRead() too. `at` finds the columns once, before the loop, and not for
    // each row.
    for (SalesField field : PeriodSums::fieldsRead())
        fields.push_back(at[field]);
    PeriodSums sums;
    sales.forEachShownRow([&](const store::RowRef& sale) { sums.add(sale, at); }, fields);
    return sums;
}
