#pragma once

#include <QString>

class TuData;

// The five rates typed on the state setup page, as the dealer typed them.
struct StateRateTexts {
    QString tonTax;
    QString tonFee;
    QString nTonTax;
    QString pTonTax;
    QString limeFee;
};

enum class StateSaveOutcome {
    Saved,
    NoLicense,               // the current store holds no licence in the state
    AddressSaveNotAvailable, // the marker file "STATES2.CDS" is not in the shared folder
};

// Saves the selected state (the current row of cStates): its ton tax, ton fee, N and P ton
// taxes and lime fee from the texts, and the licensing office's name, address, city, ZIP
// code, phone and e-mail copied from the current store's licence in stateID; the row is
// posted. Afterwards the firm table shows the current store's licences.
//
// Nothing is written unless that licence exists and the marker file is in place. A rate text
// that is not a number throws store::Error before anything is written; so do failures of
// the table engine.
StateSaveOutcome SaveSelectedState(TuData& data, const QString& stateID,
                                   const StateRateTexts& rates);
