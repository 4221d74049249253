// First-time setup from the Start page, and the example data of the Firms page with the
// Start page's banner, across restarts of the program.
#include "data/ExampleData.h"
#include "data/FirmRoutines.h"
#include "rules/ZipSearch.h"
#include "tests/ui/WindowFixture.h"
#include "ui/FirmsPage.h"
#include "ui/Notices.h"
#include "ui/StartPage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Every stored field of every row of the table, whatever its view, in table order.
QStringList everyRow(store::Table& table) {
    // The rows are read through a clone, so a filter on the caller's table, such as the one
    // FilterFirms sets on Firm, does not shorten the list, and the caller's current row stays
    // where it was.
    store::Table all;
    all.cloneCursor(table);
    QStringList rows;
    for (int i = 0; i < all.recordCount(); ++i) {
        QStringList values;
        for (const store::FieldDef& field : all.fields())
            values << all.rowAt(i).text(field.name);
        // One string per row keeps the comparisons short: fields holding "AL" and "077" become
        // "AL|077". Field order comes from the table's definition, so two lists can be compared
        // only when both come from the same table.
        rows << values.join(QLatin1Char('|'));
    }
    // A table without rows gives an empty list, which several tests use to check that nothing is
    // stored.
    return rows;
}

// Fills in the setup form on the Start page and presses "Set Up Store".
void setUpFirstStore(TMainForm& window, const QString& zip, const QString& shipper,
                     const QString& name = QStringLiteral("Hill Farm Supply")) {
    // The form is filled through its widgets, looked up by object name, so a renamed widget breaks
    // this helper and every test that calls it. setText() replaces what a field held before, so a
    // test can call this again to correct a refused form.
    StartPage* start = window.start();
    child<QLineEdit>(start, "StoreName")->setText(name);
    child<QLineEdit>(start, "StoreAddress")->setText(QStringLiteral("12 Court St"));
    child<QLineEdit>(start, "StoreZip")->setText(zip);
    child<QLineEdit>(start, "StorePhone")->setText(QStringLiteral("(256) 555-0100"));
    child<QLineEdit>(start, "StoreEmail")->setText(QStringLiteral("office@hillfarm.example"));
    child<QLineEdit>(start, "StoreShipperID")->setText(shipper);
    // click() does nothing on a disabled button. Callers check the outcome as soon as this
    // returns, so the press has to be handled within the call and not queued for later.
    child<QPushButton>(start, "btnFirstTime")->click();
}

// The dealer's own store at Florence, Alabama, with one saved sale.
void makeDealerData(WindowFixture& f) {
    // The window must be open and have no store yet. Setup comes first because the sale below
    // takes its StoreID from the store that setup makes current.
    setUpFirstStore(*f.window, QStringLiteral("35630"), QStringLiteral("9126"));
    store::Table& sales = f.data->UFTRS;
    sales.append();
    sales.field(u"StoreID").setText(f.data->firms.CurrentStoreID);
    sales.field(u"STATE").setText(QStringLiteral("AL"));
    sales.field(u"COUNTY").setText(QStringLiteral("077"));
    sales.field(u"REFNUM").setText(QStringLiteral("inv-1"));
    // post() completes the appended row and saveToFile() writes it out. Both are needed, since the
    // tests expect to find this sale again after the data has been parked, restored and read by a
    // restarted program.
    sales.post();
    sales.saveToFile();
}

// The name is relative to the user's folder of this fixture, so the answer concerns this test's
// own files only.
bool userFileExists(const WindowFixture& f, const char* name) {
    return QFile::exists(f.userFile(QString::fromLatin1(name)));
}

// A file that is missing or cannot be opened gives the same empty array as an empty file. A test
// that compares two results should first check that one of them is not empty, or two missing files
// would count as equal.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test finds the rows of a test by name alone, in the slot with the same name plus "_data".
// Renaming one without the other leaves the test without its rows, and its QFETCH then fails. Each
// test makes its own WindowFixture, so no test relies on what another one stored.
class FirstUseTest : public QObject {
    Q_OBJECT
private slots:
    void firstTimeSetupMakesTheFirstStore_data();
    void firstTimeSetupMakesTheFirstStore();
    // addLayoutRows() has to supply the bool column "pad", which the test fetches to choose the
    // phone or the tablet layout.
    void setupRefusesABlankNameAndStoresNothing_data() { addLayoutRows(); }
    void setupRefusesABlankNameAndStoresNothing();
    void theProblemsFollowTheFieldsAsTheyAreMended_data() { addLayoutRows(); }
    void theProblemsFollowTheFieldsAsTheyAreMended();
    void theSetupFormIsOfferedWhileThereIsNoStore_data() { addLayoutRows(); }
    void theSetupFormIsOfferedWhileThereIsNoStore();
    void exampleDataComesAndGoesAcrossRestarts_data() { addLayoutRows(); }
    void exampleDataComesAndGoesAcrossRestarts();
    void restoreWithoutExampleDataMovesNoFile_data() { addLayoutRows(); }
    void restoreWithoutExampleDataMovesNoFile();
    void buildingAgainKeepsTheParkedFiles_data() { addLayoutRows(); }
    void buildingAgainKeepsTheParkedFiles();
    void exampleDataAsksFirst_data();
    void exampleDataAsksFirst();
};

void FirstUseTest::firstTimeSetupMakesTheFirstStore_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QString>("zip");
    QTest::addColumn<QString>("shipper");
    QTest::addColumn<QString>("countyKey");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("storeShipper");
    QTest::addColumn<QString>("licencePattern");
    // Three cases in two layouts make six rows. The layout is part of the row's name, so a failure
    // says which window it came from.
    for (const bool pad : {false, true}) {
        const char* layout = pad ? "tablet" : "phone";
        // A short shipper ID is filled with zeros on the left to six digits, so 9126 becomes
        // 009126. The store and its licence are expected to hold the same number here.
        QTest::addRow("%s: 35630 and 9126", layout) << pad << "35630"
                                                    << "9126"
                                                    << "AL077"
                                                    << "Florence"
                                                    << "009126"
                                                    << "^009126$";
        // Without a shipper ID the store gets 000000, but the licence gets a number of its own:
        // two zeros and four more digits. Only that shape is fixed, which is why this column is a
        // pattern and not a value.
        QTest::addRow("%s: no shipper ID", layout) << pad << "35630"
                                                   << ""
                                                   << "AL077"
                                                   << "Florence"
                                                   << "000000"
                                                   << "^00\\d{4}$";
        // A second state shows that state, county and licence follow the ZIP code and are not tied
        // to Alabama. Here 123 becomes 000123.
        QTest::addRow("%s: a Georgia ZIP code", layout) << pad << "30002"
                                                        << "123"
                                                        << "GA089"
                                                        << "Avondale Estates"
                                                        << "000123"
                                                        << "^000123$";
    }
}

void FirstUseTest::firstTimeSetupMakesTheFirstStore() {
    QFETCH(bool, pad);
    QFETCH(QString, zip);
    QFETCH(QString, shipper);
    QFETCH(QString, countyKey);
    QFETCH(QString, city);
    QFETCH(QString, storeShipper);
    QFETCH(QString, licencePattern);
    // The county key is the two-letter state followed by the county code: "AL077" splits into "AL"
    // here and "077" by mid(2) further down.
    const QString state = countyKey.left(2);
    WindowFixture f;
    f.openWindow(pad);
    StartPage* start = f.window->start();
    QVERIFY(f.data->FirstTime);
    // isHidden() asks whether the widget itself was hidden, whereas isVisible() is also false when
    // its page is not the one on show. The tests can therefore check the Start page while they
    // press buttons on the Firms page.
    QVERIFY(!child<QWidget>(start, "FirstStoreForm")->isHidden());

    // Only the ZIP code is typed at this point and nothing is pressed, so the place and the
    // licence caption must follow the field itself.
    child<QLineEdit>(start, "StoreZip")->setText(zip);
    QVERIFY2(child<QLabel>(start, "StorePlace")->text().startsWith(city),
             qPrintable(child<QLabel>(start, "StorePlace")->text()));
    // The "&" marks the shortcut letter and is part of what text() returns, so it belongs in the
    // expected string. The state's full name is looked up by its two-letter ID.
    QCOMPARE(child<QLabel>(start, "LicenceCaption")->text(),
             QStringLiteral("&Licence in ") + f.data->cStates.lookup(QStringLiteral("STATEID"),
                                                                     state,
                                                                     QStringLiteral("STATENAME")));
    setUpFirstStore(*f.window, zip, shipper);
    QVERIFY(f.messages.shown.isEmpty());
    QVERIFY(child<QWidget>(start, "FirstStoreForm")->isHidden());
    // It says so, and the Start page shows the new store at once.
    QVERIFY2(f.window->notice().startsWith(QStringLiteral("Store 0S1001 is set up at ") + city),
             qPrintable(f.window->notice()));
    QCOMPARE(child<QComboBox>(start, "StoreComboBox")->currentText(),
             QStringLiteral("Hill Farm Supply"));
    QCOMPARE(child<QLineEdit>(start, "ZipCode")->text(), zip);
    QCOMPARE(f.data->firms.CurrentStoreID, QStringLiteral("0S1001"));
    QCOMPARE(f.data->firms.CurrentFirmType, int(StoreFirm));
    // Only stores are in view here, so the count leaves out the licence row that the same setup
    // made. The store's fields have to be checked before FilterFirms below changes the view.
    QCOMPARE(f.data->Firm.recordCount(), 1);
    const store::RowRef store = f.data->Firm.current();
    QCOMPARE(store.text(u"StoreID"), QStringLiteral("0S1001"));
    QCOMPARE(store.text(u"FirmZipCode"), zip);
    QCOMPARE(store.text(u"FirmCity"), city);
    QCOMPARE(store.text(u"FirmState"), state);
    QCOMPARE(store.text(u"FirmCounty"), countyKey.mid(2));
    QCOMPARE(store.text(u"FirmShipperID"), storeShipper);
    QCOMPARE(store.text(u"FirmName"), QStringLiteral("Hill Farm Supply"));
    QCOMPARE(store.text(u"FirmAddress"), QStringLiteral("12 Court St"));
    QCOMPARE(store.text(u"FirmPhone"), QStringLiteral("(256) 555-0100"));
    QCOMPARE(store.text(u"FirmeMail"), QStringLiteral("office@hillfarm.example"));
    // The Start page still shows the typed ZIP code.
    QCOMPARE(child<QLabel>(start, "FIPS")->text(), countyKey);
    QCOMPARE(child<QLabel>(start, "CityLabel")->text(), city);

    // Stores and licences share the Firm table, and the filter chooses which of them are seen. A
    // licence has the state as its FirmID, and its number is in FirmShipperID.
    f.data->firms.FilterFirms(LicenseFirm);
    QCOMPARE(f.data->Firm.recordCount(), 1);
    QCOMPARE(f.data->Firm.text(u"FirmID"), state);
    // The number is kept for the check after the restart. In the row without a shipper ID it is
    // known only by its pattern, so the later comparison needs the actual value.
    const QString licence = f.data->Firm.text(u"FirmShipperID");
    QVERIFY2(QRegularExpression(licencePattern).match(licence).hasMatch(), qPrintable(licence));

    // The restarted program has to find everything in the files. The Start page is fetched again
    // from the window, because a pointer taken before the restart must not be used after it.
    f.restart(pad);
    start = f.window->start();
    QVERIFY(!f.data->FirstTime);
    QVERIFY(child<QWidget>(start, "FirstStoreForm")->isHidden());
    QCOMPARE(child<QComboBox>(start, "StoreComboBox")->count(), 1);
    QCOMPARE(child<QLineEdit>(start, "ZipCode")->text(), zip);
    QCOMPARE(child<QLineEdit>(start, "ShipperID")->text(),
             licence); // the licence in the store's own state
    QVERIFY(f.messages.shown.isEmpty());
}

// Every problem shows beside the form, with the focus on the first; nothing is stored and no
// message box opens.
void FirstUseTest::setupRefusesABlankNameAndStoresNothing() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.openWindow(pad);
    StartPage* start = f.window->start();
    // The name is a single space, which must count as blank, and 3563 is one digit short. With two
    // wrong fields the test can see that both are listed, in the order of the form, and that the
    // first gets the focus.
    setUpFirstStore(*f.window, QStringLiteral("3563"), QStringLiteral("9126"), QStringLiteral(" "));
    QVERIFY(f.messages.shown.isEmpty());
    QVERIFY(!child<QWidget>(start, "FirstStoreForm")->isHidden());
    const QString problems = child<QLabel>(start, "FirstStoreProblems")->text();
    QCOMPARE(problems, QStringLiteral("Store name: a store needs a name\n"
                                      "ZIP code 3563 is not a five-digit code"));
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(start, "StoreName"));
    QVERIFY(f.data->firms.CurrentStoreID.isEmpty());
    // Either outcome is accepted: no firm file was written, or there is one and the table has no
    // rows.
    QVERIFY(!userFileExists(f, "Firm.CDS") || everyRow(f.data->Firm).isEmpty());
    // A ZIP code left empty is asked for, not shown as an empty value.
    setUpFirstStore(*f.window, QString(), QStringLiteral("9126"));
    // The name now has the helper's default value and the shipper ID was right all along, so the
    // ZIP code is the only problem and the focus moves to it.
    QCOMPARE(child<QLabel>(start, "FirstStoreProblems")->text(),
             QStringLiteral("ZIP code: none was given (a ZIP code has five digits)"));
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(start, "StoreZip"));

    // Mended, the same press sets the store up and the problems go.
    setUpFirstStore(*f.window, QStringLiteral("35630"), QStringLiteral("9126"));
    // With no problem left the label is hidden, so the list must be emptied and taken away by the
    // same press that succeeds.
    QVERIFY(child<QLabel>(start, "FirstStoreProblems")->isHidden());
    QCOMPARE(f.data->firms.CurrentStoreID, QStringLiteral("0S1001"));
}

// After a refused press the list of problems follows the fields as they are typed: a mended
// problem goes at once, a field still wrong keeps its line in its current words, and the
// focus stays where the dealer types. A field the press found right is not reproached
// before the next press.
void FirstUseTest::theProblemsFollowTheFieldsAsTheyAreMended() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.openWindow(pad);
    StartPage* start = f.window->start();
    auto* problems = child<QLabel>(start, "FirstStoreProblems");
    // This press decides which fields are watched from now on: the name and the ZIP code are
    // refused, while the shipper ID is found right.
    setUpFirstStore(*f.window, QStringLiteral("0000"), QStringLiteral("9126"), QString());
    QCOMPARE(problems->text(), QStringLiteral("Store name: a store needs a name\n"
                                              "ZIP code 0000 is not a five-digit code"));
    auto* name = child<QLineEdit>(start, "StoreName");
    // keyClicks() sends real key presses, as a dealer would, where setText() would change the text
    // in one go. The name's line goes and the line for the ZIP code stays.
    QTest::keyClicks(name, QStringLiteral("Hill"));
    QCOMPARE(problems->text(), QStringLiteral("ZIP code 0000 is not a five-digit code"));
    QCOMPARE(QApplication::focusWidget(), name);
    auto* zip = child<QLineEdit>(start, "StoreZip");
    // The focus is put on the ZIP code so that the check after the key press can show that
    // redrawing the list does not move it.
    zip->setFocus();
    QTest::keyClick(zip, Qt::Key_0);
    // One more zero turns 0000 into 00000. That has five digits, so the complaint about its form
    // gives way to the one for a code that is not found: the line is worded anew from the current
    // text.
    QCOMPARE(problems->text(), ZipCodeNotFound(QStringLiteral("00000")));
    QCOMPARE(QApplication::focusWidget(), zip);
    // Eight digits are too many for a shipper ID, but the press found this field right, so the
    // list must not change yet.
    child<QLineEdit>(start, "StoreShipperID")->setText(QStringLiteral("12345678"));
    QCOMPARE(problems->text(), ZipCodeNotFound(QStringLiteral("00000")));
    zip->setText(QStringLiteral("35630"));
    // The list is empty and hidden although the shipper ID is wrong by now, because that field is
    // not watched before the next press.
    QVERIFY(problems->isHidden());
    // The name was refused by the press, so it is still watched after being mended, and clearing
    // it brings its line back.
    name->clear();
    QCOMPARE(problems->text(), QStringLiteral("Store name: a store needs a name"));
    QVERIFY(f.data->firms.CurrentStoreID.isEmpty());
    // The next press checks every field again.
    child<QPushButton>(start, "btnFirstTime")->click();
    // The shipper ID is reported only now. The ZIP code was mended to 35630 and no longer appears.
    QCOMPARE(problems->text(), QStringLiteral("Store name: a store needs a name\n"
                                              "Shipper ID: \"12345678\" is not 1 to 6 digits"));
}

// Example data brings two stores, so the setup form goes while it is in place and comes back
// when the dealer's own data (without a store) returns.
void FirstUseTest::theSetupFormIsOfferedWhileThereIsNoStore() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.openWindow(pad);
    // One pointer serves the whole test, since the form is hidden and shown again by the same
    // window and there is no restart.
    auto* form = child<QWidget>(f.window->start(), "FirstStoreForm");
    QVERIFY(!form->isHidden());
    child<QPushButton>(f.window->firms(), "CreateExampleData")->click();
    QVERIFY(form->isHidden());
    child<QPushButton>(f.window->firms(), "RestoreExampleData")->click();
    QVERIFY(!form->isHidden());
}

void FirstUseTest::exampleDataComesAndGoesAcrossRestarts() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.openWindow(pad);
    makeDealerData(f);
    // Both tables are copied as text before anything is pressed. These copies are what the
    // restored data is compared with, in the same run and after a restart. The check for one sale
    // makes sure that the comparison is not between two empty lists.
    const QStringList dealerFirms = everyRow(f.data->Firm);
    const QStringList dealerSales = everyRow(f.data->UFTRS);
    QCOMPARE(dealerSales.size(), 1);
    QVERIFY(child<QPlainTextEdit>(f.window->start(), "ExampleData")->isHidden());

    child<QPushButton>(f.window->firms(), "CreateExampleData")->click();
    QVERIFY(f.messages.shown.isEmpty());
    QVERIFY(!child<QPlainTextEdit>(f.window->start(), "ExampleData")->isHidden());
    // The dealer's files are parked under the same names with a 2 added while the example data is
    // in place.
    QVERIFY(userFileExists(f, "Firm2.CDS"));
    QVERIFY(userFileExists(f, "UFTRS2.CDS"));
    QCOMPARE(child<QComboBox>(f.window->start(), "StoreComboBox")->count(), 2);
    // The example's current store has the same ID as the dealer's own, so the ID cannot tell the
    // two sets of data apart. The count of stores, two against one, and the empty sales table do.
    QCOMPARE(f.data->firms.CurrentStoreID, QStringLiteral("0S1001"));
    QVERIFY(everyRow(f.data->UFTRS).isEmpty());

    // That example data is in place has to be recognised again from the files, including the
    // banner on the Start page.
    f.restart(pad);
    QVERIFY(f.data->ExampleData);
    QVERIFY(!child<QPlainTextEdit>(f.window->start(), "ExampleData")->isHidden());
    QCOMPARE(child<QComboBox>(f.window->start(), "StoreComboBox")->count(), 2);

    child<QPushButton>(f.window->firms(), "RestoreExampleData")->click();
    QVERIFY(f.messages.shown.isEmpty());
    QVERIFY(child<QPlainTextEdit>(f.window->start(), "ExampleData")->isHidden());
    // The parked files must be gone after restoring, not just copied back.
    QVERIFY(!userFileExists(f, "Firm2.CDS"));
    QVERIFY(!userFileExists(f, "UFTRS2.CDS"));
    QCOMPARE(child<QComboBox>(f.window->start(), "StoreComboBox")->count(), 1);
    QCOMPARE(everyRow(f.data->Firm), dealerFirms);
    QCOMPARE(everyRow(f.data->UFTRS), dealerSales);

    // A second restart shows that the dealer's rows are back in the files and not only in the
    // tables of the running program.
    f.restart(pad);
    StartPage* start = f.window->start();
    QVERIFY(!f.data->ExampleData);
    QVERIFY(child<QPlainTextEdit>(start, "ExampleData")->isHidden());
    QVERIFY(child<QWidget>(start, "FirstStoreForm")->isHidden());
    QCOMPARE(everyRow(f.data->Firm), dealerFirms);
    QCOMPARE(everyRow(f.data->UFTRS), dealerSales);
    QCOMPARE(child<QComboBox>(start, "StoreComboBox")->count(), 1);
    QCOMPARE(child<QLineEdit>(start, "ZipCode")->text(), QStringLiteral("35630"));
    QCOMPARE(child<QLineEdit>(start, "ShipperID")->text(), QStringLiteral("009126"));
    QVERIFY(f.messages.shown.isEmpty());
}

void FirstUseTest::restoreWithoutExampleDataMovesNoFile() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.openWindow(pad);
    makeDealerData(f);
    const QStringList dealerFirms = everyRow(f.data->Firm);

    // No example data was created, so there are no parked files to bring back. The press must not
    // move the dealer's own files, open a message box or change the view of the Firms page.
    child<QPushButton>(f.window->firms(), "RestoreExampleData")->click();
    QVERIFY(f.messages.shown.isEmpty());
    QVERIFY(child<QPlainTextEdit>(f.window->start(), "ExampleData")->isHidden());
    QVERIFY(!userFileExists(f, "Firm2.CDS"));
    QVERIFY(!userFileExists(f, "UFTRS2.CDS"));
    QCOMPARE(f.data->firms.CurrentFirmType, int(StoreFirm));
    QCOMPARE(everyRow(f.data->Firm), dealerFirms);
    QCOMPARE(child<QComboBox>(f.window->start(), "StoreComboBox")->count(), 1);
}

void FirstUseTest::buildingAgainKeepsTheParkedFiles() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.openWindow(pad);
    makeDealerData(f);
    const QStringList dealerFirms = everyRow(f.data->Firm);
    child<QPushButton>(f.window->firms(), "CreateExampleData")->click();
    QVERIFY(f.messages.shown.isEmpty());
    // The parked files are compared byte by byte, so writing them again with other content would
    // be noticed. These copies have to be taken after the first press, which creates the files,
    // and before the second.
    const QByteArray parkedFirms = contents(f.userFile(QStringLiteral("Firm2.CDS")));
    const QByteArray parkedSales = contents(f.userFile(QStringLiteral("UFTRS2.CDS")));
    QVERIFY(!parkedFirms.isEmpty());

    // A second build that parked the current files again would put example data over the dealer's
    // only copy. It has to be refused with a message, leaving the example data and both parked
    // files as they are.
    child<QPushButton>(f.window->firms(), "CreateExampleData")->click();
    QCOMPARE(f.messages.shown, QStringList{exampleDataInPlaceMessage});
    QVERIFY(!child<QPlainTextEdit>(f.window->start(), "ExampleData")->isHidden());
    QCOMPARE(contents(f.userFile(QStringLiteral("Firm2.CDS"))), parkedFirms);
    QCOMPARE(contents(f.userFile(QStringLiteral("UFTRS2.CDS"))), parkedSales);

    // Restoring after the refused press shows that the parked files are still usable and not
    // merely present.
    child<QPushButton>(f.window->firms(), "RestoreExampleData")->click();
    QCOMPARE(everyRow(f.data->Firm), dealerFirms);
}

void FirstUseTest::exampleDataAsksFirst_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<bool>("answer");
    for (const bool pad : {false, true}) {
        QTest::addRow("%s, yes", pad ? "tablet" : "phone") << pad << true;
        QTest::addRow("%s, no", pad ? "tablet" : "phone") << pad << false;
    }
}

void FirstUseTest::exampleDataAsksFirst() {
    QFETCH(bool, pad);
    QFETCH(bool, answer);
    WindowFixture f;
    f.openWindow(pad);
    makeDealerData(f);
    const QStringList dealerSales = everyRow(f.data->UFTRS);

    // The answer is set before the press because the question is asked and answered while the
    // click is handled. The other tests leave it alone, and their presses go ahead.
    f.messages.answer = answer;
    child<QPushButton>(f.window->firms(), "CreateExampleData")->click();
    QCOMPARE(f.messages.asked, QStringList{createExampleQuestion});
    // All three checks follow the answer. After a Yes the example data is in place, the sales are
    // parked and the table is empty. After a No there is no parked file and the dealer's sale is
    // still there.
    QCOMPARE(f.data->ExampleData, answer);
    QCOMPARE(userFileExists(f, "UFTRS2.CDS"), answer);
    QCOMPARE(everyRow(f.data->UFTRS).isEmpty(), answer);
    if (!answer)
        return;

    // Restoring deletes the example data: asked too, and a No keeps it.
    f.messages.asked.clear();
    // The list of questions was emptied first because it grows with each one asked, and the check
    // below expects the restore question alone.
    f.messages.answer = false;
    child<QPushButton>(f.window->firms(), "RestoreExampleData")->click();
    QCOMPARE(f.messages.asked, QStringList{restoreExampleQuestion});
    QVERIFY(f.data->ExampleData);
    QVERIFY(!child<QPlainTextEdit>(f.window->start(), "ExampleData")->isHidden());
    f.messages.answer = true;
    child<QPushButton>(f.window->firms(), "RestoreExampleData")->click();
    QVERIFY(!f.data->ExampleData);
    QCOMPARE(everyRow(f.data->UFTRS), dealerSales);
    QVERIFY(f.messages.shown.isEmpty());
}

// QTEST_MAIN supplies main() with the application object that widgets need. The .moc file is
// included because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(FirstUseTest)
#include "FirstUseTest.moc"
