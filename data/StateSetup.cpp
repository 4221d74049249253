/*
 * Saves what the setup page holds for one state and can take that save back. Staging finds the
 * store's licence first, then has StageStateSettings() check the values and open the row of
 * cStates for editing, adds the county switch and the office's details, and posts; the save writes
 * the table after that. A StatesBeforeSave has to be made before the staging, because takeBack()
 * works from the row and file name kept at that moment.
 */
#include "data/StateSetup.h"

#include "data/StoreSetup.h"
#include "data/TableDefs.h"
#include "data/TuData.h"
#include "store/Error.h"
#include "store/FileNames.h"
#include "store/TableFile.h"

StateSaveOutcome SaveSelectedState(TuData& data, const QString& stateID,
                                   const StateInformation& state) {
    const StateSaveOutcome outcome = StageSelectedState(data, stateID, state);
    if (outcome == StateSaveOutcome::Saved)
        data.saveStates();
    return outcome;
}

StateSaveOutcome StageSelectedState(TuData& data, const QString& stateID,
                                    const StateInformation& state) {
    // A licence is found by the state's code in FirmID, so the table is narrowed to licences
    // before the search.
    data.firms.FilterFirms(LicenseFirm);
    store::Table& firm = data.Firm;
    if (!firm.locate(QStringLiteral("FirmID"), stateID))
        return StateSaveOutcome::NoLicense;

    // All five rates are set here, even empty ones, so each is checked: a rate left blank is
    // refused, not passed over as unchanged.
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
        // Cancelling also drops the rates and reporting rules, which StageStateSettings() put into
        // this same edit.
        if (states.editing())
            states.cancel();
        throw;
    }
    return StateSaveOutcome::Saved;
}

namespace {

QString ownStatesFile(const TuData& data) {
    return store::files::resolve(data.UsrPath + tables::statesFile);
}

} // namespace

// A blank states file in the user's folder counts as none, so takeBack() removes it instead of
// writing the row back.
StatesBeforeSave::StatesBeforeSave(TuData& data, const QString& stateId)
    : m_data(data), m_stateId(stateId), m_fileName(data.States.fileName()),
      m_ownFile(!store::tablefile::isBlank(ownStatesFile(data))),
      m_row(data.States.rowsHolding(QStringLiteral("STATEID"), {stateId})) {
    // No row and several rows are refused alike, since takeBack() restores exactly one.
    if (m_row.size() != 1)
        throw store::Error(QStringLiteral("\"%1\" is not a state.").arg(stateId));
}

void StatesBeforeSave::takeBack() {
    store::Table& states = m_data.cStates;
    if (!m_ownFile) {
        const QString own = ownStatesFile(m_data);
        QString reason;
        // The save may have failed before it made the file, so a missing file is no error here.
        if (store::files::exists(own) && !store::files::remove(own, &reason))
            throw store::Error(QStringLiteral("Cannot remove \"%1\": %2").arg(own, reason));
        // The installed table again, read anew: the rows held are the removed file's.
        m_data.States.setFileName(m_fileName);
        m_data.States.close();
        m_data.States.open();
        states.locate(QStringLiteral("STATEID"), m_stateId);
        return;
    }
    if (!states.locate(QStringLiteral("STATEID"), m_stateId))
        throw store::Error(QStringLiteral("\"%1\" is not a state.").arg(m_stateId));
    const store::RowRef before(&states, &m_row.front());
    std::vector<int> changed;
    // Only the stored fields that differ are written back, and as raw bytes, so that no conversion
    // to text or number comes between.
    for (int i = 0; i < states.fieldCount(); ++i) {
        if (!states.isDisplayField(i) && states.current().raw(i) != before.raw(i))
            changed.push_back(i);
    }
    states.edit();
    for (int i : changed)
        states.writeValue(i, before.raw(i).toByteArray());
    states.post();
    m_data.saveStates();
}

QString StateSavedNotice(const QString& stateName) {
    return QStringLiteral("Saved the rates, reporting rules and licence office of %1.")
        .arg(stateName.trimmed());
}

QString StateWithoutLicenceNotice(const QString& stateID) {
    return QStringLiteral("You must setup ") + stateID + QStringLiteral(" first!");
}
