/*
 * Prints a state's rules as text lines, then sets the rates from the rules table against the rates
 * charged. Both lists are walked by position, so the charged one must begin with the table's rules
 * in the same order.
 */
#include "rules/RulesListing.h"

#include "data/TuData.h"
#include "rules/Period.h"
#include "rules/StateRules.h"
#include "store/RowRef.h"

namespace {

const QString indent = QStringLiteral("    ");

QString stateNameOf(const TuData& data, const QString& state) {
    const std::optional<store::Record> row = StateRowOf(data, state);
    return row ? store::RowRef(&data.cStates, &*row).text(u"STATENAME").trimmed() : QString();
}

} // namespace

QStringList RulesListing(const TuData& data, const QString& state) {
    const StateFeeRules rules = TableRulesOf(data, state);
    if (rules.rules.empty())
        return {};
    // The name is empty when the state has no row in the states table, and the line then ends in a
    // space.
    QStringList lines{QStringLiteral("%1 %2").arg(state, stateNameOf(data, state))};
    for (const StateRule& rule : rules.rules) {
        lines << QStringLiteral("  %1 (%2, checked %3)")
                     .arg(rule.text(), rule.status, rule.checked.toString(Qt::ISODate));
        if (!rule.note.isEmpty())
            lines << indent + rule.note;
        for (const QString& source : rule.sources())
            lines << indent + source;
    }
    const StateFeeRules charged = FeeRulesOf(data, state);
    for (size_t i = 0; i < charged.rules.size(); ++i) {
        const StateRule& rule = charged.rules[i];
        if (rule.kind != RuleKind::Rate)
            continue;
        const bool added = i >= rules.rules.size();
        // Testing `added` first keeps the index inside the shorter list. With 0.50 in the table
        // and 0.75 charged, the line shows $0.75 and then the rule's $0.50.
        if (added || rule.amount != rules.rules[i].amount)
            lines << QStringLiteral("  On the State page: %1%2")
                         .arg(rule.text(),
                              added ? QString()
                                    : QStringLiteral(" (the rule: %1)").arg(rules.rules[i].text()));
    }
    return lines;
}
