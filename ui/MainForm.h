#pragma once

#include "ledger/SaleUndo.h"
#include "ui/WindowState.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class BackupPage;
class FileDialogs;
class CataloguePanel;
class FirmsPage;
class MessageBoxes;
class OrdersPage;
class ProductPage;
class QAction;
class QDialog;
class ElidedLabel;
class QLabel;
class QPushButton;
class SalesTableModel;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class StartPage;
class StatePage;
class TuData;
class UserFolderWatch;
class QUrl;

// The window's caption. The program uses it as its display name too, so that the platform
// shows it once in the title bar and it heads every message box.
inline const QString windowCaption = QStringLiteral("Tonvale Beta 1.7");

// The main window. It owns the pages and places them in the phone arrangement (six narrow
// pages) or the tablet arrangement (four wide pages, two panels side by side); the pages
// behave the same in both.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    enum class Arrangement { Phone, Pad };
    // When the window reads the sales: at once, or once it has painted for the first time
    // (as the program starts it, so that a large ledger does not delay the window).
    enum class SalesReading { AtOnce, AfterFirstPaint };

    TMainForm(TuData& dataModule, MessageBoxes& messages, Arrangement arrangement,
              QWidget* parent = nullptr, SalesReading salesReading = SalesReading::AtOnce);
    ~TMainForm() override;

    Arrangement arrangement() const { return m_arrangement; }
    TuData& data() const { return m_data; }
    MessageBoxes& messages() const { return m_messages; }
    WindowState& state() { return m_state; }

    StartPage* start() const { return m_start; }
    ProductPage* product() const { return m_product; }
    CataloguePanel* catalogue() const { return m_catalogue; }
    OrdersPage* orders() const { return m_orders; }
    BackupPage* backup() const { return m_backup; }
    FirmsPage* firms() const { return m_firms; }
    StatePage* statePage() const { return m_statePage; }
    QTabWidget* tabs() const { return m_tabs; }

    // Opens a URL with the desktop's handler (a mail message, a folder); false when none takes
    // it. Replaceable so that tests start no other program.
    std::function<bool(const QUrl&)> openUrl;

    // The file dialogs the pages open; tests put recorded ones in their place.
    FileDialogs& fileDialogs() const { return *m_fileDialogs; }
    void setFileDialogs(FileDialogs& dialogs) { m_fileDialogs = &dialogs; }

    // The status line says what just happened. After a file was written it also offers to
    // open the file's folder.
    void showNotice(const QString& text);
    void showFileWritten(const QString& text, const QString& filePath);
    QString notice() const;
    QPushButton* openFolderButton() const { return m_openFolder; }

    // Work that closing the window would lose: the sale typed on the Product page (Save
    // enabled) and a firm or state record being edited. Empty when there is none.
    QString unsavedWork() const;
    // Saves that work; false (after saying why) when something could not be saved.
    bool saveUnsavedWork();
    void discardUnsavedWork();
    // Asks what to do with unsaved work, if any, with the question made of its description,
    // and saves or drops it; false when the dealer cancels or a save fails.
    bool settleUnsavedWork(QString (*question)(const QString& what));

    // Moves the dealer's tables to the database at uri, or to the user folder's files when
    // empty (see data/DatabaseChoice.h): checks uri by connecting once, settles unsaved work,
    // offers to copy the tables where the target holds none, keeps the choice and shows the
    // tables from their new place. Says why when nothing moved; true when they moved.
    bool useDatabase(const QString& uri);

    // Runs work that takes long (a report of a large ledger) on a thread of its own, the
    // window painting and showing what it does meanwhile; see ui/BackgroundWork.h.
    void runInBackground(const QString& what, const std::function<void()>& work);

    // The dealer's last deletion of sales, which Edit > Undo takes back; the pages that
    // delete sales go through it and then call undoChanged().
    SaleUndo& undo() { return m_undo; }
    void undoChanged();
    void undoLastChange();
    void showHelp();  // Help > Contents: the README's part for the dealer
    void showAbout(); // what the program is, with the sources of its reference data
    // File > Import Sales: the Backup page's "Import Sales" dialog.
    QAction* importSalesAction() const { return m_importSales; }

    // Page switching that handlers use.
    void showStartTab();
    void showProductTab(); // the tablet shows the product panel on its Start page
    void showFirmsTab();
    void showStateSetup(bool visible); // the tablet's state panel beside the firm editor
    void openStateSetup();             // the state page, or the tablet's state panel, at once
    void showCataloguePanel(bool visible);

    void FormResize();
    // Copies the firm table's current row, a store, to the Start page and makes it current.
    void ApplyStoreDefaults();
    // Refills the store list; false when there is no store.
    bool FillStoreList();
    void TabItem6Click();
    void EditButton1Click();
    // First use: the first store from the Start page, and the example data.
    void btnFirstTimeClick();
    void CreateExampleDataClick();
    void RestoreExampleDataClick();

signals:
    // View > Phone Layout or Tablet Layout: the program shows the window in the other layout.
    void arrangementWanted(TMainForm::Arrangement arrangement);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;      // fits the screen once its frame is known
    void keyReleaseEvent(QKeyEvent* event) override; // FormKeyUp
    // Asks to save, discard or keep unsaved work before the window closes.
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FormCreate();
    void readSales();
    void bindControls();
    void connectWindowHandlers();
    void connectPages();
    void addStatusLine();
    void addMenus();
    // The window's size, place and page as they were when it last closed (in the user
    // folder's settings, one set per layout), within the screen.
    void restoreWindowState();
    void saveWindowState() const;
    // Shrinks and moves the window into the screen's free room, whatever the scale.
    void fitScreen();
    // The status line's label naming the database the tables are kept in; hidden for files.
    void showDatabase();
    // Makes the first store current, as at creation; without stores, no store filters.
    void useFirstStore();
    void arrangePhone();
    void arrangePad();
    QWidget* titled(const QString& title, QWidget* content);

    TuData& m_data;
    MessageBoxes& m_messages;
    Arrangement m_arrangement;
    WindowState m_state;

    QTabWidget* m_tabs = nullptr;
    StartPage* m_start = nullptr;
    ProductPage* m_product = nullptr;
    CataloguePanel* m_catalogue = nullptr;
    OrdersPage* m_orders = nullptr;
    BackupPage* m_backup = nullptr;
    FirmsPage* m_firms = nullptr;
    StatePage* m_statePage = nullptr;
    QStackedWidget* m_startStack = nullptr; // tablet: the Start page or the catalogue over it
    QSplitter* m_startSplitter = nullptr;
    QSplitter* m_firmsSplitter = nullptr;
    UserFolderWatch* m_folderWatch = nullptr;
    SalesReading m_salesReading;
    SalesTableModel* m_salesModel = nullptr; // owned by the Orders page
    std::unique_ptr<FileDialogs> m_platformDialogs;
    FileDialogs* m_fileDialogs = nullptr;
    QPushButton* m_openFolder = nullptr;
    QLabel* m_database = nullptr;
    ElidedLabel* m_notice = nullptr;
    QString m_writtenFolder; // the folder of the file last written
    SaleUndo m_undo;
    QWidget* m_ordersTab = nullptr; // the tabs' pages (the Orders and Backup pages scrolled)
    QWidget* m_backupTab = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_importSales = nullptr;
    QDialog* m_help = nullptr;
    QDialog* m_about = nullptr;
    bool m_fitted = false; // fitted to the screen since it was first shown
};

class TPhoneForm : public TMainForm {
    Q_OBJECT
public:
    TPhoneForm(TuData& dataModule, MessageBoxes& messages, QWidget* parent = nullptr,
               SalesReading salesReading = SalesReading::AtOnce);
};

class TPadForm : public TMainForm {
    Q_OBJECT
public:
    TPadForm(TuData& dataModule, MessageBoxes& messages, QWidget* parent = nullptr,
             SalesReading salesReading = SalesReading::AtOnce);
};

// "Pad" as the first argument (exactly so) chooses the tablet arrangement.
bool wantsPadLayout(const QStringList& arguments);
