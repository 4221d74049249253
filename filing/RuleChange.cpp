/*
 * Works out which stored sales a change of a state's reporting rule would put under other months,
 * and moves them to the periods the new rule gives their dates. EffectOfRuleChange only reads and
 * lists the affected periods; its result feeds the texts shown to the user and then the move.
 * SaveRuleMovingSales saves the rule first and the sales second, and takes the rule back when the
 * move fails, so that the two stay in step. Sales are read and edited through a cloned cursor on
 * data.UFTRS, while saving and reverting go through the table itself.
 */
#include "filing/RuleChange.h"

#include "data/StateSetup.h"
#include "data/TuData.h"
#include "filing/WrittenReports.h"
#include "rules/PeriodSales.h"
#include "rules/Periods.h"
#include "store/Error.h"
#include "store/TableScopes.h"

#include <map>
#include <tuple>

namespace {

// A stored period of the state, as its sales name it.
struct Key {
    // The state is not part of the key, so whoever looks a sale up by it must compare the state
    // separately.
    QString storeId;
    QString fertYear;
    QString period;
    bool operator<(const Key& other) const {
        return std::tie(storeId, fertYear, period) <
               std::tie(other.storeId, other.fertYear, other.period);
    }
};

// Tallies for one key: all its sales, those with a readable date, and the first such date in table
// order.
struct Count {
    int sales = 0;
    int dated = 0;
    QDate saleDate;
};

// The fields of a sale that place it.
struct PlaceFields {
    // SALEDATE is looked up without being required. When the table lacks it the index is negative,
    // dateOf gives a null date for every sale, and none counts as movable.
    explicit PlaceFields(const store::Table& sales)
        : store(sales.requireField(u"StoreID")), state(sales.requireField(u"STATE")),
          fertYear(sales.requireField(u"FERTYEAR")), period(sales.requireField(u"PERIOD")),
          date(sales.fieldIndex(u"SALEDATE")) {}
    Key keyOf(const store::RowRef& sale) const {
        return {sale.text(store), sale.text(fertYear), sale.text(period)};
    }
    QDate dateOf(const store::RowRef& sale) const {
        return date >= 0 ? SaleDateOf(sale.text(date)) : QDate();
    }
    int store, state, fertYear, period, date;
};

// A cursor of its own over every sale in table order, which an edit does not reorder.
void openCursor(TuData& data, store::Table& cursor) {
    // The clone needs an open source table; one opened here is left open.
    if (!data.UFTRS.active())
        data.UFTRS.open();
    cursor.cloneCursor(data.UFTRS);
}

QString salesText(int count) {
    return count == 1 ? QStringLiteral("1 sale") : QStringLiteral("%1 sales").arg(count);
}

} // namespace

// Counts reported periods and undated sales too, so it can exceed movable(). With one unreported
// period of 5 sales, 4 of them dated, and one reported period of 3, this gives 8 and movable()
// gives 4.
int RuleChangeEffect::sales() const {
    int total = 0;
    for (const Affected& p : periods)
        total += p.sales;
    return total;
}

int RuleChangeEffect::movable() const {
    int total = 0;
    for (const Affected& p : periods) {
        // The same condition selects periods in MoveSalesToRule; the two must agree, or the
        // question would name another number of sales than is moved.
        if (!p.reported)
            total += p.dated;
    }
    return total;
}

int MovedSales::count() const {
    int total = 0;
    for (const auto& [period, sales] : into)
        total += sales;
    return total;
}

RuleChangeEffect EffectOfRuleChange(TuData& data, const QString& state,
                                    const ReportingRules& newRules) {
    RuleChangeEffect effect;
    store::Table sales(data.UFTRS.name());
    openCursor(data, sales);
    const PlaceFields at(sales);
    // The fields the callback below reads, passed to the scan; a field added to the callback
    // belongs in this list too.
    std::vector<int> read{at.store, at.state, at.fertYear, at.period};
    if (at.date >= 0)
        read.push_back(at.date);
    // Rows are matched on their raw bytes, which spares making a text of the state for each sale.
    // The match is exact.
    const QByteArray stateBytes = state.toUtf8();
    std::map<Key, Count> counts;
    sales.forEachShownRow(
        [&](const store::RowRef& sale) {
            if (sale.raw(at.state) != stateBytes)
                return;
            Count& count = counts[at.keyOf(sale)];
            ++count.sales;
            const QDate date = at.dateOf(sale);
            if (date.isValid()) {
                ++count.dated;
                if (!count.saleDate.isValid())
                    count.saleDate = date;
            }
        },
        read);
    for (const auto& [key, count] : counts) {
        const std::optional<Period> recorded =
            StoredPeriodOf(data, key.storeId, state, key.fertYear, key.period, count.saleDate);
        // Sales whose stored key names no period are left out of the effect, and so are never
        // moved.
        if (!recorded)
            continue;
        // A period is unaffected only when its code and year mean the same first and last day
        // under the new rule. Period 01 of a fertilizer year ending in 16 is Jul 2015 under a July
        // year but Jan 2016 under a calendar year, so it is listed. A code the new rule does not
        // know is listed as well.
        const std::optional<PeriodDays> under = PeriodDaysOf(newRules, key.period, key.fertYear);
        if (under && under->first == recorded->first && under->last == recorded->last)
            continue;
        const PeriodSales ofPeriod(data, *recorded);
        // Finding any report file for the period is what makes it reported, and that keeps its
        // sales where they are.
        const bool reported = !NewestReportOf(data, *recorded, ofPeriod.table()).path.isEmpty();
        effect.periods.push_back({*recorded, count.sales, count.dated, reported});
    }
    return effect;
}

MovedSales MoveSalesToRule(TuData& data, const QString& state, const ReportingRules& newRules,
                           const RuleChangeEffect& effect) {
    // Used as a set: only the presence of a key counts.
    std::map<Key, bool> moving;
    for (const RuleChangeEffect::Affected& p : effect.periods) {
        if (!p.reported && p.dated > 0)
            moving[{p.period.storeId, p.period.fertYear, p.period.period}] = true;
    }
    MovedSales moved;
    if (moving.empty())
        return moved;
    store::Table& table = data.UFTRS;
    store::Table sales(table.name());
    openCursor(data, sales);
    // The save below writes the whole table and a failure reverts it, so someone else's pending
    // edit would be either saved or lost along with the moves.
    if (table.hasChanges())
        throw store::Error(QStringLiteral("The sales table holds a change not yet saved; nothing "
                                          "was moved."));
    const PlaceFields at(sales);
    std::map<Key, int> into;
    // Set up before the first edit, so that leaving by an exception at any later point drops every
    // move, until commit() is reached after the save.
    store::RevertUnlessCommitted unsaved(table);
    for (int i = 0; i < sales.recordCount(); ++i) {
        const store::RowRef sale = sales.rowAt(i);
        // The state test is needed because the same store, year and period can also occur in
        // another state.
        if (sale.text(at.state) != state || !moving.contains(at.keyOf(sale)))
            continue;
        const QDate date = at.dateOf(sale);
        if (!date.isValid())
            continue;
        const QString newYear = FertYearOfDate(date, newRules.begMonth);
        // Period codes are stored with two digits and compared as text, so "7" has to become "07"
        // to name the same period.
        const QString newPeriod = PeriodOfDate(newRules, date).rightJustified(2, u'0');
        const Key target{sale.text(at.store), newYear, newPeriod};
        // Rows count from 0 and record numbers from 1.
        sales.setRecNo(i + 1);
        sales.edit();
        sales.field(u"FERTYEAR").setText(newYear);
        sales.field(u"PERIOD").setText(newPeriod);
        sales.post();
        ++into[target];
    }
    table.saveToFile(); // one write, or none: a failure takes every move back
    unsaved.commit();
    for (const auto& [key, count] : into) {
        if (std::optional<Period> p =
                PeriodUnder(newRules, key.storeId, state, key.fertYear, key.period))
            moved.into.emplace_back(std::move(*p), count);
    }
    return moved;
}

MovedSales SaveRuleMovingSales(TuData& data, const QString& state, const ReportingRules& newRules,
                               const RuleChangeEffect& effect,
                               const std::function<bool()>& change) {
    // Must be made before change() runs, since it holds the state's rule as takeBack will restore
    // it.
    StatesBeforeSave before(data, state);
    // A change that returns false ends the call with nothing saved and no sale moved.
    if (!change())
        return {};
    data.saveStates(); // a failure takes the change back
    // Puts the old rule back and returns the message for the caller to throw. If that fails too,
    // it throws PartlySaved itself, which replaces the error the handler was about to raise.
    const auto takeBack = [&](const store::Error& failure) {
        try {
            before.takeBack();
        } catch (const store::Error& back) {
            throw store::PartlySaved(
                QStringLiteral("The rule of %1 is saved, but its sales were not moved (%2) and "
                               "the rule could not be taken back (%3). Run the change again to "
                               "move them.")
                    .arg(state, failure.message(), back.message()));
        }
        return QStringLiteral("The sales of %1 were not moved, and its rule stays as it was: %2")
            .arg(state, store::WithNothingSaved(failure.message()));
    };
    try {
        return MoveSalesToRule(data, state, newRules, effect);
    } catch (const store::OutcomeUnknown& e) {
        // The rule is deliberately left saved: the sales may already be in their new periods, and
        // the old rule would then name those periods wrongly.
        throw store::OutcomeUnknown(
            QStringLiteral("The rule of %1 is saved; whether its sales were moved cannot be "
                           "told: %2")
                .arg(state, e.message()));
    } catch (const store::ConflictError& e) {
        // Thrown again under its own type, so that a caller can still tell a conflict from other
        // failures.
        throw store::ConflictError(takeBack(e));
    } catch (const store::Error& e) {
        throw store::Error(takeBack(e));
    }
}

QStringList RuleChangeLines(const QString& state, const RuleChangeEffect& effect) {
    QStringList lines;
    if (effect.periods.empty())
        return lines;
    lines << QStringLiteral("%1 of %2 %3 stored in %4 whose months the new rule names otherwise:")
                 .arg(salesText(effect.sales()), state,
                      effect.sales() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                      effect.periods.size() == 1
                          ? QStringLiteral("1 period")
                          : QStringLiteral("%1 periods").arg(effect.periods.size()));
    for (const RuleChangeEffect::Affected& p : effect.periods) {
        QString line = QStringLiteral("  %1: %2").arg(p.period.historyText, salesText(p.sales));
        // With 5 sales of which 4 are dated, the line adds ", 1 without a date".
        if (p.dated < p.sales)
            line += QStringLiteral(", %1 without a date").arg(p.sales - p.dated);
        if (p.reported)
            line += QStringLiteral(", reported");
        lines << line;
    }
    return lines;
}

QString MoveSalesQuestion(const RuleChangeEffect& effect) {
    return QStringLiteral("Move the %1 with a date, in periods not reported, into the new "
                          "rule's periods? No keeps every sale in the period it was recorded in.")
        .arg(salesText(effect.movable()));
}

QStringList MovedSalesLines(const RuleChangeEffect& effect, const MovedSales& moved) {
    QStringList lines;
    if (moved.count() > 0) {
        lines << QStringLiteral("Moved %1 into the new rule's periods:")
                     .arg(salesText(moved.count()));
        for (const auto& [period, count] : moved.into)
            lines << QStringLiteral("  %1: %2").arg(period.historyText, salesText(count));
    }
    // Both arguments must come from the same change. With 8 affected and 4 moved, 4 stayed; when
    // nothing was moved, all 8 are reported as staying and the list of target periods is left out.
    const int stayed = effect.sales() - moved.count();
    if (stayed > 0)
        lines << QStringLiteral("%1 stayed in the periods recorded: a reported period is never "
                                "moved, and a sale without a date cannot be placed anew.")
                     .arg(salesText(stayed));
    return lines;
}
