#pragma once

#include "store/Record.h"

#include <QString>
#include <vector>

class TuData;

// What the state setup page shows of the selected state, as the dealer left it: the five
// rates as typed, the reporting frequency, the first month and the county switch.
struct StateInformation {
    QString tonTax;
    QString tonFee;
    QString nTonTax;
    QString pTonTax;
    QString limeFee;
    int reportBy = 0; // ReportingRules::Frequency
    int begMonth = 6; // month index before the first month: 6 starts the year in July
    bool byCounty = false;
};

enum class StateSaveOutcome {
    Saved,
    NoLicense, // the current store holds no licence in the state
};

// Saves the selected state (the current row of cStates, stateID): its ton tax, ton fee, N and
// P ton taxes and lime fee, its reporting frequency, first month and county switch, and the
// licensing office's name, address, city, ZIP code, phone and e-mail copied from the current
// store's licence in stateID; the row is posted and the states table written to the user's
// own states file at once. Afterwards the firm table shows the current store's licences.
//
// Nothing is written unless that licence exists. A rate that is not a number of zero or more,
// a frequency outside 0 to 3 or a month index outside 0 to 11 throws store::Error before
// anything is written; so do failures of the table engine, which leave the row as it was.
StateSaveOutcome SaveSelectedState(TuData& data, const QString& stateID,
                                   const StateInformation& state);
// The same checks and change, the row posted but the states table not written, for a caller
// that writes it together with what goes with it.
StateSaveOutcome StageSelectedState(TuData& data, const QString& stateID,
                                    const StateInformation& state);

// The states table as it is before a change of one state is written, so that the write can be
// taken back when what went with it fails: where the table was read from, and the state's row.
class StatesBeforeSave {
public:
    // Before the state's row changes. Throws store::Error for a state the table lacks.
    StatesBeforeSave(TuData& data, const QString& stateId);
    // Writes the states back as they were: removes the user folder's states file when the save
    // made it, so that the installed table serves again, or else writes the state's row back
    // into that file. Throws store::Error when it cannot.
    void takeBack();

private:
    TuData& m_data;
    QString m_stateId;
    QString m_fileName;
    bool m_ownFile = false; // the user folder held a states file
    std::vector<store::Record> m_row;
};

// "Saved the rates, reporting rules and licence office of Alabama."
QString StateSavedNotice(const QString& stateName);
// "You must setup AL first!"
QString StateWithoutLicenceNotice(const QString& stateID);
