/*
 * Passes the period's end to the state's rules in the table.
 */
#include "filing/DueDates.h"

#include "rules/StateRules.h"

std::optional<QDate> DueDateOf(const TuData& data, const QString& stateId, const QDate& periodEnd) {
    return TableRulesOf(data, stateId).dueAfter(periodEnd);
}
