// What the firm editor does: the firm views, the record navigator, new licences, the ZIP code
// search, the use of a firm and the choice of the current store.
#include "data/FirmRoutines.h"
#include "data/TuData.h"
#include "rules/ShipperId.h"
#include "rules/ZipSearch.h"
#include "store/ControlsDisabled.h"
#include "store/Error.h"
#include "ui/Bindings.h"
#include "ui/EventHooks.h"
#include "ui/FirmsPage.h"
#include "ui/MainForm.h"
#include "ui/MessageBoxes.h"
#include "ui/Notices.h"
#include "ui/Switch.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <utility>

namespace {

// Where the licence panel lies over the editor.
constexpr int licensePanelTop = 25;
// A new store made from the navigator starts at this ZIP code.
const QString newStoreZipCode = QStringLiteral("35630");

// Puts the text into the edit and commits it to its field, as leaving the edit does.
void commit(QLineEdit* edit, const QString& text) {
    // Setting text from code does not emit editingFinished, so the signal is sent by hand to make
    // the binding take the text.
    edit->setText(text);
    emit edit->editingFinished();
}

} // namespace

// The one place that pairs buttons with firm types. Both the click connections and markView use
// it, so they can't disagree.
QList<QPair<QRadioButton*, int>> FirmsPage::viewButtons() const {
    return {
        {C1, LicenseFirm}, {C2, RetailFirm}, {C3, WholesaleFirm}, {C4, StoreFirm}, {C5, AllFirms}};
}

void FirmsPage::connectHandlers() {
    const QList<QPair<QRadioButton*, int>> views = viewButtons();
    for (const auto& [radio, firmType] : views)
        connect(radio, &QRadioButton::clicked, this,
                [this, firmType = firmType] { FirmViewClick(firmType); });
    connect(ComboBoxType, &QComboBox::currentIndexChanged, this, &FirmsPage::ComboBoxTypeChange);
    // Every change of the firm view reopens the firm table, also when the first record of the
    // new view is of the type shown before.
    connect(&data().Firm.controls(), &store::BoundControls::stateChanged, this,
            &FirmsPage::ComboBoxTypeChange);
    // The county's name is that of the record shown, wherever the county views stand.
    for (auto signal : {&store::BoundControls::stateChanged, &store::BoundControls::currentChanged})
        connect(&data().Firm.controls(), signal, this, &FirmsPage::showCountyName);
    connect(BindNavigator1, &Navigator::aboutToDelete, this, [this] {
        const store::RowRef row = data().Firm.current();
        m_deleting = {row.text(u"StoreID"), row.text(u"FirmType").toInt()};
    });
    BindNavigator1->deleteQuestion = [this] {
        const store::RowRef row = data().Firm.current();
        const QString name = row.text(u"FirmName");
        return row.text(u"FirmType").toInt() == StoreFirm &&
                       data().firms.CurrentFirmType == StoreFirm
                   ? DeleteStoreQuestion(name, row.text(u"StoreID"))
                   : DeleteFirmQuestion(name, row.text(u"FirmID"));
    };
    connect(BindNavigator1, &Navigator::clicked, this, &FirmsPage::BindNavigator1Click);
    hook::onEnterReleased(EditLicense, [this] { EditLicenseKeyUp(); });
    hook::onEnterReleased(FirmID, [this] { FirmIDKeyUp(); });
    hook::onEnterReleased(FirmName, [this] { FirmIDKeyUp(); });
    hook::onEnterReleased(FirmZipCode, [this] { FirmZipCodeKeyUp(); });
    connect(FirmZipSearch, &QAction::triggered, this, &FirmsPage::FirmZipSearchClick);
    hook::onFocusLeft(cbFirmUse, [this] { cbFirmUseExit(); });
    connect(SetStore, &QPushButton::clicked, this, &FirmsPage::SetStoreClick);
    connect(ReturnToStart, &QPushButton::clicked, this, &FirmsPage::returnedToStart);
    connect(ReturnToProduct, &QPushButton::clicked, this, &FirmsPage::returnedToProduct);
    connect(CreateExampleData, &QPushButton::clicked, this, &FirmsPage::createExampleDataWanted);
    connect(RestoreExampleData, &QPushButton::clicked, this, &FirmsPage::restoreExampleDataWanted);
    connect(swSetupStateInfo, &QCheckBox::toggled, this, &FirmsPage::stateSetupSwitched);
    connect(AllStatesLicense, &QComboBox::activated, this, [this](int index) {
        emit licenceStateChosen(index, AllStatesLicense->itemText(index));
    });
}

// The Done buttons and the type list exclude each other: Start or Product shows its own button and
// hides the list, and Nowhere brings the list back.
void FirmsPage::offerReturn(ReturnTo page) {
    ReturnToStart->setVisible(page == ReturnTo::Start);
    ReturnToProduct->setVisible(page == ReturnTo::Product);
    ComboBoxType->setVisible(page == ReturnTo::Nowhere);
    if (page == ReturnTo::Start)
        C2->setChecked(true); // the retail customers are shown
}

void FirmsPage::showLicenceState(const QString& stateName) {
    // A name that is not in the list gives -1, which leaves the list with no state selected.
    AllStatesLicense->setCurrentIndex(AllStatesLicense->findText(stateName, Qt::MatchExactly));
}

void FirmsPage::listStates(const QStringList& stateNames) {
    // The names are appended to what the list holds, so a second call would add to the first set,
    // not replace it.
    AllStatesLicense->addItems(stateNames);
}

// Checking a button from code does not emit clicked, so FirmViewClick is not run and the table
// keeps its filter. A type without a button changes nothing.
void FirmsPage::markView(int firmType) {
    for (const auto& [radio, type] : viewButtons())
        if (type == firmType)
            radio->setChecked(true);
}

void FirmsPage::showStateSetupSwitchOn() {
    swSetupStateInfo->setChecked(true);
}

// An edit's object name is also the name of its field, so renaming one of these edits in the
// constructor would bind it to another field.
void FirmsPage::bindControls() {
    store::Table& firm = data().Firm;
    const auto showError = [this](QWidget*, const QString& message) { messages().error(message); };
    for (QLineEdit* edit : {FirmID, FirmName, FirmAddress, FirmCity, FirmState, FirmZipCode,
                            FirmPhone, FirmeMail, FirmCounty, StoreID})
        bind::editText(edit, firm, edit->objectName(), showError);
    // The shipper ID has a binding of its own because typed text must pass CheckedShipperID, the
    // check that a new licence number also goes through in EditLicenseKeyUp.
    bind::editText(FirmShipperID, firm, QStringLiteral("FirmShipperID"), showError,
                   [](const QString& typed) { return CheckedShipperID(typed); });
    if (!isPad())
        bind::editText(FirmType, firm, QStringLiteral("FirmType"), showError);
    bind::showIndex(ComboBoxType, firm, QStringLiteral("FirmType"));
    bind::showIndex(cbFirmUse, firm, QStringLiteral("FirmUse"));
}

void FirmsPage::focusLicence() {
    EditLicense->setFocus();
}

// When the filter fails, the handler leaves before touching the state setup, so that panel stays
// as it was. On success the setup is shown for licences and hidden for the other views; the phone
// ignores this call.
void FirmsPage::FirmViewClick(int firmType) {
    try {
        data().firms.FilterFirms(firmType);
    } catch (const store::Error& e) {
        messages().error(e.message());
        return;
    }
    form().showStateSetup(firmType == LicenseFirm);
}

void FirmsPage::showCountyName() {
    const store::Table& firm = data().Firm;
    if (!firm.active() || firm.isEmpty()) {
        FirmCountyName->clear();
        return;
    }
    if (!data().cCounties.active())
        data().cCounties.open();
    const QString county = firm.text(u"FirmCounty").trimmed().rightJustified(3, QLatin1Char('0'));
    FirmCountyName->setText(data().cCounties.lookup(QStringLiteral("COUNTYKEY"),
                                                    firm.text(u"FirmState").trimmed() + county,
                                                    QStringLiteral("COUNTYNAME")));
}

void FirmsPage::ComboBoxTypeChange() {
    const int view = data().firms.CurrentFirmType;
    // The view choice names the view shown, whoever changed it (a store chosen shows its
    // licences).
    markView(view);
    const bool all = view == AllFirms;
    const auto show = [](const QList<QWidget*>& row, bool visible) {
        for (QWidget* control : row)
            control->setVisible(visible);
    };
    show(useRow, view == RetailFirm || all);
    show(shipperRow, view == LicenseFirm || view == StoreFirm || all);
    show(countyRow, view == RetailFirm || view == StoreFirm || all);
    SetStore->setVisible(view == StoreFirm);
}

void FirmsPage::BindNavigator1Click(Navigator::Action action) {
    using A = Navigator::Action;
    FirmRoutines& firms = data().firms;
    // The view decides which follow-up runs. In the view of all firms none of the type branches
    // below applies.
    const int view = firms.CurrentFirmType;
    try {
        switch (action) {
        case A::Delete: {
            // Taking the remembered row also empties it, so a later deletion can't act on the
            // store ID of this one.
            const DeletedFirm deleted = std::exchange(m_deleting, {});
            if (view == WholesaleFirm)
                emit wholesaleCustomerDeleted();
            else if (view == StoreFirm && deleted.firmType == StoreFirm)
                firms.DeleteStore(deleted.storeID);
            else if (view == RetailFirm && isPad())
                emit retailCustomerDeleted();
            break;
        }
        // Cancel also closes a licence panel left open by Insert, which abandons the new licence.
        case A::Cancel:
            hideLicensePanel();
            break;
        case A::Insert:
            // The placeholder routines reopen the view, which drops the navigator's empty row;
            // in the view of all records that row stays for the dealer to fill in.
            if (view == LicenseFirm) {
                // Leaves without saving, since nothing has been made yet. The licence is added
                // when Enter is released in the panel's edit.
                showLicensePanel();
                return;
            }
            if (view == RetailFirm)
                firms.AddRetailFirm(1);
            else if (view == WholesaleFirm)
                firms.AddWholesaleFirm(2);
            else if (view == StoreFirm)
                firms.AddStore(newStoreZipCode);
            // The ZIP code comes first because city, state and county are filled in from it.
            FirmZipCode->setFocus();
            break;
        // The phone only saves here; telling the Start page about a posted licence or store is for
        // the tablet. The break leaves the switch, not the method, so the save below still runs.
        case A::Post:
            if (!isPad())
                break;
            if (view == LicenseFirm)
                emit licencePosted(data().Firm.text(u"FirmShipperID"));
            else if (view == StoreFirm)
                emit storePosted(data().Firm.text(u"FirmZipCode"));
            break;
        default:
            break;
        }
        // Reached by each action except Insert in the licence view, plain moves through the
        // records included. An error thrown above skips it and is shown instead.
        data().saveDealerChanges();
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
}

// Finishes the licence panel. The number is checked before anything is changed, and a refused one
// returns early with the panel open, so the dealer can correct it. Errors from adding the firm are
// shown too, but then the panel closes all the same.
void FirmsPage::EditLicenseKeyUp() {
    FirmRoutines& firms = data().firms;
    QString number;
    if (firms.CurrentFirmType == LicenseFirm) {
        // A licence number is the dealer's shipper ID in the state: refused, the panel stays.
        try {
            number = CheckedShipperID(EditLicense->text());
        } catch (const store::Error& e) {
            messages().error(e.message());
            EditLicense->setFocus();
            return;
        }
    }
    try {
        switch (firms.CurrentFirmType) {
        case LicenseFirm: {
            EditLicense->setText(number);
            // The navigator's empty row is not a licence; only the new licence is kept.
            if (data().Firm.state() == store::Table::State::Insert)
                data().Firm.cancel();
            firms.AddLicenseFirm(number);
            break;
        }
        // The panel stays open when the dealer changes the view, so Enter may arrive in another
        // view than the licences. It then adds a firm of the type now shown, or nothing in the
        // view of all firms.
        case RetailFirm:
            firms.AddRetailFirm(1);
            break;
        case WholesaleFirm:
            firms.AddWholesaleFirm(1);
            break;
        case StoreFirm:
            firms.AddStore();
            break;
        default:
            break;
        }
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
    hideLicensePanel();
    FirmName->setFocus();
}

// Serves both the ID and the name edit: Enter in either moves on to the ZIP code.
void FirmsPage::FirmIDKeyUp() {
    FirmZipCode->setFocus();
}

// The tablet fills the edits and leaves the posting to the dealer. The phone writes the place
// straight to the record and saves it.
void FirmsPage::FirmZipCodeKeyUp() {
    if (isPad())
        fillPlaceFromZipCode();
    else
        postPlaceFromZipCode();
}

void FirmsPage::FirmZipSearchClick() {
    fillPlaceFromZipCode();
}

// An unknown ZIP code changes nothing. A known one goes through the edits and their bindings, so
// the record is left in edit state and can still be cancelled in the navigator.
void FirmsPage::fillPlaceFromZipCode() {
    TuData& d = data();
    try {
        // Looked up without moving the ZIP code table, which the sale entry follows.
        const std::optional<ZipPlace> place = LookUpZipCode(d, FirmZipCode->text());
        if (!place)
            return;
        // Each edit is committed before the next is filled: the first commit puts the record
        // in edit state, which shows the record's values in the edits not yet committed.
        commit(FirmCity, place->city);
        commit(FirmState, place->state);
        // Skips the first two characters of the key and takes the next three, so a key of 01077
        // would give 077.
        commit(FirmCounty, place->countyKey.mid(2, 3));
        // This edit has no binding, so its text is set directly and is not part of the record.
        FirmCountyName->setText(place->countyName);
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
}

void FirmsPage::postPlaceFromZipCode() {
    TuData& d = data();
    store::Table& firm = d.Firm;
    try {
        // Looked up before the record is touched, so an unknown ZIP code never puts the table in
        // edit state.
        const std::optional<ZipPlace> place = LookUpZipCode(d, FirmZipCode->text());
        if (!place)
            return;
        // Moves the table to the record whose ID the edit shows. Without such a record there is
        // nothing to write to.
        if (!firm.locate(QStringLiteral("FirmID"), FirmID->text()))
            return;
        firm.edit();
        firm.field(u"FirmCity").setText(place->city);
        firm.field(u"FirmState").setText(place->state);
        firm.field(u"FirmCounty").setText(place->countyKey.mid(2, 3));
        firm.post();
        d.saveDealerChanges();
        // Shown last, so the county name changes only after the record has been posted and saved
        // without an error.
        FirmCountyName->setText(place->countyName);
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
}

// Stores the chosen use when the focus leaves the list, because the binding made in bindControls
// is only asked to show the index. The record is found again by the ID in the edit, and without a
// match nothing is written.
void FirmsPage::cbFirmUseExit() {
    store::Table& firm = data().Firm;
    // Taken first: entering edit state shows the record's use in the list again.
    const int use = cbFirmUse->currentIndex();
    try {
        // The guard lives until the try block ends, so it covers locate, edit and post and is gone
        // before the catch block shows a message.
        const store::ControlsDisabled quiet(firm);
        if (!firm.active() || !firm.locate(QStringLiteral("FirmID"), FirmID->text()))
            return;
        firm.edit();
        firm.field(u"FirmUse").setInt(use);
        firm.post();
        data().saveDealerChanges();
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
}

void FirmsPage::SetStoreClick() {
    TuData& d = data();
    // With no store shown there is nothing to make current.
    if (!d.Firm.active() || d.Firm.isEmpty())
        return;
    try {
        if (isPad()) {
            form().ApplyStoreDefaults();
            d.firms.ShowStoreRecords();
        } else {
            d.firms.UseStore();
            d.Firm.first();
        }
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
}

// No layout manages the panel, so its place is set here: the page's full width and the height its
// content asks for. It has to be called again whenever the page's width changes, as resizeEvent
// does.
void FirmsPage::placeLicensePanel() {
    LicenseLayout->setGeometry(0, licensePanelTop, width(), LicenseLayout->sizeHint().height());
}

void FirmsPage::showLicensePanel() {
    placeLicensePanel();
    LicenseLayout->show();
    // Brings the panel above its sibling controls, which would otherwise be able to cover it.
    LicenseLayout->raise();
    AllStatesLicense->setFocus();
}

void FirmsPage::hideLicensePanel() {
    LicenseLayout->hide();
}

void FirmsPage::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    placeLicensePanel();
}
