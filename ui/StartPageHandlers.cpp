// What the Start page does: the shipping date, the ZIP search and the retail customer.
#include "data/FirmRoutines.h"
#include "data/TuData.h"
#include "ledger/Ledger.h"
#include "reports/ReportImport.h"
#include "rules/NumberText.h"
#include "rules/Periods.h"
#include "rules/StateRules.h"
#include "rules/ZipSearch.h"
#include "ui/FirstStoreForm.h"
#include "ui/MainForm.h"
#include "ui/MessageBoxes.h"
#include "ui/StartPage.h"
#include "ui/Switch.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

// The date and ZIP edits signal a change made by code as well as one typed, so showZipCode,
// ReturnToStartClick and resetForNextSale reach the same tracking handlers as the dealer's typing.
// Setting a value equal to the one shown raises no signal.
void StartPage::connectHandlers() {
    connect(Date, &QDateEdit::dateChanged, this, &StartPage::DateChangeTracking);
    connect(ZipCode, &QLineEdit::textChanged, this, &StartPage::ZipCodeChangeTracking);
    connect(SpeedButton1, &QPushButton::clicked, this, &StartPage::SpeedButton1Click);
    connect(SwitchCustomer, &QCheckBox::toggled, this, &StartPage::SwitchCustomerClick);
    connect(btnCustomer, &QPushButton::clicked, this, &StartPage::btnCustomerClick);
    connect(EditButton1, &QAction::triggered, this, &StartPage::zipSearchWanted);
    connect(StoreForm, &FirstStoreForm::setUpWanted, this, &StartPage::firstTimeSetupWanted);
    connectStoreList();
}

// The rules come from the row cStates stands on, so the state has to be selected before this runs;
// followPlace keeps that order.
void StartPage::showPeriodOfDate() {
    const ReportingRules rules = ReportingRulesOf(data().cStates.current());
    FertYear->setText(FertYearOfDate(Date->date(), rules.begMonth));
    ReportingPeriod->setText(PeriodOfDate(rules, Date->date()));
}

void StartPage::selectStateInLists(const QString& stateName) {
    emit stateShown(stateName);
}

// Reads the label and not m_place: after ReturnToStartClick the label holds the key built from the
// customer's record, which can differ from the county of the ZIP code.
QString StartPage::countyKey() const {
    return FIPS->text();
}

QString StartPage::shipperId() const {
    return ShipperID->text();
}

QString StartPage::reference() const {
    return Reference->text();
}

QString StartPage::zipCode() const {
    return ZipCode->text();
}

// With a place found this is the code the lookup returned; without one it is the text as typed,
// which may be empty or only part of a code.
QString StartPage::settledZipCode() const {
    return m_place ? m_place->zip : ZipCode->text();
}

QDate StartPage::shipDate() const {
    return Date->date();
}

QString StartPage::fertYear() const {
    return FertYear->text();
}

QString StartPage::reportingPeriod() const {
    return ReportingPeriod->text();
}

void StartPage::showShipperId(const QString& shipperId) {
    ShipperID->setText(shipperId);
}

void StartPage::showZipCode(const QString& zipCode) {
    ZipCode->setText(zipCode);
}

QString StartPage::stateName() const {
    return StateLabel->text();
}

void StartPage::showStores(const QStringList& storeNames) {
    StoreComboBox->clear();
    StoreComboBox->addItems(storeNames);
    StoreComboBox->setCurrentIndex(storeNames.isEmpty() ? -1 : 0);
}

void StartPage::showFirstTimeSetup(bool visible) {
    StoreForm->setVisible(visible);
}

void StartPage::showExampleDataBanner(bool visible) {
    ExampleData->setVisible(visible);
}

// Switching off raises toggled, and SwitchCustomerClick then hides the customer button and name.
void StartPage::stopUsingCustomer() {
    SwitchCustomer->setChecked(false);
}

void StartPage::resetForNextSale() {
    Reference->clear();
    Date->setDate(QDate::currentDate());
    // setDate raises no signal when the date is already today's, so this call makes sure the year
    // and period are worked out again.
    DateChangeTracking();
}

void StartPage::focusFirstField() {
    Reference->setFocus();
}

void StartPage::DateChangeTracking() {
    showPeriodOfDate();
}

void StartPage::ZipCodeChangeTracking() {
    TuData& d = data();
    if (!d.ZipCodes.active())
        return;
    // The place shown is always that of the ZIP code shown: a part of one, or one the table
    // lacks, names no place, and the status line says why.
    const QString typed = ZipCode->text().trimmed();
    QString problem;
    // Cleared before the checks because the first two branches below assign no place; the previous
    // city would otherwise stay beside an unfinished code.
    m_place.reset();
    // The checks run from cheap to costly: "4790" fails on its length, "4790a" on its letter, and
    // only a code of five digits reaches the table lookup.
    if (typed.isEmpty())
        problem = QStringLiteral("Type the ZIP code where the fertilizer was delivered");
    else if (typed.size() != zipCodeLength || !AllDigits(typed))
        problem = ZipCodeNotFiveDigits(typed);
    else if (m_place = LookUpZipCode(d, typed); !m_place)
        problem = ZipCodeNotFound(typed);
    showPlace();
    if (!problem.isEmpty()) {
        // Remembers that the status line holds a message from here, so the next good code clears
        // it once and later ones leave other messages alone.
        m_zipProblemShown = true;
        emit told(problem);
        emit placeChanged();
        return;
    }
    if (m_zipProblemShown) {
        m_zipProblemShown = false;
        emit told(QString());
    }
    followPlace();
    // With no firm current (no store yet) the shipper ID typed or proposed stays.
    if (d.Firm.active() && !d.Firm.isEmpty())
        ShipperID->setText(d.Firm.text(u"FirmShipperID"));
    emit placeChanged();
}

// Needs showPlace to have run, since the last step passes on the name in StateLabel. cStates must
// be moved before showPeriodOfDate, which reads the reporting rules from its current row.
void StartPage::followPlace() {
    if (!m_place)
        return;
    TuData& d = data();
    // The views that follow the ZIP code table (county, state) stand on its place too.
    d.ZipCodes.locate(QStringLiteral("ZIP"), m_place->zip);
    SelectState(d.cStates, m_place->state);
    SelectState(d.States, m_place->state);
    showPeriodOfDate();
    selectStateInLists(StateLabel->text());
}

void StartPage::showPlace() {
    // Without a place the labels are filled from this empty one, which blanks them all.
    const ZipPlace none;
    const ZipPlace& place = m_place ? *m_place : none;
    CityLabel->setText(place.city);
    ZipCodeLabel->setText(place.zip);
    FIPS->setText(place.countyKey);
    CountyLabel->setText(place.countyName);
    StateLabel->setText(m_place ? data().cStates.lookup(QStringLiteral("STATEID"), place.state,
                                                        QStringLiteral("STATENAME"))
                                : QString());
}

std::optional<ZipPlace> StartPage::place() const {
    return m_place;
}

void StartPage::SpeedButton1Click() {
    Reference->setText(MakeRefNum());
}

void StartPage::SwitchCustomerClick() {
    btnCustomer->setVisible(SwitchCustomer->isChecked());
    lblRetailName->setVisible(SwitchCustomer->isChecked());
}

void StartPage::btnCustomerClick() {
    // The filter is set before the test, so an empty table here means no retail customer; the
    // dealer then stays on this page.
    data().firms.FilterFirms(RetailFirm);
    if (data().Firm.isEmpty()) {
        lblRetailName->setText(QStringLiteral("No Retail Customers setup"));
        return;
    }
    emit customerWanted();
    form().showFirmsTab();
}

// Takes over the current firm as the customer. State and county are copied out first, because
// setting the ZIP code below runs ZipCodeChangeTracking.
void StartPage::ReturnToStartClick() {
    emit customerChosen();
    form().showStartTab();

    const store::RowRef customer = data().Firm.current();
    const QString state = customer.text(u"FirmState");
    // Makes the county number exactly three characters: "7" becomes "007", and "0071" is cut to
    // "007".
    const QString county = customer.text(u"FirmCounty").left(3).rightJustified(3, QLatin1Char('0'));
    lblRetailName->setText(customer.text(u"FirmName"));
    lblRetailName->setVisible(true);
    // A use that is not a whole number, or is empty, is not announced.
    bool ok = false;
    const int use = customer.text(u"FirmUse").toInt(&ok);
    if (ok)
        emit customerUseShown(use);
    ZipCode->setText(customer.text(u"FirmZipCode"));

    const QString countyKey = state + county;
    // Must follow the ZIP code: its handler writes the FIPS and county labels through showPlace,
    // and the customer's own county is to have the last word.
    FIPS->setText(countyKey);
    if (!data().cCounties.active())
        data().cCounties.open();
    if (data().cCounties.locate(QStringLiteral("COUNTYKEY"), countyKey))
        CountyLabel->setText(data().cCounties.text(u"COUNTYNAME"));
}
