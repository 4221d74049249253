/*
 * Builds the form for one state's rates, reporting rules and county switch, and wires it up at the
 * end. The widgets are laid out top to bottom in a two-column grid by a running row counter. The
 * constructor only creates them and gives them starting values; bindControls later ties them to
 * the state table, and listStates fills the list of states. The order of the entries in the two
 * rule lists matters, because their positions are what the table stores.
 */
#include "ui/StatePage.h"

#include "data/TuData.h"
#include "ui/MainForm.h"
#include "ui/Navigator.h"
#include "ui/Switch.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

StatePage::StatePage(TMainForm& form) : Page(form, QStringLiteral("TaxLayout")) {
    auto* grid = new QGridLayout(this);
    int row = 0;
    auto* title = caption(QStringLiteral("State Reporting and Tax Information"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, row++, 0, 1, 2);

    AllStatesTax = named(new QComboBox(this), "AllStatesTax");
    AllStatesTax->setMaxVisibleItems(20);
    lblStateID = named(new QLabel(this), "lblStateID");
    grid->addWidget(AllStatesTax, row, 0);
    grid->addWidget(lblStateID, row++, 1);

    ReportBy = named(new QComboBox(this), "ReportBy");
    // The position is the stored value: Monthly is 0, Quarterly 1, Semi-Annual 2 and Annual 3.
    // Reordering the entries would change the meaning of saved rules.
    ReportBy->addItems({QStringLiteral("Monthly"), QStringLiteral("Quarterly"),
                        QStringLiteral("Semi-Annual"), QStringLiteral("Annual")});
    grid->addWidget(caption(QStringLiteral("Reporting Period")), row, 0);
    grid->addWidget(ReportBy, row++, 1);

    cbBegMonth = named(new QComboBox(this), "cbBegMonth");
    // Stored by position as well, counted from zero: January is 0 and July is 6.
    cbBegMonth->addItems(
        {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
         QStringLiteral("April"), QStringLiteral("May"), QStringLiteral("June"),
         QStringLiteral("July - Default"), QStringLiteral("August"), QStringLiteral("September"),
         QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")});
    grid->addWidget(caption(QStringLiteral("Beginning Month")), row, 0);
    grid->addWidget(cbBegMonth, row++, 1);

    swByCounty = named(new Switch(QStringLiteral("Report By County"), this), "swByCounty");
    grid->addWidget(swByCounty, row++, 0, 1, 2);

    // Each row holds the address of a member pointer, so the loop below can create the edit and
    // store it in its member.
    const struct {
        const char* name;
        const char* label;
        QLineEdit** edit;
    } rates[] = {{"TonTax", "Tonnage Tax", &TonTax},
                 {"TonFee", "Inspection Fee", &TonFee},
                 {"NTonTax", "Nitrogen Fee", &NTonTax},
                 {"PTonTax", "Phosphate Fee", &PTonTax},
                 {"NTax", "N Tax", &NTax},
                 {"LimeFee", "Lime Fee", &LimeFee},
                 {"ValueTax", "Value Tax", &ValueTax}};
    for (const auto& r : rates) {
        *r.edit = lineEdit(r.name, false);
        (*r.edit)->setText(QStringLiteral("0"));
        (*r.edit)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (*r.edit)->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        grid->addWidget(caption(QString::fromLatin1(r.label)), row, 0);
        grid->addWidget(*r.edit, row++, 1);
    }

    using A = Navigator::Action;
    BindNavigatorStates =
        new Navigator(data().cStates, messages(),
                      {A::First, A::Prior, A::Next, A::Last, A::Edit, A::Post, A::Cancel}, this);
    BindNavigatorStates->setObjectName(QStringLiteral("BindNavigatorStates"));
    grid->addWidget(BindNavigatorStates, row++, 0, 1, 2);

    SaveStateInformation = named(new QPushButton(QStringLiteral("Save State Information"), this),
                                 "SaveStateInformation");
    grid->addWidget(SaveStateInformation, row++, 0, 1, 2);
    // The empty row after the last widget takes the spare height and keeps the form at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    // Comes last because it uses the widgets made above, and so that filling the lists, which
    // moves their index to 0, calls no handler.
    connectHandlers();
}
