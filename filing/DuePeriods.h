#pragma once

#include "rules/Period.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class TuData;

// What the current store has to file: every period of every state where it holds a licence,
// from the start of the reporting year of the state's last period that has ended up to that
// period, and every earlier period that holds sales of the store; and every ended period that
// holds sales of the store in a state where it holds no licence, which says so (NoLicenceNote).
// A period not ended yet is listed once it holds sales, and says so (NotEndedNote).

enum class FilingState {
    NotWritten,          // no report file of the period in the user folder
    Written,             // the newest report file holds the period's sales as they are
    ChangedSinceWritten, // a sale was added, changed or deleted after the newest file
};

// "not written", "written", "changed since written".
QString FilingStateText(FilingState state);

struct DuePeriod {
    QString historyText; // the period's text in the report history
    QString state;
    QString period;
    QString fertYear;
    QDate first; // the period's first and last day
    QDate last;
    std::optional<QDate> due; // when the state's rule is known
    int sales = 0;
    double tons = 0;      // every ton reported, also those not charged
    int tonsDecimals = 3; // of tons on the state's form
    // The report's fees by the state's rules and rates (rules/PeriodFees.h), and the penalty
    // owed besides when a period not yet written is paid today, after its due date.
    double fees = 0;
    double penalty = 0;
    QStringList notes; // what the fees leave out or add: tons not charged, minimum, penalty
    FilingState filing = FilingState::NotWritten;
    QString reportFile; // the newest report file of the period, when written
};

// The periods due by today, by state and then in time order, with their sales and filing
// state. Each period's sales are read through a view of their own: no table's view, filter or
// cursor moves. Empty when no store is current. Throws store::Error when a sale cannot be
// read.
std::vector<DuePeriod> DuePeriods(TuData& data, const QDate& today);

// The same list kept between calls, as the window shows it: made once, then brought up to
// date where the ledger changed. update() walks the store's sales once to find the periods
// whose sales were added, changed or deleted since the last call, and works out only those
// anew (every period when the store, the day, the licences or the listed states' rules changed).
class DueList {
public:
    DueList();
    ~DueList();
    DueList(const DueList&) = delete;
    DueList& operator=(const DueList&) = delete;

    const std::vector<DuePeriod>& update(TuData& data, const QDate& today);
    const std::vector<DuePeriod>& periods() const { return m_periods; }
    // What update() cannot see for itself: a period's report file was written (its filing
    // state changes), or anything at all (the dealer asks for the list anew).
    void invalidate(const QString& historyText);
    void invalidateAll();

private:
    struct Kept;
    std::unique_ptr<Kept> m_kept;
    std::vector<DuePeriod> m_periods;
};

// The texts of a period in the due list: history text, due date (YYYY-MM-DD, or empty), sales,
// tons (as the state's form rounds them, else three decimals), fees (two decimals), the filing
// state and the notes ("; " between them).
QStringList DueCells(const DuePeriod& period);
// The cells of the period in one tab-separated line; without notes, the line ends with the
// filing state.
QString DueLine(const DuePeriod& period);

// Whether the history text names a period of the current store in a state where it holds a
// licence, in that state's frequency, that has ended before today: every period "due" lists,
// in this reporting year or any earlier one, but those of sales in a state without a licence,
// which the history holds.
bool IsLicensedPeriod(const TuData& data, const QString& historyText, const QDate& today);

// The note of a period listed due whose state the store holds no licence in:
// "no licence: store 0S1001 holds no licence in FL".
QString NoLicenceNote(const QString& storeId, const QString& state);
// The note of a period listed before it has ended: "not ended: the period runs to 2016-06-30".
QString NotEndedNote(const QDate& last);

// The states where the current store holds a licence, in order of their IDs.
QStringList LicensedStates(const TuData& data);
