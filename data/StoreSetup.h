#pragma once

#include "data/FirmRoutines.h"
#include "data/StateRates.h"

#include <QString>
#include <functional>
#include <optional>

class TuData;

// The setup of the current store that an office scripts: its licences, the states' reporting
// rules and rates, and its customers. Each routine checks everything it is given before it
// changes anything; a refusal throws store::Error with the reason and changes nothing.

enum class LicenceChange { Added, Changed };

// Gives the current store the licence number in the state: changes the number of its licence
// record there, or appends one (with the state office's contact data, as the licence panel
// does). licence is the number as stored, six digits. Afterwards the firm table shows the
// current store's licences. Throws store::Error when no store is current or the state is
// unknown.
LicenceChange SetStoreLicence(TuData& data, const QString& stateId, const QString& licence);

// The reporting rules and rates of a state, as the state setup shows them.
struct StateSettings : TaxRates {
    QString stateId;
    QString stateName;
    int reportBy = 0; // ReportingRules::Frequency
    int begMonth = 6; // month index before the first month: 6 starts the year in July
};

// What to change; every rate is the text as typed.
struct StateSettingsChange {
    std::optional<int> reportBy;
    std::optional<int> begMonth;
    std::optional<QString> tonTax;
    std::optional<QString> tonFee;
    std::optional<QString> nTonTax;
    std::optional<QString> pTonTax;
    std::optional<QString> limeFee;
};

// Moves cStates to the state and returns its settings. Throws store::Error for an unknown
// state.
StateSettings SelectStateSettings(TuData& data, const QString& stateId);

// Writes the changes into the state's row of the states table (the row the state setup
// edits; the table reaches its file when it is closed). Throws store::Error, changing
// nothing, for an unknown state, a frequency outside 0 to 3, a month index outside 0 to 11
// or a rate that is not a number of zero or more.
StateSettings ChangeStateSettings(TuData& data, const QString& stateId,
                                  const StateSettingsChange& change);
// The same checks, then the changes written into the row in edit state, not yet posted, so
// that a caller can add to them; nothing is touched when a check fails.
void StageStateSettings(TuData& data, const QString& stateId, const StateSettingsChange& change);

// A customer as typed; city and county come from the ZIP code's row when not given.
struct CustomerFields {
    QString name;
    QString address;
    QString city;
    QString zipCode;
    QString countyKey; // the ZIP code's county key, "AL077": gives the state and county
    QString phone;
    QString email;
    QString shipperId; // empty: a random one, as the firms page gives
};

// Appends a retail or wholesale customer of the current store, numbered as the firms page
// numbers them ("R1001", "W1001"), and returns its FirmID. Afterwards the firm table shows
// that kind of customer. Throws store::Error, appending nothing, when no store is current,
// the name is empty or a text is longer than its field.
QString AddStoreCustomer(TuData& data, FirmType type, const CustomerFields& fields);

// Runs change, which adds or changes firms of the firm table as the table holds them, and
// saves the firm table at once. When the save is refused because another program saved a firm
// meanwhile that the change meets (a firm of the ID it adds, or the store's licence in a state,
// see tables::firmKeyFields; or the very row it changes), the table has read its storage again
// and change runs again on what it holds now: firms that several programs add at once each get
// an ID of their own, and a licence that several set at once is the store's one licence in the
// state, with the number the last one gave. Throws what change or the save throws.
void SaveFirmsAtOnce(TuData& data, const std::function<void()>& change);
