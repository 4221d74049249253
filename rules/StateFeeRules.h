#pragma once

#include "data/StateRates.h"
#include "rules/Periods.h"
#include "rules/StateRule.h"

#include <optional>
#include <vector>

// The rules of one state, as the rules table holds them, in the table's order.
//
// Five of its rates fill the states table's rate columns as their defaults: the tonnage tax
// (`TONTAX`) and the inspection fee (`TONFEE`) charged on every product or on fertilizer, the
// nitrogen fee (`NTONTAX`), the phosphate fee (`PTONTAX`) and the lime fee (`LIMEFEE`); its
// frequency and first month fill `ReportBy` and `BegMonth`. What the dealer has set in those
// columns wins over the rules (WithStateRates).
struct StateFeeRules {
    QString state;
    std::vector<StateRule> rules;

    // The rule of a kind that a state has at most once; nothing when it has none.
    const StateRule* find(RuleKind kind) const;
    std::vector<const StateRule*> rates() const;
    bool zeroReportRequired() const { return find(RuleKind::ZeroReport) != nullptr; }
    // The decimals of tons on the state's form; 3 when it has no rule.
    int tonsDecimals() const;
    std::optional<QDate> dueAfter(const QDate& periodEnd) const;
};

// The states table's column a rate fills (0 `TONTAX`, 1 `TONFEE`, 2 `NTONTAX`, 3 `PTONTAX`,
// 4 `LIMEFEE`); nothing for a rate of its own, such as one of gypsum.
std::optional<int> RateColumnOf(const StateRule& rate);

// Throws store::Error naming the state and the rule when the rules contradict one another: a
// kind given twice that a state has once, two rates for one column of the states table.
void CheckStateRules(const StateFeeRules& rules);

// The defaults of the states table's columns that the rules fill: unverified or missing rules
// leave monthly, July and rates of 0.
TaxRates DefaultRatesOf(const StateFeeRules& rules);
ReportingRules DefaultReportingOf(const StateFeeRules& rules);

// The rules with the rates of the state's row of the states table in place of the five rates
// the rules give for those columns. A column the rules give no rate for, set above 0, is
// charged as the state setup defines it: the tonnage tax and fee on every ton, the nitrogen
// fee on products with N, the phosphate fee on products with P and no N, the lime fee on
// products without N, P and K. Such a rule says it comes from the State page.
StateFeeRules WithStateRates(StateFeeRules rules, TaxRates rates);

// Whether a rule was set on the State page rather than read from the rules table.
bool IsStatePageRule(const StateRule& rule);
