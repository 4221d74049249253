#include "filing/DuePeriods.h"

#include "data/TuData.h"
#include "filing/DueDates.h"
#include "filing/WrittenReports.h"
#include "rules/Periods.h"
#include "rules/ReportSelection.h"
#include "rules/StateRules.h"
#include "rules/Taxes.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace {

// Gives the sales and firm tables back the views they had, and the state table its state.
class ViewsKept {
public:
    explicit ViewsKept(TuData& data)
        : m_data(data), m_store(data.firms.CurrentStoreID), m_firmType(data.firms.CurrentFirmType),
          m_sales{data.UFTRS.filter(), data.UFTRS.filtered()}, m_firms{data.Firm.filter(),
                                                                       data.Firm.filtered()},
          m_state(data.cStates.active() ? data.cStates.text(u"STATEID") : QString()) {}
    ~ViewsKept() {
        try {
            m_data.firms.CurrentStoreID = m_store;
            m_data.firms.CurrentFirmType = m_firmType;
            refilter(m_data.UFTRS, m_sales.filter, m_sales.on);
            refilter(m_data.Firm, m_firms.filter, m_firms.on);
            m_data.UFTRS.first();
            if (!m_state.isEmpty())
                SelectState(m_data.cStates, m_state);
        } catch (...) {
            // The tables keep the period's view; nothing of theirs was changed.
        }
    }
    ViewsKept(const ViewsKept&) = delete;
    ViewsKept& operator=(const ViewsKept&) = delete;

private:
    struct View {
        QString filter;
        bool on = false;
    };
    TuData& m_data;
    QString m_store;
    int m_firmType;
    View m_sales;
    View m_firms;
    QString m_state; // the selected state
};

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

QDate monthStart(const QString& yearMonth) {
    return QDate::fromString(yearMonth + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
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

// A period of a state's reporting year, with its days; nothing for a code without months.
std::optional<DuePeriod> periodOf(TuData& data, const ReportingRules& rules, const PeriodKey& key) {
    const std::optional<PeriodDays> days = PeriodDaysOf(rules, key.period, key.fertYear);
    if (!days)
        return std::nullopt;
    DuePeriod due;
    due.state = key.state;
    due.period = key.period;
    due.fertYear = key.fertYear;
    due.first = days->first;
    due.last = days->last;
    due.historyText = ReportLabel(data, key.state + key.period + key.fertYear.right(2) +
                                            data.firms.CurrentStoreID);
    due.due = DueDateOf(key.state, due.last);
    return due;
}

// The periods of the store's sales in the state, walking every sale.
std::set<PeriodKey> periodsWithSales(TuData& data, const QString& state) {
    std::set<PeriodKey> keys;
    refilter(data.UFTRS, QString(), false);
    const store::Table& sales = data.UFTRS;
    for (int i = 0; i < sales.recordCount(); ++i) {
        const store::RowRef row = sales.rowAt(i);
        if (row.text(u"StoreID") == data.firms.CurrentStoreID && row.text(u"STATE") == state)
            keys.insert({state, row.text(u"FERTYEAR"), row.text(u"PERIOD")});
    }
    return keys;
}

// The sales, tons, fees and filing state of a period, with the sales table showing it.
void fillFromSales(TuData& data, DuePeriod& due) {
    const ReportSelection selection = SelectReport(data, due.historyText);
    if (!selection.selected)
        return;
    const store::Table& sales = data.UFTRS;
    due.sales = sales.recordCount();
    for (int i = 0; i < sales.recordCount(); ++i)
        due.tons += sales.rowAt(i).text(u"QUANTITY").toDouble() / 1000;
    const PeriodTaxes taxes = SumPeriodTaxes(sales, TaxRatesOf(data.cStates.current()));
    due.fees = taxes.tonTax + taxes.tonFee + taxes.nTax + taxes.pTax + taxes.limeFee;
    const WrittenReport written = NewestReportOf(data, selection);
    due.reportFile = written.path;
    if (!written.path.isEmpty())
        due.filing =
            written.holdsShownSales ? FilingState::Written : FilingState::ChangedSinceWritten;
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
    return PeriodDays{first, thru.addDays(thru.daysInMonth() - 1)};
}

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

QStringList LicensedStates(TuData& data) {
    QStringList states;
    if (data.firms.CurrentStoreID.isEmpty())
        return states;
    const store::Table& firms = data.Firm;
    const ViewsKept kept(data);
    refilter(data.Firm, QString(), false);
    for (int i = 0; i < firms.recordCount(); ++i) {
        const store::RowRef row = firms.rowAt(i);
        if (row.toInt(u"FirmType") == LicenseFirm &&
            row.text(u"StoreID") == data.firms.CurrentStoreID &&
            !states.contains(row.text(u"FirmID")))
            states.append(row.text(u"FirmID"));
    }
    std::sort(states.begin(), states.end());
    return states;
}

std::vector<DuePeriod> DuePeriods(TuData& data, const QDate& today) {
    std::vector<DuePeriod> due;
    const QStringList states = LicensedStates(data);
    if (states.isEmpty())
        return due;
    const ViewsKept kept(data);
    for (const QString& state : states) {
        if (!SelectState(data.cStates, state))
            continue;
        const ReportingRules rules = ReportingRulesOf(data.cStates.current());
        const QString thisYear = FertYearOfDate(today, rules.begMonth);
        std::set<PeriodKey> keys;
        for (const int code : periodsOf(rules.reportBy))
            keys.insert({state, thisYear, QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0'))});
        keys.merge(periodsWithSales(data, state));

        std::vector<DuePeriod> ofState;
        for (const PeriodKey& key : keys) {
            SelectState(data.cStates, state);
            std::optional<DuePeriod> period = periodOf(data, rules, key);
            if (period && period->last < today)
                ofState.push_back(std::move(*period));
        }
        std::sort(ofState.begin(), ofState.end(),
                  [](const DuePeriod& a, const DuePeriod& b) { return a.first < b.first; });
        for (DuePeriod& period : ofState) {
            fillFromSales(data, period);
            due.push_back(std::move(period));
        }
    }
    return due;
}

QString DueLine(const DuePeriod& period) {
    const QString dueDate =
        period.due ? period.due->toString(QStringLiteral("yyyy-MM-dd")) : QString();
    return QStringList{period.historyText,
                       dueDate,
                       QString::number(period.sales),
                       QString::number(period.tons, 'f', 3),
                       QString::number(period.fees, 'f', 2),
                       FilingStateText(period.filing)}
        .join(QLatin1Char('\t'));
}

bool IsLicensedPeriod(TuData& data, const QString& historyText, const QDate& today) {
    const QString store = data.firms.CurrentStoreID;
    const QString state = historyText.mid(10, 2);
    if (store.isEmpty() || historyText.left(6) != store || !LicensedStates(data).contains(state) ||
        !SelectState(data.cStates, state))
        return false;
    const ReportingRules rules = ReportingRulesOf(data.cStates.current());
    const int month = MonthOfAbbrev(QStringView(historyText).mid(14, 3));
    bool isYear = false;
    const int yy = historyText.mid(23, 2).toInt(&isYear);
    if (month == 0 || !isYear)
        return false;
    const QString period = PeriodOfMonth(rules, month).rightJustified(2, QLatin1Char('0'));
    const QString fertYear = FertYearOfPeriod(rules, period.toInt(), yy);
    const std::optional<DuePeriod> named = periodOf(data, rules, {state, fertYear, period});
    return named && named->historyText == historyText && named->last < today;
}
