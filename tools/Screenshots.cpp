// Writes pictures of the window, in both layouts, into a folder:
//   tonvale-screenshots OUTPUT_DIR
// First every page as it opens on a fresh user folder, then the pages at work over example
// data: the Orders page with a selected period, the printed report, a listed backup file, the
// firm editor, the state setup and the Import Sales dialog at each of its steps. Runs on any Qt
// platform, the offscreen one included; the user folder is a fresh temporary one unless
// TONVALE_USER_DOCUMENTS is set.
#include "app/Startup.h"
#include "data/TuData.h"
#include "reports/ReportFile.h"
#include "rules/ReportSelection.h"
#include "tests/support/Children.h"
#include "ui/BackupPage.h"
#include "ui/FileDialogs.h"
#include "ui/FirmsPage.h"
#include "ui/ImportSalesDialog.h"
#include "ui/MessageBoxes.h"
#include "ui/Navigator.h"
#include "ui/OrdersPage.h"
#include "ui/ProductPage.h"
#include "ui/StatePage.h"
#include "ui/Switch.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>

namespace {

class SilentMessages : public MessageBoxes {
public:
    void inform(const QString& text) override { QTextStream(stderr) << text << '\n'; }
    void error(const QString& text) override { QTextStream(stderr) << text << '\n'; }
    bool confirm(const QString&) override { return false; }
    bool confirmDeletion(const QString&) override { return true; } // a folder of its own
    bool confirmDespiteWarning(const QString&) override { return false; }
    SaveChoice askToSave(const QString&) override { return SaveChoice::Discard; }
};

class Shooter {
public:
    Shooter(TMainForm& window, const QDir& out, const QString& layout)
        : m_window(window), m_out(out), m_layout(layout) {}

    void shoot(const QString& what) { shootWidget(&m_window, what); }
    void shootWidget(QWidget* widget, const QString& what) {
        QApplication::processEvents();
        widget->grab().save(m_out.filePath(QStringLiteral("%1-%2.png").arg(m_layout, what)));
    }
    void showTab(const QString& caption) {
        QTabWidget* tabs = m_window.tabs();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption)
                tabs->setCurrentIndex(i);
    }
    bool isPad() const { return m_window.arrangement() == TMainForm::Arrangement::Pad; }

private:
    TMainForm& m_window;
    QDir m_out;
    QString m_layout;
};

void shootEveryPage(TMainForm& window, Shooter& shooter) {
    QTabWidget* tabs = window.tabs();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        shooter.shoot(tabs->tabText(i).toLower());
    }
}

// The same pages as a maximised window shows them on a common 1600 by 1000 desktop.
void shootMaximised(TMainForm& window, Shooter& shooter) {
    const QSize before = window.size();
    window.resize(1600, 1000);
    QTabWidget* tabs = window.tabs();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        shooter.shoot(tabs->tabText(i).toLower() + QStringLiteral("-maximised"));
    }
    window.resize(before);
}

void shootCatalogue(TMainForm& window, Shooter& shooter) {
    window.showProductTab();
    window.showCataloguePanel(true);
    shooter.shoot(QStringLiteral("catalogue"));
    window.showCataloguePanel(false);
}

void enterSales(TMainForm& window) {
    window.showProductTab();
    ProductPage* product = window.product();
    for (const char* n : {"10", "20", "5"}) {
        child<QLineEdit>(product, "N")->setText(QString::fromLatin1(n));
        child<QLineEdit>(product, "P")->setText(QStringLiteral("10"));
        child<QLineEdit>(product, "K")->setText(QStringLiteral("10"));
        child<QLineEdit>(product, "Quantity")->setText(QStringLiteral("2.5"));
        product->QuantityExit();
        child<QPushButton>(product, "Submit")->click();
    }
}

void shootOrders(TMainForm& window, Shooter& shooter) {
    OrdersPage* orders = window.orders();
    auto* getHistory = child<QPushButton>(orders, shooter.isPad() ? "Button4" : "btnGetHistory");
    if (window.data().UFTRS.filtered()) // a store filter: the first click shows every sale
        getHistory->click();
    getHistory->click();
    child<QComboBox>(orders, "cbReportOptions")->setCurrentIndex(0);
    orders->cbReportOptionsClosePopup(0);
    child<QRadioButton>(orders, "R2")->click();
    child<QPushButton>(orders, "UFTRSRefreshCard")->click();
    child<QPushButton>(orders, "TonnageReport")->click();
    shooter.showTab(QStringLiteral("Orders"));
    shooter.shoot(QStringLiteral("orders-period"));
    shooter.showTab(shooter.isPad() ? QStringLiteral("Report") : QStringLiteral("Backup"));
    shooter.shoot(QStringLiteral("orders-report"));
}

void shootBackup(TMainForm& window, Shooter& shooter) {
    BackupPage* backup = window.backup();
    child<QPushButton>(backup, "ImportAscii")->click();
    child<QComboBox>(backup, "cbImportXML")->setCurrentIndex(0);
    backup->btnShowClick(); // the list keeps showing the file beside its text
    shooter.showTab(shooter.isPad() ? QStringLiteral("Report") : QStringLiteral("Backup"));
    shooter.shoot(QStringLiteral("backup-file"));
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

void saveProduct(QWidget* dialog, const char* name, const char* code, const char* n, const char* p,
                 const char* k, int container, bool fertilizer = true) {
    child<QPushButton>(dialog, "btnNewProduct")->click();
    child<QLineEdit>(dialog, "ProductName")->setText(QString::fromLatin1(name));
    child<QCheckBox>(dialog, "NotFertilizer")->setChecked(!fertilizer);
    child<QLineEdit>(dialog, "ProductCode")->setText(QString::fromLatin1(code));
    child<QLineEdit>(dialog, "ProductN")->setText(QString::fromLatin1(n));
    child<QLineEdit>(dialog, "ProductP")->setText(QString::fromLatin1(p));
    child<QLineEdit>(dialog, "ProductK")->setText(QString::fromLatin1(k));
    child<QComboBox>(dialog, "ProductContainer")->setCurrentIndex(container);
    child<QPushButton>(dialog, "btnSaveProduct")->click();
}

void shootImportSales(TMainForm& window, Shooter& shooter, const QDir& folder) {
    const QString path = folder.filePath(QStringLiteral("invoices.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(invoiceExport);
    file.close();
    OneFile dialogs(path);
    window.setFileDialogs(dialogs);
    child<QPushButton>(window.backup(), "btnImportSales")->click();
    auto* dialog = window.findChild<ImportSalesDialog*>();
    if (!dialog)
        return;
    auto* steps = child<QTabWidget>(dialog, "Steps");
    child<QPushButton>(dialog, "btnChooseExport")->click();
    shooter.shootWidget(dialog, QStringLiteral("import-sales-columns"));
    saveProduct(dialog, "Custom blend", "000", "", "", "", 0);
    saveProduct(dialog, "Urea 46-0-0", "", "46", "0", "0", 1);
    saveProduct(dialog, "Seed corn", "", "", "", "", 0, false);
    child<QPushButton>(dialog, "btnPreview")->click();
    shooter.shootWidget(dialog, QStringLiteral("import-sales-preview"));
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
    shooter.shoot(QStringLiteral("firms-retail"));
    child<QRadioButton>(firms, "C4")->click();
    shooter.shoot(QStringLiteral("firms-stores"));
}

void shootStateSetup(TMainForm& window, Shooter& shooter) {
    StatePage* page = window.statePage();
    auto* states = child<QComboBox>(page, "AllStatesTax");
    states->setCurrentIndex(states->findText(QStringLiteral("Georgia"), Qt::MatchExactly));
    page->AllStatesTaxClosePopup();
    if (shooter.isPad()) {
        child<Switch>(window.firms(), "swSetupStateInfo")->setChecked(true);
        window.showFirmsTab();
    } else {
        shooter.showTab(QStringLiteral("State"));
    }
    shooter.shoot(QStringLiteral("state-setup"));
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: tonvale-screenshots OUTPUT_DIR\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.absolutePath());
    SilentMessages messages;
    for (const QString& layout : {QStringLiteral("phone"), QStringLiteral("pad")}) {
        QTemporaryDir user;
        if (qEnvironmentVariableIsEmpty("TONVALE_USER_DOCUMENTS"))
            qputenv("TONVALE_USER_DOCUMENTS", user.path().toLocal8Bit());
        const QStringList args{QStringLiteral("tonvale"),
                               layout == QLatin1String("pad") ? QStringLiteral("Pad") : QString()};
        std::optional<Program> program = startProgram(
            args, DataFolders::fromEnvironment(QApplication::applicationDirPath()), messages);
        if (!program)
            return 1;
        TMainForm& window = *program->window;
        window.show();
        Shooter shooter(window, out, layout);
        shootEveryPage(window, shooter);

        if (!program->data->ExampleData) {
            window.CreateExampleDataClick();
            enterSales(window);
            shootOrders(window, shooter);
            shootBackup(window, shooter);
            shootFirms(window, shooter);
            shootStateSetup(window, shooter);
            shootImportSales(window, shooter, QDir(user.path()));
            shootCatalogue(window, shooter);
            shootMaximised(window, shooter);
            window.RestoreExampleDataClick();
        }
        finishProgram(*program, messages);
        if (user.isValid() && qgetenv("TONVALE_USER_DOCUMENTS") == user.path().toLocal8Bit())
            qunsetenv("TONVALE_USER_DOCUMENTS");
    }
    return 0;
}
