/*
 * Finds a state's row in the states table and reads the reporting rules from a row handed in.
 */
#include "rules/StateRules.h"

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
