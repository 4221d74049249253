#pragma once

#include "rules/Periods.h"

#include <QDate>
#include <QString>
#include <optional>

class TuData;
namespace store {
class Record;
}

// A report period as a value: the sales of one store (or of a shipper ID that names none) in
// one state, fertilizer year and period. Its history text is the label the history list shows
// and tonvale-cli takes; it is made from a Period and read back into one here alone.
struct Period {
    QString storeId;  // "0S1001"
    QString state;    // "AL"
    QString fertYear; // "1516"
    QString period;   // "01" ... "19"
    QDate first;      // the period's first and last day
    QDate last;
    QString rangeText;   // "Jul 1, 2015 - Jul 31, 2015"
    QString historyText; // "0S1001 in AL  Jul 1, 2015 - Jul 31, 2015"

    bool operator==(const Period&) const = default;
};

// The first and last day of a period of a fertilizer year ("01" ... "19", "1516") under a
// state's rules; nothing for a code that names no months of its frequency.
struct PeriodDays {
    QDate first;
    QDate last;
};
std::optional<PeriodDays> PeriodDaysOf(const ReportingRules& rules, const QString& period,
                                       const QString& fertYear);

// The state's row of the states table and its reporting rules, read by value: no cursor
// moves. Nothing for a state the table lacks.
std::optional<store::Record> StateRowOf(const TuData& data, const QString& state);
std::optional<ReportingRules> RulesOfState(const TuData& data, const QString& state);
// The state's `STATENAME`; empty for a state the table lacks.
QString StateNameOf(const TuData& data, const QString& state);

// The period of a party in a state's fertilizer year with its code under the rules; nothing for
// a code that names no months of their frequency.
std::optional<Period> PeriodUnder(const ReportingRules& rules, const QString& party,
                                  const QString& state, const QString& fertYear,
                                  const QString& period);

// The period of a party in a state's fertilizer year with its code; nothing for a state the
// states table lacks or a code that names no months.
std::optional<Period> PeriodOf(const TuData& data, const QString& party, const QString& state,
                               const QString& fertYear, const QString& period);

// The period of stored sales of a party in a state's fertilizer year with its code, under the
// rule they were recorded under (RulesOfStoredPeriod: the code's frequency, the state's first
// month unless the fertilizer year or saleDate, the date of one of the sales when known, says
// otherwise); nothing for a state the table lacks or a code that names no months.
std::optional<Period> StoredPeriodOf(const TuData& data, const QString& party, const QString& state,
                                     const QString& fertYear, const QString& period,
                                     const QDate& saleDate = {});

// The period of a party in a state whose months run from the first month's to the last's, in
// periods of the frequency they span (a month, a quarter, a half or a year; else, and without a
// last month, the state's) and the state's first month. Nothing for a state the table lacks or
// a year outside 2000 to 2099.
std::optional<Period> PeriodOfMonths(const TuData& data, const QString& party, const QString& state,
                                     const QDate& firstMonth,
                                     const std::optional<QDate>& lastMonth);

// Reads the text of a period: a history text ("0S1001 in AL  Jul 1, 2015 - Jul 31, 2015"),
// whose months give the period, in periods of the frequency they span (a month, a quarter, a
// half or a year; else the state's) and the state's first month, or "AL 2015-07", the period
// of storeId in that state that holds that month: the stored period that holds it, under the
// rule its sales were recorded under (a change of the state's rule since hides none), else the
// period of the state's rule now. Nothing for any other text, an unknown state or a year
// outside 2000 to 2099. Stored periods are read through a view of their own: no table's view,
// filter or cursor moves.
std::optional<Period> ParsePeriod(TuData& data, const QString& text, const QString& storeId);
// The same for each form alone.
std::optional<Period> ParseHistoryText(const TuData& data, const QString& text);
std::optional<Period> ParseStateMonth(TuData& data, const QString& text, const QString& storeId);
