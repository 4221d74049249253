#include "ui/MainForm.h"

#include "data/TuData.h"
#include "data/UserFolderWatch.h"
#include "ui/BackgroundWork.h"
#include "ui/BackupPage.h"
#include "ui/BottomTabs.h"
#include "ui/CataloguePanel.h"
#include "ui/FileDialogs.h"
#include "ui/FirmsPage.h"
#include "ui/OrdersPage.h"
#include "ui/ProductPage.h"
#include "ui/SalesTableModel.h"
#include "ui/StartPage.h"
#include "ui/StatePage.h"
#include "ui/Switch.h"
#include "ui/Tooltips.h"

#include <QAbstractSpinBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Used for the splitter handles and again in FormResize, where the handle is taken off the width
// to be shared.
constexpr int splitterWidth = 2;
// The widest a form page grows: a wide or maximised window keeps its fields at the width a
// form needs rather than the whole screen (the grids and text areas still take the room).
constexpr int formWidth = 720;

// A page that scrolls when the window is smaller than it, as on a screen of a large scale.
QWidget* scrolledPage(QWidget* page) {
    auto* area = new QScrollArea;
    area->setWidget(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

// The scroll area resizes the page with the window until formWidth is reached. From then on the
// page stays at the top left and the area alone grows.
QWidget* scrolled(QWidget* page) {
    page->setMaximumWidth(formWidth);
    auto* area = new QScrollArea;
    area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    area->setWidget(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

// The page tabs' captions, the same in both layouts. Each has a mnemonic of its own that is
// none of the menu bar's (File, Edit, View, Help) nor of the setup form's fields on the Start
// page (name, Address, ZIP code, Phone, E-mail, sHipper ID, Licence, Set Up Store).
const QString startCaption = QStringLiteral("Sta&rt");
const QString productCaption = QStringLiteral("Pro&duct");
const QString ordersCaption = QStringLiteral("&Orders");
const QString backupCaption = QStringLiteral("&Backup");
const QString firmsCaption = QStringLiteral("F&irms");
const QString stateCaption = QStringLiteral("S&tate");

// Push buttons no wider than their captions need, so that a row of them fits the phone's
// narrow window (the style's minimum width is meant for dialog buttons).
void compactButtons(QWidget* page) {
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
        // An explicit minimum takes the place of the style's own. A caption 40 pixels wide gives a
        // minimum of 56, leaving 16 for the frame and margins.
        button->setMinimumWidth(textWidth + 16);
    }
}

} // namespace

TMainForm::TMainForm(TuData& dataModule, MessageBoxes& messages, Arrangement arrangement,
                     QWidget* parent, SalesReading salesReading)
    : QMainWindow(parent), m_data(dataModule), m_messages(messages), m_arrangement(arrangement),
      m_salesReading(salesReading), m_platformDialogs(std::make_unique<WidgetFileDialogs>(this)),
      m_fileDialogs(m_platformDialogs.get()) {
    setWindowTitle(windowCaption);
    m_tabs = new BottomTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabControl1"));
    m_tabs->setTabPosition(QTabWidget::South);
    m_tabs->setDocumentMode(true);
    m_tabs->tabBar()->setExpanding(true); // document mode turns it off
    setCentralWidget(m_tabs);

    m_start = new StartPage(*this);
    m_product = new ProductPage(*this);
    m_catalogue = new CataloguePanel(*this);
    m_orders = new OrdersPage(*this);
    m_backup = new BackupPage(*this);
    m_firms = new FirmsPage(*this);
    m_statePage = new StatePage(*this);

    if (arrangement == Arrangement::Phone)
        arrangePhone();
    else
        arrangePad();
    AddPlainTooltips(this);
    // Enter on a focused button presses it, as Space does.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(true);
    addStatusLine();
    addMenus();
    connectPages();
    FormCreate();
    m_folderWatch = new UserFolderWatch(m_data, this);
    restoreWindowState();
}

// Defined here and not in the header because destroying the object held by m_platformDialogs needs
// its complete type, which this file includes.
TMainForm::~TMainForm() = default;

void TMainForm::arrangePhone() {
    m_product->addCataloguePanel(m_catalogue);
    compactButtons(m_orders);
    compactButtons(m_backup);
    for (QWidget* page : {static_cast<QWidget*>(m_firms), static_cast<QWidget*>(m_statePage)})
        page->layout()->setContentsMargins(4, 4, 4, 4);
    const struct {
        QWidget* page;
        const char* name;
        const QString& caption;
        QStyle::StandardPixmap icon;
    } tabs[] = {
        {scrolled(m_start), "StartTab", startCaption, QStyle::SP_DirHomeIcon},
        {scrolled(m_product), "ProduceTab", productCaption, QStyle::SP_FileDialogDetailedView},
        {m_ordersTab = scrolledPage(m_orders), "TabItem4", ordersCaption,
         QStyle::SP_FileDialogListView},
        {m_backupTab = scrolledPage(m_backup), "TabItem5", backupCaption,
         QStyle::SP_DialogSaveButton},
        {scrolled(m_firms), "TabItem3", firmsCaption, QStyle::SP_DirIcon},
        {scrolled(m_statePage), "TabItem6", stateCaption, QStyle::SP_ComputerIcon},
    };
    for (const auto& t : tabs) {
        t.page->setObjectName(QString::fromLatin1(t.name));
        m_tabs->addTab(t.page, style()->standardIcon(t.icon), t.caption);
    }
    resize(342, 600);
}

void TMainForm::arrangePad() {

    m_startSplitter = new QSplitter(Qt::Horizontal);
    m_startSplitter->setHandleWidth(splitterWidth);
    m_startSplitter->addWidget(titled(QStringLiteral("Customer Information"), scrolled(m_start)));
    m_startSplitter->addWidget(titled(QStringLiteral("Product Information"), scrolled(m_product)));
    m_startStack = new QStackedWidget;
    m_startStack->setObjectName(QStringLiteral("TabItem1"));
    m_startStack->addWidget(m_startSplitter);
    m_startStack->addWidget(m_catalogue);

    m_firmsSplitter = new QSplitter(Qt::Horizontal);
    m_firmsSplitter->setObjectName(QStringLiteral("TabItem5"));
    m_firmsSplitter->setHandleWidth(splitterWidth);
    m_firmsSplitter->addWidget(scrolled(m_firms));
    m_firmsSplitter->addWidget(scrolled(m_statePage));
    showStateSetup(false);

    m_ordersTab = scrolledPage(m_orders);
    m_ordersTab->setObjectName(QStringLiteral("TabItem2"));
    m_backupTab = scrolledPage(m_backup);
    m_backupTab->setObjectName(QStringLiteral("TabItem4"));
    m_tabs->addTab(m_startStack, style()->standardIcon(QStyle::SP_DirHomeIcon), startCaption);
    m_tabs->addTab(m_ordersTab, style()->standardIcon(QStyle::SP_FileDialogListView),
                   ordersCaption);
    m_tabs->addTab(m_backupTab, style()->standardIcon(QStyle::SP_DialogSaveButton), backupCaption);
    m_tabs->addTab(m_firmsSplitter, style()->standardIcon(QStyle::SP_DirIcon), firmsCaption);
    resize(1024, 680);
}

QWidget* TMainForm::titled(const QString& title, QWidget* content) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(title, box);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    // The stretch gives the content all the spare height, so the title keeps to its own line.
    layout->addWidget(content, 1);
    return box;
}

void TMainForm::connectPages() {
    for (Page* page : std::initializer_list<Page*>{m_start, m_product, m_catalogue, m_orders,
                                                   m_backup, m_firms, m_statePage}) {
        connect(page, &Page::told, this, &TMainForm::showNotice);
        connect(page, &Page::fileWritten, this, &TMainForm::showFileWritten);
    }
    connect(m_orders, &OrdersPage::reportPrinted, m_backup, &BackupPage::showPrintedReport);
    // The two state lists show the same state.
    connect(m_start, &StartPage::stateShown, m_statePage, &StatePage::showState);
    connect(m_start, &StartPage::stateShown, m_firms, &FirmsPage::showLicenceState);
    connect(m_statePage, &StatePage::stateChosen, m_firms, &FirmsPage::showLicenceState);
    connect(m_firms, &FirmsPage::licenceStateChosen, m_statePage,
            &StatePage::AllStatesLicenseClosePopup);
    connect(m_statePage, &StatePage::licenceStateSelected, m_firms, &FirmsPage::focusLicence);
    // Choosing a firm for the Start or Product page, and coming back.
    connect(m_start, &StartPage::customerWanted, m_firms,
            [this] { m_firms->offerReturn(FirmsPage::ReturnTo::Start); });
    connect(m_product, &ProductPage::taxPayerWanted, m_firms,
            [this] { m_firms->offerReturn(FirmsPage::ReturnTo::Product); });
    connect(m_start, &StartPage::customerChosen, m_firms,
            [this] { m_firms->offerReturn(FirmsPage::ReturnTo::Nowhere); });
    connect(m_product, &ProductPage::taxPayerChosen, m_firms,
            [this] { m_firms->offerReturn(FirmsPage::ReturnTo::Nowhere); });
    connect(m_start, &StartPage::customerUseShown, m_product, &ProductPage::setUse);
    connect(m_start, &StartPage::stateSetupWanted, this, &TMainForm::openStateSetup);
    // What the firm editor's changes mean for the sale being entered.
    connect(m_firms, &FirmsPage::wholesaleCustomerDeleted, m_product,
            [this] { m_product->setTaxable(true); });
    connect(m_firms, &FirmsPage::retailCustomerDeleted, m_start, &StartPage::stopUsingCustomer);
    connect(m_firms, &FirmsPage::licencePosted, m_start, &StartPage::showShipperId);
    connect(m_firms, &FirmsPage::storePosted, m_start, &StartPage::showZipCode);
    // The catalogue over the product panel, and the saved sale under the ruler.
    connect(m_product, &ProductPage::catalogueWanted, this, [this] {
        m_catalogue->prepareSearch();
        showCataloguePanel(true);
        m_catalogue->focusSearch();
    });
    connect(m_product, &ProductPage::saleAppended, m_orders, &OrdersPage::UFTRSRefreshCardClick);
    // The sale entry: Save follows the ZIP code too, Escape clears it from either page, and
    // after a save or a clear the next sale starts at its first field.
    connect(m_start, &StartPage::placeChanged, m_product, &ProductPage::updateSaveEnabled);
    for (QWidget* page : {static_cast<QWidget*>(m_start), static_cast<QWidget*>(m_product)}) {
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), page);
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        connect(escape, &QShortcut::activated, m_product, &ProductPage::EscapeClick);
    }
    connect(m_product, &ProductPage::nextSaleWanted, this, [this] {
        showStartTab();
        m_start->focusFirstField();
    });
    connect(m_orders, &OrdersPage::documentExported, m_backup, &BackupPage::showExportedDocument);
}

void TMainForm::showStartTab() {
    m_tabs->setCurrentIndex(0);
}

void TMainForm::showProductTab() {
    // On the tablet the product stands beside the customer in the first tab, so both methods lead
    // to the same place.
    if (m_arrangement == Arrangement::Phone)
        m_tabs->setCurrentIndex(1);
    else
        m_tabs->setCurrentIndex(0);
}

void TMainForm::showFirmsTab() {
    m_tabs->setCurrentIndex(m_arrangement == Arrangement::Phone ? 4 : 3);
}

// Does nothing on the phone, where the state has a tab of its own. Callers such as FirmViewClick
// need not ask which arrangement is in use.
void TMainForm::showStateSetup(bool visible) {
    if (m_arrangement == Arrangement::Pad)
        m_firmsSplitter->widget(1)->setVisible(visible);
}

void TMainForm::openStateSetup() {
    if (m_arrangement == Arrangement::Phone) {
        m_tabs->setCurrentIndex(5);
        return;
    }
    showFirmsTab();
    // Goes through the switch and not straight to the panel, so that the switch shows the panel's
    // state.
    m_firms->showStateSetupSwitchOn();
}

void TMainForm::showCataloguePanel(bool visible) {
    if (m_arrangement == Arrangement::Phone) {
        m_product->showCataloguePanel(visible);
        return;
    }
    // The tablet swaps the whole first tab for the catalogue. On closing, the product page is told
    // as well, while on opening only the stack changes.
    m_startStack->setCurrentIndex(visible ? 1 : 0);
    if (!visible)
        m_product->showCataloguePanel(false);
}

void TMainForm::FormResize() {
    if (m_arrangement != Arrangement::Pad)
        return;
    // Shares the width equally, less the handle. At a width of 1024 the left side gets 510 and the
    // right 512, which with the handle of 2 makes 1024 again. It runs on each resize, so a
    // splitter the dealer has moved goes back to the middle.
    const int half = width() / 2 - splitterWidth;
    m_startSplitter->setSizes({half, width() - half - splitterWidth});
    m_firmsSplitter->setSizes({half, width() - half - splitterWidth});
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

bool TMainForm::event(QEvent* event) {
    // The base class handles the event first, so the first paint is done before the reading is
    // planned.
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Paint && m_salesReading == SalesReading::AfterFirstPaint) {
        // Changing the mode makes this happen once; later paints find the condition false.
        m_salesReading = SalesReading::AtOnce;
        // A delay of zero runs the reading from the event loop after this event has returned, so
        // the window appears before the rows are read.
        QTimer::singleShot(0, this, &TMainForm::readSales);
    }
    return handled;
}

void TMainForm::runInBackground(const QString& what, const std::function<void()>& work) {
    // Other programs' changes wait: the work reads the tables meanwhile.
    m_folderWatch->hold(true);
    try {
        RunInBackground(this, what, work);
    } catch (...) {
        m_folderWatch->hold(false);
        throw;
    }
    m_folderWatch->hold(false);
}

void TMainForm::readSales() {
    m_data.UFTRS.readRows();
    if (m_salesModel)
        m_salesModel->releaseUnreadRows();
    // What is due is worked out once now, so that the Orders page shows at once.
    m_orders->prepareDueList();
}

TPhoneForm::TPhoneForm(TuData& dataModule, MessageBoxes& messages, QWidget* parent,
                       SalesReading salesReading)
    : TMainForm(dataModule, messages, Arrangement::Phone, parent, salesReading) {
    setObjectName(QStringLiteral("PhoneForm"));
}

TPadForm::TPadForm(TuData& dataModule, MessageBoxes& messages, QWidget* parent,
                   SalesReading salesReading)
    : TMainForm(dataModule, messages, Arrangement::Pad, parent, salesReading) {
    setObjectName(QStringLiteral("PadForm"));
}

bool wantsPadLayout(const QStringList& arguments) {
    // The first argument is the program itself, so the size is checked before the second is read.
    // The match is exact: Pad selects the tablet layout, while pad or no argument does not.
    return arguments.size() > 1 && arguments.at(1) == QLatin1String("Pad");
}
