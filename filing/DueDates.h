#pragma once

#include <QDate>
#include <QString>
#include <optional>

// When a state wants the report of a period, for the states whose rule is known from their
// statutes or agency pages; each rule in DueDates.cpp names its source. The rules are
// defaults only: states change them, and the dealer must check them with each state office.

// The due date of a period of the state that ends on periodEnd; nothing when the state's rule
// is not known.
std::optional<QDate> DueDateOf(const QString& stateId, const QDate& periodEnd);
