#pragma once

#include <QDate>
#include <QString>
#include <optional>

class TuData;

// The due date of a state's period that ends on periodEnd, by the state's due rule in the rules
// table (rules/StateRule.h; `tonvale-cli rules ST` prints it with its source); nothing when the
// state has none. The rules are defaults only: states change them, and the dealer must check
// them with each state office. Throws store::Error when the state's rules cannot be read.
std::optional<QDate> DueDateOf(const TuData& data, const QString& stateId, const QDate& periodEnd);
