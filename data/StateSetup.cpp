/*
 * Copies the typed rates and the contact data of the current store's licence into the current row
 * of cStates. Both refusals and a trial conversion of the five texts come before edit(). The firm
 * table stays filtered to licences, also after a refusal.
 */
#include "data/StateSetup.h"

#include "data/TableDefs.h"
#include "data/TuData.h"
#include "store/FieldValue.h"
#include "store/FileNames.h"

#include <array>
#include <utility>

StateSaveOutcome SaveSelectedState(TuData& data, const QString& stateID,
                                   const StateRateTexts& rates) {
    data.firms.FilterFirms(LicenseFirm);
    store::Table& firm = data.Firm;
    if (!firm.locate(QStringLiteral("FirmID"), stateID))
        return StateSaveOutcome::NoLicense;
    if (!store::files::exists(data.AppPath + tables::statesAddressMarkerFile))
        return StateSaveOutcome::AddressSaveNotAvailable;

    store::Table& states = data.cStates;
    const std::array<std::pair<const char16_t*, const QString*>, 5> rateFields{{
        {u"TONTAX", &rates.tonTax},
        {u"TONFEE", &rates.tonFee},
        {u"NTONTAX", &rates.nTonTax},
        {u"PTONTAX", &rates.pTonTax},
        {u"LIMEFEE", &rates.limeFee},
    }};
    // Every text is converted first, so that a bad one leaves the row as it was.
    for (const auto& [field, text] : rateFields)
        store::value::fromText(states.fieldDef(states.requireField(field)), *text);

    // Relies on locate() above having left the firm table on the licence.
    const store::RowRef licence = firm.current();
    states.edit();
    for (const auto& [field, text] : rateFields)
        states.field(field).setText(*text);
    // The names are the same in both tables, and the states fields are at least as wide: 20
    // characters for a phone against 15.
    for (const char16_t* field :
         {u"FirmName", u"FirmAddress", u"FirmCity", u"FirmZipCode", u"FirmPhone", u"FirmeMail"})
        states.field(field).setText(licence.text(field));
    states.post();
    return StateSaveOutcome::Saved;
}
