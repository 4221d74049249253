/*
 * Builds the product search panel from top to bottom in a three-column grid: code search, Done and
 * Clear, two groups of filter radios, the code with the catalogue switch, and the product list.
 * The controls are kept in members that the handlers read and change, and the handlers are
 * connected only once all of them exist.
 */
#include "ui/CataloguePanel.h"

#include "ui/Switch.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

CataloguePanel::CataloguePanel(TMainForm& form) : Page(form, QStringLiteral("ProductLayout")) {
    auto* grid = new QGridLayout(this);
    // Moves on with the last widget of each grid row, so widgets sharing a row use the same value.
    int row = 0;
    auto* title = caption(QStringLiteral("Select a Product"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, row++, 0, 1, 3);

    FindCode = lineEdit("FindCode");
    FindCode->setInputMethodHints(Qt::ImhDigitsOnly);
    SearchEditButton2 = FindCode->addAction(
        style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    SearchEditButton2->setObjectName(QStringLiteral("SearchEditButton2"));
    grid->addWidget(caption(QStringLiteral("Find Code")), row, 0);
    grid->addWidget(FindCode, row++, 1, 1, 2);

    DoneCodeButton = named(new QPushButton(QStringLiteral("Done"), this), "DoneCodeButton");
    ClearCodeButton = named(new QPushButton(QStringLiteral("Clear"), this), "ClearCodeButton");
    grid->addWidget(DoneCodeButton, row, 1);
    grid->addWidget(ClearCodeButton, row++, 2);

    // Makes a titled box of radios and stores each one through the pointer given. Captions are
    // paired with radios by position and not counted, so there must be at least as many captions
    // as radios. The button group lets only one radio of the box be checked.
    const auto radioGroup =
        [this](const QString& heading,
               std::initializer_list<std::pair<QRadioButton**, const char*>> radios,
               std::initializer_list<const char*> captions) {
            auto* box = new QGroupBox(heading, this);
            auto* layout = new QHBoxLayout(box);
            auto* group = new QButtonGroup(box);
            auto caption = captions.begin();
            for (auto [radio, name] : radios) {
                *radio = named(new QRadioButton(QString::fromLatin1(*caption++), box), name);
                group->addButton(*radio);
                layout->addWidget(*radio);
            }
            return box;
        };
    grid->addWidget(radioGroup(QStringLiteral("Show Form"),
                               {{&AllFormFilter, "AllFormFilter"},
                                {&DryFilter, "DryFilter"},
                                {&LiquidFilter, "LiquidFilter"}},
                               {"All", "Dry", "Liquid"}),
                    row++, 0, 1, 3);
    grid->addWidget(radioGroup(QStringLiteral("Show NPK"),
                               {{&ALLFilter, "ALLFilter"},
                                {&NFilter, "NFilter"},
                                {&PFilter, "PFilter"},
                                {&KFilter, "KFilter"}},
                               {"All", "N", "P", "K"}),
                    row++, 0, 1, 3);
    // Checked before the handlers are connected, so setting the defaults touches no table and
    // fills no list.
    AllFormFilter->setChecked(true);
    ALLFilter->setChecked(true);

    FertCode = lineEdit("FertCode");
    FertCode->setInputMethodHints(Qt::ImhDigitsOnly);
    SwAgGateway = named(new Switch(QStringLiteral("AgGateway"), this), "SwAgGateway");
    grid->addWidget(caption(QStringLiteral("Code")), row, 0);
    grid->addWidget(FertCode, row, 1);
    grid->addWidget(SwAgGateway, row++, 2);

    FertDefCombo = named(new QComboBox(this), "FertDefCombo");
    grid->addWidget(FertDefCombo, row++, 0, 1, 3);
    // row is now one past the last used row; this empty row takes the spare height and keeps the
    // controls at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    connectHandlers();
}
