/*
 * Turns a party, state, fertilizer year and period code into a Period, and finds one again from a
 * month or a text. Each route ends in PeriodUnder, which takes the dates from PeriodDaysOf and
 * adds the two texts. The routes differ in the rules they hand it: the state's as they stand, the
 * state's with another frequency, or those the sales were recorded under. A step that fails gives
 * an empty optional, which its callers pass on. ParseStateMonth also looks at stored sales, so it
 * needs a TuData it may change.
 */
#include "rules/Period.h"

#include "data/TuData.h"
#include "rules/PeriodSales.h"
#include "rules/ReportSelection.h"
#include "rules/StateRules.h"
#include "store/RowRef.h"

#include <QRegularExpression>

namespace {

// The first day of a month given as "2015-07". Text of another shape gives an invalid date, which
// PeriodDaysOf tests for.
QDate monthStart(const QString& yearMonth) {
    return QDate::fromString(yearMonth + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

std::optional<Period> PeriodUnder(const ReportingRules& rules, const QString& party,
                                  const QString& state, const QString& fertYear,
                                  const QString& period) {
    // Comes first because it also checks the code: once it has given days, the period.toInt()
    // calls below cannot fail.
    const std::optional<PeriodDays> days = PeriodDaysOf(rules, period, fertYear);
    if (!days)
        return std::nullopt;
    return Period{party,
                  state,
                  fertYear,
                  period,
                  days->first,
                  days->last,
                  PeriodRangeText(rules, period.toInt(), fertYear),
                  HistoryText(party, state, rules, period.toInt(), fertYear)};
}

namespace {

// The period of a party in a state that holds the month (1 to 12) of the two-digit year yy,
// under the state's rule or, when given, in periods of another frequency.
std::optional<Period> periodHolding(const TuData& data, const QString& party, const QString& state,
                                    int month, int yy, std::optional<int> frequency = {}) {
    std::optional<ReportingRules> rules = RulesOfState(data, state);
    // The month must be checked here: "AL 2015-13" fits the pattern of ParseStateMonth and gets
    // this far.
    if (!rules || month < 1 || month > 12)
        return std::nullopt;
    // Changes a copy of the rules that belongs to this call; the state's first month stays in
    // force.
    if (frequency)
        rules->reportBy = *frequency;
    // Codes are compared and stored as two digits, so 1 becomes "01".
    const QString period = PeriodOfMonth(*rules, month).rightJustified(2, QLatin1Char('0'));
    return PeriodUnder(*rules, party, state, FertYearOfPeriod(*rules, period.toInt(), yy), period);
}

// The frequency whose periods span the months from the first to the last.
std::optional<int> frequencyOfSpan(int firstMonth, int firstYear, int lastMonth, int lastYear) {
    // Both end months count: July to September 2015 is (2015 * 12 + 9) - (2015 * 12 + 7) + 1 = 3,
    // a quarter. Months in reverse order give 0 or less and end in the default, which leaves the
    // state's own frequency in place.
    switch ((lastYear * 12 + lastMonth) - (firstYear * 12 + firstMonth) + 1) {
    case 1:
        return ReportingRules::Monthly;
    case 3:
        return ReportingRules::Quarterly;
    case 6:
        return ReportingRules::SemiAnnual;
    case 12:
        return ReportingRules::Annual;
    default:
        return std::nullopt;
    }
}

bool inSaleYears(int year) {
    return year >= firstSaleYear && year <= lastSaleYear;
}

} // namespace

std::optional<PeriodDays> PeriodDaysOf(const ReportingRules& rules, const QString& period,
                                       const QString& fertYear) {
    bool isNumber = false;
    const int code = period.toInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    const QString year = ReportYearOf(rules, fertYear, code);
    const QDate first = monthStart(FromMonthOf(rules, year, code));
    const QDate thru = monthStart(ThruMonthOf(rules, year, code));
    if (!first.isValid() || !thru.isValid())
        return std::nullopt;
    // thru is the first day of the last month, so its length less one leads to the last day:
    // February 1, 2016 plus 28 days is February 29.
    return PeriodDays{first, thru.addDays(thru.daysInMonth() - 1)};
}

std::optional<store::Record> StateRowOf(const TuData& data, const QString& state) {
    const std::vector<store::Record> rows =
        data.cStates.rowsHolding(QStringLiteral("STATEID"), {state});
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

std::optional<ReportingRules> RulesOfState(const TuData& data, const QString& state) {
    const std::optional<store::Record> row = StateRowOf(data, state);
    if (!row)
        return std::nullopt;
    // The RowRef points at the local copy of the row, so it must not be kept beyond this call.
    return ReportingRulesOf(store::RowRef(&data.cStates, &*row));
}

QString StateNameOf(const TuData& data, const QString& state) {
    const std::optional<store::Record> row = StateRowOf(data, state);
    return row ? store::RowRef(&data.cStates, &*row).text(u"STATENAME") : QString();
}

std::optional<Period> PeriodOf(const TuData& data, const QString& party, const QString& state,
                               const QString& fertYear, const QString& period) {
    const std::optional<ReportingRules> rules = RulesOfState(data, state);
    if (!rules)
        return std::nullopt;
    return PeriodUnder(*rules, party, state, fertYear, period);
}

std::optional<Period> StoredPeriodOf(const TuData& data, const QString& party, const QString& state,
                                     const QString& fertYear, const QString& period,
                                     const QDate& saleDate) {
    const std::optional<ReportingRules> now = RulesOfState(data, state);
    if (!now)
        return std::nullopt;
    // A code that is not a number reaches RulesOfStoredPeriod as 0; PeriodUnder then refuses the
    // text itself.
    return PeriodUnder(RulesOfStoredPeriod(*now, period.toInt(), fertYear, saleDate), party, state,
                       fertYear, period);
}

std::optional<Period> PeriodOfMonths(const TuData& data, const QString& party, const QString& state,
                                     const QDate& firstMonth,
                                     const std::optional<QDate>& lastMonth) {
    if (!firstMonth.isValid() || !inSaleYears(firstMonth.year()))
        return std::nullopt;
    const std::optional<int> frequency =
        lastMonth ? frequencyOfSpan(firstMonth.month(), firstMonth.year(), lastMonth->month(),
                                    lastMonth->year())
                  : std::nullopt;
    // The last month has done its work in the frequency; the result is the period that holds the
    // first month. August to October 2015 spans three months and gives the quarter August lies in,
    // which may begin before August. Two digits of the year are enough because inSaleYears has
    // settled the century.
    return periodHolding(data, party, state, firstMonth.month(), firstMonth.year() % 100,
                         frequency);
}

std::optional<Period> ParseHistoryText(const TuData& data, const QString& text) {
    // "0S1001 in AL  Jul 1, 2015 - Jul 31, 2015": the party, the state, the first and the last
    // month, which tell the frequency.
    static const QRegularExpression history(
        QStringLiteral(R"(^\s*(\S{1,6}) in ([A-Z]{2})  ([A-Z][a-z]{2}) \d{1,2}, (\d{4}) - )"
                       R"(([A-Z][a-z]{2}) \d{1,2}, (\d{4})$)"));
    // The two blanks after the state are part of the pattern. The day numbers must be there but
    // are dropped: both months are passed on as their first day.
    const QRegularExpressionMatch m = history.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return PeriodOfMonths(data, m.captured(1), m.captured(2),
                          QDate(m.captured(4).toInt(), MonthOfAbbrev(m.captured(3)), 1),
                          QDate(m.captured(6).toInt(), MonthOfAbbrev(m.captured(5)), 1));
}

namespace {

// The stored period of the party in the state that holds the month, under the rule its sales
// were recorded under: `now`, the period of the state's rule, when it holds sales, else the
// first stored period whose months hold it; nothing when none does.
std::optional<Period> storedPeriodHolding(TuData& data, const Period& now, const QDate& month) {
    // A lookup of the exact key comes before the pass over all sales that StoredPeriodKeys makes.
    if (StoredSales(data).table().holdsRow(QStringLiteral("StoreID;State;Period;FertYear"),
                                           {now.storeId, now.state, now.period, now.fertYear}))
        return now;
    // The keys come sorted, so when several stored periods hold the month, the one with the lowest
    // fertilizer year, then the lowest code, is returned.
    for (const StoredPeriodKey& key : StoredPeriodKeys(data)) {
        if (key.storeId != now.storeId || key.state != now.state)
            continue;
        std::optional<Period> stored =
            StoredPeriodOf(data, key.storeId, key.state, key.fertYear, key.period, key.saleDate);
        if (stored && stored->first <= month && month <= stored->last)
            return stored;
    }
    return std::nullopt;
}

} // namespace

std::optional<Period> ParseStateMonth(TuData& data, const QString& text, const QString& storeId) {
    static const QRegularExpression stateMonth(QStringLiteral(R"(^([A-Z]{2}) (\d{4})-(\d{2})$)"));
    const QRegularExpressionMatch m = stateMonth.match(text);
    if (!m.hasMatch() || storeId.isEmpty() || !inSaleYears(m.captured(2).toInt()))
        return std::nullopt;
    const int year = m.captured(2).toInt();
    const int month = m.captured(3).toInt();
    const std::optional<Period> now =
        periodHolding(data, storeId, m.captured(1), month, year % 100);
    if (!now)
        return std::nullopt;
    // periodHolding has accepted the month, so this date is valid.
    return storedPeriodHolding(data, *now, QDate(year, month, 1)).value_or(*now);
}

std::optional<Period> ParsePeriod(TuData& data, const QString& text, const QString& storeId) {
    // No text fits both patterns, so a history text that fails here fails below too. storeId plays
    // no part in this form, which names its own party.
    if (std::optional<Period> period = ParseHistoryText(data, text))
        return period;
    return ParseStateMonth(data, text, storeId);
}
