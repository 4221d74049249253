#pragma once

#include "ui/WindowState.h"

#include <QMainWindow>

class BackupPage;
class CataloguePanel;
class FirmsPage;
class MessageBoxes;
class OrdersPage;
class ProductPage;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class StartPage;
class StatePage;
class TuData;
class UserFolderWatch;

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

    // Page switching that handlers use.
    void showStartTab();
    void showProductTab(); // the tablet shows the product panel on its Start page
    void showFirmsTab();
    void showStateSetup(bool visible); // the tablet's state panel beside the firm editor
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

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override; // FormKeyUp

protected:
    bool event(QEvent* event) override;

private:
    void FormCreate();
    void readSales();
    void bindControls();
    void connectWindowHandlers();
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
