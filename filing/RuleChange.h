#pragma once

#include "rules/Period.h"

#include <QStringList>
#include <functional>
#include <vector>

class TuData;

// A change of a state's reporting rule (its frequency or first month) when sales of the state
// are stored: the periods they were recorded in stay as they were, listed under the rule they
// were recorded under (StoredPeriodOf), unless the dealer moves them into the new rule's
// periods. Only sales whose date is stored can be placed anew, and a period whose report was
// written is never moved.

// The stored periods of the state whose months the new rule names otherwise (or not at all).
struct RuleChangeEffect {
    struct Affected {
        Period period; // as recorded
        int sales = 0;
        int dated = 0;         // of them, with a date
        bool reported = false; // a report file of the period is written
    };
    std::vector<Affected> periods; // in the sales table's order

    int sales() const;
    // The sales that can be moved: with a date, in a period not reported.
    int movable() const;
};

// What changing the state's rule to newRules does, under the state's rule now; read by value:
// no table's view, filter or cursor moves. Empty for a state the table lacks.
RuleChangeEffect EffectOfRuleChange(TuData& data, const QString& state,
                                    const ReportingRules& newRules);

// The periods the sales moved into and how many went into each.
struct MovedSales {
    std::vector<std::pair<Period, int>> into;
    int count() const;
};

// Moves the movable sales of the effect (EffectOfRuleChange, with the state's rule before the
// change) into the periods newRules give their dates, in one write of the sales table: all or
// nothing. Throws store::Error, moving none, when the sales table holds a change not yet
// written or the write fails.
MovedSales MoveSalesToRule(TuData& data, const QString& state, const ReportingRules& newRules,
                           const RuleChangeEffect& effect);

// A change of the state's row of the states table that gives it newRules, made by `change`,
// saved together with the move of the effect's movable sales into the new rule's periods
// (MoveSalesToRule), all or nothing. `change` changes the row in memory (posted), or returns
// false having changed nothing: then nothing is written or moved. The states table is written
// first, so that sales are never in periods of a rule not saved; when the move then fails (a
// full disk, a sale another program changed meanwhile, a lock held too long), the states are
// written back as they were (StatesBeforeSave) and the move's failure is thrown: nothing
// changed, in memory or stored. Throws store::PartlySaved when they cannot be written back
// either, and store::OutcomeUnknown when the move's own outcome cannot be told; the rule is
// saved then, and running the change again with the move moves what is left.
MovedSales SaveRuleMovingSales(TuData& data, const QString& state, const ReportingRules& newRules,
                               const RuleChangeEffect& effect, const std::function<bool()>& change);

// "3 sales of AL are stored in 2 periods whose months the new rule names otherwise:" and a
// line per period; empty when there are none.
QStringList RuleChangeLines(const QString& state, const RuleChangeEffect& effect);
// "Move the 2 sales with a date, in periods not reported, into the new rule's periods? No
// keeps every sale in the period it was recorded in."
QString MoveSalesQuestion(const RuleChangeEffect& effect);
// "Moved 2 sales into the new rule's periods:", a line per period, and what stayed.
QStringList MovedSalesLines(const RuleChangeEffect& effect, const MovedSales& moved);
