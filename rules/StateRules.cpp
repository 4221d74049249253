/*
 * Turns rows of the rules table into StateRule values and gives them the rates a state's own row
 * holds. A table row goes through RuleTextsOf into ParseStateRule, so one bad row throws and no
 * partial list comes back. FeeRulesOf builds on TableRulesOf and then lays the state's rates over
 * the result. SelectState is the function here that moves a cursor.
 */
#include "rules/StateRules.h"

#include "data/TuData.h"
#include "rules/Period.h"
#include "store/RowRef.h"
#include "store/Table.h"

bool SelectState(store::Table& states, const QString& stateId) {
    if (!states.active())
        states.open();
    return states.locate(QStringLiteral("STATEID"), stateId);
}

ReportingRules ReportingRulesOf(const store::RowRef& stateRow) {
    ReportingRules rules;
    rules.reportBy = stateRow.toInt(u"ReportBy");
    rules.begMonth = stateRow.toInt(u"BegMonth");
    return rules;
}

RuleTexts RuleTextsOf(const store::RowRef& row) {
    RuleTexts texts;
    for (size_t i = 0; i < rulesColumns.size(); ++i)
        texts[i] = row.text(QString::fromLatin1(rulesColumns[i])).trimmed();
    return texts;
}

StateFeeRules TableRulesOf(const TuData& data, const QString& state) {
    StateFeeRules rules;
    rules.state = state;
    const store::Table& table = data.Rules();
    for (const store::Record& record : table.rowsHolding(QStringLiteral("STATEID"), {state}))
        rules.rules.push_back(ParseStateRule(RuleTextsOf(store::RowRef(&table, &record))));
    return rules;
}

StateFeeRules FeeRulesOf(const TuData& data, const QString& state) {
    StateFeeRules rules = TableRulesOf(data, state);
    const std::optional<store::Record> stateRow = StateRowOf(data, state);
    if (!stateRow)
        return rules;
    // The RowRef points at the local stateRow, which therefore has to live until TaxRatesOf has
    // read the rates.
    return WithStateRates(std::move(rules), TaxRatesOf(store::RowRef(&data.cStates, &*stateRow)));
}

QStringList RuledStates(const TuData& data) {
    QStringList states;
    const store::Table& table = data.Rules();
    for (int i = 0; i < table.recordCount(); ++i) {
        const QString state = table.rowAt(i).text(u"STATEID").trimmed();
        // Looked up in the list, not a set, which keeps the order first met.
        if (!states.contains(state))
            states.append(state);
    }
    return states;
}
