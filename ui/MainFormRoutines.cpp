// The window's creation, its store routines and its window-level handlers.
#include "data/FirmRoutines.h"
#include "data/TuData.h"
#include "rules/ShipperId.h"
#include "rules/StateRules.h"
#include "store/Error.h"
#include "ui/Bindings.h"
#include "ui/CataloguePanel.h"
#include "ui/FirmsPage.h"
#include "ui/MainForm.h"
#include "ui/MessageBoxes.h"
#include "ui/OrdersPage.h"
#include "ui/ProductPage.h"
#include "ui/SalesTableModel.h"
#include "ui/StartPage.h"
#include "ui/StatePage.h"
#include "ui/Switch.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

// Sets the window up in an order that matters: the controls are bound before the first store is
// chosen, and the store list is filled after that, because choosing a store can leave Firm
// filtered to licences.
void TMainForm::FormCreate() {
    setWindowTitle(windowCaption);
    showStartTab();
    m_state = WindowState{};
    m_start->showFirstTimeSetup(m_data.FirstTime);
    m_start->showExampleDataBanner(m_data.ExampleData);

    QStringList stateNames;
    for (int row = 0; row < m_data.cStates.recordCount(); ++row)
        stateNames << m_data.cStates.rowAt(row).text(u"STATENAME");
    // Puts cStates on the same state as States, so that the two tables start in agreement.
    m_data.cStates.locate(QStringLiteral("STATEID"), m_data.States.text(u"STATEID"));
    m_statePage->listStates(stateNames, 1);
    m_firms->listStates(stateNames);

    bindControls();
    connectWindowHandlers();
    m_catalogue->FillFertDefList();
    m_product->ResetEntry();

    useFirstStore();

    m_start->followPlace();
    FillStoreList();
    // FillStoreList() has set the filter back to stores, so this makes the first store the current
    // row.
    m_data.Firm.first();
}

// Also used after the tables have moved to another database, which may hold no store yet. In that
// case the store filters are cleared and fixed values stand in the shipper ID and zip code fields.
// Either way the sales end up unfiltered.
void TMainForm::useFirstStore() {
    m_data.firms.FilterFirms(StoreFirm);
    m_data.Firm.first();
    if (m_data.Firm.isEmpty()) {
        m_data.firms.ClearStoreFilters();
        m_start->showShipperId(QStringLiteral("123456"));
        m_start->showZipCode(QStringLiteral("35630"));
    } else {
        ApplyStoreDefaults();
    }
    m_data.UFTRS.setFiltered(false);
}

void TMainForm::bindControls() {
    // The Orders page is the model's parent and so deletes it.
    m_salesModel = new SalesTableModel(m_data.UFTRS, m_orders);
    // Has to be set before the page gets the model, since a view may ask for rows as soon as it
    // has one.
    if (m_salesReading == SalesReading::AfterFirstPaint)
        m_salesModel->holdUnreadRows();
    m_orders->showSales(m_salesModel);

    m_firms->bindControls();
    m_statePage->bindControls();
}

// To be run once for each window: a second run would connect everything again, and each signal
// would call its handler twice.
void TMainForm::connectWindowHandlers() {
    connect(m_firms, &FirmsPage::returnedToStart, m_start, &StartPage::ReturnToStartClick);
    connect(m_firms, &FirmsPage::returnedToProduct, m_product, &ProductPage::ReturnToProductClick);
    connect(m_start, &StartPage::zipSearchWanted, this, &TMainForm::EditButton1Click);
    connect(m_start, &StartPage::firstTimeSetupWanted, this, &TMainForm::btnFirstTimeClick);
    connect(m_firms, &FirmsPage::createExampleDataWanted, this, &TMainForm::CreateExampleDataClick);
    connect(m_firms, &FirmsPage::restoreExampleDataWanted, this,
            &TMainForm::RestoreExampleDataClick);
    connect(m_firms, &FirmsPage::stateSetupSwitched, m_statePage,
            &StatePage::swSetupStateInfoSwitch);
    // tabBarClicked comes even when the clicked tab is already in front, unlike currentChanged, so
    // a click on the sixth tab (index 5) brings back the licence view each time.
    if (m_arrangement == Arrangement::Phone)
        connect(m_tabs->tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
            if (index == 5)
                TabItem6Click();
        });
}

// Takes the zip code, shipper ID and state from the current row of Firm, which must be a store.
// The values are copied out first because the filter changes further down. On return Firm is
// filtered to licences, so a caller that needs stores has to filter again, as FillStoreList()
// does.
void TMainForm::ApplyStoreDefaults() {
    const store::RowRef store = m_data.Firm.current();
    const QString zipCode = store.text(u"FirmZipCode");
    const QString shipperID = store.text(u"FirmShipperID");
    const QString stateID = store.text(u"FirmState");
    m_start->showZipCode(zipCode);
    m_start->showShipperId(shipperID);

    SelectState(m_data.States, stateID);
    m_data.firms.SelectState(stateID);
    m_statePage->showState(m_data.cStates.text(u"STATENAME"));
    if (m_arrangement == Arrangement::Pad)
        m_start->showPeriodOfDate();

    m_data.firms.UseStore();
    m_data.firms.FilterFirms(LicenseFirm);
    // A licence row whose FirmID equals the store's state replaces the shipper ID shown above.
    // Without such a row the store's own ID stays.
    if (m_data.Firm.locate(QStringLiteral("FirmID"), stateID))
        m_start->showShipperId(m_data.Firm.text(u"FirmShipperID"));
}

// Leaves Firm filtered to stores, which FormCreate() and useDatabase() rely on when they go to the
// first row next. Returns false when there is no store.
bool TMainForm::FillStoreList() {
    m_data.firms.FilterFirms(StoreFirm);
    QStringList names;
    for (int row = 0; row < m_data.Firm.recordCount(); ++row)
        names << m_data.Firm.rowAt(row).text(u"FirmName");
    m_start->showStores(names);
    return !names.isEmpty();
}

void TMainForm::keyReleaseEvent(QKeyEvent* event) {
    // The hardware Back key does not leave the tablet's Start page.
    if (m_arrangement == Arrangement::Pad && event->key() == Qt::Key_Back &&
        m_tabs->currentIndex() == 0) {
        // Accepting the event without calling the base class ends its handling here.
        event->accept();
        return;
    }
    QMainWindow::keyReleaseEvent(event);
}

// Filter and mark change together, so that the view marked on the page is the one the table shows.
void TMainForm::TabItem6Click() {
    m_data.firms.FilterFirms(LicenseFirm);
    m_firms->markView(LicenseFirm);
}

// The zip codes are opened at the first search only; later searches find the table active.
void TMainForm::EditButton1Click() {
    if (!m_data.ZipCodes.active())
        m_data.ZipCodes.open();
}
