// The window's creation, its store routines, its size in both layouts and the sales grid.
#include "data/FirmRoutines.h"
#include "store/Error.h"
#include "tests/ui/WindowFixture.h"
#include "ui/FirmsPage.h"
#include "ui/Notices.h"
#include "ui/OrdersPage.h"
#include "ui/ProductPage.h"
#include "ui/StartPage.h"
#include "ui/StatePage.h"
#include "ui/Switch.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <thread>

class WindowTest : public QObject {
    Q_OBJECT
private slots:
    void longWorkLeavesTheWindowPaintingAndRethrows();
    void withoutStoreTheStartPageHasDefaults_data() { addLayoutRows(); }
    void withoutStoreTheStartPageHasDefaults();
    void firstStoreBecomesCurrent_data() { addLayoutRows(); }
    void firstStoreBecomesCurrent();
    void everyPageFitsTheWindow_data();
    void everyPageFitsTheWindow();
    void tabletPanelsShareTheWidth();
    void salesGridShowsEverySale();
    void theProgramReadsTheSalesAfterItsFirstPaint_data() { addLayoutRows(); }
    void theProgramReadsTheSalesAfterItsFirstPaint();
    void stateTabShowsTheLicences();
    void theStartPageOpensTheStateSetup_data() { addLayoutRows(); }
    void theStartPageOpensTheStateSetup();
    void closingWithATypedSaleAsks_data();
    void closingWithATypedSaleAsks();
    void closingWithAFirmEditAsks_data();
    void closingWithAFirmEditAsks();
    void closingWithNothingUnsavedAsksNothing_data() { addLayoutRows(); }
    void closingWithNothingUnsavedAsksNothing();
    void terseCaptionsExplainThemselves_data();
    void terseCaptionsExplainThemselves();
};

Q_DECLARE_METATYPE(MessageBoxes::SaveChoice)

namespace {

using SaveChoice = MessageBoxes::SaveChoice;

void addSaveChoiceRows() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<SaveChoice>("choice");
    for (const bool pad : {false, true}) {
        const char* layout = pad ? "tablet" : "phone";
        QTest::addRow("%s, save", layout) << pad << SaveChoice::Save;
        QTest::addRow("%s, discard", layout) << pad << SaveChoice::Discard;
        QTest::addRow("%s, cancel", layout) << pad << SaveChoice::Cancel;
    }
}

} // namespace

void WindowTest::withoutStoreTheStartPageHasDefaults() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.openWindow(pad);
    StartPage* start = f.window->start();
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Tonvale Beta 1.7"));
    QCOMPARE(f.window->tabs()->currentIndex(), 0);
    QCOMPARE(child<QLineEdit>(start, "ShipperID")->text(), QStringLiteral("123456"));
    QCOMPARE(child<QLineEdit>(start, "ZipCode")->text(), QStringLiteral("35630"));
    QCOMPARE(child<QLabel>(start, "FIPS")->text(), QStringLiteral("AL077"));
    QCOMPARE(child<QComboBox>(start, "StoreComboBox")->count(), 0);
    QCOMPARE(child<QComboBox>(start, "StoreComboBox")->currentIndex(), -1);
    QCOMPARE(child<QComboBox>(f.window->statePage(), "AllStatesTax")->currentText(),
             QStringLiteral("Alabama"));
    QCOMPARE(child<QComboBox>(f.window->firms(), "AllStatesLicense")->currentText(),
             QStringLiteral("Alabama"));
    QCOMPARE(child<QComboBox>(f.window->statePage(), "AllStatesTax")->count(),
             f.data->cStates.recordCount());
    QCOMPARE(child<QLabel>(start, "FertYear")->text().size(), 4);
    QVERIFY(!child<QWidget>(start, "FirstStoreForm")->isHidden() == f.data->FirstTime);
    QVERIFY(!child<QPushButton>(f.window->product(), "Submit")->isEnabled());
    QVERIFY(!f.data->UFTRS.filtered());
    QVERIFY(f.messages.shown.isEmpty());
}

void WindowTest::firstStoreBecomesCurrent() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.data->firms.SelectState(QStringLiteral("GA"));
    f.data->firms.AddStore(QStringLiteral("30301"));
    const QString storeID = f.data->firms.CurrentStoreID;
    f.data->firms.AddLicenseFirm(QStringLiteral("777001"));
    f.data->firms.SelectState(QStringLiteral("AL"));
    f.data->firms.AddStore(QStringLiteral("35630"));
    f.openWindow(pad);
    StartPage* start = f.window->start();
    QCOMPARE(f.data->firms.CurrentStoreID, storeID);
    QCOMPARE(child<QLineEdit>(start, "ZipCode")->text(), QStringLiteral("30301"));
    QCOMPARE(child<QLabel>(start, "StateLabel")->text(), QStringLiteral("Georgia"));
    QCOMPARE(child<QLineEdit>(start, "ShipperID")->text(),
             QStringLiteral("777001")); // the licence in Georgia
    QCOMPARE(child<QComboBox>(start, "StoreComboBox")->count(), 2);
    QCOMPARE(child<QComboBox>(start, "StoreComboBox")->currentIndex(), 0);
    QVERIFY(!f.data->UFTRS.filtered());
    QCOMPARE(f.data->cStates.text(u"STATEID"), QStringLiteral("GA"));
}

void WindowTest::everyPageFitsTheWindow_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QSize>("size");
    QTest::newRow("phone") << false << QSize(342, 600);
    QTest::newRow("tablet") << true << QSize(1024, 680);
}

void WindowTest::everyPageFitsTheWindow() {
    QFETCH(bool, pad);
    QFETCH(QSize, size);
    WindowFixture f;
    f.openWindow(pad);
    QCOMPARE(f.window->size(), size);
    QTabWidget* tabs = f.window->tabs();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        QVERIFY2(f.window->minimumSizeHint().width() <= size.width(),
                 qPrintable(tabs->tabText(i) + ": " +
                            QString::number(f.window->minimumSizeHint().width())));
        QCOMPARE(f.window->size(), size);
    }
}

void WindowTest::tabletPanelsShareTheWidth() {
    WindowFixture f;
    f.openWindow(true);
    f.window->resize(1000, 680);
    QApplication::processEvents();
    const auto* splitter =
        f.window->findChild<QWidget*>(QStringLiteral("TabItem1"))->findChild<QSplitter*>();
    QVERIFY(splitter);
    QCOMPARE(splitter->sizes().first(), 498); // half the width less the splitter's 2
}

void WindowTest::theProgramReadsTheSalesAfterItsFirstPaint() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.addStore();
    f.openWindow(pad);
    ProductPage* product = f.window->product();
    for (const char* n : {"10", "20", "30"}) {
        child<QLineEdit>(product, "N")->setText(QString::fromLatin1(n));
        child<QLineEdit>(product, "Quantity")->setText(QStringLiteral("1.5"));
        product->QuantityExit();
        child<QPushButton>(product, "Submit")->click();
    }
    f.restart(pad, TMainForm::SalesReading::AfterFirstPaint);
    QAbstractItemModel* model = child<QTableView>(f.window->orders(), "UFTRSGrid")->model();
    QVERIFY2(!f.data->UFTRS.rowsRead(), "read before the window painted");
    QCOMPARE(model->rowCount(), 0);
    QTRY_VERIFY(f.data->UFTRS.rowsRead());
    QTRY_COMPARE(model->rowCount(), 3);
}

void WindowTest::theStartPageOpensTheStateSetup() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.addStore();
    f.openWindow(pad);
    QWidget* stateEditor = f.window->statePage();
    QVERIFY(!stateEditor->isVisible());
    child<QPushButton>(f.window->start(), "btnStateSetup")->click();
    QCOMPARE(f.window->tabs()->currentIndex(), pad ? 3 : 5);
    QTRY_VERIFY(stateEditor->isVisible());
    QCOMPARE(child<Switch>(f.window->firms(), "swSetupStateInfo")->isChecked(), pad);
}

void WindowTest::salesGridShowsEverySale() {
    WindowFixture f;
    f.addStore();
    f.openWindow(false);
    ProductPage* product = f.window->product();
    QAbstractItemModel* model = child<QTableView>(f.window->orders(), "UFTRSGrid")->model();
    QVERIFY(model);
    QCOMPARE(model->rowCount(), 0);
    for (const char* n : {"10", "20"}) {
        child<QLineEdit>(product, "N")->setText(QString::fromLatin1(n));
        child<QLineEdit>(product, "Quantity")->setText(QStringLiteral("1.5"));
        product->QuantityExit();
        child<QPushButton>(product, "Submit")->click();
    }
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->columnCount(), f.data->UFTRS.fieldCount());
    int tons = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == QLatin1String("Tons"))
            tons = c;
    QVERIFY(tons >= 0);
    QCOMPARE(model->data(model->index(1, tons)).toString(), QStringLiteral("1.5"));
    // Numbers stand right-aligned, texts left-aligned.
    const auto alignment = [&](const QString& heading) {
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == heading)
                return model->data(model->index(1, c), Qt::TextAlignmentRole).value<int>() &
                       Qt::AlignHorizontal_Mask;
        return -1;
    };
    QCOMPARE(alignment(QStringLiteral("Tons")), int(Qt::AlignRight));
    QCOMPARE(alignment(QStringLiteral("State")), int(Qt::AlignLeft));
    // The ruler box shows the last sale's line.
    const QStringList ruler =
        child<QPlainTextEdit>(f.window->orders(), "Memo1")->toPlainText().split(QLatin1Char('\n'));
    QVERIFY(ruler.size() >= 3);
    QVERIFY2(ruler.at(2).startsWith(QLatin1String("UFTRS>")), qPrintable(ruler.at(2)));
}

void WindowTest::stateTabShowsTheLicences() {
    WindowFixture f;
    f.openWindow(false);
    f.window->TabItem6Click();
    QCOMPARE(f.data->firms.CurrentFirmType, int(LicenseFirm));
    QVERIFY(child<QRadioButton>(f.window->firms(), "C1")->isChecked());
}

void WindowTest::terseCaptionsExplainThemselves_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QString>("caption");
    for (const bool pad : {false, true}) {
        for (const char* caption :
             {"FertYY", "Period", "FIPS", "Card", "Rpt XML", "Sec/Micro", "Pest", "Get History"})
            QTest::addRow("%s, %s", pad ? "tablet" : "phone", caption)
                << pad << QString::fromLatin1(caption);
    }
}

void WindowTest::terseCaptionsExplainThemselves() {
    QFETCH(bool, pad);
    QFETCH(QString, caption);
    WindowFixture f;
    f.openWindow(pad);
    QStringList tips;
    for (const QLabel* label : f.window->findChildren<QLabel*>())
        if (label->text() == caption)
            tips << label->toolTip();
    for (const QAbstractButton* button : f.window->findChildren<QAbstractButton*>())
        if (button->text() == caption)
            tips << button->toolTip();
    QVERIFY2(!tips.isEmpty(), "no control carries the caption");
    for (const QString& tip : tips)
        QVERIFY2(tip.size() > caption.size() + 10, qPrintable(caption + ": " + tip));
}

void WindowTest::closingWithATypedSaleAsks_data() {
    addSaveChoiceRows();
}

void WindowTest::closingWithATypedSaleAsks() {
    QFETCH(bool, pad);
    QFETCH(SaveChoice, choice);
    WindowFixture f;
    f.addStore();
    f.openWindow(pad);
    ProductPage* product = f.window->product();
    child<QLineEdit>(product, "N")->setText(QStringLiteral("10"));
    child<QLineEdit>(product, "P")->setText(QStringLiteral("10"));
    child<QLineEdit>(product, "K")->setText(QStringLiteral("10"));
    // Typed, the edit not yet left.
    child<QLineEdit>(product, "Quantity")->setText(QStringLiteral("2.5"));
    const int before = f.data->UFTRS.recordCount();
    f.messages.saveChoice = choice;

    const bool closed = f.window->close();
    QCOMPARE(f.messages.asked,
             QStringList{UnsavedWorkQuestion(QStringLiteral("the sale being entered"))});
    QCOMPARE(closed, choice != SaveChoice::Cancel);
    QCOMPARE(f.data->UFTRS.recordCount(), before + (choice == SaveChoice::Save ? 1 : 0));
    // Cancel keeps the sale on the screen as typed.
    QCOMPARE(child<QLineEdit>(product, "Quantity")->text(),
             choice == SaveChoice::Cancel ? QStringLiteral("2.5") : QString());
    QVERIFY2(f.messages.shown.isEmpty(), qPrintable(f.messages.shown.join('\n')));
}

void WindowTest::closingWithAFirmEditAsks_data() {
    addSaveChoiceRows();
}

void WindowTest::closingWithAFirmEditAsks() {
    QFETCH(bool, pad);
    QFETCH(SaveChoice, choice);
    WindowFixture f;
    f.addStore();
    f.openWindow(pad);
    store::Table& firm = f.data->Firm;
    f.data->firms.FilterFirms(StoreFirm);
    const QString before = firm.text(u"FirmName");
    firm.edit();
    firm.field(u"FirmName").setText(QStringLiteral("Renamed Farm Supply"));
    f.messages.saveChoice = choice;

    const bool closed = f.window->close();
    QCOMPARE(f.messages.asked.size(), 1);
    QVERIFY2(f.messages.asked.first().contains(QStringLiteral("Renamed Farm Supply")),
             qPrintable(f.messages.asked.first()));
    QCOMPARE(closed, choice != SaveChoice::Cancel);
    QCOMPARE(firm.editing(), choice == SaveChoice::Cancel);
    if (choice != SaveChoice::Cancel)
        QCOMPARE(firm.text(u"FirmName"),
                 choice == SaveChoice::Save ? QStringLiteral("Renamed Farm Supply") : before);
}

void WindowTest::closingWithNothingUnsavedAsksNothing() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.addStore();
    f.openWindow(pad);
    QVERIFY(f.window->close());
    QVERIFY(f.messages.asked.isEmpty());
}

// Work run in the background (a report of a large ledger) leaves the event loop running:
// timers fire and the window paints while it runs; what it throws reaches the caller.
void WindowTest::longWorkLeavesTheWindowPaintingAndRethrows() {
    WindowFixture f;
    f.openWindow(false);
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(10);
    bool ran = false;
    f.window->runInBackground(QStringLiteral("Waiting"), [&ran] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ran = true;
    });
    QVERIFY(ran);
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    QVERIFY_THROWS_EXCEPTION(store::Error, f.window->runInBackground(QStringLiteral("Failing"), [] {
        throw store::Error(QStringLiteral("disk full"));
    }));
}

QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
