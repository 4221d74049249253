#include "filing/DuePeriods.h"

#include "data/SalesRecord.h"
#include "data/TuData.h"
#include "filing/DueDates.h"
#include "filing/WrittenReports.h"
#include "ledger/Ledger.h"
#include "rules/FeesOfPeriod.h"
#include "rules/Period.h"
#include "rules/PeriodSales.h"
#include "rules/Periods.h"
#include "rules/StateRules.h"
#include "store/Error.h"
#include "store/RowRef.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace {

// Identifies a period within the current store. The fields compare as text, so "3" and "03" would
// be two different periods.
struct PeriodKey {
    QString state;
    QString fertYear;
    QString period;
    bool operator<(const PeriodKey& other) const {
        return std::tie(state, fertYear, period) <
               std::tie(other.state, other.fertYear, other.period);
    }
};

// What the current store's sales tell of each of their periods: a number that changes whenever
// one of its sales is added, changed or deleted (the sum of the hashes of its rows and their
// count), the date of one of them when any has one, which tells the rule the period was
// recorded under, and what the due list shows of them: their count and tons, their fee sums
// and the shipper IDs that name their files.
struct StoredPeriodState {
    quint64 fingerprint = 0;
    QDate saleDate;
    PeriodSums sums;
    FeeSums fees;
    QStringList shipperIds; // each once, in the order first met
    QString error;          // why a sale of the period cannot be read; empty when all can
    bool operator==(const StoredPeriodState& other) const {
        return fingerprint == other.fingerprint;
    }
};

// The periods of the current store's sales, in one walk over the sales.
std::map<PeriodKey, StoredPeriodState> salesFingerprints(TuData& data) {
    std::map<PeriodKey, StoredPeriodState> prints;
    const QString store = data.firms.CurrentStoreID;
    if (store.isEmpty())
        return prints;
    const StoredSales sales(data);
    const store::Table& table = sales.table();
    const SalesFieldIndexes at(table);
    const int storeField = at[SalesField::StoreID];
    const int stateField = at[SalesField::STATE];
    const int yearField = at[SalesField::FERTYEAR];
    const int periodField = at[SalesField::PERIOD];
    const int shipperField = at[SalesField::SHIPPERID];
    const int dateField = table.fieldIndex(u"SALEDATE");
    const QByteArray storeBytes = store.toUtf8();
    // The sales of a period lie next to each other in the table's order: the period of the
    // sale before is found without a look-up.
    QByteArray lastKey;
    StoredPeriodState* last = nullptr;
    QByteArray key;
    table.forEachShownRow([&](const store::RowRef& row) {
        if (row.raw(storeField) != storeBytes)
            return;
        key.resize(0);
        key.append(row.raw(stateField)).append('\0').append(row.raw(yearField)).append('\0');
        key.append(row.raw(periodField));
        if (!last || key != lastKey) {
            last = &prints[{QString::fromUtf8(row.raw(stateField)),
                            QString::fromUtf8(row.raw(yearField)),
                            QString::fromUtf8(row.raw(periodField))}];
            lastKey = key;
        }
        StoredPeriodState& state = *last;
        state.fingerprint += qHash(row.record()->packed(), 0x5eed) + 1;
        if (dateField >= 0 && !state.saleDate.isValid()) {
            if (const QString date = row.text(dateField); !date.isEmpty())
                state.saleDate = SaleDateOf(date);
        }
        if (!state.error.isEmpty())
            return;
        try {
            state.sums.add(row, at);
            state.fees.add(row, at);
        } catch (const store::Error& e) {
            state.error = e.message(); // told once the period is listed
            return;
        }
        const QString shipper = row.text(shipperField);
        if (!state.shipperIds.contains(shipper))
            state.shipperIds.append(shipper);
    });
    return prints;
}

// The states the list shows: those where the store holds a licence and those its sales were
// made in, in order of their IDs.
QStringList listedStates(const QStringList& licensed,
                         const std::map<PeriodKey, StoredPeriodState>& stored) {
    QStringList states = licensed;
    for (const auto& [key, state] : stored) {
        if (!states.contains(key.state))
            states.append(key.state);
    }
    std::sort(states.begin(), states.end());
    return states;
}

// What the list depends on besides the sales: the store, the day, its licences and the rules
// and rates of the states listed.
QByteArray settingsOf(const TuData& data, const QDate& today, const QStringList& licensed,
                      const QStringList& states) {
    QByteArray key = data.firms.CurrentStoreID.toUtf8() + '|' +
                     today.toString(Qt::ISODate).toUtf8() + '|' + licensed.join(u',').toUtf8();
    for (const QString& state : states) {
        key += '|' + state.toUtf8();
        if (const std::optional<store::Record> row = StateRowOf(data, state))
            key += row->packed().toByteArray();
    }
    return key;
}

// A period due, with its sales, tons, fees and filing state, from what the walk over the
// store's sales found of its periods (none there: a period without sales). Only a period with
// a report file reads its sales again, to compare them with the file. A period of a state where
// the store holds no licence says so first among its notes, and one not ended next.
DuePeriod dueOf(TuData& data, const Period& period, const QDate& today, bool licensed,
                const std::map<PeriodKey, StoredPeriodState>& stored) {
    DuePeriod due;
    due.historyText = period.historyText;
    due.state = period.state;
    due.period = period.period;
    due.fertYear = period.fertYear;
    due.first = period.first;
    due.last = period.last;
    due.due = DueDateOf(data, period.state, period.last);

    static const StoredPeriodState none;
    const auto storedOf = [&stored](const Period& p) -> const StoredPeriodState& {
        const auto found = stored.find({p.state, p.fertYear, p.period});
        return found == stored.end() ? none : found->second;
    };
    const StoredPeriodState& ofPeriod = storedOf(period);
    if (!ofPeriod.error.isEmpty())
        throw store::Error(ofPeriod.error);
    due.sales = ofPeriod.sums.sales;
    due.tons = ofPeriod.sums.tons;
    const PeriodSales periodSales = Ledger(data).sales(period);
    const WrittenReport written = NewestReportOf(
        data, periodSales.table(), ReportBaseNamesOf(data, period, ofPeriod.shipperIds));
    due.reportFile = written.path;
    if (!written.path.isEmpty())
        due.filing =
            written.holdsShownSales ? FilingState::Written : FilingState::ChangedSinceWritten;
    // A period written as it stands is taken as filed; any other is paid today.
    const PeriodFees fees =
        FeesOfPeriod(data, period, ofPeriod.fees,
                     due.filing == FilingState::Written ? std::nullopt : std::optional(today),
                     [&storedOf](const Period& other) {
                         const StoredPeriodState& earlier = storedOf(other);
                         if (!earlier.error.isEmpty())
                             throw store::Error(earlier.error);
                         return earlier.fees;
                     });
    due.tonsDecimals = fees.tonsDecimals;
    due.fees = fees.fees();
    due.penalty = fees.penalty();
    if (!licensed)
        due.notes.append(NoLicenceNote(period.storeId, period.state));
    if (period.last >= today)
        due.notes.append(NotEndedNote(period.last));
    due.notes += fees.notes();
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
    // Reached by NotWritten, and by a value outside the enumeration.
    return QStringLiteral("not written");
}

QString NoLicenceNote(const QString& storeId, const QString& state) {
    return QStringLiteral("no licence: store %1 holds no licence in %2").arg(storeId, state);
}

QString NotEndedNote(const QDate& last) {
    return QStringLiteral("not ended: the period runs to %1").arg(last.toString(Qt::ISODate));
}

QStringList LicensedStates(const TuData& data) {
    QStringList states;
    if (data.firms.CurrentStoreID.isEmpty())
        return states;
    const store::Table& firms = data.Firm;
    for (const store::Record& licence :
         firms.rowsHolding(QStringLiteral("FirmType;StoreID"),
                           {QString::number(LicenseFirm), data.firms.CurrentStoreID})) {
        // In a licence row FirmID holds the state. A store with two licence rows for one state
        // still gets that state once, otherwise its periods would be listed twice.
        const QString state = store::RowRef(&firms, &licence).text(u"FirmID");
        if (!states.contains(state))
            states.append(state);
    }
    std::sort(states.begin(), states.end());
    return states;
}

std::vector<DuePeriod> DuePeriods(TuData& data, const QDate& today) {
    DueList list;
    return list.update(data, today);
}

struct DueList::Kept {
    QByteArray settings;
    std::map<PeriodKey, StoredPeriodState> fingerprints;
    std::map<QString, DuePeriod> entries; // by history text
};

DueList::DueList() : m_kept(std::make_unique<Kept>()) {}
DueList::~DueList() = default;

void DueList::invalidate(const QString& historyText) {
    m_kept->entries.erase(historyText);
}

void DueList::invalidateAll() {
    m_kept->entries.clear();
}

const std::vector<DuePeriod>& DueList::update(TuData& data, const QDate& today) {
    Kept& kept = *m_kept;
    std::map<PeriodKey, StoredPeriodState> fingerprints = salesFingerprints(data);
    const QStringList licensed = LicensedStates(data);
    const QStringList states = listedStates(licensed, fingerprints);
    const QByteArray settings = settingsOf(data, today, licensed, states);
    if (settings != kept.settings) {
        kept.entries.clear();
        kept.settings = settings;
    }
    std::vector<DuePeriod> due;
    for (const QString& state : states) {
        const bool isLicensed = licensed.contains(state);
        const std::optional<store::Record> stateRow = StateRowOf(data, state);
        if (!stateRow)
            continue;
        const store::RowRef row(&data.cStates, &*stateRow);
        const ReportingRules rules = ReportingRulesOf(row);
        // The reporting year of the last period that has ended: after the year turns, the
        // periods of the year before stay listed until the first period of the new one ends.
        const std::optional<Period> current =
            PeriodOfMonths(data, data.firms.CurrentStoreID, state,
                           QDate(today.year(), today.month(), 1), std::nullopt);
        const QString thisYear =
            FertYearOfDate(current ? current->first.addDays(-1) : today, rules.begMonth);
        // Without a licence in the state, only the periods of the store's sales there.
        std::set<PeriodKey> keys;
        if (isLicensed) {
            for (const int code : PeriodCodesOf(rules.reportBy))
                keys.insert(
                    {state, thisYear, QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0'))});
        }
        for (auto it = fingerprints.lower_bound({state, {}, {}});
             it != fingerprints.end() && it->first.state == state; ++it)
            keys.insert(it->first);

        // A period that holds sales is the period of the rule they were recorded under, which
        // a change of the state's rule since does not hide; any other is the rule's now. Of
        // two with one text, the one with sales is listed.
        std::vector<Period> ofState;
        // A period not ended yet is listed once it holds sales, so that the fees the store
        // runs up there show before it is due.
        const auto add = [&](std::optional<Period> period, bool holdsSales) {
            if (period && (period->last < today || holdsSales) &&
                std::none_of(ofState.begin(), ofState.end(),
                             [&](const Period& p) { return p.historyText == period->historyText; }))
                ofState.push_back(std::move(*period));
        };
        for (const PeriodKey& key : keys) {
            if (const auto stored = fingerprints.find(key); stored != fingerprints.end())
                add(StoredPeriodOf(data, data.firms.CurrentStoreID, key.state, key.fertYear,
                                   key.period, stored->second.saleDate),
                    true);
        }
        for (const PeriodKey& key : keys) {
            if (!fingerprints.contains(key))
                add(PeriodOf(data, data.firms.CurrentStoreID, key.state, key.fertYear, key.period),
                    false);
        }
        std::sort(ofState.begin(), ofState.end(),
                  [](const Period& a, const Period& b) { return a.first < b.first; });
        for (const Period& period : ofState) {
            // A period whose sales are as they were keeps its entry.
            const PeriodKey key{period.state, period.fertYear, period.period};
            const auto print = fingerprints.find(key);
            const auto before = kept.fingerprints.find(key);
            const bool same =
                (print == fingerprints.end()) == (before == kept.fingerprints.end()) &&
                (print == fingerprints.end() || print->second == before->second);
            const auto entry = kept.entries.find(period.historyText);
            if (same && entry != kept.entries.end()) {
                due.push_back(entry->second);
                continue;
            }
            due.push_back(dueOf(data, period, today, isLicensed, fingerprints));
            kept.entries[period.historyText] = due.back();
        }
    }
    kept.fingerprints = std::move(fingerprints);
    m_periods = std::move(due);
    return m_periods;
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
    const std::optional<Period> named = ParseHistoryText(data, historyText);
    if (store.isEmpty() || !named || named->storeId != store ||
        !LicensedStates(data).contains(named->state))
        return false;
    // A period of the state's frequency now; one of another holds sales or is none.
    const std::optional<ReportingRules> rules = RulesOfState(data, named->state);
    return rules && FrequencyOfPeriod(named->period.toInt()) == rules->reportBy &&
           named->historyText == historyText && named->last < today;
}
