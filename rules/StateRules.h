#pragma once

#include "rules/Periods.h"
#include "rules/StateFeeRules.h"

#include <QString>
#include <vector>

class TuData;
namespace store {
class RowRef;
class Table;
} // namespace store

// Opens the states table (or a clone of it) when it is closed and moves its cursor to the
// state whose `STATEID` equals stateId (exact). Returns false, leaving the cursor where it
// was, when there is no such state.
bool SelectState(store::Table& states, const QString& stateId);

// The reporting rules of a row of the states table (`ReportBy`, `BegMonth`).
ReportingRules ReportingRulesOf(const store::RowRef& stateRow);

// The texts of a row of the rules table, in the columns' order.
RuleTexts RuleTextsOf(const store::RowRef& row);

// Every rule of a state in the rules table, in the table's order, read by value: no cursor
// moves. Throws store::Error when a row is not a rule (ParseStateRule).
StateFeeRules TableRulesOf(const TuData& data, const QString& state);

// The rules the program charges a state's fees by: those of the rules table with the rates of
// the state's row of the states table in their place (WithStateRates). A state the states
// table lacks keeps the rules table's rates.
StateFeeRules FeeRulesOf(const TuData& data, const QString& state);

// The states the rules table holds rules of, in the table's order.
QStringList RuledStates(const TuData& data);
