// The firm editor and the Start page's store list, in both layouts.
#include "ui/FirmsPage.h"

#include "data/FirmRoutines.h"
#include "tests/ui/WindowFixture.h"
#include "ui/Navigator.h"
#include "ui/ProductPage.h"
#include "ui/StartPage.h"
#include "ui/StatePage.h"
#include "ui/Switch.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QToolButton>

namespace {

using A = Navigator::Action;

// "StoreID|field" for every row of the table, whatever its current view.
QStringList allRows(store::Table& table, const QString& field) {
    // The walk goes through a second table with its own cursor on the same rows. So rows hidden by
    // the current filter of the passed table are read too, and this code does not move that
    // table's position.
    store::Table everything;
    everything.cloneCursor(table);
    QStringList rows;
    // The rows come out in the order of the cloned cursor, and the tests compare the whole list,
    // order included. A store 0S1002 read with FirmZipCode gives "0S1002|35630".
    for (int i = 0; i < everything.recordCount(); ++i)
        rows << everything.rowAt(i).text(u"StoreID") + QLatin1Char('|') +
                    everything.rowAt(i).text(field);
    return rows;
}

// The separator is part of the prefix, so the ID has to match in full: 0S100 does not pick up
// "0S1001|0S1001". The callers use the size of the result as the number of rows that a store still
// has in the table, whatever the filter.
QStringList rowsOfStore(store::Table& table, const QString& storeID) {
    QStringList rows;
    for (const QString& row : allRows(table, QStringLiteral("StoreID")))
        if (row.startsWith(storeID + QLatin1Char('|')))
            rows << row;
    return rows;
}

// The state and county are the same for whichever store is passed. When two stores have a sale,
// the StoreID is the one thing set here that tells the rows apart, and a deletion by any other
// field would take both.
void addSale(TuData& data, const QString& storeID) {
    data.UFTRS.append();
    data.UFTRS.field(u"StoreID").setText(storeID);
    data.UFTRS.field(u"STATE").setText(QStringLiteral("AL"));
    data.UFTRS.field(u"COUNTY").setText(QStringLiteral("077"));
    data.UFTRS.post();
}

// As with the sales, the item is the same for whichever store is passed, so that only the StoreID
// separates the grades of two stores.
void addGrade(TuData& data, const QString& storeID) {
    data.Grades.append();
    data.Grades.field(u"StoreID").setText(storeID);
    data.Grades.field(u"ITEM").setText(QStringLiteral("Lawn"));
    data.Grades.post();
}

// A store in the state at the ZIP code; returns its ID.
QString addStore(TuData& data, const char* state, const char* zip) {
    // The state is selected before the store is added and stays selected afterwards. A call of
    // AddLicenseFirm that follows therefore makes the licence of this state, and AddStore leaves
    // the new store current, which is why its ID can be read from CurrentStoreID.
    data.firms.SelectState(QString::fromLatin1(state));
    data.firms.AddStore(QString::fromLatin1(zip));
    return data.firms.CurrentStoreID;
}

// The button gets a real mouse click, so a disabled button would not react. QVERIFY returns from
// this helper alone: if the button is missing, the test is marked as failed but the caller goes
// on.
void press(Navigator* navigator, Navigator::Action action) {
    QToolButton* button = navigator->button(action);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Types into the edit as the dealer does and leaves it with Enter.
void typeInto(QLineEdit* edit, const QString& text) {
    // Key clicks go in at the cursor, so the old text is selected first and the first key replaces
    // it. The closing Enter makes the edit report that editing is finished, which is where the
    // page takes the text.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Opens the window on its Firms page.
FirmsPage* openFirms(WindowFixture& f, bool pad) {
    // The tests add their stores and firms to the data before this call, because the window picks
    // its current store while opening. That is the first store, even when another was added last:
    // with 0S1001 and 0S1002 present, 0S1001 is current afterwards.
    f.openWindow(pad);
    f.window->showFirmsTab();
    return f.window->firms();
}

// The firm type is used as the index into the list, so the buttons must stand in the order of the
// firm type constants, with LicenseFirm at 0. A type outside the list would break the precondition
// of at().
QRadioButton* viewButton(FirmsPage* page, int firmType) {
    const QList<QRadioButton*> buttons = {
        child<QRadioButton>(page, "C1"), child<QRadioButton>(page, "C2"),
        child<QRadioButton>(page, "C3"), child<QRadioButton>(page, "C4"),
        child<QRadioButton>(page, "C5")};
    return buttons.at(firmType);
}

// A row of the editor that a firm view shows or hides: its controls and the one caption
// that names the first of them.
QList<QWidget*> editorRow(const FirmsPage* page, std::initializer_list<const char*> controls) {
    // The first name in the list must be the control that the caption has as its buddy. For the
    // county row that is FirmCounty; FirmCountyName follows it and shares the caption.
    QList<QWidget*> row;
    for (const char* name : controls)
        row << child<QWidget>(page, name);
    QList<QWidget*> captions;
    for (QLabel* label : page->findChildren<QLabel*>())
        if (label->buddy() == row.first())
            captions << label;
    // No caption and two captions both count as an error, since either would make the visibility
    // check meaningless. The function has a result, so QVERIFY with its bare return cannot be used
    // here, and an exception ends the test instead.
    if (captions.size() != 1)
        throw std::runtime_error(std::string("no single caption names ") + *controls.begin());
    return row + captions;
}

// isHidden() tells whether a control itself was hidden, whereas isVisible() would also turn false
// when a parent is not on screen. One hidden member is enough for false, so a row whose caption
// went without its edit, or the other way round, does not count as shown.
bool shown(const QList<QWidget*>& row) {
    for (QWidget* control : row)
        if (control->isHidden())
            return false;
    return true;
}

} // namespace

// Qt Test calls the slot with the suffix _data first and then runs the test slot once for each row
// it made. The names in QFETCH must match the column names. In the column pad, true stands for the
// tablet layout and false for the phone. Each run builds its own WindowFixture, so no test depends
// on the rows left by another.
class FirmsPageTest : public QObject {
    Q_OBJECT
private slots:
    void fieldsFollowTheView_data();
    void fieldsFollowTheView();
    void insertInTheStoresViewMakesTheNextStore_data() { addLayoutRows(); }
    void insertInTheStoresViewMakesTheNextStore();
    void licenceNumberIsPaddedToSixDigits_data();
    void licenceNumberIsPaddedToSixDigits();
    void licenceNumberOfMoreThanSixDigitsIsRefused();
    void typedShipperIDIsSixDigits_data();
    void typedShipperIDIsSixDigits();
    void cancelHidesTheLicencePanel_data() { addLayoutRows(); }
    void cancelHidesTheLicencePanel();
    void deletingAStoreTakesEverythingOfIt_data();
    void deletingAStoreTakesEverythingOfIt();
    void deletingTheLastStoreLeavesNoCurrentStore_data() { addLayoutRows(); }
    void deletingTheLastStoreLeavesNoCurrentStore();
    void deletingACustomerResetsTheEntry_data();
    void deletingACustomerResetsTheEntry();
    void zipCodeFillsThePlaceOfTheFirm_data();
    void zipCodeFillsThePlaceOfTheFirm();
    void unknownZipCodeLeavesThePlace_data() { addLayoutRows(); }
    void unknownZipCodeLeavesThePlace();
    void enterInTheIdOrNameGoesToTheZipCode_data();
    void enterInTheIdOrNameGoesToTheZipCode();
    void useListKeepsTheFirmsUse_data() { addLayoutRows(); }
    void useListKeepsTheFirmsUse();
    void setStoreMakesTheShownStoreCurrent_data() { addLayoutRows(); }
    void setStoreMakesTheShownStoreCurrent();
    void postInTheTabletFillsTheStartPage_data();
    void postInTheTabletFillsTheStartPage();
    void choosingAStoreOnTheStartPage_data() { addLayoutRows(); }
    void choosingAStoreOnTheStartPage();
    void leavingTheStoreList_data() { addLayoutRows(); }
    void leavingTheStoreList();
    void emptyStoreListMakesAPlaceholderStore_data() { addLayoutRows(); }
    void emptyStoreListMakesAPlaceholderStore();
    void postedFirmSurvivesARestart_data() { addLayoutRows(); }
    void postedFirmSurvivesARestart();
};

// The four flags say which parts of the editor a view must show: the use list, the shipper ID, the
// county pair and the button that sets the store. The columns have to be declared in the order in
// which the values are streamed below.
void FirmsPageTest::fieldsFollowTheView_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("use");
    QTest::addColumn<bool>("shipper");
    QTest::addColumn<bool>("county");
    QTest::addColumn<bool>("setStore");
    const struct {
        const char* name;
        int view;
        bool use, shipper, county, setStore;
    } views[] = {
        {"licence", LicenseFirm, false, true, false, false},
        {"retail", RetailFirm, true, false, true, false},
        {"wholesale", WholesaleFirm, false, false, false, false},
        {"stores", StoreFirm, false, true, true, true},
        {"all", AllFirms, true, true, true, false},
    };
    // Two layouts times five views give ten rows, with names such as "phone-licence" and
    // "tablet-stores". The expected flags are the same in both layouts.
    for (const bool pad : {false, true})
        for (const auto& v : views)
            QTest::addRow("%s-%s", pad ? "tablet" : "phone", v.name)
                << pad << v.view << v.use << v.shipper << v.county << v.setStore;
}

void FirmsPageTest::fieldsFollowTheView() {
    QFETCH(bool, pad);
    QFETCH(int, view);
    QFETCH(bool, use);
    QFETCH(bool, shipper);
    QFETCH(bool, county);
    QFETCH(bool, setStore);
    WindowFixture f;
    // The store, a licence, a retail and a wholesale firm are added, so the editor has a record to
    // show in whichever view the row chooses.
    addStore(*f.data, "AL", "35630");
    f.data->firms.AddLicenseFirm(QStringLiteral("100200"));
    f.data->firms.AddRetailFirm(1);
    f.data->firms.AddWholesaleFirm(2);
    FirmsPage* page = openFirms(f, pad);
    // Start from another view, so that the chosen one has something to change.
    viewButton(page, view == LicenseFirm ? RetailFirm : LicenseFirm)->click();
    viewButton(page, view)->click();
    // The click has to reach the data as well as the controls: the current firm type is what the
    // view filters by.
    QCOMPARE(f.data->firms.CurrentFirmType, view);
    QCOMPARE(shown(editorRow(page, {"cbFirmUse"})), use);
    QCOMPARE(shown(editorRow(page, {"FirmShipperID"})), shipper);
    QCOMPARE(shown(editorRow(page, {"FirmCounty", "FirmCountyName"})), county);
    QCOMPARE(!child<QPushButton>(page, "SetStore")->isHidden(), setStore);
    // These eight edits belong to any kind of firm and must stay in all five views. The object
    // name goes into the message because the loop would otherwise not tell which edit failed.
    for (QWidget* always :
         {child<QLineEdit>(page, "FirmID"), child<QLineEdit>(page, "FirmName"),
          child<QLineEdit>(page, "FirmAddress"), child<QLineEdit>(page, "FirmCity"),
          child<QLineEdit>(page, "FirmState"), child<QLineEdit>(page, "FirmZipCode"),
          child<QLineEdit>(page, "FirmPhone"), child<QLineEdit>(page, "FirmeMail")})
        QVERIFY2(!always->isHidden(), qPrintable(always->objectName()));
    if (pad) { // the state setup stands beside the licences only
        // isVisibleTo() asks whether the state page would show if the splitter did, so the answer
        // does not depend on the splitter being on screen at this moment.
        const auto* splitter = f.window->findChild<QSplitter*>(QStringLiteral("TabItem5"));
        QVERIFY(splitter);
        QCOMPARE(f.window->statePage()->isVisibleTo(splitter), view == LicenseFirm);
    }
}

void FirmsPageTest::insertInTheStoresViewMakesTheNextStore() {
    QFETCH(bool, pad);
    WindowFixture f;
    // The first store lies in Georgia on purpose of the comparison below: the inserted store gets
    // ZIP code 35630, which shows that the place is not copied from the store that was current.
    const QString first = addStore(*f.data, "GA", "30301");
    FirmsPage* page = openFirms(f, pad);
    QCOMPARE(f.data->firms.CurrentStoreID, first);
    child<QRadioButton>(page, "C4")->click();
    press(child<Navigator>(page, "BindNavigator1"), A::Insert);

    // The number continues from the store that exists: after 0S1001 comes 0S1002, and the new
    // store becomes the current one.
    QCOMPARE(f.data->firms.CurrentStoreID, QStringLiteral("0S1002"));
    QCOMPARE(allRows(f.data->Firm, QStringLiteral("FirmZipCode")),
             QStringList({first + QStringLiteral("|30301"), QStringLiteral("0S1002|35630")}));
    QVERIFY(!f.data->Firm.editing()); // the navigator's empty row is gone
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(page, "FirmZipCode"));

    // The next sale belongs to the new store.
    ProductPage* product = f.window->product();
    // setText() moves no focus, so the handler for leaving the quantity is called directly before
    // the sale is submitted.
    child<QLineEdit>(product, "N")->setText(QStringLiteral("10"));
    child<QLineEdit>(product, "Quantity")->setText(QStringLiteral("2"));
    product->QuantityExit();
    child<QPushButton>(product, "Submit")->click();
    // Both counts are needed: one sale under the new store shows that it was filed, none under the
    // first shows that the sale went with the change of store.
    QCOMPARE(rowsOfStore(f.data->UFTRS, QStringLiteral("0S1002")).size(), 1);
    QCOMPARE(rowsOfStore(f.data->UFTRS, first).size(), 0);
}

// Short numbers are filled with zeros on the left, so "123" becomes "000123" and "4711" becomes
// "004711". Six digits are the upper limit and pass unchanged.
void FirmsPageTest::licenceNumberIsPaddedToSixDigits_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("phone-short") << false << QStringLiteral("123") << QStringLiteral("000123");
    QTest::newRow("tablet-short") << true << QStringLiteral("123") << QStringLiteral("000123");
    QTest::newRow("six digits") << false << QStringLiteral("654321") << QStringLiteral("654321");
    QTest::newRow("four digits") << true << QStringLiteral("4711") << QStringLiteral("004711");
}

void FirmsPageTest::licenceNumberOfMoreThanSixDigitsIsRefused() {
    WindowFixture f;
    addStore(*f.data, "AL", "35630");
    FirmsPage* page = openFirms(f, true);
    child<QRadioButton>(page, "C1")->click();
    press(child<Navigator>(page, "BindNavigator1"), A::Insert);
    // Selecting the state in the data takes the place of a choice in the list AllStatesLicense. It
    // must come before the number, because Enter in the number makes the licence for the selected
    // state.
    f.data->firms.SelectState(QStringLiteral("GA"));
    // Eight digits are refused with one message. The panel stays open so that the number can be
    // corrected, and nothing is stored: a licence carries its state as FirmID, so a search for GA
    // must find no row.
    typeInto(child<QLineEdit>(page, "EditLicense"), QStringLiteral("12345678"));
    QCOMPARE(f.messages.shown,
             QStringList{QStringLiteral("Shipper ID: \"12345678\" is not 1 to 6 digits")});
    QVERIFY(!child<QWidget>(page, "LicenseLayout")->isHidden());
    QVERIFY(!f.data->Firm.locate(QStringLiteral("FirmID"), QStringLiteral("GA")));
}

void FirmsPageTest::typedShipperIDIsSixDigits_data() {
    addLayoutRows();
}

void FirmsPageTest::typedShipperIDIsSixDigits() {
    QFETCH(bool, pad);
    WindowFixture f;
    const QString storeID = addStore(*f.data, "AL", "35630");
    FirmsPage* page = openFirms(f, pad);
    viewButton(page, StoreFirm)->click();
    // The edit is bound to the current row of the table, so the store's row has to be current
    // before anything is typed.
    QVERIFY(f.data->Firm.locate(QStringLiteral("StoreID"), storeID));
    typeInto(child<QLineEdit>(page, "FirmShipperID"), QStringLiteral("4711"));
    QCOMPARE(f.data->Firm.text(u"FirmShipperID"), QStringLiteral("004711"));
    QVERIFY(f.messages.shown.isEmpty());
    // The hyphen makes the text invalid although it has no more than six characters. After the
    // message the record keeps 004711, and the edit goes back to that value instead of leaving the
    // refused text on screen.
    typeInto(child<QLineEdit>(page, "FirmShipperID"), QStringLiteral("12-345"));
    QCOMPARE(f.messages.shown,
             QStringList{QStringLiteral("Shipper ID: \"12-345\" is not 1 to 6 digits")});
    QCOMPARE(f.data->Firm.text(u"FirmShipperID"), QStringLiteral("004711"));
    QCOMPARE(child<QLineEdit>(page, "FirmShipperID")->text(), QStringLiteral("004711"));
}

void FirmsPageTest::licenceNumberIsPaddedToSixDigits() {
    QFETCH(bool, pad);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    WindowFixture f;
    const QString storeID = addStore(*f.data, "AL", "35630");
    FirmsPage* page = openFirms(f, pad);
    child<QRadioButton>(page, "C1")->click();
    // The panel is hidden when the licence view opens and appears on Insert. Checking it before
    // and after the click shows that the click is what opens it.
    QVERIFY(child<QWidget>(page, "LicenseLayout")->isHidden());
    press(child<Navigator>(page, "BindNavigator1"), A::Insert);
    QVERIFY(!child<QWidget>(page, "LicenseLayout")->isHidden());
    QCOMPARE(child<QWidget>(page, "LicenseLayout")->y(), 25);
    QCOMPARE(QApplication::focusWidget(), child<QComboBox>(page, "AllStatesLicense"));

    // This stands for choosing the state in the list that has just taken the focus. The order
    // matters: the licence is made on Enter in the number, for the state selected by then.
    f.data->firms.SelectState(QStringLiteral("GA"));
    typeInto(child<QLineEdit>(page, "EditLicense"), typed);

    // Enter does several things in one go: it pads the text in the edit, adds the licence, closes
    // the panel and moves the focus on to the firm name.
    QCOMPARE(child<QLineEdit>(page, "EditLicense")->text(), stored);
    QVERIFY(child<QWidget>(page, "LicenseLayout")->isHidden());
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(page, "FirmName"));
    // Only the licence was added: the navigator's empty row was not kept.
    QCOMPARE(allRows(f.data->Firm, QStringLiteral("FirmID")),
             QStringList({storeID + QLatin1Char('|') + storeID, storeID + QStringLiteral("|GA")}));
    // The state is the FirmID of a licence, whereas the row of a store repeats its StoreID there.
    // That is why the list above reads "0S1001|0S1001" and then "0S1001|GA".
    QVERIFY(f.data->Firm.locate(QStringLiteral("FirmID"), QStringLiteral("GA")));
    QCOMPARE(f.data->Firm.text(u"FirmShipperID"), stored);
    // The type is stored as text, and "0" is the value of LicenseFirm, which brings the row into
    // the licence view.
    QCOMPARE(f.data->Firm.text(u"FirmType"), QStringLiteral("0"));
    QCOMPARE(child<QLineEdit>(page, "FirmShipperID")->text(), stored);
}

void FirmsPageTest::cancelHidesTheLicencePanel() {
    QFETCH(bool, pad);
    WindowFixture f;
    addStore(*f.data, "AL", "35630");
    FirmsPage* page = openFirms(f, pad);
    child<QRadioButton>(page, "C1")->click();
    press(child<Navigator>(page, "BindNavigator1"), A::Insert);
    QVERIFY(!child<QWidget>(page, "LicenseLayout")->isHidden());
    press(child<Navigator>(page, "BindNavigator1"), A::Cancel);
    QVERIFY(child<QWidget>(page, "LicenseLayout")->isHidden());
    // Filtering again builds the view from the table. The store is of another type, so an empty
    // view means that the row begun by Insert was dropped and no licence was made.
    f.data->firms.FilterFirms(LicenseFirm);
    QVERIFY(f.data->Firm.isEmpty());
}

// The declined row is the counterpart of the others: the same click is made, but the answer is no
// and every count must stay as it was.
void FirmsPageTest::deletingAStoreTakesEverythingOfIt_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("phone") << false << true;
    QTest::newRow("tablet") << true << true;
    QTest::newRow("declined") << false << false;
}

void FirmsPageTest::deletingAStoreTakesEverythingOfIt() {
    QFETCH(bool, pad);
    QFETCH(bool, confirmed);
    WindowFixture f;
    TuData& d = *f.data;
    // The first store ends up with four firm rows: itself, a licence, a retail and a wholesale
    // firm. The second has two, itself and a licence. Each has one sale and one grade.
    const QString gone = addStore(d, "AL", "35630");
    d.firms.AddLicenseFirm(QStringLiteral("111111"));
    d.firms.AddRetailFirm(1);
    d.firms.AddWholesaleFirm(1);
    addSale(d, gone);
    addGrade(d, gone);
    const QString kept = addStore(d, "GA", "30301");
    d.firms.AddLicenseFirm(QStringLiteral("222222"));
    addSale(d, kept);
    addGrade(d, kept);
    FirmsPage* page = openFirms(f, pad);
    // The second store was added last, but opening the window makes the first one current, and
    // that is the store to be deleted.
    QCOMPARE(d.firms.CurrentStoreID, gone);
    // The answer has to be set before Delete is pressed, because the question is asked and
    // answered within that click.
    f.messages.answer = confirmed;
    child<QRadioButton>(page, "C4")->click();
    QCOMPARE(child<QLineEdit>(page, "FirmID")->text(), gone);
    press(child<Navigator>(page, "BindNavigator1"), A::Delete);

    // The question names the store and says what goes with it.
    QCOMPARE(f.messages.asked.size(), 1);
    QVERIFY2(f.messages.asked.first().contains(gone), qPrintable(f.messages.asked.first()));
    QVERIFY2(f.messages.asked.first().contains(QStringLiteral("sales")),
             qPrintable(f.messages.asked.first()));
    QVERIFY(f.messages.shown.isEmpty());
    // The rows of the other store are counted first and must be untouched whatever the answer was.
    QCOMPARE(rowsOfStore(d.Firm, kept).size(), 2);
    QCOMPARE(rowsOfStore(d.UFTRS, kept).size(), 1);
    QCOMPARE(rowsOfStore(d.Grades, kept).size(), 1);
    QCOMPARE(rowsOfStore(d.Firm, gone).size(), confirmed ? 0 : 4);
    QCOMPARE(rowsOfStore(d.UFTRS, gone).size(), confirmed ? 0 : 1);
    QCOMPARE(rowsOfStore(d.Grades, gone).size(), confirmed ? 0 : 1);
    // After the deletion the current store must be one that exists, so the remaining store takes
    // over. When the answer was no, the current store does not change.
    QCOMPARE(d.firms.CurrentStoreID, confirmed ? kept : gone);
}

void FirmsPageTest::deletingTheLastStoreLeavesNoCurrentStore() {
    QFETCH(bool, pad);
    WindowFixture f;
    TuData& d = *f.data;
    const QString only = addStore(d, "AL", "35630");
    addSale(d, only);
    FirmsPage* page = openFirms(f, pad);
    child<QRadioButton>(page, "C4")->click();
    // No answer is set in this test, so it relies on the fixture agreeing to the question by
    // default.
    press(child<Navigator>(page, "BindNavigator1"), A::Delete);
    QVERIFY(d.firms.CurrentStoreID.isEmpty());
    QVERIFY(allRows(d.Firm, QStringLiteral("FirmID")).isEmpty());
    QVERIFY(allRows(d.UFTRS, QStringLiteral("STATE")).isEmpty());
    // With no store left, a filter on StoreID could only name the deleted store and would hide the
    // rows of the next one. Other filters are allowed, so the test looks for the field name in the
    // filter and does not demand an unfiltered table.
    for (store::Table* table : {&d.Firm, &d.UFTRS, &d.Grades})
        QVERIFY2(!table->filtered() || !table->filter().contains(QLatin1String("StoreID")),
                 qPrintable(table->name()));
}

// The test starts with Taxable off and SwitchCustomer on, and the two columns hold the values
// after the deletion. Deleting a wholesale firm turns Taxable back on in both layouts. Deleting a
// retail firm turns SwitchCustomer off on the tablet and changes neither on the phone.
void FirmsPageTest::deletingACustomerResetsTheEntry_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("taxableAfter");
    QTest::addColumn<bool>("customerAfter");
    QTest::newRow("wholesale-phone") << false << int(WholesaleFirm) << true << true;
    QTest::newRow("wholesale-tablet") << true << int(WholesaleFirm) << true << true;
    QTest::newRow("retail-phone") << false << int(RetailFirm) << false << true;
    QTest::newRow("retail-tablet") << true << int(RetailFirm) << false << false;
}

void FirmsPageTest::deletingACustomerResetsTheEntry() {
    QFETCH(bool, pad);
    QFETCH(int, view);
    QFETCH(bool, taxableAfter);
    QFETCH(bool, customerAfter);
    WindowFixture f;
    addStore(*f.data, "AL", "35630");
    f.data->firms.AddRetailFirm(1);
    f.data->firms.AddWholesaleFirm(1);
    FirmsPage* page = openFirms(f, pad);
    // Both switches are set away from the values that a reset gives them; otherwise a reset could
    // not be told from no change.
    child<Switch>(f.window->product(), "Taxable")->setChecked(false);
    child<Switch>(f.window->start(), "SwitchCustomer")->setChecked(true);
    viewButton(page, view)->click();
    // With exactly one record in the view, an empty view after Delete proves that this customer is
    // gone.
    QCOMPARE(f.data->Firm.recordCount(), 1);
    press(child<Navigator>(page, "BindNavigator1"), A::Delete);
    QVERIFY(f.data->Firm.isEmpty());
    QCOMPARE(child<Switch>(f.window->product(), "Taxable")->isChecked(), taxableAfter);
    QCOMPARE(child<Switch>(f.window->start(), "SwitchCustomer")->isChecked(), customerAfter);
}

void FirmsPageTest::zipCodeFillsThePlaceOfTheFirm_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<bool>("byButton");
    QTest::newRow("phone-enter") << false << false;
    QTest::newRow("tablet-enter") << true << false;
    QTest::newRow("phone-button") << false << true;
    QTest::newRow("tablet-button") << true << true;
}

void FirmsPageTest::zipCodeFillsThePlaceOfTheFirm() {
    QFETCH(bool, pad);
    QFETCH(bool, byButton);
    WindowFixture f;
    addStore(*f.data, "AL", "35630");
    f.data->firms.AddRetailFirm(1);
    FirmsPage* page = openFirms(f, pad);
    child<QRadioButton>(page, "C2")->click();
    QCOMPARE(child<QLineEdit>(page, "FirmID")->text(), QStringLiteral("R1001"));
    // The typing is spelled out instead of using typeInto(), which would end with Enter and so
    // start the lookup before the button had a chance to.
    child<QLineEdit>(page, "FirmZipCode")->setFocus();
    child<QLineEdit>(page, "FirmZipCode")->selectAll();
    QTest::keyClicks(child<QLineEdit>(page, "FirmZipCode"), QStringLiteral("30301"));
    // With the button the typed text has not been confirmed by Enter, so the search has to work
    // from what stands in the edit.
    if (byButton)
        child<QAction>(page, "FirmZipSearch")->trigger();
    else
        QTest::keyClick(child<QLineEdit>(page, "FirmZipCode"), Qt::Key_Return);
    // The firm began with the place of its store in Alabama, so all four values must have changed:
    // 30301 gives Atlanta, GA, county 121 and Fulton.
    QCOMPARE(child<QLineEdit>(page, "FirmCity")->text(), QStringLiteral("Atlanta"));
    QCOMPARE(child<QLineEdit>(page, "FirmState")->text(), QStringLiteral("GA"));
    QCOMPARE(child<QLineEdit>(page, "FirmCounty")->text(), QStringLiteral("121"));
    QCOMPARE(child<QLineEdit>(page, "FirmCountyName")->text(), QStringLiteral("Fulton"));
    press(child<Navigator>(page, "BindNavigator1"), A::Post);

    // Another program sees the change at once, while the window stays open.
    {
        // The second set of tables is opened on the same folders and reads what has been written
        // there, not the rows held by the window. The block ends its life before the test goes on
        // with the first set.
        TuData other(DataFolders{f.data->AppPath, f.data->UsrPath});
        const std::vector<store::Record> rows =
            other.Firm.rowsHolding(QStringLiteral("FirmID"), {QStringLiteral("R1001")});
        // The row count is checked before front() is used, which needs at least one record. The
        // RowRef points into the vector, so the vector has to outlive it.
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(store::RowRef(&other.Firm, &rows.front()).text(u"FirmCity"),
                 QStringLiteral("Atlanta"));
    }

    f.data->firms.FilterFirms(RetailFirm); // reread the view
    QVERIFY(f.data->Firm.locate(QStringLiteral("FirmID"), QStringLiteral("R1001")));
    // These values are read from the record, not from the edits, which shows that Post stored the
    // place and not just displayed it.
    const store::RowRef firm = f.data->Firm.current();
    QCOMPARE(firm.text(u"FirmZipCode"), QStringLiteral("30301"));
    QCOMPARE(firm.text(u"FirmCity"), QStringLiteral("Atlanta"));
    QCOMPARE(firm.text(u"FirmState"), QStringLiteral("GA"));
    QCOMPARE(firm.text(u"FirmCounty"), QStringLiteral("121"));
    QVERIFY(f.messages.shown.isEmpty());
}

void FirmsPageTest::unknownZipCodeLeavesThePlace() {
    QFETCH(bool, pad);
    WindowFixture f;
    addStore(*f.data, "AL", "35630");
    f.data->firms.AddRetailFirm(1);
    FirmsPage* page = openFirms(f, pad);
    child<QRadioButton>(page, "C2")->click();
    const QString city = child<QLineEdit>(page, "FirmCity")->text();
    const QString county = child<QLineEdit>(page, "FirmCounty")->text();
    // The later comparison with the old city would prove little if the city were empty to begin
    // with.
    QVERIFY(!city.isEmpty());
    // The lookup is tried in both ways, by Enter and then by the button. The unknown code itself
    // is stored, while the city, state and county keep their values, and no message appears.
    typeInto(child<QLineEdit>(page, "FirmZipCode"), QStringLiteral("00001"));
    child<QAction>(page, "FirmZipSearch")->trigger();
    press(child<Navigator>(page, "BindNavigator1"), A::Post);
    f.data->firms.FilterFirms(RetailFirm);
    const store::RowRef firm = f.data->Firm.current();
    QCOMPARE(firm.text(u"FirmZipCode"), QStringLiteral("00001"));
    QCOMPARE(firm.text(u"FirmCity"), city);
    QCOMPARE(firm.text(u"FirmState"), QStringLiteral("AL"));
    QCOMPARE(firm.text(u"FirmCounty"), county);
    QVERIFY(f.messages.shown.isEmpty());
}

void FirmsPageTest::enterInTheIdOrNameGoesToTheZipCode_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QString>("edit");
    for (const bool pad : {false, true})
        for (const char* edit : {"FirmID", "FirmName"})
            QTest::addRow("%s-%s", pad ? "tablet" : "phone", edit)
                << pad << QString::fromLatin1(edit);
}

void FirmsPageTest::enterInTheIdOrNameGoesToTheZipCode() {
    QFETCH(bool, pad);
    QFETCH(QString, edit);
    WindowFixture f;
    addStore(*f.data, "AL", "35630");
    FirmsPage* page = openFirms(f, pad);
    auto* typed = page->findChild<QLineEdit*>(edit);
    QVERIFY(typed);
    typed->setFocus();
    // Nothing is typed, so Enter alone must move the focus, even when the text has not changed.
    QTest::keyClick(typed, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(page, "FirmZipCode"));
}

void FirmsPageTest::useListKeepsTheFirmsUse() {
    QFETCH(bool, pad);
    WindowFixture f;
    addStore(*f.data, "AL", "35630");
    // Two retail firms are needed to see that the choice goes to the firm shown and not to its
    // neighbour.
    f.data->firms.AddRetailFirm(1);
    f.data->firms.AddRetailFirm(1);
    FirmsPage* page = openFirms(f, pad);
    child<QRadioButton>(page, "C2")->click();
    press(child<Navigator>(page, "BindNavigator1"), A::Next);
    QCOMPARE(child<QLineEdit>(page, "FirmID")->text(), QStringLiteral("R1002"));
    // The list gets the focus first and loses it after the choice, as it does with a user, so that
    // the choice is also carried through the leaving of the control.
    child<QComboBox>(page, "cbFirmUse")->setFocus();
    child<QComboBox>(page, "cbFirmUse")->setCurrentIndex(3);
    child<QLineEdit>(page, "FirmName")->setFocus();

    child<QRadioButton>(page, "C5")->click(); // another view reopens the table from its rows
    child<QRadioButton>(page, "C2")->click();
    // The first entry is the store's own row and is skipped. Of the two retail firms the first
    // must still have use 0, and R1002 must have 3.
    QCOMPARE(allRows(f.data->Firm, QStringLiteral("FirmUse")).mid(1),
             QStringList({QStringLiteral("0S1001|0"), QStringLiteral("0S1001|3")}));
    // The reopened view stands on its first firm, so one step forward is needed to get back to
    // R1002.
    press(child<Navigator>(page, "BindNavigator1"), A::Next);
    QCOMPARE(child<QComboBox>(page, "cbFirmUse")->currentIndex(), 3);
}

void FirmsPageTest::setStoreMakesTheShownStoreCurrent() {
    QFETCH(bool, pad);
    WindowFixture f;
    TuData& d = *f.data;
    const QString first = addStore(d, "AL", "35630");
    const QString second = addStore(d, "GA", "30301");
    // The licence goes to the second store, which is current at this point, and to Georgia, the
    // state selected last.
    d.firms.AddLicenseFirm(QStringLiteral("777001"));
    FirmsPage* page = openFirms(f, pad);
    QCOMPARE(d.firms.CurrentStoreID, first);
    // The stores view lists both stores, so Next can reach the second while the first is still
    // current. The button then makes the store shown in the editor the current one.
    child<QRadioButton>(page, "C4")->click();
    press(child<Navigator>(page, "BindNavigator1"), A::Next);
    QCOMPARE(child<QLineEdit>(page, "FirmID")->text(), second);
    child<QPushButton>(page, "SetStore")->click();

    QCOMPARE(d.firms.CurrentStoreID, second);
    // The firm view holds every record of the store, the store's own first.
    QCOMPARE(d.Firm.recordCount(), 2);
    QCOMPARE(child<QLineEdit>(page, "FirmID")->text(), second);
    // The change of store must reach the sales too: their filter has to name the new store, or the
    // sales of the old one would stay in view.
    QVERIFY(d.UFTRS.filtered());
    QVERIFY(d.UFTRS.filter().contains(second));
    // The tablet also takes the store's defaults onto the Start page.
    StartPage* start = f.window->start();
    // On the phone the Start page keeps 35630, the ZIP code of the first store, although the
    // current store has changed.
    QCOMPARE(child<QLineEdit>(start, "ZipCode")->text(),
             pad ? QStringLiteral("30301") : QStringLiteral("35630"));
    if (pad)
        QCOMPARE(child<QLineEdit>(start, "ShipperID")->text(), QStringLiteral("777001"));
}

// The Start page begins with shipper ID 111111 and ZIP code 35630. On the tablet, posting the
// licence brings its new number 424242, and posting the store brings the store's own 555555 with
// the new ZIP code 35633. On the phone both values stay as they were.
void FirmsPageTest::postInTheTabletFillsTheStartPage_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("shipperID");
    QTest::addColumn<QString>("zipCode");
    QTest::newRow("tablet-licence")
        << true << int(LicenseFirm) << QStringLiteral("424242") << QStringLiteral("35630");
    QTest::newRow("tablet-stores")
        << true << int(StoreFirm) << QStringLiteral("555555") << QStringLiteral("35633");
    QTest::newRow("phone-licence")
        << false << int(LicenseFirm) << QStringLiteral("111111") << QStringLiteral("35630");
    QTest::newRow("phone-stores") << false << int(StoreFirm) << QStringLiteral("111111")
                                  << QStringLiteral("35630");
}

void FirmsPageTest::postInTheTabletFillsTheStartPage() {
    QFETCH(bool, pad);
    QFETCH(int, view);
    QFETCH(QString, shipperID);
    QFETCH(QString, zipCode);
    WindowFixture f;
    addStore(*f.data, "AL", "35630");
    store::Table& firm = f.data->Firm;
    // The store's row is still current after addStore(). It gets a shipper ID different from that
    // of the licence, so the number on the Start page tells which of the two records it came from.
    firm.edit();
    firm.field(u"FirmShipperID").setText(QStringLiteral("555555"));
    firm.post();
    f.data->firms.AddLicenseFirm(QStringLiteral("111111"));
    f.openWindow(pad);
    f.window->showFirmsTab();
    StartPage* start = f.window->start();
    // When the window opens, the number of the licence is taken and not the 555555 of the store.
    QCOMPARE(child<QLineEdit>(start, "ShipperID")->text(), QStringLiteral("111111"));
    FirmsPage* page = f.window->firms();
    viewButton(page, view)->click();
    // Change the shipper ID of the licence, or the ZIP code of the store.
    if (view == LicenseFirm)
        typeInto(child<QLineEdit>(page, "FirmShipperID"), QStringLiteral("424242"));
    else
        typeInto(child<QLineEdit>(page, "FirmZipCode"), QStringLiteral("35633"));
    press(child<Navigator>(page, "BindNavigator1"), A::Post);
    QCOMPARE(child<QLineEdit>(start, "ShipperID")->text(), shipperID);
    QCOMPARE(child<QLineEdit>(start, "ZipCode")->text(), zipCode);
}

void FirmsPageTest::choosingAStoreOnTheStartPage() {
    QFETCH(bool, pad);
    WindowFixture f;
    TuData& d = *f.data;
    addStore(d, "AL", "35630");
    const QString georgia = addStore(d, "GA", "30301");
    d.firms.AddLicenseFirm(QStringLiteral("777001"));
    f.openWindow(pad);
    StartPage* start = f.window->start();
    QComboBox* stores = child<QComboBox>(start, "StoreComboBox");

    // The click opens the drop-down and fills it, so the count is checked after the click.
    QTest::mouseClick(stores, Qt::LeftButton);
    QCOMPARE(stores->count(), 2);
    QAbstractItemView* list = stores->view();
    QVERIFY(list->isVisible());
    // Making the second entry current in the view only marks it; Enter then chooses it and closes
    // the list. Events still waiting are handled before the results are checked.
    list->setCurrentIndex(stores->model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_Return);
    QCoreApplication::processEvents();

    QCOMPARE(stores->currentText(), QStringLiteral("Store 1002 Name"));
    // One choice must carry through to the current store, the ZIP code, the state label and the
    // shipper ID. A Start page with values of two stores would file sales under the wrong place.
    QCOMPARE(d.firms.CurrentStoreID, georgia);
    QCOMPARE(child<QLineEdit>(start, "ZipCode")->text(), QStringLiteral("30301"));
    QCOMPARE(child<QLabel>(start, "StateLabel")->text(), QStringLiteral("Georgia"));
    QCOMPARE(child<QLineEdit>(start, "ShipperID")->text(),
             QStringLiteral("777001")); // the licence in Georgia
    // The firm view holds every record of the chosen store; its sales are shown.
    QCOMPARE(d.Firm.recordCount(), 2);
    for (int i = 0; i < d.Firm.recordCount(); ++i)
        QCOMPARE(d.Firm.rowAt(i).text(u"StoreID"), georgia);
    QVERIFY(d.UFTRS.filtered());
    QVERIFY(d.UFTRS.filter().contains(georgia));
}

void FirmsPageTest::leavingTheStoreList() {
    QFETCH(bool, pad);
    WindowFixture f;
    const QString first = addStore(*f.data, "AL", "35630");
    const QString second = addStore(*f.data, "GA", "30301");
    f.openWindow(pad);
    StartPage* start = f.window->start();
    child<QComboBox>(start, "StoreComboBox")->setFocus();
    QTest::keyClick(child<QComboBox>(start, "StoreComboBox"),
                    Qt::Key_Down); // chooses without the drop-down
    QCOMPARE(child<QComboBox>(start, "StoreComboBox")->currentIndex(), 1);
    // Moving the focus is the step under test. The entry is already 1 in both layouts, but the
    // tablet keeps the first store and its ZIP code 35630, while the phone goes over to the second
    // with 30301.
    child<QLineEdit>(start, "ShipperID")->setFocus();
    // Only the phone takes the store on leaving the list.
    QCOMPARE(f.data->firms.CurrentStoreID, pad ? first : second);
    QCOMPARE(child<QLineEdit>(start, "ZipCode")->text(),
             pad ? QStringLiteral("35630") : QStringLiteral("30301"));
}

void FirmsPageTest::emptyStoreListMakesAPlaceholderStore() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.openWindow(pad);
    QComboBox* stores = child<QComboBox>(f.window->start(), "StoreComboBox");
    QCOMPARE(stores->count(), 0);
    // With no store to list, the first click makes one but leaves the list empty. The second click
    // lists it and must not make another, which the count of one firm row confirms.
    QTest::mouseClick(stores, Qt::LeftButton);
    QCOMPARE(f.data->firms.CurrentStoreID, QStringLiteral("0S1001"));
    QCOMPARE(allRows(f.data->Firm, QStringLiteral("FirmState")),
             QStringList{QStringLiteral("0S1001|AL")}); // the state of the Start page
    QCOMPARE(stores->count(), 0);
    QTest::mouseClick(stores, Qt::LeftButton);
    QCOMPARE(stores->count(), 1);
    QCOMPARE(allRows(f.data->Firm, QStringLiteral("FirmID")).size(), 1);
    // Closing the list without a choice must leave the placeholder as the current store.
    stores->hidePopup();
    QCoreApplication::processEvents();
    QCOMPARE(f.data->firms.CurrentStoreID, QStringLiteral("0S1001"));
}

void FirmsPageTest::postedFirmSurvivesARestart() {
    QFETCH(bool, pad);
    WindowFixture f;
    const QString storeID = addStore(*f.data, "AL", "35630");
    FirmsPage* page = openFirms(f, pad);
    child<QRadioButton>(page, "C4")->click();
    child<QLineEdit>(page, "FirmName")->setFocus();
    child<QLineEdit>(page, "FirmName")->selectAll();
    QTest::keyClicks(child<QLineEdit>(page, "FirmName"), QStringLiteral("Florence Farm Supply"));
    press(child<Navigator>(page, "BindNavigator1"), A::Post); // leaving the edit commits it

    // The page pointer was taken from the window before the restart, so from here on the test asks
    // the fixture again for the data and the window.
    f.restart(pad);
    QCOMPARE(allRows(f.data->Firm, QStringLiteral("FirmName")),
             QStringList{storeID + QStringLiteral("|Florence Farm Supply")});
    // The name must come back in the store list as well as in the table, since the list shows the
    // stores by name.
    QCOMPARE(child<QComboBox>(f.window->start(), "StoreComboBox")->currentText(),
             QStringLiteral("Florence Farm Supply"));
}

// The macro supplies main() with a QApplication, which the widgets need. The class with Q_OBJECT
// is declared in a .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(FirmsPageTest)
#include "FirmsPageTest.moc"
