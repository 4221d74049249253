// The sale entry in both layouts: ZIP search, Save of the kinds of sale, the messages of the
// entry and the favourite grades.
#include "data/FirmRoutines.h"
#include "data/SalesRecord.h"
#include "rules/ZipSearch.h"
#include "tests/support/FaultyDisk.h"
#include "tests/ui/WindowFixture.h"
#include "ui/CataloguePanel.h"
#include "ui/FirmsPage.h"
#include "ui/ProductPage.h"
#include "ui/StartPage.h"
#include "ui/Switch.h"
#include "ui/WindowState.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

// Drives the real window through its widgets and checks what the dealer sees and what lands in the
// sales table. A typical test builds its own WindowFixture, sets up firms before opening the
// window, fills the Start and Product pages, clicks Save, and then reads the status line, the
// collected message boxes and the stored row. Tests share no state, because the tables, the window
// and the recorded messages belong to the fixture of that one run. Qt Test calls a slot ending in
// _data first and runs the slot of the same name once for each row it adds. The rows of
// addLayoutRows carry the flag pad, which picks the layout to open.
class SaleEntryTest : public QObject {
    Q_OBJECT
private slots:
    void zipSearchFollowsEveryKeystroke_data() { addLayoutRows(); }
    void zipSearchFollowsEveryKeystroke();
    void exampleDataLeavesTheZipCodeAndItsPlaceTogether_data() { addLayoutRows(); }
    void exampleDataLeavesTheZipCodeAndItsPlaceTogether();
    void keyboardEntrySavesAndStartsTheNextSale_data() { addLayoutRows(); }
    void keyboardEntrySavesAndStartsTheNextSale();
    void escapeClearsTheEntryAsClosingWould_data() { addLayoutRows(); }
    void escapeClearsTheEntryAsClosingWould();
    void anEmptyQuantityDoesNotTrapTheFocus();
    void customMixIsStoredFieldByField_data() { addLayoutRows(); }
    void customMixIsStoredFieldByField();
    void theWindowAndTheCommandLineStoreTheSameRecord_data() { addLayoutRows(); }
    void theWindowAndTheCommandLineStoreTheSameRecord();
    void wholesaleTaxPayerIsStoredWithTheSale_data() { addLayoutRows(); }
    void wholesaleTaxPayerIsStoredWithTheSale();
    void saleWithoutTaxPayerIsStoredWithMessage();
    void unconvertibleTextRefusesTheSave_data();
    void unconvertibleTextRefusesTheSave();
    void quantityDecidesWhetherSaveIsEnabled_data();
    void quantityDecidesWhetherSaveIsEnabled();
    void aNutrientThatIsNoNumberIsNamedInPlainWords();
    void noWholesaleCustomersKeepsTheSaleTaxable();
    void noRetailCustomersIsShownOnTheLabel();
    void retailCustomerFillsTheStartPage();
    void minorsPanelDoneFollowsItsEdits();
    void enterKeyMovesAlongTheChain();
    void favouriteGradesCycle_data() { addLayoutRows(); }
    void favouriteGradesCycle();
    void zeroGradeIsNotSavedAsFavourite();
    void saveOnAFullDiskStoresNothingAndARetryStoresOnce_data() { addLayoutRows(); }
    void saveOnAFullDiskStoresNothingAndARetryStoresOnce();
    void salesSavedByAnotherProgramAppearInTheWindow();
    void referenceButtonFillsAReferenceCode_data() { addLayoutRows(); }
    void referenceButtonFillsAReferenceCode();
    void firmsZipLookUpLeavesTheSaleEntry_data() { addLayoutRows(); }
    void firmsZipLookUpLeavesTheSaleEntry();
    void unknownZipCodeRefusesTheSave_data() { addLayoutRows(); }
    void unknownZipCodeRefusesTheSave();
    void saveWithoutAStoreIsRefused();
    void dateFollowsTheOneRuleOfDates();
};

namespace {

// Sends real key events, so the search runs after each character as it does for a dealer, where
// setText would give it the whole code at once. The field is cleared first because keys insert at
// the cursor: typing over 35630 would otherwise lengthen the old code.
void typeZip(StartPage* start, const QString& zip) {
    child<QLineEdit>(start, "ZipCode")->clear();
    QTest::keyClicks(child<QLineEdit>(start, "ZipCode"), zip);
}

// Setting the text moves no focus, so QuantityExit is called directly to run the check made on
// leaving the field. This works without an active window, which the tests of real focus have to
// wait for.
void leaveQuantity(ProductPage* product, const QString& tons) {
    child<QLineEdit>(product, "Quantity")->setText(tons);
    product->QuantityExit();
}

// Reads the row the table's cursor stands on, not a row it looks for. Call it straight after a
// Save, which leaves the cursor on the new sale, or after a successful locate.
QString stored(TuData& data, const char16_t* field) {
    return data.UFTRS.text(field);
}

} // namespace

// The place shown is always that of the ZIP code shown: a part of a code, a code the table
// lacks or one digit too many clears it, disables Save and says why in the status line,
// never in a box while the dealer types.
void SaleEntryTest::zipSearchFollowsEveryKeystroke() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.addStore();
    f.openWindow(pad);
    StartPage* start = f.window->start();
    ProductPage* product = f.window->product();
    auto* submit = child<QPushButton>(product, "Submit");
    // A fixed date keeps the fertilizer year label checked below independent of the day the test
    // runs: July 2015 lies in the year 2015-2016, shown as 1516.
    child<QDateEdit>(start, "Date")->setDate(QDate(2015, 7, 15));
    // With a valid quantity in place, the ZIP code alone decides from here on whether Save is
    // enabled.
    leaveQuantity(product, QStringLiteral("1"));
    QVERIFY(submit->isEnabled());
    // Joins the five place labels into one string, so a single comparison catches one label left
    // behind. Five empty labels give four separators, "||||".
    const auto placeShown = [&] {
        return QStringList{
            child<QLabel>(start, "ZipCodeLabel")->text(), child<QLabel>(start, "CityLabel")->text(),
            child<QLabel>(start, "FIPS")->text(), child<QLabel>(start, "CountyLabel")->text(),
            child<QLabel>(start, "StateLabel")->text()}
            .join(u'|');
    };
    child<QLineEdit>(start, "ZipCode")->clear();
    QString typed;
    // Checks the prefixes 3, 35, 356 and 3563 in turn. Each key must leave the place empty and put
    // the text typed so far into the status line.
    for (const QChar digit : QStringLiteral("3563")) {
        QTest::keyClick(child<QLineEdit>(start, "ZipCode"), digit.toLatin1());
        typed += digit;
        QCOMPARE(placeShown(), QStringLiteral("||||"));
        QVERIFY(!submit->isEnabled());
        QCOMPARE(f.window->notice(),
                 QStringLiteral("ZIP code %1 is not a five-digit code").arg(typed));
    }
    // The fifth digit completes 35630. The place appears, Save comes back and the complaint leaves
    // the status line, all without the field being left.
    QTest::keyClick(child<QLineEdit>(start, "ZipCode"), '0');
    QCOMPARE(placeShown(), QStringLiteral("35630|Florence|AL077|Lauderdale|Alabama"));
    QVERIFY(submit->isEnabled());
    QCOMPARE(f.window->notice(), QString());
    QCOMPARE(child<QLabel>(start, "FertYear")->text(), QStringLiteral("1516"));
    QCOMPARE(child<QLabel>(start, "ReportingPeriod")->text(),
             QStringLiteral("01")); // Alabama: monthly

    // A backspace takes the place away again: no sale is saved at the code last shown.
    QTest::keyClick(child<QLineEdit>(start, "ZipCode"), Qt::Key_Backspace);
    // The field holds 3563 again, so the labels of Florence must go and Save with them.
    QCOMPARE(placeShown(), QStringLiteral("||||"));
    QVERIFY(!submit->isEnabled());

    // A second state shows that the reporting period follows the ZIP code: 01 for Alabama becomes
    // 13 for Georgia.
    typeZip(start, QStringLiteral("30301"));
    QCOMPARE(placeShown(), QStringLiteral("30301|Atlanta|GA121|Fulton|Georgia"));
    QCOMPARE(child<QLabel>(start, "ReportingPeriod")->text(),
             QStringLiteral("13")); // Georgia: quarterly
    // The cursor of the state table has moved along with the ZIP code, so code reading the current
    // state sees Georgia too.
    QCOMPARE(f.data->cStates.text(u"STATEID"), QStringLiteral("GA"));

    // Three ways to miss: one digit too many, a letter o in place of the last zero, and a
    // well-formed code the table lacks. Typing 303019 passes through the valid 30301, so the place
    // shown at the fifth digit must be cleared again by the sixth.
    for (const auto& [zip, why] : {std::pair{"303019", "ZIP code 303019 is not a five-digit code"},
                                   std::pair{"3563o", "ZIP code 3563o is not a five-digit code"},
                                   std::pair{"99999", "ZIP code 99999 was not found"}}) {
        typeZip(start, QString::fromLatin1(zip));
        QCOMPARE(placeShown(), QStringLiteral("||||"));
        QVERIFY(!submit->isEnabled());
        QCOMPARE(f.window->notice(), QString::fromLatin1(why));
    }
    // The refusals above went to the status line alone; not one opened a message box.
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.join(u'\n')));
}

// Example data moves the ZIP code table's cursor over three states; the Start page still
// shows the place of its own ZIP code.
void SaleEntryTest::exampleDataLeavesTheZipCodeAndItsPlaceTogether() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.openWindow(pad);
    StartPage* start = f.window->start();
    // Creating the example data uses the same ZIP code table as the Start page, so the labels
    // could end up describing the last example row instead of the code in the field.
    f.window->CreateExampleDataClick();
    const QString zip = child<QLineEdit>(start, "ZipCode")->text();
    QCOMPARE(child<QLabel>(start, "ZipCodeLabel")->text(), zip);
    // Looking the shown code up afresh gives the expected city and county key, so the test does
    // not depend on which ZIP code the window opens with.
    const std::optional<ZipPlace> place = LookUpZipCode(*f.data, zip);
    // The result is optional and is dereferenced below. QVERIFY leaves the test on failure, so an
    // empty result is never read.
    QVERIFY(place);
    QCOMPARE(child<QLabel>(start, "CityLabel")->text(), place->city);
    QCOMPARE(child<QLabel>(start, "FIPS")->text(), place->countyKey);
}

// Fills in values whose stored form differs from the typed one, then checks the row in memory, the
// file and the cleared entry. It is the place to look up how an entry becomes columns.
void SaleEntryTest::customMixIsStoredFieldByField() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.addStore();
    f.openWindow(pad);
    StartPage* start = f.window->start();
    ProductPage* product = f.window->product();
    typeZip(start, QStringLiteral("35630"));
    child<QLineEdit>(start, "ShipperID")->setText(QStringLiteral("654321"));
    child<QLineEdit>(start, "Reference")->setText(QStringLiteral("INV-7"));
    // A grade with a fraction separates the two stored forms: column N keeps tenths, 10.5 as 105,
    // while GRADE keeps whole numbers, 10-0-0.
    child<QLineEdit>(product, "N")->setText(QStringLiteral("10.5"));
    child<QLineEdit>(product, "P")->setText(QStringLiteral("0"));
    child<QLineEdit>(product, "K")->setText(QStringLiteral("0"));
    // The third container is stored as 3, one more than its index. The same rule does not hold for
    // Use below, where index 3 is stored as 2.
    child<QComboBox>(product, "BagBlkLiq")->setCurrentIndex(2);
    child<QComboBox>(product, "Use")->setCurrentIndex(3);
    child<Switch>(product, "Pesticide")->setChecked(true);
    child<Switch>(product, "SecMicro")->setChecked(true);
    child<QLineEdit>(product, "Ca")->setText(QStringLiteral("2"));
    // Boron and molybdenum have different scales: 0.05 is stored as 0005 in hundredths, and 0.005
    // is also 0005, but in thousandths. Mixing up the two would change the value tenfold.
    child<QLineEdit>(product, "B")->setText(QStringLiteral("0.05"));
    child<QLineEdit>(product, "Mo")->setText(QStringLiteral("0.005"));
    // Closes the panel of secondary and minor nutrients. Since some are filled in, the SecMicro
    // switch stays on and SECONDARY is stored as 2.
    product->DoneSecMicBtnClick();
    leaveQuantity(product, QStringLiteral("2.5"));
    // click() does nothing on a disabled button, so this check tells a Save that was not offered
    // from one that failed.
    QVERIFY(child<QPushButton>(product, "Submit")->isEnabled());
    // The count before Save is kept so that the checks below ask for exactly one more row, in
    // memory and on disk.
    const int before = f.data->UFTRS.recordCount();
    child<QPushButton>(product, "Submit")->click();
    QCOMPARE(f.data->UFTRS.recordCount(), before + 1);
    QVERIFY(f.messages.shown.isEmpty());
    // The status line says what was saved, its grade as the report prints it, and where it
    // was sold.
    QCOMPARE(f.window->notice(),
             QStringLiteral("Saved 2.5 tons of 10.5-0-0 sold in Lauderdale County, AL."));

    // The columns are fixed-width text padded with zeros. QUANTITY holds thousandths of a ton in
    // nine digits, so 2.5 tons become 000002500; CA holds tenths in three, so 2 becomes 020.
    // Nutrients left blank are stored as zeros, and FIRMNAME stays empty because a taxable sale
    // names no tax payer.
    const struct {
        const char16_t* field;
        const char* value;
    } expected[] = {{u"GRADE", "10-0-0"},
                    {u"REFNUM", "INV-7"},
                    {u"SHIPPERID", "654321"},
                    {u"STATE", "AL"},
                    {u"COUNTY", "077"},
                    {u"FERTCODE", "000"},
                    {u"UNITS", "1"},
                    {u"N", "105"},
                    {u"P", "000"},
                    {u"K", "000"},
                    {u"QUANTITY", "000002500"},
                    {u"CONTAINER", "3"},
                    {u"USE", "2"},
                    {u"PESTICIDE", "2"},
                    {u"TAXCODE", "1"},
                    {u"CUSTOMMIX", "2"},
                    {u"SECONDARY", "2"},
                    {u"CA", "020"},
                    {u"MG", "000"},
                    {u"B", "0005"},
                    {u"CU", "0000"},
                    {u"MO", "0005"},
                    {u"FIRMNAME", ""},
                    {u"ZIP", "35630"}};
    // No locate is needed here: Save leaves the cursor on the row it has just added.
    for (const auto& e : expected)
        QCOMPARE(stored(*f.data, e.field), QString::fromLatin1(e.value));

    // The file on disk holds the sale.
    store::Table onDisk;
    // A second table object opened on the file sees only what was written to disk, so a row that
    // exists just in the window's memory would fail here.
    onDisk.setFileName(f.userFile(QStringLiteral("UFTRS.CDS")));
    onDisk.open();
    QCOMPARE(onDisk.recordCount(), before + 1);
    QVERIFY(onDisk.locate(QStringLiteral("GRADE"), QStringLiteral("10-0-0")));
    QCOMPARE(onDisk.text(u"QUANTITY"), QStringLiteral("000002500"));
    onDisk.close();

    // The entry is cleared; where the sale was shipped and the container stay.
    QCOMPARE(child<QLineEdit>(start, "ZipCode")->text(), QStringLiteral("35630"));
    QCOMPARE(child<QLineEdit>(start, "ShipperID")->text(), QStringLiteral("654321"));
    QCOMPARE(child<QLabel>(start, "FIPS")->text(), QStringLiteral("AL077"));
    QCOMPARE(child<QComboBox>(product, "BagBlkLiq")->currentIndex(), 2);
    // These fields describe one sale and must not carry over into the next one. The list takes one
    // secondary nutrient and the reference besides the grade and the tons.
    for (QLineEdit* edit : {child<QLineEdit>(product, "N"), child<QLineEdit>(product, "P"),
                            child<QLineEdit>(product, "K"), child<QLineEdit>(product, "Quantity"),
                            child<QLineEdit>(product, "Ca"), child<QLineEdit>(start, "Reference")})
        QCOMPARE(edit->text(), QString());
    // Use goes back to its default, although the container chosen beside it is kept.
    QCOMPARE(child<QComboBox>(product, "Use")->currentText(), QStringLiteral("Farm"));
    QVERIFY(child<Switch>(product, "Taxable")->isChecked());
    QVERIFY(!child<Switch>(product, "SecMicro")->isChecked());
    // The cleared quantity disables Save again, so a second click cannot store the same sale
    // twice.
    QVERIFY(!child<QPushButton>(product, "Submit")->isEnabled());
}

// One routine records a sale for every front: the same input gives the same stored row.
void SaleEntryTest::theWindowAndTheCommandLineStoreTheSameRecord() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.addStore();
    f.openWindow(pad);
    StartPage* start = f.window->start();
    ProductPage* product = f.window->product();
    typeZip(start, QStringLiteral("35630"));
    child<QLineEdit>(start, "Reference")->setText(QStringLiteral("INV-8"));
    child<QLineEdit>(product, "N")->setText(QStringLiteral("12.5"));
    child<QLineEdit>(product, "P")->setText(QStringLiteral("6"));
    child<QLineEdit>(product, "K")->setText(QStringLiteral("0"));
    // Index 0 matches the word "bag" passed to the command line below; the two inputs have to be
    // changed together.
    child<QComboBox>(product, "BagBlkLiq")->setCurrentIndex(0);
    leaveQuantity(product, QStringLiteral("3.25"));
    child<QPushButton>(product, "Submit")->click();
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.join('\n')));
    QCOMPARE(f.data->UFTRS.recordCount(), 1);

    // The command line runs as a process of its own and reaches the tables only through the files.
    // The two environment variables point it at the fixture's folders, away from the documents of
    // whoever runs the test.
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TONVALE_USER_DOCUMENTS"), f.userParent());
    env.insert(QStringLiteral("TONVALE_SHARED_DOCUMENTS"), f.sharedParent());
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(TONVALE_TEST_BIN_DIR "/tonvale-cli"),
              {QStringLiteral("sale"), QStringLiteral("--date"),
               QDate::currentDate().toString(Qt::ISODate), QStringLiteral("--zip"),
               QStringLiteral("35630"), QStringLiteral("--ref"), QStringLiteral("INV-8"),
               QStringLiteral("--n"), QStringLiteral("12.5"), QStringLiteral("--p"),
               QStringLiteral("6"), QStringLiteral("--k"), QStringLiteral("0"),
               QStringLiteral("--tons"), QStringLiteral("3.25"), QStringLiteral("--container"),
               QStringLiteral("bag")});
    // waitForFinished returns false when the program did not start or took over a minute, so a
    // missing binary fails here and not at the row count.
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 0);

    // Reads in the row the other process wrote. Until then the table in this process may still
    // hold one row.
    QVERIFY(f.data->UFTRS.refresh());
    QCOMPARE(f.data->UFTRS.recordCount(), 2);
    const SalesFieldIndexes fields(f.data->UFTRS);
    // Walks the layout of the sales record instead of a list written here, so a column added to
    // the layout is compared without a change to this test.
    for (const SalesFieldLayout& layout : SalesLayout()) {
        const int field = fields[layout.field];
        QCOMPARE(f.data->UFTRS.rowAt(1).text(field), f.data->UFTRS.rowAt(0).text(field));
    }
    // Two rows that are both blank would also be equal; this check makes sure that the rows
    // compared really hold the sale.
    QCOMPARE(f.data->UFTRS.rowAt(0).text(u"ZIP"), QStringLiteral("35630"));
}

// Follows a tax-free sale through the pages: switching Taxable off leads to the Firms page, the
// firm chosen there returns to the Product page as tax payer, and Save copies its name, city,
// state and ZIP code into the sale.
void SaleEntryTest::wholesaleTaxPayerIsStoredWithTheSale() {
    QFETCH(bool, pad);
    WindowFixture f;
    // The firms are set up before the window opens. The state is selected first, then the store is
    // added, then its wholesale customers.
    f.data->firms.SelectState(QStringLiteral("AL"));
    f.data->firms.AddStore(QStringLiteral("35630"));
    f.data->firms.AddWholesaleFirm(3);
    f.openWindow(pad);
    ProductPage* product = f.window->product();
    child<QLineEdit>(product, "N")->setText(QStringLiteral("10"));
    child<QLineEdit>(product, "P")->setText(QStringLiteral("10"));
    child<QLineEdit>(product, "K")->setText(QStringLiteral("10"));
    leaveQuantity(product, QStringLiteral("1"));

    child<Switch>(product, "Taxable")->setChecked(false);
    // The Firms page has a different tab index in each layout, 3 on the pad and 4 otherwise. The
    // Product page, reached on the way back, is at 0 and 1.
    QCOMPARE(f.window->tabs()->currentIndex(), pad ? 3 : 4);
    QVERIFY(child<QPushButton>(f.window->firms(), "ReturnToProduct")->isVisibleTo(f.window.get()));
    QCOMPARE(child<QLineEdit>(product, "Amount")->text(), QStringLiteral("$0.00"));
    // The texts are taken while the table's cursor still stands on the firm offered, before the
    // return to the Product page and Save can move it.
    const store::RowRef payer = f.data->Firm.current();
    const QString payerName = payer.text(u"FirmName");
    const QString payerZip = payer.text(u"FirmZipCode");
    const QString payerCity = payer.text(u"FirmCity");
    child<QPushButton>(f.window->firms(), "ReturnToProduct")->click();
    QCOMPARE(f.window->tabs()->currentIndex(), pad ? 0 : 1);
    QCOMPARE(child<QLabel>(product, "TaxPayerName")->text(), payerName);
    QVERIFY(child<QLabel>(product, "TaxPayerName")->isVisibleTo(f.window.get()));
    // The chosen tax payer is held in the window's state between the return and Save. Save empties
    // it, as checked below, so the next sale does not inherit the firm.
    QVERIFY(!f.window->state().TaxPayer.isEmpty());

    child<QPushButton>(product, "Submit")->click();
    QCOMPARE(f.messages.shown, QStringList());
    // Finding the row by its grade puts the cursor on it for the calls of stored below.
    QVERIFY(f.data->UFTRS.locate(QStringLiteral("GRADE"), QStringLiteral("10-10-10")));
    QCOMPARE(stored(*f.data, u"TAXCODE"), QStringLiteral("2"));
    QCOMPARE(stored(*f.data, u"FIRMNAME"), payerName);
    QCOMPARE(stored(*f.data, u"FIRMCITY"), payerCity);
    QCOMPARE(stored(*f.data, u"FIRMSTATE"), QStringLiteral("AL"));
    QCOMPARE(stored(*f.data, u"FIRMZIPCODE"), payerZip);
    // The sale records the store that was current when it was saved, which ties the tax payer to
    // the store whose customer it is.
    QCOMPARE(stored(*f.data, u"StoreID"), f.data->firms.CurrentStoreID);
    QVERIFY(f.window->state().TaxPayer.isEmpty());
    QVERIFY(child<Switch>(product, "Taxable")->isChecked());
}

// A missing tax payer is a warning and no refusal: the sale is stored with tax code 2 and an empty
// firm name, and one message tells the dealer.
void SaleEntryTest::saleWithoutTaxPayerIsStoredWithMessage() {
    WindowFixture f;
    f.data->firms.SelectState(QStringLiteral("AL"));
    f.data->firms.AddStore(QStringLiteral("35630"));
    // At least one wholesale customer must exist. Without any, Taxable would switch itself back on
    // and the sale would be stored as taxable.
    f.data->firms.AddWholesaleFirm(0);
    f.openWindow(false);
    ProductPage* product = f.window->product();
    // Only N is typed. The blank P and K count as zero, which gives the grade 5-0-0 looked up
    // below.
    child<QLineEdit>(product, "N")->setText(QStringLiteral("5"));
    leaveQuantity(product, QStringLiteral("1"));
    child<Switch>(product, "Taxable")->setChecked(false); // the tax payer is never chosen
    child<QPushButton>(product, "Submit")->click();
    QCOMPARE(f.messages.shown,
             QStringList{QStringLiteral("You must choose a TaxPayer on the Extra Tab")});
    QVERIFY(f.data->UFTRS.locate(QStringLiteral("GRADE"), QStringLiteral("5-0-0")));
    QCOMPARE(stored(*f.data, u"TAXCODE"), QStringLiteral("2"));
    QCOMPARE(stored(*f.data, u"FIRMNAME"), QString());
}

// Each row names the edit to spoil, the text to put in it and the label the message must begin
// with. The label is the one for the dealer, such as Boron (B), and can differ from the edit's
// object name.
void SaleEntryTest::unconvertibleTextRefusesTheSave_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field");
    QTest::newRow("N") << "N"
                       << "1a.5"
                       << "N";
    QTest::newRow("boron") << "B"
                           << "1a.5"
                           << "Boron (B)";
    // N is stored as tenths in three digits, so 99.9 is the largest value that fits; 100 would
    // need the four digits 1000.
    QTest::newRow("N beyond its column") << "N"
                                         << "100"
                                         << "N";
    // The tons column has nine digits, three of them after the point, so at most 999999.999 fits
    // and a seventh digit before the point is too many.
    QTest::newRow("tons beyond the column") << "Quantity"
                                            << "1234567"
                                            << "Tons";
    // Six characters long, so the length is right and the dash alone causes the refusal. The next
    // row has digits only and fails by its length, since six is the limit.
    QTest::newRow("shipper with a dash") << "ShipperID"
                                         << "12-345"
                                         << "Shipper ID";
    QTest::newRow("shipper of seven digits") << "ShipperID"
                                             << "1234567"
                                             << "Shipper ID";
}

void SaleEntryTest::unconvertibleTextRefusesTheSave() {
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, field);
    WindowFixture f;
    f.addStore();
    f.openWindow(false);
    ProductPage* product = f.window->product();
    // A valid quantity goes in first so that Save is enabled. The text to be refused follows, and
    // in the Quantity row it replaces this 1.
    leaveQuantity(product, QStringLiteral("1"));
    // The edit is searched for from the window because ShipperID is on the Start page while the
    // others are on the Product page.
    product->window()->findChild<QLineEdit*>(edit)->setText(typed);
    const int before = f.data->UFTRS.recordCount();
    child<QPushButton>(product, "Submit")->click();
    QCOMPARE(f.data->UFTRS.recordCount(), before);
    QCOMPARE(f.messages.shown.size(), 1);
    // The colon is part of the check: it keeps a message about a longer label that merely begins
    // with N from passing for N.
    QVERIFY2(f.messages.shown.first().startsWith(field + QLatin1Char(':')),
             qPrintable(f.messages.shown.first()));
    QCOMPARE(child<QLineEdit>(product, "Quantity")->text(),
             edit == "Quantity" ? typed : "1"); // entry kept
}

// The rows fall into two kinds of problem: blank, zero and negative amounts count as no quantity,
// while text that cannot be read as a number gets its own hint. The column "shown" equals "typed"
// throughout, since leaving the field must not rewrite what the dealer entered.
void SaleEntryTest::quantityDecidesWhetherSaveIsEnabled_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("problem"); // shown under the quantity
    const QString mustEnter = QStringLiteral("Must enter Quantity");
    QTest::newRow("empty") << ""
                           << "" << false << mustEnter;
    QTest::newRow("blanks") << "   "
                            << "   " << false << mustEnter;
    QTest::newRow("zero") << "0"
                          << "0" << false << mustEnter;
    QTest::newRow("negative") << "-1"
                              << "-1" << false << mustEnter;
    QTest::newRow("tons") << "2.5"
                          << "2.5" << true << "";
    // A comma is not taken as a decimal point. Reading 2,5 as 25 or as 2.5 would store a guess, so
    // Save stays disabled.
    QTest::newRow("a comma") << "2,5"
                             << "2,5" << false << "Tons must be a number, like 12.5";
    QTest::newRow("not a number") << "abc"
                                  << "abc" << false << "Tons must be a number, like 12.5";
}

void SaleEntryTest::aNutrientThatIsNoNumberIsNamedInPlainWords() {
    WindowFixture f;
    f.addStore();
    f.openWindow(false);
    ProductPage* product = f.window->product();
    child<Switch>(product, "Mixed")->setChecked(false);
    child<QLineEdit>(product, "P")->setText(QStringLiteral("ten"));
    // The Product page acts on the release of Enter, so a release event alone is enough to run the
    // check of the field.
    QTest::keyRelease(child<QLineEdit>(product, "P"), Qt::Key_Return);
    // Unlike a bad quantity, which is explained under its field, a bad nutrient is reported in a
    // message box, and just once.
    QCOMPARE(f.messages.shown, QStringList{QStringLiteral("P must be a number, like 10")});
}

void SaleEntryTest::quantityDecidesWhetherSaveIsEnabled() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, enabled);
    QFETCH(QString, problem);
    WindowFixture f;
    // No store is added and no ZIP code typed. The button depends on the quantity and on the ZIP
    // code the window opens with; a missing store is reported only when Save is clicked.
    f.openWindow(false);
    ProductPage* product = f.window->product();
    // Save follows the quantity as it is typed, before the field is left.
    child<QLineEdit>(product, "Quantity")->setText(typed);
    QCOMPARE(child<QPushButton>(product, "Submit")->isEnabled(), enabled);
    // The checks are repeated after leaving the field, so typing and leaving must come to the same
    // answer.
    product->QuantityExit();
    QCOMPARE(child<QLineEdit>(product, "Quantity")->text(), shown);
    QCOMPARE(child<QPushButton>(product, "Submit")->isEnabled(), enabled);
    QCOMPARE(child<QLabel>(product, "QuantityProblem")->text(), problem);
    // isHidden reports whether the label itself was hidden, whichever tab is in front; isVisible
    // would also be false for a label on a tab that is not shown.
    QCOMPARE(child<QLabel>(product, "QuantityProblem")->isHidden(), problem.isEmpty());
    QVERIFY(f.messages.shown.isEmpty());
}

// Switching Taxable off needs a wholesale customer to pay the tax. With none set up for the store,
// the switch goes back on, a message names the store and the window stays on its tab instead of
// opening an empty list.
void SaleEntryTest::noWholesaleCustomersKeepsTheSaleTaxable() {
    WindowFixture f;
    f.data->firms.SelectState(QStringLiteral("AL"));
    f.data->firms.AddStore(QStringLiteral("35630"));
    f.openWindow(false);
    ProductPage* product = f.window->product();
    child<Switch>(product, "Taxable")->setChecked(false);
    QCOMPARE(f.messages.shown,
             QStringList{QStringLiteral("No Wholesale Customers have been setup for Store !") +
                         f.data->firms.CurrentStoreID});
    QVERIFY(child<Switch>(product, "Taxable")->isChecked());
    QVERIFY(!child<QLabel>(product, "TaxPayerName")->isVisibleTo(f.window.get()));
    QCOMPARE(child<QLineEdit>(product, "Amount")->text(),
             QStringLiteral("$0.00")); // Alabama charges nothing
    QCOMPARE(f.window->tabs()->currentIndex(), 0);
}

// Having no retail customers is shown on the label beside the button, without a change of tab.
void SaleEntryTest::noRetailCustomersIsShownOnTheLabel() {
    WindowFixture f;
    f.openWindow(false);
    StartPage* start = f.window->start();
    child<Switch>(start, "SwitchCustomer")->setChecked(true);
    QVERIFY(child<QPushButton>(start, "btnCustomer")->isVisibleTo(f.window.get()));
    child<QPushButton>(start, "btnCustomer")->click();
    QCOMPARE(child<QLabel>(start, "lblRetailName")->text(),
             QStringLiteral("No Retail Customers setup"));
    QCOMPARE(f.window->tabs()->currentIndex(), 0);
}

// The customer's place wins over the store's: the store is in Georgia and the customer in Alabama,
// so after the return the Start page must show Alabama.
void SaleEntryTest::retailCustomerFillsTheStartPage() {
    WindowFixture f;
    f.data->firms.SelectState(QStringLiteral("GA"));
    f.data->firms.AddStore(QStringLiteral("30301"));
    // AddRetailFirm comes after this change of state, so the customer gets an address in Alabama
    // while the store keeps its own in Georgia.
    f.data->firms.SelectState(QStringLiteral("AL"));
    f.data->firms.AddRetailFirm(5);
    f.openWindow(false);
    StartPage* start = f.window->start();
    FirmsPage* firms = f.window->firms();
    child<Switch>(start, "SwitchCustomer")->setChecked(true);
    child<QPushButton>(start, "btnCustomer")->click();
    QCOMPARE(f.window->tabs()->currentIndex(), 4);
    QVERIFY(child<QRadioButton>(firms, "C2")->isChecked());
    // The choice of firm type is hidden while a customer is being picked, so the list stays on
    // retail firms. It comes back after the return, and the return button goes.
    QVERIFY(child<QComboBox>(firms, "ComboBoxType")->isHidden());
    QVERIFY(!child<QPushButton>(firms, "ReturnToStart")->isHidden());
    const store::RowRef customer = f.data->Firm.current();
    const QString name = customer.text(u"FirmName");
    const QString zip = customer.text(u"FirmZipCode");
    const QString county = customer.text(u"FirmCounty");
    // An empty ZIP code would make the comparison with the Start page's field pass without showing
    // anything.
    QVERIFY(!zip.isEmpty());

    child<QPushButton>(firms, "ReturnToStart")->click();
    QCOMPARE(f.window->tabs()->currentIndex(), 0);
    QVERIFY(!child<QComboBox>(firms, "ComboBoxType")->isHidden());
    QVERIFY(child<QPushButton>(firms, "ReturnToStart")->isHidden());
    QCOMPARE(child<QLabel>(start, "lblRetailName")->text(), name);
    QCOMPARE(child<QLineEdit>(start, "ZipCode")->text(), zip);
    QCOMPARE(child<QLabel>(start, "StateLabel")->text(), QStringLiteral("Alabama"));
    // The expected key is built from the firm's county cut to three characters and padded with
    // zeros on the left: a county 77 gives AL077, and a 1 gives AL001.
    QCOMPARE(child<QLabel>(start, "FIPS")->text(),
             QStringLiteral("AL") + county.left(3).rightJustified(3, QLatin1Char('0')));
}

// The switch says whether any of the ten nutrients is filled in. Done turns it off when all are
// empty and leaves it on otherwise, while Clear empties them and turns it off.
void SaleEntryTest::minorsPanelDoneFollowsItsEdits() {
    WindowFixture f;
    f.openWindow(false);
    ProductPage* product = f.window->product();
    child<Switch>(product, "SecMicro")->setChecked(true);
    // Turning the switch on brings the nutrient panel to the front of the stack; Done puts the
    // panel of the grade back.
    QCOMPARE(child<QStackedWidget>(product, "ProductPanels")->currentWidget(),
             child<MinorsPanel>(product, "MinorsLayout"));
    product->DoneSecMicBtnClick();
    QVERIFY(!child<Switch>(product, "SecMicro")->isChecked()); // all ten empty
    QCOMPARE(child<QStackedWidget>(product, "ProductPanels")->currentWidget(),
             child<QWidget>(product, "ScaledLayout2"));
    child<Switch>(product, "SecMicro")->setChecked(true);
    // One value among the ten is enough to keep the switch on.
    child<QLineEdit>(product, "Zn")->setText(QStringLiteral("1"));
    product->DoneSecMicBtnClick();
    QVERIFY(child<Switch>(product, "SecMicro")->isChecked());
    product->ClearSecMicBtnClick();
    QVERIFY(!child<Switch>(product, "SecMicro")->isChecked());
    QCOMPARE(child<QLineEdit>(product, "Zn")->text(), QString());
}

// Walks the order in which Enter moves the focus, first through the Product page and then through
// the panel of minor nutrients, which leads back to its own start.
void SaleEntryTest::enterKeyMovesAlongTheChain() {
    WindowFixture f;
    f.openWindow(false);
    // Qt reports a focus widget only for the active window, so the checks below have to wait for
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    // A widget on a tab that is not in front cannot take the focus, so the Product tab is shown
    // before setFocus is called.
    f.window->showProductTab();
    ProductPage* product = f.window->product();
    const QList<QWidget*> chain{
        child<QLineEdit>(product, "N"),   child<QLineEdit>(product, "P"),
        child<QLineEdit>(product, "K"),   child<QComboBox>(product, "BagBlkLiq"),
        child<QComboBox>(product, "Use"), child<QLineEdit>(product, "Quantity")};
    child<QLineEdit>(product, "N")->setFocus();
    // The loop stops one short: Quantity is the last of the six, and Enter there saves the sale
    // instead of moving on.
    for (int i = 0; i + 1 < chain.size(); ++i) {
        QTest::keyRelease(chain.at(i), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), chain.at(i + 1));
    }
    QCOMPARE(child<QLineEdit>(product, "N")->text(),
             QStringLiteral("0")); // an empty grade becomes 0

    // Leaving the quantity for another field checks it.
    child<QLineEdit>(product, "Quantity")->setText(QStringLiteral("2"));
    // Moving the focus away runs the check of the quantity by itself, without the direct call that
    // leaveQuantity makes.
    child<QLineEdit>(product, "N")->setFocus();
    QVERIFY(child<QPushButton>(product, "Submit")->isEnabled());

    child<Switch>(product, "SecMicro")->setChecked(true);
    // Opening the panel also moves the focus to its first field, so entry by keyboard can go on
    // without a click.
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(product, "Ca"));
    QTest::keyRelease(child<QLineEdit>(product, "Zn"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(product, "Ca")); // the panel is a ring
    QTest::keyRelease(child<QLineEdit>(product, "Ca"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(product, "Mg"));
    QVERIFY(f.messages.shown.isEmpty());
}

void SaleEntryTest::favouriteGradesCycle() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.openWindow(pad);
    ProductPage* product = f.window->product();
    // Sets the three main nutrients and leaves the rest alone, so the B and Mg entered after the
    // first call are still there when the 5.5 grade is saved.
    const auto enter = [product](const char* n, const char* p, const char* k) {
        child<QLineEdit>(product, "N")->setText(QString::fromLatin1(n));
        child<QLineEdit>(product, "P")->setText(QString::fromLatin1(p));
        child<QLineEdit>(product, "K")->setText(QString::fromLatin1(k));
    };
    enter("10", "10", "10");
    child<QLineEdit>(product, "B")->setText(QStringLiteral("0.05"));
    child<QLineEdit>(product, "Mg")->setText(QStringLiteral("2"));
    child<QComboBox>(product, "BagBlkLiq")->setCurrentIndex(0);
    child<QPushButton>(product, "btnFavorite")->click();
    // A second click saves the same grade again. Duplicates are allowed, and the list below tells
    // them apart by a number.
    child<QPushButton>(product, "btnFavorite")->click();
    enter("5.5", "0", "0");
    child<QPushButton>(product, "btnFavorite")->click();
    QVERIFY(f.messages.shown.isEmpty());
    QVERIFY(QFile::exists(f.userFile(QStringLiteral("GRADES.CDS"))));
    // The whole-number form of the grade drops the fraction, so 5.5-0-0 is filed as 5-0-0. The
    // list shown to the dealer still prints 5.5.
    QVERIFY(f.data->Grades.locate(QStringLiteral("ITEM"), QStringLiteral("05000000")));
    QCOMPARE(f.data->Grades.text(u"GRADE"), QStringLiteral("5-0-0"));

    child<QPushButton>(product, "btnGrades")->click();
    // The grades come in order of grade, not of saving: 5.5-0-0 was saved last and is listed
    // first.
    QStringList listed;
    for (int i = 0; i < child<QComboBox>(product, "cbFavorites")->count(); ++i)
        listed << child<QComboBox>(product, "cbFavorites")->itemText(i);
    // Each grade as the report prints it; a second of one grade is numbered.
    QCOMPARE(listed, (QStringList{"5.5-0-0", "10-10-10", "10-10-10 (2)"}));

    product->ResetEntry();
    // Sets a container other than the saved one, so that finding index 0 again further down proves
    // that the recall restored it.
    child<QComboBox>(product, "BagBlkLiq")->setCurrentIndex(1);
    child<QComboBox>(product, "cbFavorites")->setCurrentIndex(2);
    // Qt emits activated only when a user picks an entry. Setting the index in code does not, so
    // the test emits the signal itself to recall the grade.
    emit child<QComboBox>(product, "cbFavorites")->activated(2);
    // A recalled value is printed with the decimals of its column: 10 comes back as 10.0 and Mg 2
    // as 2.0, while B keeps its two places. A nutrient never entered comes back as 0.
    QCOMPARE(child<QLineEdit>(product, "N")->text(), QStringLiteral("10.0"));
    QCOMPARE(child<QLineEdit>(product, "B")->text(), QStringLiteral("0.05"));
    QCOMPARE(child<QLineEdit>(product, "Mg")->text(), QStringLiteral("2.0"));
    QCOMPARE(child<QLineEdit>(product, "Mo")->text(), QStringLiteral("0"));
    QCOMPARE(child<QComboBox>(product, "BagBlkLiq")->currentIndex(), 0);
    child<QComboBox>(product, "cbFavorites")->setCurrentIndex(0);
    emit child<QComboBox>(product, "cbFavorites")->activated(0);
    QCOMPARE(child<QLineEdit>(product, "N")->text(), QStringLiteral("5.5"));

    // Deletes the first entry three times, so the count goes through 2, 1 and 0 and the entry is
    // reset after each deletion.
    for (int left = 2; left >= 0; --left) {
        child<QComboBox>(product, "cbFavorites")->setCurrentIndex(0);
        child<QToolButton>(product, "sbDeleteItem")->click();
        QCOMPARE(child<QComboBox>(product, "cbFavorites")->count(), left);
        QCOMPARE(child<QLineEdit>(product, "N")->text(), QString()); // the entry is reset
    }
    child<QPushButton>(product, "btnGrades")->click();
    // With nothing left, the box shows a placeholder that can be picked like a grade and must not
    // be taken for one.
    QCOMPARE(child<QComboBox>(product, "cbFavorites")->currentText(), QStringLiteral("No Items"));
    emit child<QComboBox>(product, "cbFavorites")->activated(0); // "No Items" recalls nothing
    QCOMPARE(child<QLineEdit>(product, "N")->text(), QString());
}

// A favourite needs some nutrient, but not one of N, P and K: the empty entry is refused with a
// message, and calcium alone is enough to save it.
void SaleEntryTest::zeroGradeIsNotSavedAsFavourite() {
    WindowFixture f;
    f.openWindow(false);
    ProductPage* product = f.window->product();
    child<QPushButton>(product, "btnFavorite")->click();
    QCOMPARE(f.messages.shown, QStringList{QStringLiteral("Can not Save Zero Grades")});
    QCOMPARE(f.data->Grades.recordCount(), 0);
    child<QLineEdit>(product, "Ca")->setText(QStringLiteral("2"));
    child<QPushButton>(product, "btnFavorite")->click();
    QCOMPARE(f.data->Grades.recordCount(), 1);
    // The item key stays all zeros for a grade made of calcium alone, so this key does not mean
    // that the favourite is empty.
    QCOMPARE(f.data->Grades.text(u"ITEM"), QStringLiteral("00000000"));
}

void SaleEntryTest::referenceButtonFillsAReferenceCode() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.openWindow(pad);
    StartPage* start = f.window->start();
    child<QPushButton>(start, "SpeedButton1")->click();
    // The anchors make the whole text count: exactly eight digits or capital letters A to F, with
    // nothing before or after.
    static const QRegularExpression code(QStringLiteral("^[0-9A-F]{8}$"));
    QVERIFY2(code.match(child<QLineEdit>(start, "Reference")->text()).hasMatch(),
             qPrintable(child<QLineEdit>(start, "Reference")->text()));
}

// The Firms page and the sale entry both look up ZIP codes, and a look-up on one must not move the
// place held by the other. Both the labels and the saved row are checked.
void SaleEntryTest::firmsZipLookUpLeavesTheSaleEntry() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.addStore();
    f.openWindow(pad);
    StartPage* start = f.window->start();
    ProductPage* product = f.window->product();
    FirmsPage* firms = f.window->firms();
    f.data->firms.AddRetailFirm(1);
    typeZip(start, QStringLiteral("35630"));
    // Kept for comparison because Georgia reports quarterly: if the look-up leaked into the Start
    // page, the period would change from 01 to 13.
    const QString period = child<QLabel>(start, "ReportingPeriod")->text();
    // A customer in Georgia: its ZIP code is looked up on the Firms page.
    child<QLineEdit>(firms, "FirmZipCode")->setText(QStringLiteral("30002"));
    firms->FirmZipSearchClick();
    QCOMPARE(child<QLineEdit>(firms, "FirmState")->text(), QStringLiteral("GA"));
    QCOMPARE(child<QLabel>(start, "ZipCodeLabel")->text(), QStringLiteral("35630"));
    QCOMPARE(child<QLabel>(start, "FIPS")->text(), QStringLiteral("AL077"));
    QCOMPARE(child<QLabel>(start, "ReportingPeriod")->text(), period);
    leaveQuantity(product, QStringLiteral("1"));
    child<QPushButton>(product, "Submit")->click();
    // The labels could be right while the row took its state from a table whose cursor had moved
    // to Georgia, so the stored columns are checked as well.
    QCOMPARE(stored(*f.data, u"STATE"), QStringLiteral("AL"));
    QCOMPARE(stored(*f.data, u"COUNTY"), QStringLiteral("077"));
}

void SaleEntryTest::unknownZipCodeRefusesTheSave() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.addStore();
    f.openWindow(pad);
    StartPage* start = f.window->start();
    ProductPage* product = f.window->product();
    typeZip(start, QStringLiteral("35630"));
    // Starts with an empty list, so that the check for messages further down concerns the unknown
    // code alone.
    f.messages.shown.clear();
    typeZip(start, QStringLiteral("99999"));
    QCOMPARE(f.window->notice(), QStringLiteral("ZIP code 99999 was not found"));
    QVERIFY(child<QLabel>(start, "ZipCodeLabel")->text().isEmpty());
    // A valid quantity must not enable Save on its own while the ZIP code is unknown.
    leaveQuantity(product, QStringLiteral("1"));
    const int before = f.data->UFTRS.recordCount();
    QVERIFY(!child<QPushButton>(product, "Submit")->isEnabled());
    // Clicking a disabled button does nothing in Qt, hence neither a row nor a message.
    child<QPushButton>(product, "Submit")->click();
    QCOMPARE(f.data->UFTRS.recordCount(), before);
    QVERIFY(f.messages.shown.isEmpty());
    // The quantity is still in its field, so a known ZIP code alone brings Save back; the row
    // counted next shows that the click went through.
    typeZip(start, QStringLiteral("35630"));
    child<QPushButton>(product, "Submit")->click();
    QCOMPARE(f.data->UFTRS.recordCount(), before + 1);
}

// A missing store does not disable Save. The click is accepted, and the message tells the dealer
// what to set up first.
void SaleEntryTest::saveWithoutAStoreIsRefused() {
    WindowFixture f;
    f.openWindow(false);
    ProductPage* product = f.window->product();
    typeZip(f.window->start(), QStringLiteral("35630"));
    leaveQuantity(product, QStringLiteral("1"));
    child<QPushButton>(product, "Submit")->click();
    QCOMPARE(f.data->UFTRS.recordCount(), 0);
    // value(0) gives an empty string when no message was shown, so the check fails cleanly where
    // first() would read from an empty list.
    QVERIFY2(f.messages.shown.value(0).contains(QStringLiteral("set up the first store")),
             qPrintable(f.messages.shown.join(u'|')));
}

// The date picker offers the years 2000 to 2099 alone, and Save refuses a date whose
// fertilizer year ends after them, with the message every other front gives.
void SaleEntryTest::dateFollowsTheOneRuleOfDates() {
    WindowFixture f;
    f.addStore();
    f.openWindow(false);
    auto* date = child<QDateEdit>(f.window->start(), "Date");
    QCOMPARE(date->minimumDate(), QDate(2000, 1, 1));
    QCOMPARE(date->maximumDate(), QDate(2099, 12, 31));
    // A date beyond the range is pulled back to the last day allowed rather than ignored.
    date->setDate(QDate(2115, 7, 10));
    QCOMPARE(date->date(), QDate(2099, 12, 31));
    // This date lies inside the picker's range, so the picker lets it through. Its fertilizer year
    // runs into 2100, and only the check made by Save can catch that.
    date->setDate(QDate(2099, 7, 10));
    ProductPage* product = f.window->product();
    typeZip(f.window->start(), QStringLiteral("35630"));
    leaveQuantity(product, QStringLiteral("1"));
    child<QPushButton>(product, "Submit")->click();
    QCOMPARE(f.data->UFTRS.recordCount(), 0);
    QVERIFY2(f.messages.shown.join(u'|').contains(QStringLiteral(
                 "Date: 2099-07-10 lies in the fertilizer year 2099-2100, which ends after 2099")),
             qPrintable(f.messages.shown.join(u'|')));
}

QTEST_MAIN(SaleEntryTest)
void SaleEntryTest::saveOnAFullDiskStoresNothingAndARetryStoresOnce() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.addStore();
    f.openWindow(pad);
    StartPage* start = f.window->start();
    ProductPage* product = f.window->product();
    typeZip(start, QStringLiteral("35630"));
    for (QLineEdit* edit : {child<QLineEdit>(product, "N"), child<QLineEdit>(product, "P"),
                            child<QLineEdit>(product, "K")})
        edit->setText(QStringLiteral("10"));
    leaveQuantity(product, QStringLiteral("2.5"));
    const int before = f.data->UFTRS.recordCount();
    {
        // The disk fails only while this object lives. The braces end it before the second try,
        // which therefore writes normally.
        testing_tables::FaultyDisk disk;
        // With no write allowed, the very first one fails, so the sale cannot be half written.
        disk.failAfterWrites(0);
        child<QPushButton>(product, "Submit")->click();
        // Makes sure that the fault was really met; if Save had written nothing at all, the checks
        // below would prove little.
        QVERIFY(disk.failures() > 0);
    }
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY2(f.messages.shown.first().contains(QStringLiteral("Nothing was saved")),
             qPrintable(f.messages.shown.first()));
    // The row must be gone from memory too. If it stayed, the retry would add a second copy of the
    // sale.
    QCOMPARE(f.data->UFTRS.recordCount(), before);
    QVERIFY2(child<QPushButton>(product, "Submit")->isEnabled(),
             "the refused sale stays typed for another try");
    child<QPushButton>(product, "Submit")->click();
    QCOMPARE(f.data->UFTRS.recordCount(), before + 1);
    // Counting again after a restart shows that the one row was kept on disk and that the failed
    // try left no extra row to be loaded.
    f.restart(pad);
    QCOMPARE(f.data->UFTRS.recordCount(), before + 1);
}

// A change made outside the window must show up without any action by the dealer.
void SaleEntryTest::salesSavedByAnotherProgramAppearInTheWindow() {
    WindowFixture f;
    f.openWindow(false);
    const int before = f.data->UFTRS.recordCount();
    {
        // A second set of tables on the same folders stands in for the other program. It adds a
        // row, posts it and writes the file, and is gone before the window is checked.
        TuData other(DataFolders{f.data->AppPath, f.data->UsrPath});
        other.UFTRS.append();
        other.UFTRS.field(u"STATE").setText(QStringLiteral("AL"));
        other.UFTRS.post();
        other.UFTRS.saveToFile();
    }
    // Nothing here asks for a refresh. QTRY_COMPARE keeps the event loop running and repeats the
    // comparison until it holds or the time runs out, which gives the window the chance to notice
    // the change.
    QTRY_COMPARE(f.data->UFTRS.recordCount(), before + 1);
}

// Enter in the last field or on Save saves, and the focus goes to the next sale's first field.
void SaleEntryTest::keyboardEntrySavesAndStartsTheNextSale() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.addStore();
    f.openWindow(pad);
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    StartPage* start = f.window->start();
    ProductPage* product = f.window->product();
    typeZip(start, QStringLiteral("35630"));
    // Enters a whole sale and returns the quantity field with the focus in it. Showing the Product
    // tab belongs here, because each Save sends the focus back to the Start page. The keys 2.5 are
    // right only if the field was cleared by the sale before.
    const auto typeSale = [&] {
        f.window->showProductTab();
        for (const char* name : {"N", "P", "K"})
            child<QLineEdit>(product, name)->setText(QStringLiteral("10"));
        auto* quantity = child<QLineEdit>(product, "Quantity");
        quantity->setFocus();
        QTest::keyClicks(quantity, QStringLiteral("2.5"));
        return quantity;
    };
    // Enter in Quantity leaves the field and saves in one step, with no click on Save.
    QTest::keyClick(typeSale(), Qt::Key_Return);
    QCOMPARE(f.data->UFTRS.recordCount(), 1);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(start, "Reference"));
    QCOMPARE(f.window->tabs()->currentIndex(), 0);
    QVERIFY(f.messages.shown.isEmpty());
    // The cleared entry shows no problem the dealer has not made.
    QVERIFY(child<QLabel>(product, "QuantityProblem")->isHidden());
    // The amount belongs to the sale just saved, so it is blank and does not show $0.00 for an
    // entry not yet begun.
    QCOMPARE(child<QLineEdit>(product, "Amount")->text(), QString());

    // The ZIP code is not typed again: it stays after the first Save, and so the second sale can
    // be saved at once.
    typeSale();
    auto* submit = child<QPushButton>(product, "Submit");
    submit->setFocus();
    QTest::keyClick(submit, Qt::Key_Return);
    QCOMPARE(f.data->UFTRS.recordCount(), 2);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(start, "Reference"));
    QCOMPARE(f.window->notice(),
             QStringLiteral("Saved 2.5 tons of 10-10-10 sold in Lauderdale County, AL."));
}

// Escape clears the entry; a sale typed is first offered to be saved, as closing does.
void SaleEntryTest::escapeClearsTheEntryAsClosingWould() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.addStore();
    f.openWindow(pad);
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    StartPage* start = f.window->start();
    ProductPage* product = f.window->product();
    typeZip(start, QStringLiteral("35630"));
    auto* quantity = child<QLineEdit>(product, "Quantity");
    const struct {
        MessageBoxes::SaveChoice choice;
        int saved;
        bool cleared;
    } cases[] = {{MessageBoxes::SaveChoice::Cancel, 0, false},
                 {MessageBoxes::SaveChoice::Discard, 0, true},
                 {MessageBoxes::SaveChoice::Save, 1, true}};
    for (const auto& c : cases) {
        f.window->showProductTab();
        child<QLineEdit>(product, "N")->setText(QStringLiteral("10"));
        quantity->setText(QStringLiteral("3"));
        quantity->setFocus();
        // Emptied in each round, so the comparison below demands exactly one question per Escape.
        f.messages.asked.clear();
        // The answer is set before the key is pressed, since the question is asked and answered
        // while the key is being handled.
        f.messages.saveChoice = c.choice;
        QTest::keyClick(quantity, Qt::Key_Escape);
        QCOMPARE(f.messages.asked,
                 QStringList{QStringLiteral("Save the sale being entered before clearing it?")});
        QCOMPARE(f.data->UFTRS.recordCount(), c.saved);
        QCOMPARE(quantity->text().isEmpty(), c.cleared);
        QVERIFY(child<QLabel>(product, "QuantityProblem")->isHidden());
    }
    // Nothing typed: it clears without asking.
    f.messages.asked.clear();
    // A reference alone does not count as a sale worth saving, so Escape clears it without a
    // question.
    child<QLineEdit>(start, "Reference")->setText(QStringLiteral("INV-9"));
    child<QLineEdit>(start, "Reference")->setFocus();
    QTest::keyClick(child<QLineEdit>(start, "Reference"), Qt::Key_Escape);
    QVERIFY(f.messages.asked.isEmpty());
    QCOMPARE(child<QLineEdit>(start, "Reference")->text(), QString());
}

// Leaving Tons empty shows its problem once, under the field; the focus moves on.
void SaleEntryTest::anEmptyQuantityDoesNotTrapTheFocus() {
    WindowFixture f;
    f.addStore();
    f.openWindow(false);
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    f.window->showProductTab();
    ProductPage* product = f.window->product();
    auto* quantity = child<QLineEdit>(product, "Quantity");
    quantity->setFocus();
    // Leaves and returns three times, so a check that pulls the focus back or piles up messages
    // would show. The widget reached by Tab is asked for afresh, as the test does not depend on
    // which one it is.
    for (int round = 0; round < 3; ++round) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != quantity);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), quantity);
    }
    QCOMPARE(quantity->text(), QString());
    QCOMPARE(child<QLabel>(product, "QuantityProblem")->text(),
             QStringLiteral("Must enter Quantity"));
    QVERIFY(f.messages.shown.isEmpty());
    // The first key of a valid amount hides the problem at once, before the field is left again.
    QTest::keyClicks(quantity, QStringLiteral("4"));
    QVERIFY(child<QLabel>(product, "QuantityProblem")->isHidden());
}

#include "SaleEntryTest.moc"
