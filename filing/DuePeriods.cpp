#include "filing/DuePeriods.h"

#include "data/TuData.h"
#include "filing/DueDates.h"
#include "filing/WrittenReports.h"
#include "ledger/Ledger.h"
#include "rules/FeesOfPeriod.h"
#include "rules/Period.h"
#include "rules/PeriodSales.h"
#include "rules/Periods.h"
#include "rules/StateRules.h"
#include "store/RowRef.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace {

QList<int> periodsOf(int reportBy) {
    switch (reportBy) {
    case ReportingRules::Monthly:
        return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    case ReportingRules::Quarterly:
        return {13, 14, 15, 16};
    case ReportingRules::SemiAnnual:
        return {17, 18};
    case ReportingRules::Annual:
        return {19};
    default:
        return {};
    }
}

struct PeriodKey {
    QString state;
    QString fertYear;
    QString period;
    bool operator<(const PeriodKey& other) const {
        return std::tie(state, fertYear, period) <
               std::tie(other.state, other.fertYear, other.period);
    }
};

// The periods of the store's sales in the state.
std::set<PeriodKey> periodsWithSales(const TuData& data, const QString& state) {
    std::set<PeriodKey> keys;
    const store::Table& sales = data.UFTRS;
    for (const store::Record& sale :
         sales.rowsHolding(QStringLiteral("StoreID;STATE"), {data.firms.CurrentStoreID, state})) {
        const store::RowRef row(&sales, &sale);
        keys.insert({state, row.text(u"FERTYEAR"), row.text(u"PERIOD")});
    }
    return keys;
}

// A period due, with its sales, tons, fees and filing state read through a view of its own.
DuePeriod dueOf(TuData& data, const Period& period, const QDate& today) {
    DuePeriod due;
    due.historyText = period.historyText;
    due.state = period.state;
    due.period = period.period;
    due.fertYear = period.fertYear;
    due.first = period.first;
    due.last = period.last;
    due.due = DueDateOf(data, period.state, period.last);

    Ledger ledger(data);
    const PeriodSums sums = ledger.sums(period);
    due.sales = sums.sales;
    due.tons = sums.tons;
    const PeriodSales periodSales = ledger.sales(period);
    const store::Table& sales = periodSales.table();
    const WrittenReport written = NewestReportOf(data, period, sales);
    due.reportFile = written.path;
    if (!written.path.isEmpty())
        due.filing =
            written.holdsShownSales ? FilingState::Written : FilingState::ChangedSinceWritten;
    // A period written as it stands is taken as filed; any other is paid today.
    const PeriodFees fees =
        FeesOfPeriod(data, period, sales,
                     due.filing == FilingState::Written ? std::nullopt : std::optional(today));
    due.tonsDecimals = fees.tonsDecimals;
    due.fees = fees.fees();
    due.penalty = fees.penalty();
    due.notes = fees.notes();
    return due;
}

} // namespace

QString FilingStateText(FilingState state) {
    switch (state) {
    case FilingState::NotWritten:
        break;
    case FilingState::Written:
        return QStringLiteral("written");
    case FilingState::ChangedSinceWritten:
        return QStringLiteral("changed since written");
    }
    return QStringLiteral("not written");
}

QStringList LicensedStates(const TuData& data) {
    QStringList states;
    if (data.firms.CurrentStoreID.isEmpty())
        return states;
    const store::Table& firms = data.Firm;
    for (const store::Record& licence :
         firms.rowsHolding(QStringLiteral("FirmType;StoreID"),
                           {QString::number(LicenseFirm), data.firms.CurrentStoreID})) {
        const QString state = store::RowRef(&firms, &licence).text(u"FirmID");
        if (!states.contains(state))
            states.append(state);
    }
    std::sort(states.begin(), states.end());
    return states;
}

std::vector<DuePeriod> DuePeriods(TuData& data, const QDate& today) {
    std::vector<DuePeriod> due;
    for (const QString& state : LicensedStates(data)) {
        const std::optional<store::Record> stateRow = StateRowOf(data, state);
        if (!stateRow)
            continue;
        const store::RowRef row(&data.cStates, &*stateRow);
        const ReportingRules rules = ReportingRulesOf(row);
        const QString thisYear = FertYearOfDate(today, rules.begMonth);
        std::set<PeriodKey> keys;
        for (const int code : periodsOf(rules.reportBy))
            keys.insert({state, thisYear, QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0'))});
        keys.merge(periodsWithSales(data, state));

        std::vector<Period> ofState;
        for (const PeriodKey& key : keys) {
            std::optional<Period> period =
                PeriodOf(data, data.firms.CurrentStoreID, key.state, key.fertYear, key.period);
            if (period && period->last < today)
                ofState.push_back(std::move(*period));
        }
        std::sort(ofState.begin(), ofState.end(),
                  [](const Period& a, const Period& b) { return a.first < b.first; });
        for (const Period& period : ofState)
            due.push_back(dueOf(data, period, today));
    }
    return due;
}

QStringList DueCells(const DuePeriod& period) {
    const QString dueDate =
        period.due ? period.due->toString(QStringLiteral("yyyy-MM-dd")) : QString();
    return QStringList{period.historyText,
                       dueDate,
                       QString::number(period.sales),
                       TonsText(period.tons, period.tonsDecimals),
                       QString::number(period.fees, 'f', 2),
                       FilingStateText(period.filing),
                       period.notes.join(QStringLiteral("; "))};
}

QString DueLine(const DuePeriod& period) {
    QStringList cells = DueCells(period);
    if (cells.last().isEmpty())
        cells.removeLast();
    return cells.join(QLatin1Char('\t'));
}

bool IsLicensedPeriod(const TuData& data, const QString& historyText, const QDate& today) {
    const QString store = data.firms.CurrentStoreID;
    const std::optional<Period> named = ParsePeriod(data, historyText, store);
    if (store.isEmpty() || !named || named->storeId != store ||
        !LicensedStates(data).contains(named->state))
        return false;
    return named->historyText == historyText && named->last < today;
}
