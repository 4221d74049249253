#include "data/StateSetup.h"

#include "data/StoreSetup.h"
#include "data/TuData.h"

StateSaveOutcome SaveSelectedState(TuData& data, const QString& stateID,
                                   const StateInformation& state) {
    data.firms.FilterFirms(LicenseFirm);
    store::Table& firm = data.Firm;
    if (!firm.locate(QStringLiteral("FirmID"), stateID))
        return StateSaveOutcome::NoLicense;

    StateSettingsChange change;
    change.reportBy = state.reportBy;
    change.begMonth = state.begMonth;
    change.tonTax = state.tonTax;
    change.tonFee = state.tonFee;
    change.nTonTax = state.nTonTax;
    change.pTonTax = state.pTonTax;
    change.limeFee = state.limeFee;
    const store::RowRef licence = firm.current();
    store::Table& states = data.cStates;
    // Every value is checked before the row is touched; a failure then takes the row back.
    StageStateSettings(data, stateID, change);
    try {
        states.field(u"ByCounty").setBool(state.byCounty);
        for (const char16_t* field :
             {u"FirmName", u"FirmAddress", u"FirmCity", u"FirmZipCode", u"FirmPhone", u"FirmeMail"})
            states.field(field).setText(licence.text(field));
        states.post();
    } catch (...) {
        if (states.editing())
            states.cancel();
        throw;
    }
    data.saveStates();
    return StateSaveOutcome::Saved;
}

QString StateSavedNotice(const QString& stateName) {
    return QStringLiteral("Saved the rates, reporting rules and licence office of %1.")
        .arg(stateName.trimmed());
}

QString StateWithoutLicenceNotice(const QString& stateID) {
    return QStringLiteral("You must setup ") + stateID + QStringLiteral(" first!");
}
