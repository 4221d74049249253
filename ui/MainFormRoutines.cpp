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

void TMainForm::FormCreate() {
    setWindowTitle(windowCaption);
    showStartTab();
    m_state = WindowState{};
    m_start->btnFirstTime->setVisible(m_data.FirstTime);
    m_start->ExampleData->setVisible(m_data.ExampleData);

    QStringList stateNames;
    for (int row = 0; row < m_data.cStates.recordCount(); ++row)
        stateNames << m_data.cStates.rowAt(row).text(u"STATENAME");
    m_statePage->AllStatesTax->addItems(stateNames);
    m_firms->AllStatesLicense->addItems(stateNames);
    m_data.cStates.locate(QStringLiteral("STATEID"), m_data.States.text(u"STATEID"));
    m_statePage->AllStatesTax->setCurrentIndex(1);

    bindControls();
    connectWindowHandlers();
    m_catalogue->FillFertDefList();
    m_product->ResetEntry();

    m_data.firms.FilterFirms(StoreFirm);
    m_data.Firm.first();
    if (m_data.Firm.isEmpty()) {
        m_data.firms.ClearStoreFilters();
        m_start->ShipperID->setText(QStringLiteral("123456"));
        m_start->ZipCode->setText(QStringLiteral("35630"));
    } else {
        ApplyStoreDefaults();
    }
    m_data.UFTRS.setFiltered(false);

    if (m_data.ZipCodes.active() &&
        m_data.ZipCodes.locate(QStringLiteral("ZIP"), m_start->ZipCode->text(),
                               {.partialKey = true})) {
        const QString stateID = m_data.ZipCodes.text(u"ST");
        m_data.firms.SelectState(stateID);
        SelectState(m_data.States, stateID);
        m_start->showPeriodOfDate();
        const QString stateName = m_start->StateLabel->text();
        m_data.cStates.locate(QStringLiteral("STATENAME"), stateName);
        m_data.States.locate(QStringLiteral("STATENAME"), stateName);
        m_start->selectStateInLists(stateName);
    }
    FillStoreList();
    m_data.Firm.first();
}

void TMainForm::bindControls() {
    m_salesModel = new SalesTableModel(m_data.UFTRS, m_orders->UFTRSGrid);
    if (m_salesReading == SalesReading::AfterFirstPaint)
        m_salesModel->holdUnreadRows();
    m_orders->UFTRSGrid->setModel(m_salesModel);

    store::Table& firm = m_data.Firm;
    for (QLineEdit* edit :
         {m_firms->FirmID, m_firms->FirmName, m_firms->FirmAddress, m_firms->FirmCity,
          m_firms->FirmState, m_firms->FirmZipCode, m_firms->FirmPhone, m_firms->FirmeMail,
          m_firms->FirmCounty, m_firms->StoreID})
        bind::editText(edit, firm, edit->objectName(),
                       [this](QWidget*, const QString& message) { m_messages.error(message); });
    bind::editText(
        m_firms->FirmShipperID, firm, QStringLiteral("FirmShipperID"),
        [this](QWidget*, const QString& message) { m_messages.error(message); },
        [](const QString& typed) { return CheckedShipperID(typed); });
    if (m_arrangement == Arrangement::Phone)
        bind::editText(m_firms->FirmType, firm, QStringLiteral("FirmType"),
                       [this](QWidget*, const QString& message) { m_messages.error(message); });
    bind::showIndex(m_firms->ComboBoxType, firm, QStringLiteral("FirmType"));
    bind::showIndex(m_firms->cbFirmUse, firm, QStringLiteral("FirmUse"));

    store::Table& states = m_data.cStates;
    const struct {
        QLineEdit* edit;
        const char* field;
    } rates[] = {{m_statePage->TonTax, "TONTAX"},   {m_statePage->TonFee, "TONFEE"},
                 {m_statePage->NTonTax, "NTONTAX"}, {m_statePage->PTonTax, "PTONTAX"},
                 {m_statePage->LimeFee, "LIMEFEE"}, {m_statePage->ValueTax, "VALTAX"},
                 {m_statePage->NTax, "NTAX"}};
    for (const auto& r : rates)
        bind::editText(r.edit, states, QString::fromLatin1(r.field),
                       [this](QWidget*, const QString& message) { m_messages.error(message); });
    bind::editChecked(m_statePage->swByCounty, states, QStringLiteral("ByCounty"));
    bind::showText(m_statePage->lblStateID, states, QStringLiteral("STATEID"));
    bind::showIndex(m_statePage->ReportBy, states, QStringLiteral("ReportBy"));
    bind::showIndex(m_statePage->cbBegMonth, states, QStringLiteral("BegMonth"));
}

void TMainForm::connectWindowHandlers() {
    connect(m_firms->ReturnToStart, &QPushButton::clicked, m_start, &StartPage::ReturnToStartClick);
    connect(m_firms->ReturnToProduct, &QPushButton::clicked, m_product,
            &ProductPage::ReturnToProductClick);
    connect(m_start->EditButton1, &QAction::triggered, this, &TMainForm::EditButton1Click);
    connect(m_start->btnFirstTime, &QPushButton::clicked, this, &TMainForm::btnFirstTimeClick);
    connect(m_firms->CreateExampleData, &QPushButton::clicked, this,
            &TMainForm::CreateExampleDataClick);
    connect(m_firms->RestoreExampleData, &QPushButton::clicked, this,
            &TMainForm::RestoreExampleDataClick);
    connect(m_firms->swSetupStateInfo, &QCheckBox::toggled, m_statePage,
            &StatePage::swSetupStateInfoSwitch);
    if (m_arrangement == Arrangement::Phone)
        connect(m_tabs->tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
            if (index == 5)
                TabItem6Click();
        });
}

void TMainForm::ApplyStoreDefaults() {
    const store::RowRef store = m_data.Firm.current();
    const QString zipCode = store.text(u"FirmZipCode");
    const QString shipperID = store.text(u"FirmShipperID");
    const QString stateID = store.text(u"FirmState");
    m_start->ZipCode->setText(zipCode);
    m_start->ShipperID->setText(shipperID);

    SelectState(m_data.States, stateID);
    m_data.firms.SelectState(stateID);
    m_statePage->AllStatesTax->setCurrentIndex(
        m_statePage->AllStatesTax->findText(m_data.cStates.text(u"STATENAME"), Qt::MatchExactly));
    if (m_arrangement == Arrangement::Pad)
        m_start->showPeriodOfDate();

    m_data.firms.UseStore();
    m_data.firms.FilterFirms(LicenseFirm);
    if (m_data.Firm.locate(QStringLiteral("FirmID"), stateID))
        m_start->ShipperID->setText(m_data.Firm.text(u"FirmShipperID"));
}

bool TMainForm::FillStoreList() {
    QComboBox* stores = m_start->StoreComboBox;
    stores->clear();
    m_data.firms.FilterFirms(StoreFirm);
    if (m_data.Firm.isEmpty()) {
        stores->setCurrentIndex(-1);
        return false;
    }
    QStringList names;
    for (int row = 0; row < m_data.Firm.recordCount(); ++row)
        names << m_data.Firm.rowAt(row).text(u"FirmName");
    stores->addItems(names);
    stores->setCurrentIndex(0);
    return true;
}

void TMainForm::keyReleaseEvent(QKeyEvent* event) {
    // The hardware Back key does not leave the tablet's Start page.
    if (m_arrangement == Arrangement::Pad && event->key() == Qt::Key_Back &&
        m_tabs->currentIndex() == 0) {
        event->accept();
        return;
    }
    QMainWindow::keyReleaseEvent(event);
}

void TMainForm::TabItem6Click() {
    m_data.firms.FilterFirms(LicenseFirm);
    m_firms->C1->setChecked(true);
}

void TMainForm::EditButton1Click() {
    if (!m_data.ZipCodes.active())
        m_data.ZipCodes.open();
}
