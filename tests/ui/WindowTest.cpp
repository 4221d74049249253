// The window's creation, its store routines, its size in both layouts and the sales grid.
#include "data/FirmRoutines.h"
#include "data/SalesRecord.h"
#include "store/Error.h"
#include "tests/support/SampleSale.h"
#include "tests/ui/WindowFixture.h"
#include "ui/BottomTabs.h"
#include "ui/FirmsPage.h"
#include "ui/Notices.h"
#include "ui/OrdersPage.h"
#include "ui/ProductPage.h"
#include "ui/StartPage.h"
#include "ui/StatePage.h"
#include "ui/Switch.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <thread>

// Checks the main window as a whole in its phone and tablet layouts: what it shows on opening, how
// its pages fit, what its menus, keys, captions and notices say, and what happens on closing. A
// test first adds stores or licences where it needs them, then opens the window, works its
// controls by object name and compares the result with the tables or the recorded messages.
// Questions are answered by the recorder, so the answer is set before the action that asks. Data
// must be added before openWindow, since the window takes its current store when it opens. Tests
// about geometry let pending events run first, so that layouts have settled.
class WindowTest : public QObject {
    Q_OBJECT
private slots:
    void theGradeIsShownAsTheReportPrintsIt_data() { addLayoutRows(); }
    void theGradeIsShownAsTheReportPrintsIt();
    void oneNameForEachPageButtonAndFee_data() { addLayoutRows(); }
    void oneNameForEachPageButtonAndFee();
    void altAndAPageTabsLetterShowsThePage_data() { addLayoutRows(); }
    void altAndAPageTabsLetterShowsThePage();
    void aLongNoticeIsElidedInTheMiddleWithTheWholeInItsTooltip_data() { addLayoutRows(); }
    void aLongNoticeIsElidedInTheMiddleWithTheWholeInItsTooltip();
    void theMenusOfferTheCommandsWithStandardKeys_data() { addLayoutRows(); }
    void theMenusOfferTheCommandsWithStandardKeys();
    void helpShowsTheDealersPartAndAboutTheSources();
    void theWindowReopensAsItClosed_data() { addLayoutRows(); }
    void theWindowReopensAsItClosed();
    void theWindowFitsTheScreen_data() { addLayoutRows(); }
    void theWindowFitsTheScreen();
    void longWorkLeavesTheWindowPaintingAndRethrows();
    void withoutStoreTheStartPageHasDefaults_data() { addLayoutRows(); }
    void withoutStoreTheStartPageHasDefaults();
    void firstStoreBecomesCurrent_data() { addLayoutRows(); }
    void firstStoreBecomesCurrent();
    void theTabletsStartPanelsFitAScaledScreensWidth();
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

// Lets the choice be a column of test data, which Qt Test stores by its meta type. The macro
// specializes a template and has to stand at global scope, before the first use of the type and
// outside the unnamed namespace.
Q_DECLARE_METATYPE(MessageBoxes::SaveChoice)

namespace {

using SaveChoice = MessageBoxes::SaveChoice;

// Crosses the two layouts with the three answers, which gives six rows. Both tests that close a
// window with unsaved work share them.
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
    // An empty combo box has no current entry, which Qt reports as -1. With no store added, any
    // other value would mean that the list had been given one.
    QCOMPARE(child<QComboBox>(start, "StoreComboBox")->currentIndex(), -1);
    QCOMPARE(child<QComboBox>(f.window->statePage(), "AllStatesTax")->currentText(),
             QStringLiteral("Alabama"));
    QCOMPARE(child<QComboBox>(f.window->firms(), "AllStatesLicense")->currentText(),
             QStringLiteral("Alabama"));
    QCOMPARE(child<QComboBox>(f.window->statePage(), "AllStatesTax")->count(),
             f.data->cStates.recordCount());
    QCOMPARE(child<QLabel>(start, "FertYear")->text().size(), 4);
    // isHidden tells whether the form itself was hidden, whatever its parents do, so the check
    // does not depend on which page is showing. The form for the first store is offered exactly
    // when the data module says this is the first time.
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
    // Taken right after the first store is added, because the second AddStore below follows it.
    // The window is expected to open on this first store, not on the one added last.
    const QString storeID = f.data->firms.CurrentStoreID;
    f.data->firms.AddLicenseFirm(QStringLiteral("777001"));
    f.data->firms.SelectState(QStringLiteral("AL"));
    f.data->firms.AddStore(QStringLiteral("35630"));
    f.openWindow(pad);
    StartPage* start = f.window->start();
    QCOMPARE(f.data->firms.CurrentStoreID, storeID);
    // ZIP code, state, shipper ID and the state table's cursor must all follow the first store to
    // Georgia, although Alabama was the state selected last before the window opened.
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
    // Kept before size is cut down to the screen. The window is compared with the cut size, the
    // pages with the designed one.
    const QSize designed = size;
    WindowFixture f;
    f.openWindow(pad);
    // The designed size, within the screen's room (less the window's frame).
    size = size.boundedTo(f.window->screen()->availableGeometry().size() -
                          (f.window->frameGeometry().size() - f.window->size()));
    QCOMPARE(f.window->size(), size);
    QTabWidget* tabs = f.window->tabs();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        // A page whose minimum is wider than the window would push the window wider as soon as it
        // is shown, so the hint is read anew after each change of page.
        QVERIFY2(f.window->minimumSizeHint().width() <= size.width(),
                 qPrintable(tabCaption(tabs, i) + ": " +
                            QString::number(f.window->minimumSizeHint().width())));
        QCOMPARE(f.window->size(), size);
        // A page scrolls down at most: nothing of it lies beyond the right edge of a window
        // of the designed width (the screen here may be narrower than the tablet's).
        QList<QScrollArea*> areas = tabs->currentWidget()->findChildren<QScrollArea*>();
        // findChildren returns descendants only, so a page that is itself a scroll area has to be
        // added by hand or it would go unchecked.
        if (auto* page = qobject_cast<QScrollArea*>(tabs->currentWidget()))
            areas << page;
        for (const QScrollArea* area : areas) {
            if (!area->isVisible())
                continue;
            // The width the content needs plus everything around the viewport, such as margins,
            // scroll bar and neighbouring panels. With content 300 wide, a window of 342 and a
            // viewport of 330, the result is 312, which fits the phone's 342.
            const int needed = area->widget()->minimumSizeHint().width() + f.window->width() -
                               area->viewport()->width();
            QVERIFY2(needed <= designed.width(),
                     qPrintable(tabCaption(tabs, i) + ": " + area->widget()->objectName() +
                                " needs a window " + QString::number(needed) + " wide"));
        }
    }
}

// At scale 2 a screen 1280 pixels wide gives the tablet's window 640: each panel of its Start
// page fits its half without scrolling sideways (the product panel's switches wrap), and the
// product panel's controls lie within it, none over another.
void WindowTest::theTabletsStartPanelsFitAScaledScreensWidth() {
    WindowFixture f;
    f.addStore();
    f.openWindow(true);
    f.window->resize(640, 500);
    f.window->showStartTab();
    QApplication::processEvents();
    // Confirms that the resize was taken in full. If some minimum held the window wider than 640,
    // the checks below would measure a roomier window than the one meant.
    QCOMPARE(f.window->width(), 640);
    int panels = 0;
    for (const QScrollArea* area :
         f.window->tabs()->currentWidget()->findChildren<QScrollArea*>()) {
        if (!area->isVisible())
            continue;
        ++panels;
        QVERIFY2(area->widget()->minimumSizeHint().width() <= area->viewport()->width(),
                 qPrintable(area->widget()->objectName() + QStringLiteral(" needs ") +
                            QString::number(area->widget()->minimumSizeHint().width())));
        QVERIFY(!area->horizontalScrollBar()->isVisible());
    }
    // Counts the panels really measured. Were none visible, the loop would skip them all and the
    // test would pass without checking anything.
    QCOMPARE(panels, 2);
    ProductPage* product = f.window->product();
    QList<QRect> placed;
    for (const char* name : {"cbFavorites", "btnGrades", "sbDeleteItem", "Mixed", "btnFavorite",
                             "N", "P", "K", "BagBlkLiq", "Use", "Quantity", "Amount", "Taxable",
                             "SecMicro", "Pesticide", "Submit", "Button3"}) {
        const auto* control = child<QWidget>(product, name);
        QVERIFY2(control->isVisible(), name);
        // A control's own position is relative to its direct parent, and these controls may sit in
        // nested containers. Mapping them to the product page gives all rectangles one origin,
        // without which neither the containment nor the overlap check would mean anything.
        const QRect box(control->mapTo(product, QPoint()), control->size());
        QVERIFY2(product->rect().contains(box), name);
        // Each control is compared with those placed before it, so the 17 names give 136 pairs,
        // each tested once. Rectangles that merely touch do not intersect and are allowed.
        for (const QRect& other : placed)
            QVERIFY2(!box.intersects(other), name);
        placed << box;
    }
}

void WindowTest::tabletPanelsShareTheWidth() {
    WindowFixture f;
    f.openWindow(true);
    f.window->resize(1000, 680);
    // The resize reaches the splitter through the layout's events. Read before they run, the sizes
    // could still be those of the window as it opened.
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
    // Three sales are saved through the form first, so that the restarted program has rows to read
    // and the grid has a known count to reach.
    for (const char* n : {"10", "20", "30"}) {
        child<QLineEdit>(product, "N")->setText(QString::fromLatin1(n));
        child<QLineEdit>(product, "Quantity")->setText(QStringLiteral("1.5"));
        // Setting the text in code does not leave the edit, so the step that follows the user's
        // leaving it is called by hand.
        product->QuantityExit();
        child<QPushButton>(product, "Submit")->click();
    }
    f.restart(pad, TMainForm::SalesReading::AfterFirstPaint);
    QAbstractItemModel* model = child<QTableView>(f.window->orders(), "UFTRSGrid")->model();
    // Must be checked before the event loop runs again. Opening the window returns before its
    // first paint is handled, and the rows have to be unread at that point; an event processed in
    // between could already start the reading.
    QVERIFY2(!f.data->UFTRS.rowsRead(), "read before the window painted");
    QCOMPARE(model->rowCount(), 0);
    // QTRY keeps the event loop running while it waits, and the paint and the reading after it
    // need that. The grid is waited for separately, as it may fill later than the table is read.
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
    // The tablet has no State tab: its state panel is on Firms, the fourth page, index 3, and is
    // turned on by the switch there. The phone goes to its own State tab, index 5, and leaves the
    // switch off.
    QCOMPARE(f.window->tabs()->currentIndex(), pad ? 3 : 5);
    QTRY_VERIFY(stateEditor->isVisible());
    QCOMPARE(child<Switch>(f.window->firms(), "swSetupStateInfo")->isChecked(), pad);
}

void WindowTest::salesGridShowsEverySale() {
    WindowFixture f;
    f.addStore();
    f.openWindow(false);
    ProductPage* product = f.window->product();
    // The model is fetched once, before any sale is saved, and used to the end. The grid therefore
    // has to report new rows through this same model and not replace it.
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
    // The column is found by its heading, so the test does not depend on the order of the columns.
    // It stays -1 when no heading reads "Tons", which the check after the loop catches.
    int tons = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == QLatin1String("Tons"))
            tons = c;
    QVERIFY(tons >= 0);
    // Rows count from 0, so row 1 is the second of the two sales, and its quantity is shown as
    // typed, without padding.
    QCOMPARE(model->data(model->index(1, tons)).toString(), QStringLiteral("1.5"));
    // Numbers stand right-aligned, texts left-aligned.
    const auto alignment = [&](const QString& heading) {
        // The alignment role may hold a vertical flag as well, so the mask keeps the horizontal
        // part alone for the comparison. A heading that is not found gives -1, which equals
        // neither of the expected alignments.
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
    // The tab's handler is called directly, so this tests what the handler does, not that changing
    // the tab calls it.
    f.window->TabItem6Click();
    QCOMPARE(f.data->firms.CurrentFirmType, int(LicenseFirm));
    QVERIFY(child<QRadioButton>(f.window->firms(), "C1")->isChecked());
}

void WindowTest::terseCaptionsExplainThemselves_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QString>("caption");
    // Each of the eight captions gets a row in each layout, sixteen in all, so a failure names the
    // caption and the layout at once.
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
    // Labels and buttons are searched separately because neither class derives from the other. The
    // tooltip is collected from each control that shows the caption exactly, so one left without
    // an explanation fails even if another has it.
    for (const QLabel* label : f.window->findChildren<QLabel*>())
        if (label->text() == caption)
            tips << label->toolTip();
    for (const QAbstractButton* button : f.window->findChildren<QAbstractButton*>())
        if (button->text() == caption)
            tips << button->toolTip();
    QVERIFY2(!tips.isEmpty(), "no control carries the caption");
    // The tip must be more than ten characters longer than the caption, so that repeating the
    // caption does not pass. For "Card", with 4 characters, it needs at least 15.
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
    // Counted before closing, so that the check below shows Save adding exactly one sale while
    // Discard and Cancel add none.
    const int before = f.data->UFTRS.recordCount();
    f.messages.saveChoice = choice;

    // close() gives false when the window refuses to close, which is how Cancel shows itself. The
    // fixture still owns the window afterwards, so its edits can be read whatever the answer was.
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
    // Puts the firm table on the stores, so that the row edited below is the store added above and
    // not a licence.
    f.data->firms.FilterFirms(StoreFirm);
    const QString before = firm.text(u"FirmName");
    firm.edit();
    // Typed but not posted: the table stays in edit state, and that is the unsaved work the window
    // has to notice when it closes.
    firm.field(u"FirmName").setText(QStringLiteral("Renamed Farm Supply"));
    f.messages.saveChoice = choice;

    const bool closed = f.window->close();
    QCOMPARE(f.messages.asked.size(), 1);
    QVERIFY2(f.messages.asked.first().contains(QStringLiteral("Renamed Farm Supply")),
             qPrintable(f.messages.asked.first()));
    QCOMPARE(closed, choice != SaveChoice::Cancel);
    // After Save or Discard the edit must be over, posted or dropped. After Cancel it must still
    // be open with the typed name in it, which is why the name is compared only for the other two
    // answers.
    QCOMPARE(firm.editing(), choice == SaveChoice::Cancel);
    if (choice != SaveChoice::Cancel)
        QCOMPARE(firm.text(u"FirmName"),
                 choice == SaveChoice::Save ? QStringLiteral("Renamed Farm Supply") : before);
}

void WindowTest::closingWithNothingUnsavedAsksNothing() {
    QFETCH(bool, pad);
    WindowFixture f;
    // The same start as in the two tests above, but with nothing typed and no row in edit. A store
    // that is merely present must not count as unsaved work.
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
    // Returns only when the work is done, so the lambda can hold a local variable by reference and
    // ran can be read on the next line without a lock.
    f.window->runInBackground(QStringLiteral("Waiting"), [&ran] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ran = true;
    });
    QVERIFY(ran);
    // In 300 ms a 10 ms timer could fire about 30 times, so asking for 5 leaves room for a busy
    // machine. Work done on the window's own thread would block the loop and leave the count at 0.
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    // The error is thrown on the thread that does the work and has to be carried over to the
    // caller with its type kept. Left uncaught on its own thread, it would end the program.
    QVERIFY_THROWS_EXCEPTION(store::Error, f.window->runInBackground(QStringLiteral("Failing"), [] {
        throw store::Error(QStringLiteral("disk full"));
    }));
}

// At any scale (CTest runs this at QT_SCALE_FACTOR 1, 1.5 and 2), the window and its page
// tabs lie on the screen, and every page can be shown at that size.
void WindowTest::theWindowFitsTheScreen() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.openWindow(pad);
    const QRect screen = f.window->screen()->availableGeometry();
    QVERIFY2(screen.contains(f.window->frameGeometry()),
             qPrintable(QStringLiteral("%1x%2 window on a %3x%4 screen")
                            .arg(f.window->frameGeometry().width())
                            .arg(f.window->frameGeometry().height())
                            .arg(screen.width())
                            .arg(screen.height())));
    QTabWidget* tabs = f.window->tabs();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        // Checked again on each page, because a page with a larger minimum could make the window
        // grow past the screen's edge after it had opened inside it.
        QVERIFY(screen.contains(f.window->frameGeometry()));
        // The tab bar's position is relative to the tab widget, so it is mapped to the window
        // before asking whether the window contains all of it.
        const QRect tabBar(tabs->tabBar()->mapTo(f.window.get(), QPoint()), tabs->tabBar()->size());
        QVERIFY2(f.window->rect().contains(tabBar), qPrintable(tabCaption(tabs, i)));
    }
}

void WindowTest::theMenusOfferTheCommandsWithStandardKeys() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.openWindow(pad);
    // The texts include the mnemonic marks, so a changed letter fails here as well as a changed
    // word. The empty entry under File stands for the separator, an action without text.
    const struct {
        const char* menu;
        QStringList items;
    } menus[] = {
        {"&File", {"&Import Report File...", "Import &Sales...", "&Print Report...", "", "&Quit"}},
        {"&Edit", {"&Undo", "&Delete Sale"}},
        {"&View", {"&Phone Layout", "&Tablet Layout"}},
        {"&Help", {"&Contents", "&About Tonvale"}},
    };
    const QList<QAction*> bar = f.window->menuBar()->actions();
    // Checked before the loop, which indexes the menu bar with fixed numbers up to 3 and relies on
    // there being four menus.
    QCOMPARE(bar.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(bar[i]->text(), QString::fromLatin1(menus[i].menu));
        QStringList items;
        for (const QAction* a : bar[i]->menu()->actions())
            items << a->text();
        QCOMPARE(items, menus[i].items);
    }
    // The keys are named by Qt's standard roles, not spelt out, so the comparison follows the
    // bindings of the platform the test runs on.
    const struct {
        const char* action;
        QKeySequence keys;
    } keys[] = {{"actionImport", QKeySequence::Open},   {"actionPrint", QKeySequence::Print},
                {"actionQuit", QKeySequence::Quit},     {"actionUndo", QKeySequence::Undo},
                {"actionDelete", QKeySequence::Delete}, {"actionHelp", QKeySequence::HelpContents}};
    for (const auto& k : keys)
        QCOMPARE(f.window->findChild<QAction*>(QString::fromLatin1(k.action))->shortcut(),
                 QKeySequence(k.keys));
    QCOMPARE(f.window
                 ->findChild<QAction*>(pad ? QStringLiteral("actionTablet")
                                           : QStringLiteral("actionPhone"))
                 ->isChecked(),
             true);
    // Delete works on the Orders page only; Print without a period says what to choose.
    auto* remove = f.window->findChild<QAction*>(QStringLiteral("actionDelete"));
    f.window->showStartTab();
    QVERIFY(!remove->isEnabled());
    f.window->findChild<QAction*>(QStringLiteral("actionPrint"))->trigger();
    QCOMPARE(f.window->notice(), choosePeriodFirst);
    // Delete was off on the Start page and is on now, though the test changed no page itself:
    // Print without a period leads to the Orders page, where the period is chosen.
    QVERIFY(remove->isEnabled());
    QVERIFY(f.messages.shown.isEmpty());
}

void WindowTest::helpShowsTheDealersPartAndAboutTheSources() {
    WindowFixture f;
    f.openWindow(false);
    f.window->findChild<QAction*>(QStringLiteral("actionHelp"))->trigger();
    auto* help = f.window->findChild<QDialog*>(QStringLiteral("HelpContents"));
    // The dialog is open after trigger() has returned, so the command must show it without waiting
    // for it to close. A dialog that blocked would hold the test at the line above.
    QVERIFY(help && help->isVisible());
    const QString text = child<QTextBrowser>(help, "HelpText")->toPlainText();
    for (const char* part : {"Where the data lives", "Command line", "Filing"})
        QVERIFY2(text.contains(QString::fromLatin1(part)), part);
    QVERIFY(text.contains(QLatin1String("Tonvale records every fertilizer sale")));
    // The help is meant for the dealer, so phrases from the developers' part must be absent.
    // Checking only for what should be there would not notice the whole text being shown.
    for (const char* developers :
         {"scripts/sanitize.sh", "Tests and benchmarks", "fresh Debian 12 machine"})
        QVERIFY2(!text.contains(QString::fromLatin1(developers)), developers);
    f.window->findChild<QAction*>(QStringLiteral("actionAbout"))->trigger();
    auto* about = f.window->findChild<QDialog*>(QStringLiteral("AboutDialog"));
    QVERIFY(about && about->isVisible());
    // Both dialogs name their text box "HelpText", so the search starts from the dialog itself.
    // Searching from the window could find the help's text instead.
    const QString sources = child<QTextBrowser>(about, "HelpText")->toPlainText();
    for (const char* source :
         {"Tonvale Beta 1.7", "Sources of the reference data", "US Census Bureau", "GeoNames"})
        QVERIFY2(sources.contains(QString::fromLatin1(source)), source);
}

// The size, place and page the window had when it closed come back at the next start.
void WindowTest::theWindowReopensAsItClosed() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.openWindow(pad);
    // Both sizes differ from those a layout first opens with, 1024 by 680 and 342 by 600, and page
    // 1 differs from the first page. A window that merely opened with its defaults would fail.
    f.window->resize(pad ? 760 : 330, pad ? 520 : 540);
    f.window->tabs()->setCurrentIndex(1);
    QApplication::processEvents();
    // The size is read back and not assumed from the resize, since a minimum size may have changed
    // what was asked for. It has to be taken before the restart, which destroys this window.
    const QSize size = f.window->size();
    QVERIFY(f.window->close());
    f.restart(pad);
    QCOMPARE(f.window->size(), size);
    QCOMPARE(f.window->tabs()->currentIndex(), 1);
}

// The same words in both layouts: the pages, the report button, the state's fees as the
// report names them, and captions spelt right.
void WindowTest::oneNameForEachPageButtonAndFee() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.openWindow(pad);
    QStringList tabs;
    // tabCaption gives the words without the mnemonic mark that the tab's own text carries, so the
    // pages can be compared with plain names.
    for (int i = 0; i < f.window->tabs()->count(); ++i)
        tabs << tabCaption(f.window->tabs(), i);
    // The tablet has neither a Product nor a State page, as it shows those two as panels beside
    // other pages. The pages common to both layouts must bear the same names in the same order.
    const QStringList pages =
        pad ? QStringList{"Start", "Orders", "Backup", "Firms"}
            : QStringList{"Start", "Product", "Orders", "Backup", "Firms", "State"};
    QCOMPARE(tabs, pages);
    QCOMPARE(child<QPushButton>(f.window->orders(), "TonnageReport")->text(),
             QStringLiteral("Rpt Std"));
    QStringList captions;
    for (const QLabel* label : f.window->statePage()->findChildren<QLabel*>())
        captions << label->text();
    for (const char* caption : {"Beginning Month", "Tonnage Tax", "Inspection Fee", "Nitrogen Fee",
                                "Phosphate Fee", "Lime Fee"})
        QVERIFY2(captions.contains(QString::fromLatin1(caption)), caption);
    QCOMPARE(child<QPushButton>(f.window->firms(), "CreateExampleData")->text(),
             QStringLiteral("Create Example Data"));
}

// Each page tab has a mnemonic that no menu title, label or button of the window has (the
// setup form's fields among them, as a folder without a store shows it), and Alt with it
// shows that page from any other.
void WindowTest::altAndAPageTabsLetterShowsThePage() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.openWindow(pad);
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    // No store was added, so the setup form is showing and its labels and buttons compete for
    // letters too. This is the fullest case; with a store, a clash with one of its fields could go
    // unnoticed.
    QVERIFY(child<QWidget>(f.window->start(), "FirstStoreForm")->isVisible());
    QStringList others;
    for (const QAction* menu : f.window->menuBar()->actions())
        others << menu->text();
    // A label's mnemonic works only through its buddy, so a label without one takes no letter and
    // is left out.
    for (const QLabel* label : f.window->findChildren<QLabel*>())
        if (label->buddy())
            others << label->text();
    for (const QAbstractButton* button : f.window->findChildren<QAbstractButton*>())
        others << button->text();
    QList<QKeySequence> taken;
    // A text without a marked letter gives an empty key sequence. Those are skipped, since an
    // empty sequence in the list stands for no key at all.
    for (const QString& text : others)
        if (const QKeySequence key = QKeySequence::mnemonic(text); !key.isEmpty())
            taken << key;
    QTabWidget* tabs = f.window->tabs();
    QList<QKeySequence> mnemonics;
    for (int i = 0; i < tabs->count(); ++i) {
        const QKeySequence key = QKeySequence::mnemonic(tabs->tabText(i));
        QVERIFY2(!key.isEmpty(), qPrintable(tabCaption(tabs, i)));
        // A letter shared with another control or another tab would be ambiguous, and Alt with it
        // would not reliably show the page.
        QVERIFY2(!taken.contains(key) && !mnemonics.contains(key), qPrintable(tabs->tabText(i)));
        mnemonics << key;
    }
    // Each page is reached from a different one, so the key must really change the page. On the
    // phone with its six tabs, i = 5 starts from page 0 and i = 4 from page 5.
    for (int i = tabs->count() - 1; i >= 0; --i) {
        tabs->setCurrentIndex((i + 1) % tabs->count());
        QTest::keySequence(f.window.get(), mnemonics.at(i));
        QCOMPARE(tabs->currentIndex(), i);
    }
}

void WindowTest::aLongNoticeIsElidedInTheMiddleWithTheWholeInItsTooltip() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.openWindow(pad);
    const QString path = QStringLiteral("/home/dealer/Documents/Marrowby/TonvaleMobile/a/long/"
                                        "folder/of/reports/AL0116123456.csv");
    f.window->showFileWritten(ReportWrittenNotice(path), path);
    QApplication::processEvents();
    auto* notice = f.window->findChild<QLabel*>(QStringLiteral("Notice"));
    // The tooltip and notice() keep the whole message whatever the label has room for. Only the
    // label's own text is shortened, which the later checks read.
    QCOMPARE(notice->toolTip(), ReportWrittenNotice(path));
    QCOMPARE(f.window->notice(), ReportWrittenNotice(path));
    // The tablet's window may be wide enough for the whole path, so it is narrowed to force the
    // shortening. The phone's window is narrow enough as it opens.
    if (pad)
        f.window->resize(400, f.window->height());
    QApplication::processEvents();
    QVERIFY2(notice->text().contains(QChar(0x2026)), qPrintable(notice->text()));
    // The file name stands at the end and what happened at the start, so the cut has to fall
    // between them. Cutting at the end would lose the name.
    QVERIFY2(notice->text().endsWith(QStringLiteral("AL0116123456.csv")),
             qPrintable(notice->text()));
    QVERIFY(notice->text().startsWith(QStringLiteral("Report written")));

    // Without a program to open folders, Open Folder names the folder.
    f.window->openUrl = [](const QUrl&) { return false; };
    // The opener was just replaced by one that reports failure, so no file manager starts on the
    // test machine. The message names the folder that holds the report, not the report itself.
    f.window->openFolderButton()->click();
    QCOMPARE(f.messages.shown, QStringList{NoFileManagerNotice(QFileInfo(path).absolutePath())});
}

// The grid, the notice of a saved sale and the question before deleting it name a grade as
// the tonnage report prints it, its fractions kept.
void WindowTest::theGradeIsShownAsTheReportPrintsIt() {
    QFETCH(bool, pad);
    WindowFixture f;
    f.addStore();
    f.openWindow(pad);
    // The store's own ZIP code, 35630, is the place of the sale.
    ProductPage* product = f.window->product();
    for (const auto& [name, value] : {std::pair{"N", "17"}, {"P", "3"}, {"K", "21.5"}})
        child<QLineEdit>(product, name)->setText(QString::fromLatin1(value));
    // The edit is not left before Submit is pressed, yet the notice must say 2 tons: the quantity
    // is taken from the edit as it stands when the sale is saved.
    child<QLineEdit>(product, "Quantity")->setText(QStringLiteral("2"));
    child<QPushButton>(product, "Submit")->click();
    // The grade joins the three numbers as typed, so 17, 3 and 21.5 become 17-3-21.5. Rounding the
    // last one would show here, in the grid and in the question. The county comes from the store's
    // ZIP code, since none was typed for the sale.
    QCOMPARE(f.window->notice(),
             QStringLiteral("Saved 2 tons of 17-3-21.5 sold in Lauderdale County, AL."));
    const QTableView* grid = child<QTableView>(f.window->orders(), "UFTRSGrid");
    // The grid's columns follow the table's fields one for one, so a field's index serves as its
    // column number.
    const QModelIndex grade = grid->model()->index(0, f.data->UFTRS.fieldIndex(u"GRADE"));
    QCOMPARE(grade.data().toString(), QStringLiteral("17-3-21.5"));
    // Answering No lets the test read the question while the deletion is declined.
    f.messages.answer = false;
    child<QPushButton>(f.window->orders(), "UFTRSDEL")->click();
    QCOMPARE(f.messages.asked.size(), 1);
    QVERIFY2(f.messages.asked[0].startsWith(
                 QStringLiteral("Delete the sale of 2 tons of 17-3-21.5 in Lauderdale County")),
             qPrintable(f.messages.asked[0]));
}

QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
