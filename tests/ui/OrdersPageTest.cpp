// The Orders page in both layouts: the column views and the ruler box, moving and deleting,
// the report history, the three report files, "Clear History" and "Share".
#include "ui/OrdersPage.h"

#include "data/ExampleData.h"
#include "data/FirmRoutines.h"
#include "data/SalesColumns.h"
#include "data/SalesRecord.h"
#include "reports/ReportFile.h"
#include "tests/support/AgXMLSchema.h"
#include "tests/ui/WindowFixture.h"
#include "ui/BackupPage.h"
#include "ui/Notices.h"
#include "ui/ProductPage.h"
#include "ui/ShareReport.h"
#include "ui/StartPage.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QUrlQuery>

// Drives the Orders page through its buttons, lists and grid, found by object name, and checks the
// sales table, the window's state, the files in the user folder and the recorded messages. Except
// for the mail URL test, each test builds its own WindowFixture, fills the tables, opens the
// window and then acts, so no test depends on another. The data must be in place before the window
// opens. A slot ending in _data runs before its namesake and supplies rows, and the test body runs
// once per row. A bool column "pad" picks the layout: false for the phone, true for the tablet.
class OrdersPageTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs the two slots by name, so renaming a test without its _data slot leaves its
    // QFETCH calls without columns. Here addLayoutRows has to provide the bool column "pad" that
    // the test fetches.
    void historyListsEachPeriodOnce_data() { addLayoutRows(); }
    void historyListsEachPeriodOnce();
    void theHistoryEntryShownIsThePeriodReported_data() { addLayoutRows(); }
    void theHistoryEntryShownIsThePeriodReported();
    void emptySalesGiveNoHistory_data() { addLayoutRows(); }
    void emptySalesGiveNoHistory();
    void choosingAnEntrySelectsItsPeriod_data();
    void choosingAnEntrySelectsItsPeriod();
    void reportButtonsWriteThePeriodsFile_data();
    void reportButtonsWriteThePeriodsFile();
    void xmlReportIsValidAgainstTheSchema_data() { addLayoutRows(); }
    void xmlReportIsValidAgainstTheSchema();
    void xmlReportNeedsAPeriod_data();
    void xmlReportNeedsAPeriod();
    // Has no _data slot and so runs once; the body opens the tablet layout itself.
    void tabletXmlWithoutAnEntryTakesTheStartPagePeriod();
    void onlyTheOptionalViewWritesFullRecords_data();
    void onlyTheOptionalViewWritesFullRecords();
    void viewsShowTheirColumns_data();
    void viewsShowTheirColumns();
    void columnsKeepTheirViewWhenTheSalesAreRefiltered_data() { addLayoutRows(); }
    void columnsKeepTheirViewWhenTheSalesAreRefiltered();
    void cardShowsTheCurrentRecordUnderTheRuler_data() { addLayoutRows(); }
    void cardShowsTheCurrentRecordUnderTheRuler();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void clearHistoryDeletesFromTheCurrentSaleOfThePeriod_data();
    void clearHistoryDeletesFromTheCurrentSaleOfThePeriod();
    void clearHistoryAsksNamingWhatGoes_data();
    void clearHistoryAsksNamingWhatGoes();
    void undoBringsBackTheLastDeletion_data() { addLayoutRows(); }
    void undoBringsBackTheLastDeletion();
    void reportButtonsWithoutAPeriodWriteNothing_data();
    void reportButtonsWithoutAPeriodWriteNothing();
    void aWrittenReportIsToldWithItsFolder_data();
    void aWrittenReportIsToldWithItsFolder();
    void printedReportAndDocumentKeepTheirOwnViews_data() { addLayoutRows(); }
    void printedReportAndDocumentKeepTheirOwnViews();
    void reportFileNamesCannotLeaveTheUserFolder_data();
    void reportFileNamesCannotLeaveTheUserFolder();
    void shareOpensAMailOrTellsTheFolder_data();
    void shareOpensAMailOrTellsTheFolder();
    void mailUrlCarriesEveryCharacter_data();
    void mailUrlCarriesEveryCharacter();
    void phonePageFitsWithAFilledHistory();
    void salesEnteredOnTheExampleStoreAreReported_data() { addLayoutRows(); }
    void salesEnteredOnTheExampleStoreAreReported();
};

namespace {

// These must match the list's entries to the character, the two blanks after the state included:
// choosePeriod looks them up with findText, and the history test compares the whole list with
// them.
const QString kAlJuly = QStringLiteral("0S1001 in AL  Jul 1, 2015 - Jul 31, 2015");
const QString kAlAugust = QStringLiteral("0S1001 in AL  Aug 1, 2015 - Aug 31, 2015");
const QString kGaFourthQuarter = QStringLiteral("0S1002 in GA  Oct 1, 2015 - Dec 31, 2015");

// Holds just the fields in which the tests' sales differ; recordOf fills in the rest. The rows are
// brace-initialised by position, so a new or moved field means changing each row here and in the
// tests that write their own.
struct Sale {
    const char* store;
    const char* shipper;
    const char* state;
    const char* period;
    const char* county;
    const char* n;
    const char* quantity;
};

// Builds a whole sales record from a row, with the column widths of the stored record: three
// digits for N, P and K, nine for QUANTITY. The fixed values also show up in the expected record
// strings, the CSV lines and the report total, so changing one here changes those as well.
SalesRecord recordOf(const Sale& sale) {
    SalesRecord r;
    r.StoreID = QString::fromLatin1(sale.store);
    r.ZIP = QStringLiteral("35630");
    r.N = QString::fromLatin1(sale.n);
    r.P = QStringLiteral("100");
    r.K = QStringLiteral("100");
    // The stored N is ten times the grade's number: "200" gives "20-10-10". toInt reads in base 10
    // in spite of a leading zero, so "050" is 50 and gives "5-10-10"; the fixed P and K of "100"
    // are the two tens.
    r.GRADE = QString::number(r.N.toInt() / 10) + QStringLiteral("-10-10");
    r.SHIPPERID = QString::fromLatin1(sale.shipper);
    r.STATE = QString::fromLatin1(sale.state);
    r.FERTYEAR = QStringLiteral("1516");
    r.PERIOD = QString::fromLatin1(sale.period);
    r.FERTCODE = QStringLiteral("000");
    r.UNITS = QStringLiteral("1");
    r.QUANTITY = QString::fromLatin1(sale.quantity);
    r.CONTAINER = QStringLiteral("2");
    r.USE = QStringLiteral("1");
    r.PESTICIDE = QStringLiteral("1");
    r.COUNTY = QString::fromLatin1(sale.county);
    r.TAXCODE = QStringLiteral("1");
    r.CUSTOMMIX = QStringLiteral("2");
    r.SECONDARY = QStringLiteral("1");
    for (QString* nutrient : {&r.CA, &r.MG, &r.S, &r.CL})
        *nutrient = QStringLiteral("000");
    for (QString* nutrient : {&r.B, &r.CU, &r.FE, &r.MN, &r.ZN, &r.MO})
        *nutrient = QStringLiteral("0000");
    return r;
}

// Store 0S1001 in Alabama (monthly; its store record's shipper ID is "4711") with three
// sales in July 2015 and one in August, store 0S1002 in Georgia (quarterly) with one sale in
// October. The sales carry the shipper ID "123456" or "004711" as entered.
const Sale kSales[] = {
    {"0S1001", "123456", "AL", "01", "077", "100", "000002500"},
    {"0S1001", "123456", "AL", "01", "077", "200", "000001000"},
    {"0S1001", "123456", "AL", "01", "083", "050", "000003000"},
    {"0S1001", "123456", "AL", "02", "077", "100", "000000500"},
    {"0S1002", "004711", "GA", "14", "089", "200", "000004750"},
};

// AddStore makes the new store the current one, and its ID is then used to find the firm row and
// enter the shipper ID there. The state has to be selected first, because AddStore is given a ZIP
// and no state.
void addStore(WindowFixture& f, const QString& state, const QString& zip, const QString& shipper) {
    f.data->firms.SelectState(state);
    f.data->firms.AddStore(zip);
    store::Table& firm = f.data->Firm;
    // A failed check returns from this helper alone; the failure is recorded but the calling test
    // runs on, so look at the first failure reported and not at those that follow from it.
    QVERIFY(firm.locate(QStringLiteral("StoreID"), f.data->firms.CurrentStoreID));
    firm.edit();
    firm.field(u"FirmShipperID").setText(shipper);
    firm.post();
}

// For tests that need sales other than kSales. The rows are appended in memory and written once at
// the end; call it before the window is opened, as openWithSales does with its own rows.
void addSales(WindowFixture& f, std::initializer_list<Sale> sales) {
    for (const Sale& sale : sales)
        AppendSalesRecord(f.data->UFTRS, recordOf(sale));
    f.data->UFTRS.saveToFile();
}

// The stores and the sales above, then the window.
void openWithSales(WindowFixture& f, bool pad) {
    // The store IDs come from AddStore while kSales names them outright, so the two must agree:
    // Alabama has to become 0S1001 and Georgia 0S1002. Alabama's shipper ID is entered short on
    // purpose, as "4711", and file names are expected to carry it as "004711".
    addStore(f, QStringLiteral("AL"), QStringLiteral("35630"), QStringLiteral("4711"));
    addStore(f, QStringLiteral("GA"), QStringLiteral("30301"), QStringLiteral("004711"));
    for (const Sale& sale : kSales)
        AppendSalesRecord(f.data->UFTRS, recordOf(sale));
    // Puts the five sales into the file as well as the table, so that storedSales starts from five
    // and a later difference comes from the page.
    f.data->UFTRS.saveToFile();
    f.openWindow(pad);
}

// Keeps the list's order, so a comparison checks the sequence of the periods as well as their
// texts.
QStringList historyItems(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

OrdersPage* ordersOf(WindowFixture& f) {
    return f.window->orders();
}

// "Get History", then the entry with this text chosen from the list.
void choosePeriod(WindowFixture& f, const QString& entry) {
    // Expects an empty list or its placeholder: "Get History" is a toggle, and on a filled list
    // this click would empty it, so that findText returns -1 and the check below fails.
    OrdersPage* orders = ordersOf(f);
    getHistoryButton(orders)->click();
    const int index = child<QComboBox>(orders, "cbReportOptions")->findText(entry);
    QVERIFY2(index >= 0, qPrintable(entry));
    child<QComboBox>(orders, "cbReportOptions")->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends for a choice made by the user.
    // Emitting it by hand makes the page react as it would to a click on the entry.
    emit child<QComboBox>(orders, "cbReportOptions")->activated(index);
}

// The columns the grid shows, in the grid's order: each as its field's name and its heading.
QStringList shownColumns(WindowFixture& f) {
    // Walks the header by visual position and translates to the model's column, so the result
    // follows what the user sees even if columns were moved. The model's column number is also
    // used as the table's field number, which holds as long as the grid shows the table's fields
    // in their own order.
    const QTableView* grid = child<QTableView>(f.window->orders(), "UFTRSGrid");
    const QHeaderView* header = grid->horizontalHeader();
    QStringList shown;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!header->isSectionHidden(column))
            shown << f.data->UFTRS.fieldName(column) + QLatin1Char(':') +
                         grid->model()->headerData(column, Qt::Horizontal).toString();
    }
    return shown;
}

// Gives the expected counterpart of shownColumns in the same "field:heading" form. Both ends are
// included: 11 to 42 gives 32 entries. Positions count from 0 in salesColumns(), and the range
// must lie within it.
QStringList columnNames(int first, int last) {
    QStringList names;
    for (int position = first; position <= last; ++position) {
        const SalesColumn& column = salesColumns().at(size_t(position));
        names << column.field + QLatin1Char(':') + column.title;
    }
    return names;
}

// One entry per line, so a comparison checks the number of records together with their lengths: a
// single standard record gives {"46"}, and two would give {"46", "46"}.
QStringList lengthsOf(const QStringList& lines) {
    QStringList lengths;
    for (const QString& line : lines)
        lengths << QString::number(line.size());
    return lengths;
}

// A file that cannot be opened gives an empty string, which the callers' contains checks then
// report as a failure. The file is read without the Text flag, so its line ends arrive as stored,
// and comparing with a text box also shows that they are plain '\n'.
QString fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Five sales fall into three periods: the three of July share one entry, and August and the
// Georgia quarter have one each. The order is fixed too, Alabama before Georgia and July before
// August.
void OrdersPageTest::historyListsEachPeriodOnce() {
    QFETCH(bool, pad);
    WindowFixture f;
    openWithSales(f, pad);
    OrdersPage* orders = ordersOf(f);
    getHistoryButton(orders)->click();
    QCOMPARE(historyItems(child<QComboBox>(orders, "cbReportOptions")),
             (QStringList{kAlJuly, kAlAugust, kGaFourthQuarter}));
    QCOMPARE(child<QComboBox>(orders, "cbReportOptions")->currentIndex(), 0);
    // The entry shown is the period chosen: the grid shows its sales.
    for (int i = 0; i < f.data->UFTRS.recordCount(); ++i)
        QCOMPARE(f.data->UFTRS.rowAt(i).text(u"PERIOD"), QStringLiteral("01"));
    // The grid's model has to follow the filtered table, which holds the three July sales at this
    // point. Checking the table alone would miss a grid that still shows five rows.
    QCOMPARE(child<QTableView>(orders, "UFTRSGrid")->model()->rowCount(),
             f.data->UFTRS.recordCount());
    // The button is disabled until a period is chosen, so its being enabled shows that the entry
    // displayed counts as a choice without a further click.
    QVERIFY(child<QPushButton>(orders, "TonnageReport")->isEnabled());
    // A second click empties the list and shows every sale.
    getHistoryButton(orders)->click();
    // An emptied list has no entries at all, unlike the list after "Get History" on a store
    // without sales, which holds the placeholder.
    QCOMPARE(child<QComboBox>(orders, "cbReportOptions")->count(), 0);
    QVERIFY(!f.data->UFTRS.filtered());
    QCOMPARE(child<QTableView>(orders, "UFTRSGrid")->model()->rowCount(), 5);
    QVERIFY(f.messages.shown.isEmpty());
}

// After "Get History" the list shows a period, and that is the one reported; the keys move
// the choice as the mouse does.
void OrdersPageTest::theHistoryEntryShownIsThePeriodReported() {
    QFETCH(bool, pad);
    WindowFixture f;
    openWithSales(f, pad);
    OrdersPage* orders = ordersOf(f);
    auto* history = child<QComboBox>(orders, "cbReportOptions");
    getHistoryButton(orders)->click();
    QCOMPARE(history->currentText(), kAlJuly);
    // The list shows the whole of a period's text, the year not cut off, for one of the
    // widest texts too.
    f.window->tabs()->setCurrentWidget(orders);
    // The page must be the current tab and its pending layout done before anything is measured;
    // until then the box may not have its final width.
    QApplication::processEvents();
    QStyleOptionComboBox option;
    // Rebuilds by hand what the box would tell its style, since QComboBox keeps that function
    // protected. initFrom copies the general state such as rectangle and font, and the frame has
    // to be set separately. The rectangle asked for below is the text field without the arrow,
    // which is the room the text really has.
    option.initFrom(history);
    option.frame = true;
    const QRect field = history->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, history);
    // The second text need not be in the list: it stands for a wide entry, with two-digit days and
    // wide letters, and is measured in the box's own font.
    for (const QString& text :
         {history->currentText(), QStringLiteral("0S1001 in MN  Nov 1, 2026 - Nov 30, 2026")})
        QVERIFY2(history->fontMetrics().horizontalAdvance(text) <= field.width(),
                 qPrintable(text + QStringLiteral(" in ") + QString::number(field.width())));
    // Pressed with no entry activated after "Get History", so the report has to take its period
    // from the entry shown. The name begins AL0116: state AL, period 01, and 16 as the end of
    // FERTYEAR 1516.
    child<QPushButton>(orders, "TonnageReport")->click();
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.join(u'\n')));
    QVERIFY(f.window->notice().contains(QStringLiteral("AL0116")));

    // A real key event makes the box both move its index and emit activated, so this goes the
    // whole way a keyboard user does; choosePeriod has to emit the signal itself.
    QTest::keyClick(history, Qt::Key_Down);
    QCOMPARE(history->currentText(), kAlAugust);
    for (int i = 0; i < f.data->UFTRS.recordCount(); ++i)
        QCOMPARE(f.data->UFTRS.rowAt(i).text(u"PERIOD"), QStringLiteral("02"));
    // The second report is the CSV one, so both the button and the period differ from the first; a
    // notice left over from July would still say AL0116.
    child<QPushButton>(orders, "btnCSV")->click();
    QVERIFY2(f.window->notice().contains(QStringLiteral("AL0216")), qPrintable(f.window->notice()));
}

void OrdersPageTest::emptySalesGiveNoHistory() {
    QFETCH(bool, pad);
    WindowFixture f;
    // No stores or sales are added here. One click must then give the placeholder in place of
    // entries and leave the table unfiltered.
    f.openWindow(pad);
    OrdersPage* orders = ordersOf(f);
    getHistoryButton(orders)->click();
    QCOMPARE(historyItems(child<QComboBox>(orders, "cbReportOptions")),
             QStringList{QStringLiteral("No History Selected")});
    QVERIFY(!f.data->UFTRS.filtered());
}

// The filter column is the exact text set on the table, with the value of each key in quotes. The
// base name joins state, period, the last two digits of FERTYEAR and the shipper ID in six places:
// GA, 14, 16 and 004711 give GA1416004711. A quarter is a period number like a month, 14 for
// October to December in Georgia.
void OrdersPageTest::choosingAnEntrySelectsItsPeriod_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<int>("rows");
    QTest::newRow("phone, July") << false << kAlJuly
                                 << "StoreID='0S1001' and State='AL' and Period='01' and "
                                    "FertYear='1516'"
                                 << "0S1001"
                                 << "AL0116004711" << 3;
    QTest::newRow("tablet, August") << true << kAlAugust
                                    << "StoreID='0S1001' and State='AL' and Period='02' and "
                                       "FertYear='1516'"
                                    << "0S1001"
                                    << "AL0216004711" << 1;
    QTest::newRow("phone, a quarter") << false << kGaFourthQuarter
                                      << "StoreID='0S1002' and State='GA' and Period='14' and "
                                         "FertYear='1516'"
                                      << "0S1002"
                                      << "GA1416004711" << 1;
}

// One choice has to change several things together: the table's filter, the current store, the
// report's base name, the grid's rows and the current record.
void OrdersPageTest::choosingAnEntrySelectsItsPeriod() {
    QFETCH(bool, pad);
    QFETCH(QString, entry);
    QFETCH(QString, filter);
    QFETCH(QString, store);
    QFETCH(QString, baseName);
    QFETCH(int, rows);
    WindowFixture f;
    openWithSales(f, pad);
    choosePeriod(f, entry);
    QVERIFY(f.data->UFTRS.filtered());
    QCOMPARE(f.data->UFTRS.filter(), filter);
    QCOMPARE(f.data->firms.CurrentStoreID, store);
    QCOMPARE(f.window->state().RptFileName, baseName);
    QCOMPARE(child<QTableView>(ordersOf(f), "UFTRSGrid")->model()->rowCount(), rows);
    // Records count from 1, so the period's first sale is the current one after a choice. Clear
    // History deletes from the current sale on, so this position decides what it would take.
    QCOMPARE(f.data->UFTRS.recNo(), 1);
}

// The fileKind column is the ReportFileKind expected after the button: 0 for the standard file, 1
// for CSV and 2 for XML on the phone. It differs by layout for XML only.
void OrdersPageTest::reportButtonsWriteThePeriodsFile_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("fileKind");
    // Every file is named by the shipper ID of the period's state, in both layouts: the
    // store's licence number there, else (as here) the store's own; the sales' shipper IDs
    // ("123456") name nothing.
    QTest::newRow("phone, std") << false << "TonnageReport"
                                << "AL0116004711"
                                << ".txt" << 0;
    QTest::newRow("tablet, std") << true << "TonnageReport"
                                 << "AL0116004711"
                                 << ".txt" << 0;
    QTest::newRow("phone, csv") << false << "btnCSV"
                                << "AL0116004711"
                                << ".csv" << 1;
    QTest::newRow("tablet, csv") << true << "btnCSV"
                                 << "AL0116004711"
                                 << ".csv" << 1;
    QTest::newRow("phone, xml") << false << "SaveXML"
                                << "AL0116004711"
                                << ".xml" << 2;
    // On the tablet an XML export is expected to leave the kind at 0, where the phone has 2.
    QTest::newRow("tablet, xml") << true << "SaveXML"
                                 << "AL0116004711"
                                 << ".xml" << 0;
}

// Checks one press of a report button from end to end: no message, the state's name and kind, the
// file itself, the printed report and the copy on the backups page. The text and CSV files hold
// the same three July sales in two forms.
void OrdersPageTest::reportButtonsWriteThePeriodsFile() {
    QFETCH(bool, pad);
    QFETCH(QString, button);
    QFETCH(QString, baseName);
    QFETCH(QString, extension);
    QFETCH(int, fileKind);
    WindowFixture f;
    openWithSales(f, pad);
    choosePeriod(f, kAlJuly);
    OrdersPage* orders = ordersOf(f);
    orders->findChild<QPushButton*>(button)->click();
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.join('\n')));
    QCOMPARE(f.window->state().RptFileName, baseName);
    QCOMPARE(f.window->state().ReportFileKind, fileKind);
    const QString path = f.userFile(baseName + extension);
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    const QString memo2 = child<QPlainTextEdit>(f.window->backup(), "Memo2")->toPlainText();

    // Fixed columns, 46 characters a record: 123456, AL, 1516, 01, 000 and 1 make 18, then N, P
    // and K with a blank before each make 12, and 000002500, 2, 1, 1, 077 and 1 make 16. The
    // records keep the sale's own shipper ID 123456, though the file is named by the store's
    // 004711.
    const QStringList records{
        QStringLiteral("123456AL1516010001 100 100 1000000025002110771"),
        QStringLiteral("123456AL1516010001 200 100 1000000010002110771"),
        QStringLiteral("123456AL1516010001 050 100 1000000030002110831"),
    };
    if (extension == QLatin1String(".xml")) {
        // The document is named like its file, and the backups page shows the file.
        const QString text = fileText(path);
        // The '<' that opens the closing tag is part of the search, so an identifier with more
        // characters after the base name does not match.
        QVERIFY(text.contains(QStringLiteral("<ns1:DocumentIdentifier>") + baseName + '<'));
        QVERIFY(text.contains(QStringLiteral("<ns1:FromYearMonth>2015-07<")));
        // One county element is expected per sale, so the count shows that July's three sales were
        // written and the other two left out.
        QCOMPARE(text.count(QStringLiteral("<ns1:County>")), 3);
        QCOMPARE(memo2, text);
        // An XML export is checked against the document alone; the printed report and the
        // line-by-line records below belong to the other two files.
        return;
    }
    const QStringList report =
        child<QPlainTextEdit>(orders, "ReportMemo")->toPlainText().split('\n');
    QCOMPARE(report.first(), QStringLiteral("                Alabama Tonnage Report"));
    // Quantities are stored in thousandths: 000002500, 000001000 and 000003000 are 2.5, 1 and 3,
    // which add up to 6.50. The blanks before the number are part of the check, since they hold
    // the column in place.
    QVERIFY2(report.last().startsWith(QLatin1String("Total Alabama    "
                                                    "     6.50")),
             qPrintable(report.last()));
    // After a text or CSV report the backups page shows the printed report and not the lines of
    // the file, unlike after an XML export.
    QCOMPARE(memo2, child<QPlainTextEdit>(orders, "ReportMemo")->toPlainText());
    const QStringList lines = ReadReportFileLines(path);
    if (extension == QLatin1String(".txt")) {
        QCOMPARE(lines, records);
    } else {
        // The CSV file writes numbers as people read them: N "050" becomes 5 and quantity
        // 000001000 becomes 1. The code 000 and the county 077 keep their zeros. The empty fields
        // stand under the "-" headings, and each sale's line ends in a comma that the heading line
        // does not have.
        QCOMPARE(lines, (QStringList{
                            QStringLiteral("Code,Units,-,N,-,P,-,K,Quantity,Container,Use,"
                                           "Pesticide,County,Tax Code"),
                            QStringLiteral("000,1,,10,,10,,10,2.5,2,1,1,077,1,"),
                            QStringLiteral("000,1,,20,,10,,10,1,2,1,1,077,1,"),
                            QStringLiteral("000,1,,5,,10,,10,3,2,1,1,083,1,"),
                        }));
    }
}

// Uses the Georgia quarter, whose document has to describe three months where the other XML tests
// export a single month.
void OrdersPageTest::xmlReportIsValidAgainstTheSchema() {
    QFETCH(bool, pad);
    WindowFixture f;
    openWithSales(f, pad);
    choosePeriod(f, kGaFourthQuarter);
    child<QPushButton>(ordersOf(f), "SaveXML")->click();
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.join('\n')));
    const QString file = f.userFile(QStringLiteral("GA1416004711.xml"));
    QVERIFY(QFileInfo::exists(file));
    // An empty result means the document is valid; otherwise the text says what is wrong and
    // becomes the failure message.
    const QString errors = AgXMLSchemaErrors(file);
    QVERIFY2(errors.isEmpty(), qPrintable(errors));
}

// With sales, the placeholder is the one the box shows from the start; without sales it is the one
// that "Get History" puts there. Neither may count as a period.
void OrdersPageTest::xmlReportNeedsAPeriod_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<bool>("withSales");
    // The phone reads the period from the first sale shown; the tablet from the chosen entry.
    QTest::newRow("phone, no sale") << false << false;
    QTest::newRow("tablet, no sale") << true << false;
    QTest::newRow("tablet, placeholder chosen") << true << true;
}

void OrdersPageTest::xmlReportNeedsAPeriod() {
    QFETCH(bool, pad);
    QFETCH(bool, withSales);
    WindowFixture f;
    if (withSales)
        openWithSales(f, pad);
    else
        f.openWindow(pad);
    OrdersPage* orders = ordersOf(f);
    // With sales present this click would fill the list and choose July, so it is made only where
    // there is nothing to list.
    if (!withSales)
        getHistoryButton(orders)->click();
    QCOMPARE(child<QComboBox>(orders, "cbReportOptions")->currentText(),
             QStringLiteral("No History Selected"));
    // Choosing the placeholder itself must not enable the button, so the signal is sent for the
    // entry shown.
    emit child<QComboBox>(orders, "cbReportOptions")
        ->activated(child<QComboBox>(orders, "cbReportOptions")->currentIndex());
    // The button says why it cannot work, and pressing it writes nothing.
    QVERIFY(!child<QPushButton>(orders, "SaveXML")->isEnabled());
    QCOMPARE(child<QPushButton>(orders, "SaveXML")->toolTip(), choosePeriodFirst);
    // Qt ignores click() on a disabled button, so neither a message nor a file may result. The
    // search for files includes hidden ones.
    child<QPushButton>(orders, "SaveXML")->click();
    QVERIFY(f.messages.shown.isEmpty());
    QCOMPARE(QDir(f.data->UsrPath).entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden),
             QStringList{});
}

void OrdersPageTest::tabletXmlWithoutAnEntryTakesTheStartPagePeriod() {
    WindowFixture f;
    openWithSales(f, true);
    OrdersPage* orders = ordersOf(f);
    choosePeriod(f, kAlJuly);
    // A first report leaves the name AL0116004711 in the window's state, and the list is emptied
    // after that. The export further down therefore runs with an earlier report behind it but no
    // entry to take a period from.
    child<QPushButton>(orders, "TonnageReport")->click();
    QCOMPARE(f.window->state().RptFileName, QStringLiteral("AL0116004711"));
    // The second click empties the list and shows every sale.
    getHistoryButton(orders)->click();
    // An empty list has the index -1, which is the case this test is about: no entry and no
    // placeholder either, so the tablet turns to the Start page.
    QCOMPARE(child<QComboBox>(orders, "cbReportOptions")->currentIndex(), -1);
    // The Start page's shipping date names the period: July 2015, whose three sales are
    // written, not the others the grid shows.
    child<QDateEdit>(f.window->start(), "Date")->setDate(QDate(2015, 7, 20));
    // Makes sure the date was taken up before the export relies on it: July 20, 2015 lies in
    // period 01.
    QCOMPARE(child<QLabel>(f.window->start(), "ReportingPeriod")->text(), QStringLiteral("01"));
    child<QPushButton>(orders, "SaveXML")->click();
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.join('\n')));
    const QString text = fileText(f.userFile(QStringLiteral("AL0116004711.xml")));
    QVERIFY(text.contains(QStringLiteral("<ns1:DocumentIdentifier>AL0116004711<")));
    // The grid shows five sales at this point, so three counties show that the export chose its
    // sales by the period and not by what is displayed.
    QCOMPARE(text.count(QStringLiteral("<ns1:County>")), 3);
    QVERIFY(text.contains(QStringLiteral("<ns1:FromYearMonth>2015-07<")));
}

// Only R3 writes the long record of 175 characters. R4 shows more columns on screen than R3 does,
// yet writes the short record of 46, so the length follows the view chosen and not the number of
// columns visible.
void OrdersPageTest::onlyTheOptionalViewWritesFullRecords_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("length");
    for (const bool pad : {false, true}) {
        const char* layout = pad ? "tablet" : "phone";
        QTest::addRow("%s, State", layout) << pad << "R1" << 46;
        QTest::addRow("%s, Required", layout) << pad << "R2" << 46;
        QTest::addRow("%s, Optional", layout) << pad << "R3" << 175;
        QTest::addRow("%s, All", layout) << pad << "R4" << 46;
    }
}

void OrdersPageTest::onlyTheOptionalViewWritesFullRecords() {
    QFETCH(bool, pad);
    QFETCH(QString, view);
    QFETCH(int, length);
    WindowFixture f;
    openWithSales(f, pad);
    OrdersPage* orders = ordersOf(f);
    // Another view first, so that each choice is a change.
    (view == QLatin1String("R2") ? child<QRadioButton>(orders, "R3")
                                 : child<QRadioButton>(orders, "R2"))
        ->click();
    orders->findChild<QRadioButton*>(view)->click();
    // August has a single sale, so the file must hold exactly one line. The period is chosen after
    // the view, so the view also has to survive the change of filter.
    choosePeriod(f, kAlAugust);
    child<QPushButton>(orders, "TonnageReport")->click();
    const QStringList lines =
        ReadReportFileLines(f.userFile(f.window->state().RptFileName + ".txt"));
    QCOMPARE(lengthsOf(lines), QStringList{QString::number(length)});
}

// The columns first and last are positions in salesColumns(), both included. What a view shows
// depends on the one before it: R2 ends at column 25 after R1 but at 44 after R4. The clicks are
// therefore a sequence, and their order matters.
void OrdersPageTest::viewsShowTheirColumns_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("ruler");
    QTest::addColumn<bool>("optional");
    for (const bool pad : {false, true}) {
        const char* layout = pad ? "tablet" : "phone";
        QTest::addRow("%s, at start", layout) << pad << QStringList{} << 1 << 9 << false << false;
        QTest::addRow("%s, All then Required", layout)
            << pad << QStringList{"R4", "R2"} << 11 << 44 << true << false;
        // R2 comes first so that clicking R1 is a change; the page opens with R1's columns, and
        // clicking a radio button that is already checked does not toggle it.
        QTest::addRow("%s, State then Required", layout)
            << pad << QStringList{"R2", "R1", "R2"} << 11 << 25 << true << false;
        // The ruler box follows the layout here and in the All view: it is shown on the tablet and
        // hidden on the phone.
        QTest::addRow("%s, Optional", layout)
            << pad << QStringList{"R3"} << 11 << 42 << pad << true;
        // All starts at column 0 on the tablet and at 1 on the phone.
        QTest::addRow("%s, All", layout)
            << pad << QStringList{"R4"} << (pad ? 0 : 1) << 44 << pad << false;
        // Going back to State keeps the first column that All had shown, so on the tablet the
        // range is 0 to 9 and not the 1 to 9 of a fresh page.
        QTest::addRow("%s, All then State", layout)
            << pad << QStringList{"R4", "R1"} << (pad ? 0 : 1) << 9 << false << false;
    }
}

void OrdersPageTest::viewsShowTheirColumns() {
    QFETCH(bool, pad);
    QFETCH(QStringList, clicks);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, ruler);
    QFETCH(bool, optional);
    WindowFixture f;
    openWithSales(f, pad);
    OrdersPage* orders = ordersOf(f);
    for (const QString& radio : clicks)
        orders->findChild<QRadioButton*>(radio)->click();
    QCOMPARE(shownColumns(f), columnNames(first, last));
    // isHidden tells whether the box itself was hidden. isVisible would also be false whenever the
    // Orders page is not the current tab, and so would say nothing about the view.
    QCOMPARE(!child<QPlainTextEdit>(orders, "Memo1")->isHidden(), ruler);
    QCOMPARE(f.window->state().Optional, optional);
    // The ruler box keeps its two ruler lines and an empty line for the record.
    QCOMPARE(child<QPlainTextEdit>(orders, "Memo1")->toPlainText().split('\n'),
             (QStringList{QStringLiteral("Col# >1234567890123456789012345678901234567890123456"),
                          QStringLiteral("      ========10========20========30========40========50="
                                         "=======60"),
                          QString()}));
}

void OrdersPageTest::columnsKeepTheirViewWhenTheSalesAreRefiltered() {
    QFETCH(bool, pad);
    WindowFixture f;
    openWithSales(f, pad);
    OrdersPage* orders = ordersOf(f);
    child<QRadioButton>(orders, "R3")->click();
    const QStringList optionalColumns = shownColumns(f);
    // Settles the starting columns against the list first; otherwise the two comparisons below
    // could agree on a wrong view.
    QCOMPARE(optionalColumns, columnNames(11, 42));
    // Selecting a period closes and reopens the sales table under its new filter.
    choosePeriod(f, kAlJuly);
    QCOMPARE(shownColumns(f), optionalColumns);
    // The fixture answers yes unless told otherwise, so this deletes the July sales and takes the
    // filter off, a second change to the table that the view has to outlast.
    clearHistoryButton(orders)->click();
    QCOMPARE(shownColumns(f), optionalColumns);
}

// Steps through July's three sales and compares the card, the grid's current row and the table's
// position, which have to move together.
void OrdersPageTest::cardShowsTheCurrentRecordUnderTheRuler() {
    QFETCH(bool, pad);
    WindowFixture f;
    openWithSales(f, pad);
    OrdersPage* orders = ordersOf(f);
    choosePeriod(f, kAlJuly);
    const QStringList expected{QStringLiteral("123456AL1516010001 100 100 1000000025002110771"),
                               QStringLiteral("123456AL1516010001 200 100 1000000010002110771"),
                               QStringLiteral("123456AL1516010001 050 100 1000000030002110831")};
    // First, next and last reach rows 0, 1 and 2 because the period has exactly three sales; with
    // more, the last button would skip some and the row check in the loop would fail.
    QPushButton* const steps[] = {child<QPushButton>(orders, "UFTRSBOF"),
                                  child<QPushButton>(orders, "UFTRSNext"),
                                  child<QPushButton>(orders, "UFTRSEOF")};
    for (int i = 0; i < 3; ++i) {
        steps[i]->click();
        // The card is refreshed through its own button after each step and before it is read.
        child<QPushButton>(orders, "UFTRSRefreshCard")->click();
        const QStringList ruler = child<QPlainTextEdit>(orders, "Memo1")->toPlainText().split('\n');
        QCOMPARE(ruler.size(), 3);
        // The label "UFTRS>" is six characters long like the ruler's "Col# >", which is what puts
        // column 1 of the record under the ruler's first digit.
        QCOMPARE(ruler.at(2), QStringLiteral("UFTRS>") + expected[i]);
        // The record's first column stands under the ruler's "1".
        QCOMPARE(ruler.at(2).indexOf(QStringLiteral("123456")), ruler.at(0).indexOf('1'));
        QCOMPARE(child<QTableView>(orders, "UFTRSGrid")->currentIndex().row(), i);
    }
    child<QPushButton>(orders, "UFTRSPrior")->click();
    // The last step left the table on record 3, so one step back gives 2. recNo counts from 1,
    // while the grid's rows in the loop count from 0.
    QCOMPARE(f.data->UFTRS.recNo(), 2);
    // Choosing a row in the grid moves to that sale.
    child<QTableView>(orders, "UFTRSGrid")->selectRow(0);
    // Works in the other direction too: the grid's selection moves the table, and row 0 becomes
    // record 1.
    QCOMPARE(f.data->UFTRS.recNo(), 1);
}

// The sales another program reads from the folder while the window stays open.
static int storedSales(const WindowFixture& f) {
    // Opens its own set of tables on the same folders, so it counts what has been written to disk.
    // The window's table could show a deletion that never reached the file.
    TuData other(DataFolders{f.data->AppPath, f.data->UsrPath});
    if (!other.UFTRS.active())
        other.UFTRS.open();
    return other.UFTRS.recordCount();
}

void OrdersPageTest::deleteAsksFirst_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("remaining");
    QTest::newRow("phone, yes") << false << true << 4;
    QTest::newRow("phone, no") << false << false << 5;
    QTest::newRow("tablet, yes") << true << true << 4;
    QTest::newRow("tablet, no") << true << false << 5;
}

void OrdersPageTest::deleteAsksFirst() {
    QFETCH(bool, pad);
    QFETCH(bool, answer);
    QFETCH(int, remaining);
    WindowFixture f;
    openWithSales(f, pad);
    OrdersPage* orders = ordersOf(f);
    f.messages.answer = answer;
    child<QPushButton>(orders, "UFTRSEOF")->click();
    // Shipper ID and period together pick out the Georgia sale (00471114) and the August one
    // (12345602), but the three July sales share 12345601. The check below works because the last
    // sale is not one of July's.
    const QString last = f.data->UFTRS.text(u"SHIPPERID") + f.data->UFTRS.text(u"PERIOD");
    child<QPushButton>(orders, "UFTRSDEL")->click();
    // The question names the sale (the safe answer, No, is the default of the dialog).
    QCOMPARE(f.messages.asked.size(), 1);
    // Checks the beginning and end of the question and leaves the description of the sale between
    // them open.
    QVERIFY2(f.messages.asked.first().startsWith(QStringLiteral("Delete the sale of ")) &&
                 f.messages.asked.first().endsWith(QStringLiteral("? Edit > Undo brings it back.")),
             qPrintable(f.messages.asked.first()));
    QVERIFY(f.messages.shown.isEmpty());
    QCOMPARE(f.data->UFTRS.recordCount(), remaining);
    QCOMPARE(child<QTableView>(orders, "UFTRSGrid")->model()->rowCount(), remaining);
    bool lastKept = false;
    for (int i = 0; i < f.data->UFTRS.recordCount(); ++i) {
        const store::RowRef row = f.data->UFTRS.rowAt(i);
        // Stays true once a match is found, so the result tells whether the sale is still anywhere
        // in the table.
        lastKept = lastKept || row.text(u"SHIPPERID") + row.text(u"PERIOD") == last;
    }
    // The sale must be gone after yes and present after no; the count alone would not show that
    // the right one was deleted.
    QCOMPARE(lastKept, !answer);
    QCOMPARE(storedSales(f), remaining); // the deletion reaches the file when it is made
}

void OrdersPageTest::clearHistoryDeletesFromTheCurrentSaleOfThePeriod_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("remaining");
    QTest::addColumn<int>("historyItems");
    for (const bool pad : {false, true}) {
        const char* layout = pad ? "tablet" : "phone";
        // Nothing selected: nothing goes, the sales are only unfiltered.
        QTest::addRow("%s, no selection", layout) << pad << "" << 5 << 1;
        // The list filled: the entry it shows first is the period chosen.
        QTest::addRow("%s, history listed", layout) << pad << "history" << 2 << 0;
        // Right after the choice the current sale is the first of three, so all of July goes and 5
        // - 3 = 2 remain.
        QTest::addRow("%s, period from its first sale", layout) << pad << "period" << 2 << 0;
        // From the third sale on there is just that one to delete, so 5 - 1 = 4 remain.
        QTest::addRow("%s, period from its third sale", layout) << pad << "third" << 4 << 0;
    }
}

// Covers how far the deletion reaches: from the current sale to the end of the chosen period, and
// nothing at all when no period is chosen. Afterwards the table is unfiltered, so the counts below
// take in the other periods too.
void OrdersPageTest::clearHistoryDeletesFromTheCurrentSaleOfThePeriod() {
    QFETCH(bool, pad);
    QFETCH(QString, before);
    QFETCH(int, remaining);
    // Hides the helper function of the same name within this test; here it is the number of
    // entries expected in the list.
    QFETCH(int, historyItems);
    WindowFixture f;
    openWithSales(f, pad);
    OrdersPage* orders = ordersOf(f);
    if (before == QLatin1String("history")) {
        getHistoryButton(orders)->click();
    } else if (!before.isEmpty()) {
        choosePeriod(f, kAlJuly);
        if (before == QLatin1String("third")) {
            // Two steps lead from record 1, where the choice leaves the table, to record 3.
            child<QPushButton>(orders, "UFTRSNext")->click();
            child<QPushButton>(orders, "UFTRSNext")->click();
        }
    }
    clearHistoryButton(orders)->click();
    QVERIFY(!f.data->UFTRS.filtered());
    QCOMPARE(f.data->UFTRS.recordCount(), remaining);
    QCOMPARE(storedSales(f), remaining);
    QCOMPARE(child<QTableView>(orders, "UFTRSGrid")->model()->rowCount(), remaining);
    // After a deletion the list is empty, while without a selection it still holds its placeholder
    // as a single entry.
    QCOMPARE(child<QComboBox>(orders, "cbReportOptions")->count(), historyItems);
    QVERIFY(f.messages.shown.isEmpty());
    if (before == QLatin1String("third")) {
        // The first two sales of July stay.
        int july = 0;
        for (int i = 0; i < f.data->UFTRS.recordCount(); ++i)
            july += f.data->UFTRS.rowAt(i).text(u"PERIOD") == QLatin1String("01");
        // The count of 4 would also come out if a different July sale or the August one had gone;
        // this shows that two of July's are left.
        QCOMPARE(july, 2);
    }
}

void OrdersPageTest::reportFileNamesCannotLeaveTheUserFolder_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("file");
    // A sale's shipper ID of "../abc" names no file: the store's does.
    QTest::newRow("phone, std") << false << "TonnageReport"
                                << "AL0116004711.txt";
    QTest::newRow("phone, csv") << false << "btnCSV"
                                << "AL0116004711.csv";
    QTest::newRow("phone, xml") << false << "SaveXML"
                                << "AL0116004711.xml";
    QTest::newRow("tablet, csv") << true << "btnCSV"
                                 << "AL0116004711.csv";
}

// Sets up a single sale whose shipper ID contains a path. The report has to land in the user
// folder under the store's ID, and the folder above must look as it did before.
void OrdersPageTest::reportFileNamesCannotLeaveTheUserFolder() {
    QFETCH(bool, pad);
    QFETCH(QString, button);
    QFETCH(QString, file);
    WindowFixture f;
    addStore(f, QStringLiteral("AL"), QStringLiteral("35630"), QStringLiteral("4711"));
    addSales(f, {{"0S1001", "../abc", "AL", "01", "077", "100", "000002500"}});
    f.openWindow(pad);
    // This is where a name starting with "../" would end up, seen from the user folder.
    const QDir parent = QDir(f.data->UsrPath).filePath(QStringLiteral(".."));
    // Taken after the window is open, so that the only thing between the two listings is the
    // choice of a period and the report. Hidden entries count as well.
    const QStringList parentBefore = parent.entryList(QDir::AllEntries | QDir::Hidden);
    choosePeriod(f, kAlJuly);
    ordersOf(f)->findChild<QPushButton*>(button)->click();
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.join('\n')));
    // All three extensions are four characters long with the dot, so right(4) cuts the extension
    // off the expected file name and puts it behind the state's name.
    QCOMPARE(f.window->state().RptFileName + file.right(4), file);
    QVERIFY2(QFileInfo::exists(f.userFile(file)), qPrintable(file));
    QCOMPARE(parent.entryList(QDir::AllEntries | QDir::Hidden), parentBefore);
}

void OrdersPageTest::shareOpensAMailOrTellsTheFolder_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<bool>("mailProgram");
    QTest::newRow("phone, mail program") << false << true;
    QTest::newRow("phone, none") << false << false;
    QTest::newRow("tablet, mail program") << true << true;
    QTest::newRow("tablet, none") << true << false;
}

void OrdersPageTest::shareOpensAMailOrTellsTheFolder() {
    QFETCH(bool, pad);
    QFETCH(bool, mailProgram);
    WindowFixture f;
    openWithSales(f, pad);
    OrdersPage* orders = ordersOf(f);
    QList<QUrl> opened;
    // Takes the place of the real opener, so that no mail program starts. It records the address,
    // and its return value plays the part of the system's answer: false means that no program took
    // it.
    f.window->openUrl = [&](const QUrl& url) {
        opened << url;
        return mailProgram;
    };
    // Sharing needs a report, so one is written first; the mail's subject is its base name and the
    // body its printed text.
    choosePeriod(f, kAlJuly);
    child<QPushButton>(orders, "TonnageReport")->click();
    child<QPushButton>(orders, "btnShare")->click();
    // The address is tried once in both cases, and the message about the folder comes only after
    // that attempt has failed.
    QCOMPARE(opened.size(), 1);
    const QUrl mail = opened.first();
    QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
    const QUrlQuery query(mail);
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
             f.window->state().RptFileName);
    QString body = child<QPlainTextEdit>(orders, "ReportMemo")->toPlainText();
    QVERIFY(body.contains(QStringLiteral("Alabama Tonnage Report")));
    // The text box separates lines with '\n', while the mail's body is expected with "\r\n".
    body.replace('\n', QStringLiteral("\r\n"));
    QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
    // Without a mail program the dealer learns which file to attach and where it lies.
    const QString written = f.userFile(f.window->state().RptFileName + QStringLiteral(".txt"));
    // Compared as a whole list, so with a mail program there must be no message, and without one
    // exactly this one, with the folder in the system's own spelling.
    const QStringList expected =
        mailProgram
            ? QStringList{}
            : QStringList{QStringLiteral("No mail program answered. Attach the report "
                                         "file ") +
                          QFileInfo(written).fileName() + QStringLiteral(" from the folder ") +
                          QDir::toNativeSeparators(QFileInfo(written).absolutePath()) +
                          QStringLiteral(" to a message by hand.")};
    QCOMPARE(f.messages.shown, expected);
}

// Edit > Undo (Ctrl+Z) brings back the sale Del deleted, and then the sales Clear History
// deleted, each in one write; with nothing to undo it is disabled.
void OrdersPageTest::undoBringsBackTheLastDeletion() {
    QFETCH(bool, pad);
    WindowFixture f;
    openWithSales(f, pad);
    OrdersPage* orders = ordersOf(f);
    auto* undo = f.window->findChild<QAction*>(QStringLiteral("actionUndo"));
    // Nothing has been deleted yet, so the action must exist and be disabled. The null check comes
    // first because the lines below use the pointer.
    QVERIFY(undo && !undo->isEnabled());
    QCOMPARE(undo->shortcut(), QKeySequence(QKeySequence::Undo));
    // Reads the sales through a second cursor with its own filter switched off, so that the page's
    // filter and position stay as they are. The rows are sorted because an undone sale may come
    // back in another place.
    const auto everySale = [&f] {
        store::Table all;
        all.cloneCursor(f.data->UFTRS);
        all.setFiltered(false);
        QStringList rows;
        // REFNUM is part of the key, so a sale brought back under a new number would not compare
        // equal even if its other values were right.
        for (int i = 0; i < all.recordCount(); ++i)
            rows << SalesRecordOf(all.rowAt(i)).REFNUM + SalesRecordOf(all.rowAt(i)).QUANTITY +
                        SalesRecordOf(all.rowAt(i)).PERIOD + SalesRecordOf(all.rowAt(i)).StoreID;
        rows.sort();
        return rows;
    };
    const QStringList before = everySale();
    // The fixture's answer is yes by default, so the question is accepted and the current sale
    // goes.
    child<QPushButton>(orders, "UFTRSDEL")->click();
    QCOMPARE(storedSales(f), 4);
    QVERIFY(undo->isEnabled());
    QVERIFY2(undo->text().startsWith(QStringLiteral("&Undo Deletion of the sale of ")),
             qPrintable(undo->text()));
    undo->trigger();
    // The file is checked as well as the table: undoing must write the sale back, not just show it
    // again.
    QCOMPARE(storedSales(f), 5);
    QCOMPARE(everySale(), before);
    // One step is all there is: once undone, the action is disabled again.
    QVERIFY(!undo->isEnabled());
    QVERIFY2(f.window->notice().startsWith(QStringLiteral("Undone: deletion of the sale")),
             qPrintable(f.window->notice()));

    choosePeriod(f, kAlJuly);
    clearHistoryButton(orders)->click();
    QCOMPARE(storedSales(f), 2);
    // The text now counts the sales where a single deletion describes the sale, and one trigger
    // below has to bring the three back together.
    QCOMPARE(undo->text(), QStringLiteral("&Undo Deletion of 3 sales"));
    undo->trigger();
    QCOMPARE(storedSales(f), 5);
    QCOMPARE(everySale(), before);
    QVERIFY(f.messages.shown.isEmpty());
}

// The question counts what would really go, not the size of the period: from the third sale on it
// says "1 sale". Only the noun changes with the number; "brings them back" stays the same in both
// texts.
void OrdersPageTest::clearHistoryAsksNamingWhatGoes_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("third"); // from the third sale of the period on
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("remaining");
    const QString all = QStringLiteral(
        "Delete the 3 sales of AL, Jul 1, 2015 - Jul 31, 2015? Edit > Undo brings them back.");
    const QString one = QStringLiteral(
        "Delete the 1 sale of AL, Jul 1, 2015 - Jul 31, 2015? Edit > Undo brings them back.");
    QTest::newRow("phone, yes") << false << true << false << all << 2;
    QTest::newRow("phone, no") << false << false << false << all << 5;
    QTest::newRow("tablet, yes") << true << true << false << all << 2;
    QTest::newRow("tablet, no") << true << false << false << all << 5;
    QTest::newRow("tablet, yes, from the third") << true << true << true << one << 4;
}

void OrdersPageTest::clearHistoryAsksNamingWhatGoes() {
    QFETCH(bool, pad);
    QFETCH(bool, answer);
    QFETCH(bool, third);
    QFETCH(QString, question);
    QFETCH(int, remaining);
    WindowFixture f;
    openWithSales(f, pad);
    OrdersPage* orders = ordersOf(f);
    choosePeriod(f, kAlJuly);
    if (third) {
        child<QPushButton>(orders, "UFTRSNext")->click();
        child<QPushButton>(orders, "UFTRSNext")->click();
    }
    f.messages.answer = answer;
    clearHistoryButton(orders)->click();
    // Exactly one question, compared in full, so the number, the state and the dates all have to
    // be right.
    QCOMPARE(f.messages.asked, QStringList{question});
    QVERIFY(f.messages.shown.isEmpty());
    // After "no" the July filter is still on and the count would be 3. Switching it off lets both
    // answers be compared with the total: 5 after no, 2 or 4 after yes.
    f.data->UFTRS.setFiltered(false);
    QCOMPARE(f.data->UFTRS.recordCount(), remaining);
    // The notice tells the number deleted, so it is worked out from the five sales at the start: 5
    // - 2 = 3, or 5 - 4 = 1.
    if (answer)
        QCOMPARE(f.window->notice(), SalesDeletedNotice(5 - remaining));
    else
        QCOMPARE(child<QComboBox>(orders, "cbReportOptions")->currentText(),
                 kAlJuly); // the choice stays
}

// Makes ten rows: three buttons in two states on the phone, and two buttons in two states on the
// tablet, where SaveXML is left out.
void OrdersPageTest::reportButtonsWithoutAPeriodWriteNothing_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("history"); // "Get History" pressed twice: the list emptied again
    for (const bool pad : {false, true}) {
        for (const char* button : {"TonnageReport", "btnCSV", "SaveXML"}) {
            for (const bool history : {false, true}) {
                // The tablet exports the Start page's period while the list is empty
                // (xmlReportNeedsAPeriod covers its placeholder).
                if (pad && QByteArray(button) == "SaveXML")
                    continue;
                QTest::addRow("%s, %s, %s", pad ? "tablet" : "phone", button,
                              history ? "history emptied" : "at start")
                    << pad << QString::fromLatin1(button) << history;
            }
        }
    }
}

void OrdersPageTest::reportButtonsWithoutAPeriodWriteNothing() {
    QFETCH(bool, pad);
    QFETCH(QString, button);
    QFETCH(bool, history);
    WindowFixture f;
    openWithSales(f, pad);
    OrdersPage* orders = ordersOf(f);
    if (history) {
        // The first click fills the list and chooses July, the second empties it. The buttons must
        // be disabled again and not keep the period they had in between.
        getHistoryButton(orders)->click();
        getHistoryButton(orders)->click();
    }
    auto* pressed = orders->findChild<QPushButton*>(button);
    QVERIFY(!pressed->isEnabled());
    QCOMPARE(pressed->toolTip(), choosePeriodFirst);
    pressed->click();
    QVERIFY(f.messages.shown.isEmpty());
    QCOMPARE(
        QDir(f.data->UsrPath)
            .entryList({QStringLiteral("*.txt"), QStringLiteral("*.csv"), QStringLiteral("*.xml")},
                       QDir::Files | QDir::Hidden),
        QStringList{});
    // A written report is announced in the notice, so an empty notice confirms that nothing was
    // started.
    QVERIFY(f.window->notice().isEmpty());
}

void OrdersPageTest::aWrittenReportIsToldWithItsFolder_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("extension");
    for (const bool pad : {false, true}) {
        const char* layout = pad ? "tablet" : "phone";
        QTest::addRow("%s, std", layout) << pad << "TonnageReport"
                                         << ".txt";
        QTest::addRow("%s, csv", layout) << pad << "btnCSV"
                                         << ".csv";
        QTest::addRow("%s, xml", layout) << pad << "SaveXML"
                                         << ".xml";
    }
}

// Follows the notice after a report: it names the file with its folder, and a button beside it
// opens that folder through the window's openUrl function.
void OrdersPageTest::aWrittenReportIsToldWithItsFolder() {
    QFETCH(bool, pad);
    QFETCH(QString, button);
    QFETCH(QString, extension);
    WindowFixture f;
    openWithSales(f, pad);
    QList<QUrl> opened;
    f.window->openUrl = [&](const QUrl& url) {
        opened << url;
        return true;
    };
    // The button has no folder to open before the first report, so it starts out hidden.
    QVERIFY(f.window->openFolderButton()->isHidden());
    choosePeriod(f, kAlJuly);
    ordersOf(f)->findChild<QPushButton*>(button)->click();
    const QString path = f.userFile(f.window->state().RptFileName + extension);
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    QCOMPARE(f.window->notice(),
             QStringLiteral("Report written to ") + QDir::toNativeSeparators(path));
    QVERIFY(!f.window->openFolderButton()->isHidden());
    f.window->openFolderButton()->click();
    // The list holds exactly one address, the folder's and not the file's. Writing the report must
    // therefore open nothing by itself.
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(path).absolutePath())});
}

// Writes a printed report and then an XML document, and checks that the backups page keeps each in
// its own view while bringing the latest one to the front.
void OrdersPageTest::printedReportAndDocumentKeepTheirOwnViews() {
    QFETCH(bool, pad);
    WindowFixture f;
    openWithSales(f, pad);
    OrdersPage* orders = ordersOf(f);
    BackupPage* backup = f.window->backup();
    choosePeriod(f, kAlJuly);
    child<QPushButton>(orders, "TonnageReport")->click();
    // Kept from before the export, so that the printed view can be compared afterwards with what
    // it held then.
    const QString printed = child<QPlainTextEdit>(orders, "ReportMemo")->toPlainText();
    QVERIFY(printed.contains(QStringLiteral("Alabama Tonnage Report")));
    QCOMPARE(child<QTabWidget>(backup, "ReportViews")->currentWidget(),
             child<QPlainTextEdit>(backup, "PrintedReport"));
    child<QPushButton>(orders, "SaveXML")->click();
    const QString document = fileText(f.userFile(f.window->state().RptFileName + ".xml"));
    QVERIFY(document.contains(QStringLiteral("FertilizerTonnageReport")));
    QCOMPARE(child<QTabWidget>(backup, "ReportViews")->currentWidget(),
             child<QPlainTextEdit>(backup, "ExportedDocument"));
    // The document did not overwrite the printed report.
    QCOMPARE(child<QPlainTextEdit>(backup, "PrintedReport")->toPlainText(), printed);
    QCOMPARE(child<QPlainTextEdit>(backup, "ExportedDocument")->toPlainText(), document);
    // Memo2 is shared by both kinds and shows whatever was written last, which is the document
    // here.
    QCOMPARE(child<QPlainTextEdit>(backup, "Memo2")->toPlainText(), document);
}

void OrdersPageTest::mailUrlCarriesEveryCharacter_data() {
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");
    QTest::newRow("report") << "AL0116123456"
                            << "  Code     Grade\nTotal Alabama     1,237.00";
    // Each of these characters has a meaning in a URL or its query. Left unescaped, the "&" in the
    // subject would end it after "a", and "#" would cut off the rest of the body.
    QTest::newRow("delimiters") << "a&b=c"
                                << "1+1 = 2 & 100% #done ?x";
    // Mixes both kinds of line end in one text; each has to arrive as a single "\r\n".
    QTest::newRow("line ends") << "x"
                               << "first\r\nsecond\nthird";
    // Characters outside ASCII have to go through UTF-8 percent encoding and come back unchanged.
    QTest::newRow("beyond ASCII") << "Müller"
                                  << "Ñandú\n€";
    // Empty texts must still give both fields, "subject=" and "body=", because the test counts two
    // of them.
    QTest::newRow("empty") << ""
                           << "";
}

void OrdersPageTest::mailUrlCarriesEveryCharacter() {
    QFETCH(QString, subject);
    QFETCH(QString, body);
    const QUrl url = ReportMailUrl(subject, body);
    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    // A mail program splits the query at "&" and "=" and decodes each value.
    QMap<QString, QString> fields;
    // Works on the encoded query: decoding before the split would turn an escaped "&" inside a
    // value into a separator.
    for (const QString& pair : url.query(QUrl::FullyEncoded).split('&')) {
        // The first "=" ends the name, and it must not stand at position 0, since a field needs a
        // name.
        const qsizetype equals = pair.indexOf('=');
        QVERIFY2(equals > 0, qPrintable(pair));
        const QString value = pair.mid(equals + 1);
        // Programs differ on whether "+" in a query means a blank or a plus sign, so neither may
        // appear raw; they have to be written as %20 and %2B.
        QVERIFY2(!value.contains('+') && !value.contains(' '), qPrintable(value));
        fields.insert(pair.left(equals), QUrl::fromPercentEncoding(value.toLatin1()));
    }
    // Reduces the line ends to '\n' before widening them. Replacing '\n' directly would turn an
    // existing "\r\n" into "\r\r\n".
    QString crlf = body;
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace('\n', QStringLiteral("\r\n"));
    QCOMPARE(fields.value(QStringLiteral("subject")), subject);
    QCOMPARE(fields.value(QStringLiteral("body")), crlf);
    // A delimiter that slipped through would show here: the subject "a&b=c" left unescaped gives a
    // third field named b.
    QCOMPARE(fields.size(), 2);
}

void OrdersPageTest::phonePageFitsWithAFilledHistory() {
    WindowFixture f;
    openWithSales(f, false);
    f.window->tabs()->setCurrentWidget(ordersOf(f));
    getHistoryButton(ordersOf(f))->click();
    // Lets the filled list take effect on the layout before the sizes are read; the long period
    // texts are what could make the page wider.
    QApplication::processEvents();
    // Not only squeezed in: the page's own preferred width fits the phone.
    QVERIFY2(ordersOf(f)->sizeHint().width() <= 342,
             qPrintable(QString::number(ordersOf(f)->sizeHint().width())));
    // The window's own minimum takes in everything it contains, so a part outside the Orders page
    // that needs more room shows up here too.
    QVERIFY2(f.window->minimumSizeHint().width() <= 342,
             qPrintable(QString::number(f.window->minimumSizeHint().width())));
    // The layout must not have pushed the window wider after the history was filled.
    QCOMPARE(f.window->width(), 342);
}

// Goes the whole way a user does, from entering sales on the Product page to the report file, in
// place of putting records into the table directly. The store comes from the example data, which
// has to be built before the window opens.
void OrdersPageTest::salesEnteredOnTheExampleStoreAreReported() {
    QFETCH(bool, pad);
    WindowFixture f;
    BuildExampleData(*f.data);
    f.openWindow(pad);
    ProductPage* product = f.window->product();
    for (const char* n : {"10", "20", "5"}) {
        child<QLineEdit>(product, "N")->setText(QString::fromLatin1(n));
        child<QLineEdit>(product, "P")->setText(QStringLiteral("10"));
        child<QLineEdit>(product, "K")->setText(QStringLiteral("10"));
        child<QLineEdit>(product, "Quantity")->setText(QStringLiteral("2.5"));
        // setText does not give the field the focus or take it away, so the step that normally
        // runs on leaving it is called directly, before Submit.
        product->QuantityExit();
        child<QPushButton>(product, "Submit")->click();
    }
    OrdersPage* orders = ordersOf(f);
    if (f.data->UFTRS.filtered()) // a store's filter: the first click only shows every sale
        getHistoryButton(orders)->click();
    getHistoryButton(orders)->click();
    // The three sales are entered one after another for the same store and period, so they share
    // one entry.
    QCOMPARE(child<QComboBox>(orders, "cbReportOptions")->count(), 1);
    child<QComboBox>(orders, "cbReportOptions")->setCurrentIndex(0);
    // Calls the page's handler for a choice directly, because setCurrentIndex alone does not count
    // as one made by the user.
    orders->cbReportOptionsClosePopup(0);
    child<QRadioButton>(orders, "R2")->click();
    child<QPushButton>(orders, "UFTRSRefreshCard")->click();
    child<QPushButton>(orders, "TonnageReport")->click();
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.join('\n')));
    const QStringList report =
        child<QPlainTextEdit>(orders, "ReportMemo")->toPlainText().split('\n');
    QCOMPARE(report.size(), 8); // title, empty line, heading, three rows, two totals
    // Three sales of 2.5 each make 7.50.
    QVERIFY2(report.last().contains(QStringLiteral("    7.50")), qPrintable(report.last()));
    QCOMPARE(ReadReportFileLines(f.userFile(f.window->state().RptFileName + ".txt")).size(), 3);
    // The third line of the ruler box carries the card. Its label shows that the refresh filled
    // it, since without a record that line is empty.
    QVERIFY(child<QPlainTextEdit>(orders, "Memo1")
                ->toPlainText()
                .split('\n')
                .at(2)
                .startsWith(QLatin1String("UFTRS>")));
}

// Provides main() with a QApplication, which the widgets need, and runs the slots of the class.
// The include after it is needed because a class with Q_OBJECT is declared in a .cpp file, so its
// generated code has to be compiled here.
QTEST_MAIN(OrdersPageTest)
#include "OrdersPageTest.moc"
