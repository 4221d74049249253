// Writes pictures of the window, in both layouts, into a folder (docs/ keeps them):
//   tonvale-screenshots OUTPUT_DIR
//   QT_SCALE_FACTOR=2 tonvale-screenshots --scaled 2x OUTPUT_DIR
// First the setup form of a fresh user folder, then over example data every page, two
// menus, the printed report, a listed backup file, the firm editor, the state setup, the
// catalogue, the Import Sales dialog at each of its steps, the pages in a maximised window
// and (tablet) the help; with --scaled, the
// Orders page of both layouts at the scale the run was started with. Runs on any Qt
// platform, the offscreen one included.
#include "app/Startup.h"
#include "data/TuData.h"
#include "reports/ReportFile.h"
#include "rules/ReportSelection.h"
#include "tests/support/Children.h"
#include "ui/BackupPage.h"
#include "ui/BottomTabs.h"
#include "ui/FileDialogs.h"
#include "ui/FirmsPage.h"
#include "ui/ImportSalesDialog.h"
#include "ui/MessageBoxes.h"
#include "ui/Navigator.h"
#include "ui/OrdersPage.h"
#include "ui/ProductPage.h"
#include "ui/StartPage.h"
#include "ui/StatePage.h"
#include "ui/Switch.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>

namespace {

// Answers in place of a person so that a run is never held up by a message box: texts go to
// stderr, and each question gets a fixed reply. Plain confirmations and warnings are declined,
// deletions are accepted, and an offer to save is discarded.
class SilentMessages : public MessageBoxes {
public:
    void inform(const QString& text) override { QTextStream(stderr) << text << '\n'; }
    void error(const QString& text) override { QTextStream(stderr) << text << '\n'; }
    bool confirm(const QString&) override { return false; }
    bool confirmDeletion(const QString&) override { return true; } // a folder of its own
    bool confirmDespiteWarning(const QString&) override { return false; }
    SaveChoice askToSave(const QString&) override { return SaveChoice::Discard; }
};

// Ties one window to an output folder and a layout name, which together decide where each picture
// goes. It keeps a reference to the window, so it must not outlive the running program that owns
// that window.
class Shooter {
public:
    Shooter(TMainForm& window, const QDir& out, const QString& layout)
        : m_window(window), m_out(out), m_layout(layout) {}

    // docs/screenshot-<layout>-<what>.png
    QString fileOf(const QString& what) const {
        // With layout "phone" and what "orders" this gives screenshot-phone-orders.png in the
        // output folder. The two-argument arg() fills both places in one pass, so a percent sign
        // inside a name is not taken for a placeholder.
        return m_out.filePath(QStringLiteral("screenshot-%1-%2.png").arg(m_layout, what));
    }
    void shoot(const QString& what) { shootWidget(&m_window, what); }
    void shootWidget(QWidget* widget, const QString& what) {
        // Tab changes, resizes and new texts post layout and paint events. Handling them first
        // lets the picture show the settled window instead of a half-updated one.
        QApplication::processEvents();
        // The .png ending picks the image format, and a picture of the same name from an earlier
        // run is replaced.
        widget->grab().save(fileOf(what));
    }
    // The window with one of its menus open, as the dealer sees it.
    void shootMenu(const char* menuName, const QString& what) {
        auto* menu = m_window.findChild<QMenu*>(QString::fromLatin1(menuName));
        QMenuBar* bar = m_window.menuBar();
        // The lower left corner of the menu's title, in window coordinates. The same point serves
        // twice: mapped to the screen to open the menu, and unmapped to paint it into the picture.
        const QPoint at =
            bar->mapTo(&m_window, bar->actionGeometry(menu->menuAction()).bottomLeft());
        // popup() returns at once, whereas exec() would wait here until somebody closed the menu.
        menu->popup(m_window.mapToGlobal(at));
        QApplication::processEvents();
        // An open menu is a top-level window of its own, so grabbing the main window leaves it
        // out. It is grabbed separately and painted over the picture.
        QPixmap picture = m_window.grab();
        QPainter painter(&picture);
        painter.drawPixmap(at, menu->grab());
        // The painter has to let go of the pixmap before the pixmap is saved.
        painter.end();
        menu->hide();
        picture.save(fileOf(what));
    }
    // Finds the page by its caption, so the order of the tabs may differ between the layouts. If
    // no caption matches, the current page stays in front.
    void showTab(const QString& caption) {
        QTabWidget* tabs = m_window.tabs();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabCaption(tabs, i) == caption)
                tabs->setCurrentIndex(i);
    }
    // Asks the window for its real arrangement rather than comparing the layout name, which is
    // used for file names only.
    bool isPad() const { return m_window.arrangement() == TMainForm::Arrangement::Pad; }

private:
    TMainForm& m_window;
    QDir m_out;
    QString m_layout;
};

// First use: the setup form on the Start page, filled in as a dealer would.
void shootSetup(TMainForm& window, Shooter& shooter) {
    StartPage* start = window.start();
    // Each pair is the object name of a line edit on the Start page and the text to put into it. A
    // field renamed there has to be renamed here too. The form is only filled in for the picture;
    // no button is pressed.
    const std::pair<const char*, const char*> typed[] = {{"StoreName", "Hill Farm Supply"},
                                                         {"StoreAddress", "12 Court St"},
                                                         {"StoreZip", "35630"},
                                                         {"StorePhone", "(256) 555-0100"},
                                                         {"StoreEmail", "office@hillfarm.example"},
                                                         {"StoreShipperID", "9126"}};
    for (const auto& [name, text] : typed)
        child<QLineEdit>(start, name)->setText(QString::fromLatin1(text));
    window.showStartTab();
    shooter.shoot(QStringLiteral("setup"));
}

// The same pages as a maximised window shows them on a common 1600 by 1000 desktop.
void shootMaximised(TMainForm& window, Shooter& shooter) {
    // The size is put back at the end, so pictures taken afterwards have the usual dimensions.
    const QSize before = window.size();
    window.resize(1600, 1000);
    QTabWidget* tabs = window.tabs();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // The caption becomes part of the file name: the tab "Orders" on the phone layout gives
        // screenshot-phone-orders-maximised.png.
        shooter.shoot(tabCaption(tabs, i).toLower() + QStringLiteral("-maximised"));
    }
    window.resize(before);
}

void shootCatalogue(TMainForm& window, Shooter& shooter) {
    window.showProductTab();
    window.showCataloguePanel(true);
    shooter.shoot(QStringLiteral("catalogue"));
    // Closed again so that the panel does not show up in later pictures.
    window.showCataloguePanel(false);
}

// Submits three sales through the Product page as typed input, alike except for the first number
// (10, 20 and 5), each with a quantity of 2.5. The Orders and report pictures need them, so this
// runs before shootOrders.
void enterSales(TMainForm& window) {
    ProductPage* product = window.product();
    for (const char* n : {"10", "20", "5"}) {
        // Brought to the front in every round, so a round does not depend on which page the
        // previous Submit left showing.
        window.showProductTab();
        child<QLineEdit>(product, "N")->setText(QString::fromLatin1(n));
        child<QLineEdit>(product, "P")->setText(QStringLiteral("10"));
        child<QLineEdit>(product, "K")->setText(QStringLiteral("10"));
        child<QLineEdit>(product, "Quantity")->setText(QStringLiteral("2.5"));
        // setText() neither moves the focus nor emits editingFinished, so the handler for leaving
        // the field is called by hand before Submit.
        product->QuantityExit();
        child<QPushButton>(product, "Submit")->click();
    }
}

// Takes two pictures, the Orders page and then the Backup page after the report button was
// pressed. The suffix is empty in a normal run; a scaled run passes "-2x", for example, which
// gives screenshot-phone-orders-2x.png and keeps the plain picture.
void shootOrders(TMainForm& window, Shooter& shooter, const QString& suffix = {}) {
    OrdersPage* orders = window.orders();
    // The two layouts have different buttons for this, so the name is chosen by arrangement.
    auto* getHistory = child<QPushButton>(orders, shooter.isPad() ? "Button4" : "btnGetHistory");
    if (window.data().UFTRS.filtered()) // a store filter: the first click shows every sale
        getHistory->click();
    getHistory->click(); // the period it shows first is chosen
    child<QRadioButton>(orders, "R2")->click();
    child<QPushButton>(orders, "UFTRSRefreshCard")->click();
    child<QPushButton>(orders, "TonnageReport")->click();
    shooter.showTab(QStringLiteral("Orders"));
    shooter.shoot(QStringLiteral("orders") + suffix);
    shooter.showTab(QStringLiteral("Backup"));
    shooter.shoot(QStringLiteral("report") + suffix);
}

void shootBackup(TMainForm& window, Shooter& shooter) {
    BackupPage* backup = window.backup();
    child<QPushButton>(backup, "ImportAscii")->click();
    child<QComboBox>(backup, "cbImportXML")->setCurrentIndex(0);
    // Called directly because setCurrentIndex(0) emits no change signal when the first entry is
    // already the current one.
    backup->btnShowClick(); // the list keeps showing the file beside its text
    shooter.showTab(QStringLiteral("Backup"));
    shooter.shoot(QStringLiteral("backup"));
}

// The file dialog answered with one file.
class OneFile : public FileDialogs {
public:
    explicit OneFile(QString path) : m_path(std::move(path)) {}
    QString openReportFile(const QString&) override { return m_path; }
    QString openSalesExport(const QString&) override { return m_path; }

private:
    QString m_path;
};

// An export of the invoicing system with a custom blend, urea by the pound, seed and a line
// whose ZIP code lost its first digit.
const char* const invoiceExport =
    "Invoice,Date,Customer,ZIP,Product,N,P,K,Qty,UOM,Container\r\n"
    "10231,2016-03-02,Smith Farms,40507,Custom blend,10,10,10,12.5,TON,Bulk\r\n"
    "10232,2016-03-03,Jones Lawn,40507,Urea 46-0-0,,,,1250,LB,Bag\r\n"
    "10232,2016-03-03,Jones Lawn,40507,Seed corn,,,,4,BAG,Bag\r\n"
    "10233,2016-03-04,\"Hill, Ann\",4050,Custom blend,20,5,5,3,TON,Bulk\r\n"
    "10234,2016-03-07,Brown Acres,40511,Potash 0-0-60,,,,2,TON,Bulk\r\n";

// Fills in one product on the import dialog: New first, then the fields, then Save. Empty texts
// leave a field blank, and container is the zero-based position in the combo box, so the urea call
// with 1 takes the second entry.
void saveProduct(QWidget* dialog, const char* name, const char* code, const char* n, const char* p,
                 const char* k, int container, bool fertilizer = true) {
    child<QPushButton>(dialog, "btnNewProduct")->click();
    child<QLineEdit>(dialog, "ProductName")->setText(QString::fromLatin1(name));
    // The box states the opposite of the parameter: fertilizer = false, as for the seed, ticks it.
    child<QCheckBox>(dialog, "NotFertilizer")->setChecked(!fertilizer);
    child<QLineEdit>(dialog, "ProductCode")->setText(QString::fromLatin1(code));
    child<QLineEdit>(dialog, "ProductN")->setText(QString::fromLatin1(n));
    child<QLineEdit>(dialog, "ProductP")->setText(QString::fromLatin1(p));
    child<QLineEdit>(dialog, "ProductK")->setText(QString::fromLatin1(k));
    child<QComboBox>(dialog, "ProductContainer")->setCurrentIndex(container);
    child<QPushButton>(dialog, "btnSaveProduct")->click();
}

// Writes the sample export into the given folder and walks the import dialog through it. It leaves
// without pictures if the file cannot be written or the dialog does not appear.
void shootImportSales(TMainForm& window, Shooter& shooter, const QDir& folder) {
    const QString path = folder.filePath(QStringLiteral("invoices.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(invoiceExport);
    // Closing flushes the buffered text to disk before the dialog reads the file.
    file.close();
    OneFile dialogs(path);
    // Installed before any button is clicked, so that choosing the export is answered with the
    // file just written.
    window.setFileDialogs(dialogs);
    child<QPushButton>(window.backup(), "btnImportSales")->click();
    // click() runs its handler to the end before returning, so this line is reached only if the
    // dialog was opened without waiting for its result.
    auto* dialog = window.findChild<ImportSalesDialog*>();
    if (!dialog)
        return;
    auto* steps = child<QTabWidget>(dialog, "Steps");
    child<QPushButton>(dialog, "btnChooseExport")->click();
    shooter.shootWidget(dialog, QStringLiteral("import-sales-columns"));
    // The names match the Product column of the export letter for letter. Three of its four
    // products are entered; Potash 0-0-60 is left out.
    saveProduct(dialog, "Custom blend", "000", "", "", "", 0);
    saveProduct(dialog, "Urea 46-0-0", "", "46", "0", "0", 1);
    saveProduct(dialog, "Seed corn", "", "", "", "", 0, false);
    child<QPushButton>(dialog, "btnPreview")->click();
    shooter.shootWidget(dialog, QStringLiteral("import-sales-preview"));
    // Pages count from zero, so 3 is the fourth. The first page is pictured last, when the file
    // has already been chosen.
    steps->setCurrentIndex(3);
    shooter.shootWidget(dialog, QStringLiteral("import-sales-products"));
    steps->setCurrentIndex(0);
    shooter.shootWidget(dialog, QStringLiteral("import-sales-file"));
    dialog->close();
}

void shootFirms(TMainForm& window, Shooter& shooter) {
    FirmsPage* firms = window.firms();
    window.showFirmsTab();
    child<QRadioButton>(firms, "C2")->click();
    child<Navigator>(firms, "BindNavigator1")->button(Navigator::Action::Next)->click();
    shooter.shoot(QStringLiteral("firms"));
    // Clicked after the picture, so that it does not affect what the picture shows.
    child<QRadioButton>(firms, "C4")->click();
}

void shootStateSetup(TMainForm& window, Shooter& shooter) {
    StatePage* page = window.statePage();
    auto* states = child<QComboBox>(page, "AllStatesTax");
    // An exact match keeps a longer name containing the same word from being picked. findText()
    // gives -1 if there is none, which would clear the selection.
    states->setCurrentIndex(states->findText(QStringLiteral("Georgia"), Qt::MatchExactly));
    // No popup was opened, so its closing handler is called by hand to make the choice take
    // effect.
    page->AllStatesTaxClosePopup();
    // On the tablet the state setup is reached by a switch on the Firms page; the phone layout has
    // a tab for it.
    if (shooter.isPad()) {
        child<Switch>(window.firms(), "swSetupStateInfo")->setChecked(true);
        window.showFirmsTab();
    } else {
        shooter.showTab(QStringLiteral("State"));
    }
    shooter.shoot(QStringLiteral("state"));
}

// Help > Contents beside the window.
void shootHelp(TMainForm& window, const QDir& out) {
    window.showHelp();
    // Found by object name while still open, so showHelp() has to return without waiting for the
    // dialog to close. The same goes for showAbout() below. The file names carry no layout, as
    // only the tablet run calls this.
    auto* help = window.findChild<QDialog*>(QStringLiteral("HelpContents"));
    QApplication::processEvents();
    help->grab().save(out.filePath(QStringLiteral("screenshot-help.png")));
    help->close();
    window.showAbout();
    auto* about = window.findChild<QDialog*>(QStringLiteral("AboutDialog"));
    QApplication::processEvents();
    about->grab().save(out.filePath(QStringLiteral("screenshot-about.png")));
    about->close();
}

// The window at the screen's scale factor, as this run was started (QT_SCALE_FACTOR): the
// Orders page over example data, in a window that fits the screen.
int shootScaled(const QDir& out, MessageBoxes& messages, const QString& layout,
                const QString& suffix) {
    // Declared before the program, so it is destroyed after it: the folder is still there while
    // the program closes.
    QTemporaryDir user;
    // Must be set before DataFolders::fromEnvironment reads the environment. Unlike the normal
    // run, a value set by the caller is replaced, so each scaled layout starts in a new folder.
    qputenv("TONVALE_USER_DOCUMENTS", user.path().toLocal8Bit());
    // Built like a command line, with the program name first. "Pad" selects the tablet
    // arrangement, and the phone passes an empty text.
    const QStringList args{QStringLiteral("tonvale"),
                           layout == QLatin1String("tablet") ? QStringLiteral("Pad") : QString()};
    std::optional<Program> program = startProgram(
        args, DataFolders::fromEnvironment(QApplication::applicationDirPath()), messages);
    if (!program)
        return 1;
    TMainForm& window = *program->window;
    window.show();
    window.CreateExampleDataClick();
    enterSales(window);
    Shooter shooter(window, out, layout);
    shootOrders(window, shooter, u'-' + suffix);
    window.showStartTab();
    shooter.shoot(QStringLiteral("start-") + suffix);
    window.RestoreExampleDataClick();
    finishProgram(*program, messages);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // Created before the arguments are read, because it takes Qt's own options such as -platform
    // out of them. The count below then sees only this tool's arguments.
    QApplication app(argc, argv);
    QStringList arguments = QApplication::arguments();
    // "--scaled SUFFIX": one picture of each layout at the scale this run was started with.
    const qsizetype scaled = arguments.indexOf(QStringLiteral("--scaled"));
    QString suffix;
    // indexOf() gives -1 if the option is absent, and a suffix has to follow it. For "--scaled 2x
    // docs" the index is 1, the suffix becomes "2x", and removing two entries leaves the program
    // name and "docs".
    if (scaled > 0 && scaled + 1 < arguments.size()) {
        suffix = arguments.at(scaled + 1);
        arguments.remove(scaled, 2);
    }
    // Exit code 2 means wrong usage; 1 means that the program could not be started for one of the
    // layouts.
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: tonvale-screenshots OUTPUT_DIR\n";
        return 2;
    }
    const QDir out(arguments.at(1));
    // Saving a pixmap does not create folders, so the whole path is made first. An existing folder
    // is fine.
    QDir().mkpath(out.absolutePath());
    SilentMessages messages;
    if (!suffix.isEmpty()) {
        for (const QString& layout : {QStringLiteral("phone"), QStringLiteral("tablet")})
            if (shootScaled(out, messages, layout, suffix) != 0)
                return 1;
        return 0;
    }
    for (const QString& layout : {QStringLiteral("phone"), QStringLiteral("tablet")}) {
        QTemporaryDir user;
        // A folder named by the caller is kept and then serves both layouts. Otherwise each layout
        // gets its own temporary folder, so the tablet does not find the phone's data.
        if (qEnvironmentVariableIsEmpty("TONVALE_USER_DOCUMENTS"))
            qputenv("TONVALE_USER_DOCUMENTS", user.path().toLocal8Bit());
        const QStringList args{QStringLiteral("tonvale"), layout == QLatin1String("tablet")
                                                              ? QStringLiteral("Pad")
                                                              : QString()};
        std::optional<Program> program = startProgram(
            args, DataFolders::fromEnvironment(QApplication::applicationDirPath()), messages);
        if (!program)
            return 1;
        TMainForm& window = *program->window;
        window.show();
        Shooter shooter(window, out, layout);
        // Comes before the example data, as the form belongs to a user folder that has not been
        // set up yet.
        if (program->data->FirstTime)
            shootSetup(window, shooter);

        // If the folder is already showing example data, this whole series is skipped and the
        // program is just closed.
        if (!program->data->ExampleData) {
            window.CreateExampleDataClick();
            window.showStartTab();
            shooter.shoot(QStringLiteral("start"));
            if (!shooter.isPad()) {
                window.showProductTab();
                shooter.shoot(QStringLiteral("product"));
            }
            shooter.shootMenu("FileMenu", QStringLiteral("menu-file"));
            shooter.shootMenu("EditMenu", QStringLiteral("menu-edit"));
            // The order matters from here: the sales feed the Orders page and report, and the
            // maximised pictures come late so that the pages are already filled.
            enterSales(window);
            shootOrders(window, shooter);
            shootBackup(window, shooter);
            shootFirms(window, shooter);
            shootStateSetup(window, shooter);
            shootImportSales(window, shooter, QDir(user.path()));
            shootCatalogue(window, shooter);
            shootMaximised(window, shooter);
            if (shooter.isPad())
                shootHelp(window, out);
            // Undoes CreateExampleDataClick before the program is closed.
            window.RestoreExampleDataClick();
        }
        finishProgram(*program, messages);
        // True only if this round set the variable itself. Clearing it lets the next layout see it
        // as empty and use its own folder instead of this one, which is deleted at the end of the
        // round. A value from the caller differs from the path and stays.
        if (user.isValid() && qgetenv("TONVALE_USER_DOCUMENTS") == user.path().toLocal8Bit())
            qunsetenv("TONVALE_USER_DOCUMENTS");
    }
    return 0;
}
