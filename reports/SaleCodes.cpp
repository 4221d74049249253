/*
 * Decides whether a sale read from a report file may be stored, judging its codes, period, state,
 * fertilizer year and county. CheckSaleRecord runs the tests in a fixed order and throws at the
 * first failure. For places it asks a KnownPlaces, which looks in the states and counties tables
 * and keeps the answers. ImportAgXML makes one such object per file and passes each sale through
 * the check before appending it.
 */
#include "reports/SaleCodes.h"

#include "data/TuData.h"
#include "rules/Periods.h"
#include "store/Error.h"

#include <algorithm>
#include <optional>

namespace {

using F = SalesField;

store::Error refused(F field, const QString& message) {
    return store::Error(SalesFieldName(field) + QStringLiteral(": ") + message);
}

// Leaves the table open, so only the first lookup pays for opening it.
store::Table& opened(store::Table& table) {
    if (!table.active())
        table.open();
    return table;
}

} // namespace

// Keeps a reference, so data must outlive this object.
KnownPlaces::KnownPlaces(TuData& data) : m_data(data) {}

namespace {

// The letters of a key of up to eight Latin-1 letters as one number, nothing for another key.
std::optional<quint64> numberOfKey(QStringView key) {
    if (key.size() > 8)
        return std::nullopt;
    quint64 number = 0;
    for (const QChar c : key) {
        // A zero letter would vanish at the front of the number, letting keys of different lengths
        // collide.
        if (c.unicode() == 0 || c.unicode() > 0xff)
            return std::nullopt;
        // Each letter takes eight bits: "GA" is 0x47 then 0x41, giving 0x4741.
        number = number << 8 | c.unicode();
    }
    return number;
}

} // namespace

// State keys have two letters and county keys five, so both share one hash without clashing. A key
// that has no number is looked up every time.
template <class LookUp> bool KnownPlaces::remembered(QStringView key, LookUp lookUp) const {
    const std::optional<quint64> number = numberOfKey(key);
    if (!number)
        return lookUp();
    const auto known = m_known.constFind(*number);
    if (known != m_known.cend())
        return *known;
    const bool found = lookUp();
    // Misses are kept too, so a later change to the tables goes unnoticed by this object. This
    // write happens inside const methods: threads sharing one object would need a lock.
    m_known.insert(*number, found);
    return found;
}

bool KnownPlaces::state(QStringView stateId) const {
    if (stateId.size() != 2)
        return false;
    return remembered(stateId, [&] {
        const QString id = stateId.toString();
        // Comparing the result with the id demands the exact text, letter case included.
        return opened(m_data.cStates)
                   .lookup(QStringLiteral("STATEID"), id, QStringLiteral("STATEID")) == id;
    });
}

bool KnownPlaces::county(QStringView stateId, QStringView county) const {
    if (county == u"000")
        return true;
    if (county.size() != 3 || stateId.size() != 2)
        return false;
    const QChar letters[] = {stateId[0], stateId[1], county[0], county[1], county[2]};
    const QStringView key(letters, 5); // a state's two letters and the county's three digits
    return remembered(key, [&] {
        const QString text = key.toString();
        return opened(m_data.cCounties)
                   .lookup(QStringLiteral("COUNTYKEY"), text, QStringLiteral("COUNTYKEY")) == text;
    });
}

QString KnownPlaces::fertilizerYear(QStringView stateId, QStringView fertYear) const {
    const QString state = stateId.toString();
    auto begMonth = m_begMonths.constFind(state);
    if (begMonth == m_begMonths.cend()) {
        // Looked up without moving the states' cursor, on which the import's rules stand.
        bool isNumber = false;
        const int month = opened(m_data.cStates)
                              .lookup(QStringLiteral("STATEID"), state, QStringLiteral("BegMonth"))
                              .toInt(&isNumber);
        // A beginning month that is not a number falls back to the default of ReportingRules.
        begMonth = m_begMonths.insert(state, isNumber ? month : ReportingRules().begMonth);
    }
    ReportingRules rules;
    rules.begMonth = *begMonth;
    // Only the last two digits count here, 16 for "1516"; CheckSaleRecord compares the whole text
    // and so judges the first two.
    return FertYearEndingIn(rules, fertYear.mid(2, 2).toInt());
}

void CheckSaleRecord(const SalesRecord& record, const KnownPlaces& places) {
    // Every number field is digits by now: a quantity is above 0 when one of them is not 0.
    const bool aboveZero = std::any_of(record.QUANTITY.begin(), record.QUANTITY.end(),
                                       [](QChar c) { return c >= u'1' && c <= u'9'; });
    if (!aboveZero)
        throw refused(F::QUANTITY, QStringLiteral("\"%1\" is not above 0").arg(record.QUANTITY));
    for (const SalesFieldLayout& f : SalesLayout()) {
        if (!f.allowsCode(record[f.field]))
            throw refused(f.field,
                          QStringLiteral("\"%1\" is not one of %2")
                              .arg(record[f.field], f.codeList().join(QStringLiteral(", "))));
    }
    bool isNumber = false;
    const int period = record.PERIOD.toInt(&isNumber);
    // The length test refuses "1" and "001", which would pass as numbers.
    if (record.PERIOD.size() != 2 || !isNumber || period < 1 || period > 19)
        throw refused(F::PERIOD,
                      QStringLiteral("\"%1\" is not a period 01 to 19").arg(record.PERIOD));
    // The state comes before the year and county, since both are judged against it and county
    // "000" passes for any state.
    if (!places.state(record.STATE))
        throw refused(
            F::STATE,
            QStringLiteral("\"%1\" is not a state of the states table").arg(record.STATE));
    if (const QString fertYear = places.fertilizerYear(record.STATE, record.FERTYEAR);
        record.FERTYEAR != fertYear)
        throw refused(F::FERTYEAR,
                      QStringLiteral("\"%1\" is not a fertilizer year of %2, "
                                     "whose year ending in %3 is \"%4\"")
                          .arg(record.FERTYEAR, record.STATE, record.FERTYEAR.mid(2, 2), fertYear));
    if (!places.county(record.STATE, record.COUNTY))
        throw refused(F::COUNTY, QStringLiteral("\"%1\" is neither 000 nor a county of %2")
                                     .arg(record.COUNTY, record.STATE));
}
