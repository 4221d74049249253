// The Orders page as a dealer meets it, over a ledger of 5 sales and one of 100,000, in both
// layouts: the time from pressing its tab to its first paint (the first showing and the
// later ones), and while Rpt Std writes the period's report, the longest time the window
// answers no event. Run: QT_QPA_PLATFORM=offscreen build/test/bin/tonvale_orders_bench
#include "data/SalesRecord.h"
#include "data/TuData.h"
#include "ledger/FirstStore.h"
#include "tests/app/RecordedMessages.h"
#include "tests/support/ReferenceTables.h"
#include "tests/support/SampleSale.h"
#include "ui/MainForm.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {

// A user folder with the store 0S1001 at Florence, Alabama, and `count` sales of July 2015
// (one report period of them all), 40 grades over 67 counties.
void makeLedger(const QString& sharedParent, const QString& userParent, int count) {
    TuData data(DataFolders::under(sharedParent, userParent));
    SetUpFirstStore(data, {.name = QStringLiteral("Hill Farm Supply"),
                           .zip = QStringLiteral("35630"),
                           .shipperId = QStringLiteral("123456")});
    std::vector<SalesRecord> sales;
    sales.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        SalesRecord sale = SampleSale();
        sale.COUNTY = QStringLiteral("%1").arg(1 + 2 * (i % 67), 3, 10, QLatin1Char('0'));
        sale.GRADE = QStringLiteral("%1-10-10").arg(i % 40);
        sale.N = QStringLiteral("%1").arg(10 * (i % 40), 3, 10, QLatin1Char('0'));
        sales.push_back(std::move(sale));
    }
    AppendSalesRecords(data.UFTRS, sales);
    data.UFTRS.saveToFile();
}

// The time from the tab press to the end of the paint it causes.
double secondsToShow(TMainForm& window, int tab) {
    QApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    window.tabs()->setCurrentIndex(tab);
    window.tabs()->currentWidget()->repaint();
    QApplication::processEvents();
    return double(clock.nsecsElapsed()) / 1e9;
}

// The longest gap between two ticks of a 5 ms timer while the work runs and for a moment
// after: how long the window at most answered no event.
template <typename Work> double longestStall(Work work, const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start(5);
    last = clock.nsecsElapsed();
    work();
    while (!done())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    longest = std::max(longest, clock.nsecsElapsed() - last);
    return double(longest) / 1e9;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir shared;
    CopyReferenceTables(shared.path());
    QTextStream out(stdout);
    out << "sales\tlayout\tOrders, first showing\tagain\tafter one more sale\t"
           "Rpt Std, longest stall (s)\n";
    for (const int count : {5, 100000}) {
        QTemporaryDir user;
        makeLedger(shared.path(), user.path(), count);
        for (const bool pad : {false, true}) {
            RecordedMessages messages;
            TuData data(DataFolders::under(shared.path(), user.path()));
            std::unique_ptr<TMainForm> window;
            // As the program starts it: the window paints, then reads the sales.
            const auto reading = TMainForm::SalesReading::AfterFirstPaint;
            if (pad)
                window = std::make_unique<TPadForm>(data, messages, nullptr, reading);
            else
                window = std::make_unique<TPhoneForm>(data, messages, nullptr, reading);
            window->show();
            while (!data.UFTRS.rowsRead())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            QApplication::processEvents();
            const int orders = pad ? 1 : 2;
            const double first = secondsToShow(*window, orders);
            double again = 0;
            for (int round = 0; round < 3; ++round) {
                secondsToShow(*window, 0);
                again = std::max(again, secondsToShow(*window, orders));
            }
            // One more sale saved on the Start page, then the Orders page again.
            window->showProductTab();
            for (const char* name : {"N", "P", "K"})
                window->findChild<QLineEdit*>(QString::fromLatin1(name))
                    ->setText(QStringLiteral("10"));
            window->findChild<QLineEdit*>(QStringLiteral("Quantity"))->setText(QStringLiteral("2"));
            window->findChild<QPushButton*>(QStringLiteral("Submit"))->click();
            const double afterSale = secondsToShow(*window, orders);
            auto* getHistory =
                window->findChild<QPushButton*>(pad ? QStringLiteral("Button4")
                                                    : QStringLiteral("btnGetHistory"));
            if (data.UFTRS.filtered())
                getHistory->click(); // a store filter: the first press shows every sale
            getHistory->click();
            auto* report = window->findChild<QPushButton*>(QStringLiteral("TonnageReport"));
            const QString before = window->notice();
            const double stall = longestStall([&] { report->click(); },
                                              [&] { return window->notice() != before; });
            QTextStream(stderr) << window->notice() << ' ' << messages.shown.join(u'|') << '\n';
            out << count << '\t' << (pad ? "tablet" : "phone") << '\t' << first << '\t' << again
                << '\t' << afterSale << '\t' << stall << '\n';
            out.flush();
        }
    }
    return 0;
}
