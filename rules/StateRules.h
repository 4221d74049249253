#pragma once

#include "rules/Periods.h"

#include <QString>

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
