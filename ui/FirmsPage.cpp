/*
 * Builds the widgets of the firm editor in one three-column grid, wide for the tablet and narrow
 * for the phone. The constructor puts them in their starting state and then connects the handlers,
 * which from there on decide what is visible. Rows that depend on the firm view are kept in lists
 * for those handlers. The object names given here also serve as field names when bindControls ties
 * the edits to the firm table, so they must match its fields.
 */
#include "ui/FirmsPage.h"

#include "data/TuData.h"
#include "ui/Navigator.h"
#include "ui/Switch.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

QString FirmsPage::shownStoreId() const {
    return StoreID->text();
}

// The running row number places each part below the one before, so the order of the statements is
// the order on the page.
FirmsPage::FirmsPage(TMainForm& form) : Page(form, QStringLiteral("FirmLayout")) {
    auto* grid = new QGridLayout(this);
    int row = 0;

    // The phone's narrow page takes the five views in two rows.
    auto* views = new QGridLayout;
    const int viewsPerRow = isPad() ? 5 : 3;
    auto* group = new QButtonGroup(this);
    for (auto [radio, name, text] :
         {std::tuple{&C1, "C1", "State"}, std::tuple{&C2, "C2", "Retail"},
          std::tuple{&C3, "C3", "Wholesale"}, std::tuple{&C4, "C4", "Stores"},
          std::tuple{&C5, "C5", "All"}}) {
        *radio = named(new QRadioButton(QString::fromLatin1(text), this), name);
        // Taken before the button is added, so it is the button's own index from 0. On the phone
        // C4 gets 3, which is row 3 / 3 = 1 and column 3 % 3 = 0; on the tablet it stays in row 0,
        // column 3.
        const int at = int(group->buttons().size());
        group->addButton(*radio);
        views->addWidget(*radio, at / viewsPerRow, at % viewsPerRow);
    }
    if (!isPad())
        views->setColumnStretch(viewsPerRow, 1); // in a wide window they stay together
    // setChecked emits no clicked signal, so this marks the stores view without filtering the firm
    // table.
    if (isPad())
        C4->setChecked(true);
    grid->addLayout(views, row++, 0, 1, 3);

    ReturnToStart = named(new QPushButton(QStringLiteral("Done"), this), "ReturnToStart");
    ReturnToProduct = named(new QPushButton(QStringLiteral("Done"), this), "ReturnToProduct");
    ReturnToStart->setVisible(false);
    ReturnToProduct->setVisible(false);

    // Adds one row of caption and control and moves the row number on. A control alone spans
    // columns 1 and 2; with an extra it leaves column 2 to it. The returned list leaves the extra
    // out, so a caller that hides the row must see to the extra itself.
    const auto labelled = [&](const QString& text, QWidget* control, QWidget* extra = nullptr) {
        auto* label = caption(text);
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1, 1, extra ? 1 : 2);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
        return QList<QWidget*>{label, control};
    };

    FirmID = lineEdit("FirmID");
    ComboBoxType = named(new QComboBox(this), "ComboBoxType");
    // bindControls ties the index of this list to the FirmType field, so the entries must keep the
    // order of the type codes: License 0, Retail 1, Wholesale 2, Stores 3.
    ComboBoxType->addItems({QStringLiteral("License"), QStringLiteral("Retail"),
                            QStringLiteral("Wholesale"), QStringLiteral("Stores"),
                            QStringLiteral("Show All")});
    labelled(QStringLiteral("ID"), FirmID, ComboBoxType);
    auto* done = new QHBoxLayout;
    done->addStretch();
    done->addWidget(ReturnToStart);
    done->addWidget(ReturnToProduct);
    grid->addLayout(done, row++, 0, 1, 3);

    FirmName = lineEdit("FirmName");
    labelled(QStringLiteral("Name"), FirmName);
    FirmAddress = lineEdit("FirmAddress");
    labelled(QStringLiteral("Address"), FirmAddress);
    FirmCity = lineEdit("FirmCity");
    labelled(QStringLiteral("City"), FirmCity);
    FirmState = lineEdit("FirmState");
    SetStore = named(new QPushButton(QStringLiteral("Set Store ID"), this), "SetStore");
    labelled(QStringLiteral("State"), FirmState, SetStore);
    FirmZipCode = lineEdit("FirmZipCode");
    FirmZipCode->setInputMethodHints(Qt::ImhDigitsOnly);
    FirmZipSearch = FirmZipCode->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                           QLineEdit::TrailingPosition);
    FirmZipSearch->setObjectName(QStringLiteral("FirmZipSearch"));
    FirmZipSearch->setToolTip(QStringLiteral("Search"));
    labelled(QStringLiteral("Zip Code"), FirmZipCode);
    FirmPhone = lineEdit("FirmPhone");
    labelled(QStringLiteral("Phone"), FirmPhone);
    FirmeMail = lineEdit("FirmeMail");
    labelled(QStringLiteral("eMail"), FirmeMail);
    FirmType = lineEdit("FirmType", false);
    FirmType->setMaximumWidth(40);
    FirmType->setToolTip(
        QStringLiteral("The firm's type: 0 licence, 1 retail customer, 2 wholesale customer, "
                       "3 store"));
    const QList<QWidget*> typeRow = labelled(QStringLiteral("Type"), FirmType);
    // Only the phone binds this edit to the table; on the tablet both caption and edit are hidden.
    for (QWidget* control : typeRow)
        control->setVisible(!isPad());

    cbFirmUse = named(new QComboBox(this), "cbFirmUse");
    // cbFirmUseExit stores the chosen index as the FirmUse number, golf as 2 for example, and the
    // same number selects the entry again. Reordering the entries would change what existing
    // records mean.
    cbFirmUse->addItems({QStringLiteral("Farm"), QStringLiteral("N-Farm Residential Lawn/Turf"),
                         QStringLiteral("N-Farm Golf, Athletic Field"),
                         QStringLiteral("N-Farm Garden/Landscape"),
                         QStringLiteral("N-Farm Potting/Planting Soil"),
                         QStringLiteral("N-Farm Nursery/GreenHouse"), QString()});
    useRow = labelled(QStringLiteral("Firm Use"), cbFirmUse);
    FirmShipperID = lineEdit("FirmShipperID");
    shipperRow = labelled(QStringLiteral("Shipper ID"), FirmShipperID);
    StoreID = lineEdit("StoreID");
    labelled(QStringLiteral("Store ID"), StoreID);
    FirmCounty = lineEdit("FirmCounty");
    FirmCounty->setMaximumWidth(60);
    FirmCountyName = lineEdit("FirmCountyName", false);
    FirmCountyName->setReadOnly(true);
    countyRow = labelled(QStringLiteral("County"), FirmCounty, FirmCountyName);
    // The county name was passed as the extra, so it is added here to hide and show with its row.
    countyRow << FirmCountyName;

    using A = Navigator::Action;
    BindNavigator1 = new Navigator(
        data().Firm, messages(),
        {A::First, A::Prior, A::Next, A::Last, A::Insert, A::Delete, A::Edit, A::Post, A::Cancel},
        this, isPad() ? 0 : 4); // on the phone, moving above changing
    BindNavigator1->setObjectName(QStringLiteral("BindNavigator1"));
    grid->addWidget(BindNavigator1, row++, 0, 1, 3);

    // The licence panel lies over the top of the editor while a licence is being made.
    auto* licensePanel = named(new QFrame(this), "LicenseLayout");
    licensePanel->setFrameShape(QFrame::StyledPanel);
    // The panel is placed by placeLicensePanel and not by the grid, on top of other widgets.
    // Without a filled background the fields beneath would show through.
    licensePanel->setAutoFillBackground(true);
    LicenseLayout = licensePanel;
    auto* license = new QHBoxLayout(LicenseLayout);
    AllStatesLicense = named(new QComboBox(LicenseLayout), "AllStatesLicense");
    AllStatesLicense->setMaxVisibleItems(20);
    EditLicense = named(new QLineEdit(LicenseLayout), "EditLicense");
    license->addWidget(AllStatesLicense);
    license->addWidget(new QLabel(QStringLiteral("License"), LicenseLayout));
    license->addWidget(EditLicense);
    LicenseLayout->setVisible(false);

    swSetupStateInfo =
        named(new Switch(QStringLiteral("Setup State Information"), this), "swSetupStateInfo");
    swSetupStateInfo->setVisible(isPad());
    swSetupStateInfo->setToolTip(
        QStringLiteral("Show the state's tax rates and reporting rules beside the firms"));
    grid->addWidget(swSetupStateInfo, row++, 0, 1, 3);
    // An empty row takes the spare height and pushes the example box to the foot.
    grid->setRowStretch(row++, 1);

    // The buttons that replace whole files stand apart, at the foot of the page, in a box
    // of their own; each asks before it acts.
    auto* example = named(new QGroupBox(QStringLiteral("Example Data"), this), "ExampleDataBox");
    example->setMaximumWidth(480);
    auto* exampleButtons = new QVBoxLayout(example);
    CreateExampleData =
        named(new QPushButton(QStringLiteral("Create Example Data"), example), "CreateExampleData");
    RestoreExampleData =
        named(new QPushButton(QStringLiteral("Restore from Example Data"), example),
              "RestoreExampleData");
    CreateExampleData->setToolTip(QStringLiteral(
        "Set your stores, firms and sales aside and try the program with two example stores"));
    RestoreExampleData->setToolTip(
        QStringLiteral("Delete the example data and bring back your own stores, firms and sales"));
    exampleButtons->addWidget(CreateExampleData);
    exampleButtons->addWidget(RestoreExampleData);
    grid->addWidget(example, row++, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    // Rows that a firm view hides keep their room, so nothing below them moves under the
    // pointer when the view changes.
    for (const QList<QWidget*>& hidden : {useRow, shipperRow, countyRow})
        for (QWidget* control : hidden) {
            QSizePolicy policy = control->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            control->setSizePolicy(policy);
        }
    // Comes last because it uses the widget pointers, which have no value until the code above has
    // set them.
    connectHandlers();
}
