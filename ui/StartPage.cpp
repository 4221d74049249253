/*
 * Builds the Start page as one grid of three columns, filled from top to bottom: captions on the
 * left, controls in the middle, and buttons or a second value on the right. A running row number
 * places each block, so the order of the statements is the order on screen. Parts that apply only
 * at times, such as the store setup form, the customer choice and the example data banner, are
 * created hidden. The handlers are connected once every widget exists.
 */
#include "ui/StartPage.h"

#include "data/TuData.h"
#include "rules/Periods.h"
#include "ui/Bindings.h"
#include "ui/FirstStoreForm.h"
#include "ui/Switch.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

StartPage::StartPage(TMainForm& form) : Page(form, QStringLiteral("ScaledLayout1")) {
    auto* grid = new QGridLayout(this);
    int row = 0;
    // First use: the form that sets up the store stands above the sale's fields.
    StoreForm = new FirstStoreForm(form);
    StoreForm->setParent(this);
    // Hidden explicitly, because a child that was not would appear together with the page.
    StoreForm->setVisible(false);
    grid->addWidget(StoreForm, row++, 0, 1, 3);
    // Adds a row and moves on to the next. Without an extra widget the control spans columns 1 and
    // 2, as the store list does; with one it keeps to column 1, as Reference does beside its
    // button.
    const auto addRow = [&](const QString& text, QWidget* control, QWidget* extra = nullptr) {
        grid->addWidget(caption(text), row, 0);
        grid->addWidget(control, row, 1, 1, extra ? 1 : 2);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };

    Reference = lineEdit("Reference");
    SpeedButton1 = named(new QPushButton(QStringLiteral("Reference"), this), "SpeedButton1");
    addRow(QStringLiteral("Reference"), Reference, SpeedButton1);

    StoreComboBox = named(new QComboBox(this), "StoreComboBox");
    addRow(QStringLiteral("Store"), StoreComboBox);

    SwitchCustomer = named(new Switch(QStringLiteral("Use Customer"), this), "SwitchCustomer");
    btnCustomer = named(new QPushButton(QStringLiteral("Choose"), this), "btnCustomer");
    btnCustomer->setVisible(false);
    grid->addWidget(SwitchCustomer, row, 0, 1, 2);
    // The row number advances only here, because the switch and its button share one row.
    grid->addWidget(btnCustomer, row++, 2);
    lblRetailName = named(new QLabel(QStringLiteral("Customer"), this), "lblRetailName");
    lblRetailName->setVisible(false);
    grid->addWidget(lblRetailName, row++, 0, 1, 3);

    Date = named(new QDateEdit(QDate::currentDate(), this), "Date");
    Date->setCalendarPopup(true);
    Date->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    // The years a sale may be dated in; Save still checks the date's fertilizer year.
    Date->setDateRange(QDate(firstSaleYear, 1, 1), QDate(lastSaleYear, 12, 31));
    addRow(QStringLiteral("Date Shipped"), Date);

    ZipCode = lineEdit("ZipCode");
    // This only suggests a digit keypad to on-screen keyboards; other characters can still be
    // typed or pasted.
    ZipCode->setInputMethodHints(Qt::ImhDigitsOnly);
    EditButton1 = ZipCode->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                     QLineEdit::TrailingPosition);
    EditButton1->setObjectName(QStringLiteral("EditButton1"));
    EditButton1->setToolTip(QStringLiteral("Search"));
    addRow(QStringLiteral("Zip Search"), ZipCode);

    FIPS = named(new QLabel(this), "FIPS");
    addRow(QStringLiteral("FIPS"), FIPS);
    CityLabel = named(new QLabel(this), "CityLabel");
    ZipCodeLabel = named(new QLabel(this), "ZipCodeLabel");
    addRow(QStringLiteral("City"), CityLabel, ZipCodeLabel);
    CountyLabel = named(new QLabel(this), "CountyLabel");
    addRow(QStringLiteral("County"), CountyLabel);
    StateLabel = named(new QLabel(this), "StateLabel");
    btnStateSetup =
        named(new QPushButton(QStringLiteral("Rates and Rules"), this), "btnStateSetup");
    btnStateSetup->setToolTip(
        QStringLiteral("Show and change this state's tonnage taxes and fees and when its reports "
                       "are due"));
    // One signal is connected to another: the page only passes the request on and does not open
    // the rates itself.
    connect(btnStateSetup, &QPushButton::clicked, this, &StartPage::stateSetupWanted);
    addRow(QStringLiteral("State"), StateLabel, btnStateSetup);

    FertYear = named(new QLabel(this), "FertYear");
    ReportingPeriod = named(new QLabel(this), "ReportingPeriod");
    // Year and period share one grid row, so they sit in a small widget of their own. Its margins
    // are zero to keep it in line with the other rows, and the stretch at its end holds the values
    // to the left.
    auto* period = new QWidget(this);
    auto* periodRow = new QHBoxLayout(period);
    periodRow->setContentsMargins(0, 0, 0, 0);
    periodRow->addWidget(FertYear);
    periodRow->addWidget(caption(QStringLiteral("Period")));
    periodRow->addWidget(ReportingPeriod);
    periodRow->addStretch();
    addRow(QStringLiteral("FertYY"), period);

    ShipperID = lineEdit("ShipperID");
    addRow(QStringLiteral("Shipper ID"), ShipperID);

    // This empty row takes up the spare height, which keeps the fields together at the top and the
    // banner at the bottom.
    grid->setRowStretch(row++, 1);
    ExampleData = named(new QPlainTextEdit(this), "ExampleData");
    ExampleData->setReadOnly(true);
    // QPlainTextEdit has no alignment setting of its own, so the centring is made the default of
    // its document.
    QTextOption centred = ExampleData->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    ExampleData->document()->setDefaultTextOption(centred);
    ExampleData->setPlainText(
        QStringLiteral("This is Example Data\n\nBefore Entering Company Data\n\n"
                       "Be Sure to Restore From Example Data\n\nOn the Firms Page"));
    // The text has seven lines, blank ones included; the eighth line's height leaves room for the
    // frame and margins.
    ExampleData->setFixedHeight(ExampleData->fontMetrics().lineSpacing() * 8);
    ExampleData->setVisible(false);
    grid->addWidget(ExampleData, row++, 0, 1, 3);
    // Only the middle column grows with the window; captions and buttons keep their natural width.
    grid->setColumnStretch(1, 1);
    // Long place names wrap instead of forcing the page wider.
    for (QLabel* label : {FIPS, CityLabel, CountyLabel, StateLabel})
        label->setWordWrap(true);

    // Must stay last: the widget pointers have no initial value until they are assigned above.
    connectHandlers();
}
