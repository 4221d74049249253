// What is due, on the Orders page in both layouts: the list, choosing a period from it, the
// zero-tonnage report of a period without sales, the check, printing and the PDF.
#include "ui/DuePanel.h"

#include "data/SalesRecord.h"
#include "ledger/FirstStore.h"
#include "reports/PeriodReport.h"
#include "tests/support/AgXMLSchema.h"
#include "tests/ui/WindowFixture.h"
#include "ui/BackupPage.h"
#include "ui/Notices.h"
#include "ui/OrdersPage.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>

namespace {

const QString kAlJuly = QStringLiteral("0S1001 in AL  Jul 1, 2015 - Jul 31, 2015");
const QString kAlAugust = QStringLiteral("0S1001 in AL  Aug 1, 2015 - Aug 31, 2015");
const QString kGaFirstQuarter = QStringLiteral("0S1001 in GA  Jul 1, 2015 - Sep 30, 2015");
const QString kGaSecondQuarter = QStringLiteral("0S1001 in GA  Oct 1, 2015 - Dec 31, 2015");

SalesRecord saleOf(const char* state, const char* period, const char* county,
                   const char* quantity) {
    SalesRecord r;
    r.StoreID = QStringLiteral("0S1001");
    r.ZIP = QStringLiteral("35630");
    r.N = r.P = r.K = QStringLiteral("100");
    r.GRADE = QStringLiteral("10-10-10");
    r.SHIPPERID = QStringLiteral("123456");
    r.STATE = QString::fromLatin1(state);
    r.FERTYEAR = QStringLiteral("1516");
    r.PERIOD = QString::fromLatin1(period);
    r.FERTCODE = QStringLiteral("000");
    r.UNITS = QStringLiteral("1");
    r.QUANTITY = QString::fromLatin1(quantity);
    r.CONTAINER = QStringLiteral("2");
    r.USE = QStringLiteral("1");
    r.PESTICIDE = QStringLiteral("1");
    r.COUNTY = QString::fromLatin1(county);
    r.TAXCODE = QStringLiteral("1");
    r.CUSTOMMIX = QStringLiteral("2");
    r.SECONDARY = QStringLiteral("1");
    for (QString* nutrient : {&r.CA, &r.MG, &r.S, &r.CL})
        *nutrient = QStringLiteral("000");
    for (QString* nutrient : {&r.B, &r.CU, &r.FE, &r.MN, &r.ZN, &r.MO})
        *nutrient = QStringLiteral("0000");
    return r;
}

// Store 0S1001 at 35630 with licences in Alabama (monthly, 123456) and Georgia (quarterly,
// 004711); sales in July 2015 in Alabama and in October 2015 in Georgia. Today is
// 10 February 2016, on the Orders page.
DuePanel* openDealer(WindowFixture& f, bool pad) {
    TuData& data = *f.data;
    SetUpFirstStore(data, {.name = QStringLiteral("Hill Farm Supply"),
                           .zip = QStringLiteral("35630"),
                           .shipperId = QStringLiteral("123456")});
    data.firms.SelectState(QStringLiteral("GA"));
    data.firms.AddLicenseFirm(QStringLiteral("004711"));
    AppendSalesRecord(data.UFTRS, saleOf("AL", "01", "077", "000002500"));
    AppendSalesRecord(data.UFTRS, saleOf("GA", "14", "089", "000004750"));
    data.UFTRS.saveToFile();
    f.openWindow(pad);
    DuePanel* due = child<DuePanel>(f.window->orders(), "DuePanel");
    due->today = [] { return QDate(2016, 2, 10); };
    due->refresh();
    return due;
}

QStringList column(const QTableWidget* list, int c) {
    QStringList texts;
    for (int r = 0; r < list->rowCount(); ++r)
        texts << list->item(r, c)->text();
    return texts;
}

int rowOf(const QTableWidget* list, const QString& period) {
    return column(list, 0).indexOf(period);
}

QString pdfText(const QString& file) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        return QStringLiteral("pdftotext failed: ") +
               QString::fromUtf8(pdftotext.readAllStandardError());
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace

class DuePanelTest : public QObject {
    Q_OBJECT
private slots:
    void listShowsThePeriodsDue_data() { addLayoutRows(); }
    void listShowsThePeriodsDue();
    void aChosenPeriodIsSelectedForReporting_data() { addLayoutRows(); }
    void aChosenPeriodIsSelectedForReporting();
    void aPeriodWithoutSalesGetsZeroTonnageReports_data() { addLayoutRows(); }
    void aPeriodWithoutSalesGetsZeroTonnageReports();
    void checkTellsWhetherThePeriodIsReady_data() { addLayoutRows(); }
    void checkTellsWhetherThePeriodIsReady();
    void printAndPdfMakeThePrintedReport_data() { addLayoutRows(); }
    void printAndPdfMakeThePrintedReport();
    void theKeysMoveThePeriodChosen_data() { addLayoutRows(); }
    void theKeysMoveThePeriodChosen();
};

// Clicking a period and pressing Down twice chooses the period two rows on: Check and the
// report buttons work on the one highlighted, and the history list shows it.
void DuePanelTest::theKeysMoveThePeriodChosen() {
    QFETCH(bool, pad);
    WindowFixture f;
    DuePanel* due = openDealer(f, pad);
    auto* list = child<QTableWidget>(due, "DueList");
    const int july = rowOf(list, kAlJuly);
    list->setCurrentCell(july, 0);
    emit list->cellClicked(july, 0);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    const QString september = QStringLiteral("0S1001 in AL  Sep 1, 2015 - Sep 30, 2015");
    QCOMPARE(list->item(list->currentRow(), 0)->text(), september);
    QCOMPARE(child<QComboBox>(f.window->orders(), "cbReportOptions")->currentText(), september);
    child<QPushButton>(due, "CheckPeriod")->click();
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY2(f.messages.shown.first().startsWith(september), qPrintable(f.messages.shown.first()));

    // A period chosen in the history list is highlighted here.
    f.messages.shown.clear();
    auto* history = child<QComboBox>(f.window->orders(), "cbReportOptions");
    history->setCurrentIndex(history->findText(kAlJuly));
    QCOMPARE(list->selectionModel()->selectedRows().value(0).row(), july);
}

void DuePanelTest::listShowsThePeriodsDue() {
    QFETCH(bool, pad);
    WindowFixture f;
    DuePanel* due = openDealer(f, pad);
    const QTableWidget* list = child<QTableWidget>(due, "DueList");
    QCOMPARE(list->rowCount(), 9); // Jul to Jan in Alabama, two quarters in Georgia
    QCOMPARE(list->item(0, 0)->text(), kAlJuly);
    QCOMPARE(list->item(0, 2)->text(), QStringLiteral("1"));
    QCOMPARE(list->item(0, 3)->text(), QStringLiteral("2.500"));
    const int quarter = rowOf(list, kGaSecondQuarter);
    QVERIFY(quarter >= 0);
    QCOMPARE(list->item(quarter, 1)->text(), QStringLiteral("2016-01-30"));
    // Georgia's whole tons: 4.75 t are 5 at $0.60; the quarter is late by now.
    QCOMPARE(list->item(quarter, 3)->text(), QStringLiteral("5"));
    QCOMPARE(list->item(quarter, 4)->text(), QStringLiteral("3.00"));
    QCOMPARE(list->horizontalHeaderItem(6)->text(), QStringLiteral("Notes"));
    QVERIFY(list->item(quarter, 6)->text().startsWith(QStringLiteral("late: a penalty of")));
    QCOMPARE(column(list, 5).removeDuplicates(), 8);

    // Refreshing leaves the window's views, current store and selected state as they were.
    f.data->firms.SelectState(QStringLiteral("TX"));
    const QString salesFilter = f.data->UFTRS.filter();
    const QString firmFilter = f.data->Firm.filter();
    due->refresh();
    QCOMPARE(f.data->firms.CurrentStoreID, QStringLiteral("0S1001"));
    QCOMPARE(f.data->UFTRS.filter(), salesFilter);
    QCOMPARE(f.data->Firm.filter(), firmFilter);
    QCOMPARE(f.data->cStates.text(u"STATEID"), QStringLiteral("TX"));
    QVERIFY(f.messages.shown.isEmpty());
}

void DuePanelTest::aChosenPeriodIsSelectedForReporting() {
    QFETCH(bool, pad);
    WindowFixture f;
    DuePanel* due = openDealer(f, pad);
    OrdersPage* orders = f.window->orders();
    due->DueListChosen(rowOf(child<QTableWidget>(due, "DueList"), kAlJuly));
    QCOMPARE(child<QComboBox>(orders, "cbReportOptions")->currentText(), kAlJuly);
    QCOMPARE(f.data->UFTRS.filter(),
             QStringLiteral("StoreID='0S1001' and State='AL' and Period='01' and FertYear='1516'"));
    QCOMPARE(f.data->UFTRS.recordCount(), 1);
    QCOMPARE(f.window->state().RptFileName, QStringLiteral("AL0116123456"));

    child<QPushButton>(orders, "TonnageReport")->click();
    QCoreApplication::processEvents(); // the list follows the written report
    QCOMPARE(child<QTableWidget>(due, "DueList")
                 ->item(rowOf(child<QTableWidget>(due, "DueList"), kAlJuly), 5)
                 ->text(),
             QStringLiteral("written"));
}

void DuePanelTest::aPeriodWithoutSalesGetsZeroTonnageReports() {
    QFETCH(bool, pad);
    WindowFixture f;
    DuePanel* due = openDealer(f, pad);
    OrdersPage* orders = f.window->orders();
    due->DueListChosen(rowOf(child<QTableWidget>(due, "DueList"), kGaFirstQuarter));
    QCOMPARE(f.data->UFTRS.recordCount(), 0);
    const QString base = f.data->UsrPath + QStringLiteral("GA1316004711"); // the GA licence

    child<QPushButton>(orders, "TonnageReport")->click();
    QCOMPARE(QFileInfo(base + QStringLiteral(".txt")).size(), 0);
    QVERIFY(child<QPlainTextEdit>(f.window->backup(), "Memo2")
                ->toPlainText()
                .contains(noFertilizerDistributed));
    child<QPushButton>(orders, "btnCSV")->click();
    QFile csv(base + QStringLiteral(".csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(csv.readAll(), QByteArray("Code,Units,-,N,-,P,-,K,Quantity,Container,Use,Pesticide,"
                                       "County,Tax Code\r\n"));
    child<QPushButton>(orders, "SaveXML")->click();
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.join('\n')));
    QVERIFY(child<QPlainTextEdit>(f.window->backup(), "Memo2")
                ->toPlainText()
                .contains(QStringLiteral("<ns1:FertilizerTonnageReportDetails/>")));
    QCOMPARE(AgXMLSchemaErrors(base + QStringLiteral(".xml")), QString());
}

void DuePanelTest::checkTellsWhetherThePeriodIsReady() {
    QFETCH(bool, pad);
    WindowFixture f;
    DuePanel* due = openDealer(f, pad);
    // Without a period chosen, the buttons say why they cannot work.
    for (const char* name : {"CheckPeriod", "PrintReport", "PdfReport"}) {
        QVERIFY(!child<QPushButton>(due, name)->isEnabled());
        QCOMPARE(child<QPushButton>(due, name)->toolTip(), choosePeriodFirst);
    }
    child<QPushButton>(due, "CheckPeriod")->click();
    QVERIFY(f.messages.shown.isEmpty());

    due->DueListChosen(rowOf(child<QTableWidget>(due, "DueList"), kAlJuly));
    QVERIFY(child<QPushButton>(due, "CheckPeriod")->isEnabled());
    child<QPushButton>(due, "CheckPeriod")->click();
    QCOMPARE(f.messages.shown, QStringList{kAlJuly + QStringLiteral(": ready to file.")});

    // A sale of 0 tons in August.
    f.data->UFTRS.close();
    f.data->UFTRS.setFiltered(false);
    f.data->UFTRS.open();
    AppendSalesRecord(f.data->UFTRS, saleOf("AL", "02", "077", "000000000"));
    due->refresh();
    f.messages.shown.clear();
    due->DueListChosen(rowOf(child<QTableWidget>(due, "DueList"), kAlAugust));
    child<QPushButton>(due, "CheckPeriod")->click();
    QCOMPARE(f.messages.shown,
             QStringList{kAlAugust + QStringLiteral(":\nSale 1 (10-10-10, 0 tons, county 077): "
                                                    "its quantity is 0.")});
}

void DuePanelTest::printAndPdfMakeThePrintedReport() {
    QFETCH(bool, pad);
    WindowFixture f;
    DuePanel* due = openDealer(f, pad);
    due->DueListChosen(rowOf(child<QTableWidget>(due, "DueList"), kGaSecondQuarter));

    child<QPushButton>(due, "PdfReport")->click();
    const QString pdf = f.data->UsrPath + QStringLiteral("GA1416004711.pdf");
    QCOMPARE(f.messages.shown, QStringList{QStringLiteral("The printed report is in ") + pdf});
    QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("Georgia Fertilizer Tonnage Report")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Period: Oct 1, 2015 - Dec 31, 2015")));
    QVERIFY(text.contains(QStringLiteral("Licence in GA: 004711")));
    QVERIFY(text.contains(QStringLiteral("Shipper ID: 004711"))); // the licence, not 123456

    // Printing goes to the printer the dialog chose: here a PDF file.
    const QString printed = f.data->UsrPath + QStringLiteral("printed.pdf");
    bool asked = false;
    due->choosePrinter = [&](QPrinter& printer) {
        asked = true;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    };
    child<QPushButton>(due, "PrintReport")->click();
    QVERIFY(asked);
    text = pdfText(printed);
    QVERIFY2(text.contains(QStringLiteral("Total Georgia")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Page 1 of 1")));

    // A cancelled dialog prints nothing.
    QFile::remove(printed);
    due->choosePrinter = [](QPrinter&) { return false; };
    child<QPushButton>(due, "PrintReport")->click();
    QVERIFY(!QFileInfo::exists(printed));
}

QTEST_MAIN(DuePanelTest)
#include "DuePanelTest.moc"
