/*
 * Builds the sale entry page and the panel for secondary and minor nutrients, which share one
 * stacked widget so that one of them shows at a time. MinorsPanel keeps its edits paired with
 * their sales fields, and the page reads and writes them by field instead of by control.
 * ProductPage creates its controls line by line in a grid, sets their starting values and connects
 * the handlers last. Those starting values belong together: they describe a mixed fertilizer in
 * bulk with the code 000.
 */
#include "ui/ProductPage.h"

#include "data/SalesLayout.h"
#include "ui/EventHooks.h"
#include "ui/FlowLayout.h"
#include "ui/Switch.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

MinorsPanel::MinorsPanel(TMainForm& form) : Page(form, QStringLiteral("MinorsLayout")) {
    auto* grid = new QGridLayout(this);
    if (isPad())
        grid->addWidget(caption(QStringLiteral("Enter Secondary and Minor Elements")), 0, 0, 1, 2);
    using F = SalesField;
    // The order of this table is the order on screen and the order in which Enter moves through
    // the edits. Values are looked up by field, so other code may list the nutrients in a
    // different order.
    const struct {
        const char* name;
        const char* label;
        SalesField field;
    } fields[] = {{"Ca", "Calcium (Ca)", F::CA},    {"Mg", "Magnesium (Mg)", F::MG},
                  {"S", "Sulfur (S)", F::S},        {"Cl", "Chlorine (Cl)", F::CL},
                  {"B", "Boron (B)", F::B},         {"Cu", "Copper (Cu)", F::CU},
                  {"Fe", "Iron (Fe)", F::FE},       {"Mn", "Manganese (Mn)", F::MN},
                  {"Mo", "Molybdenum (Mo)", F::MO}, {"Zn", "Zinc (Zn)", F::ZN}};
    // Row 0 is kept for the heading, which is added on the tablet alone; on the phone the row
    // stays empty.
    int row = 1;
    for (const auto& f : fields) {
        QLineEdit* edit = lineEdit(f.name);
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        grid->addWidget(caption(QString::fromLatin1(f.label)), row, 0);
        grid->addWidget(edit, row++, 1);
        m_edits.append({f.field, edit});
    }
    ClearSecMicBtn = named(new QPushButton(QStringLiteral("Clear All"), this), "ClearSecMicBtn");
    DoneSecMicBtn = named(new QPushButton(QStringLiteral("Done"), this), "DoneSecMicBtn");
    grid->addWidget(ClearSecMicBtn, row, 0);
    grid->addWidget(DoneSecMicBtn, row++, 1);
    grid->setRowStretch(row, 1);
    connect(ClearSecMicBtn, &QPushButton::clicked, this, &MinorsPanel::clearPressed);
    connect(DoneSecMicBtn, &QPushButton::clicked, this, &MinorsPanel::donePressed);

    const QList<QLineEdit*> ring = edits();
    for (int i = 0; i < ring.size(); ++i) {
        // The remainder closes the ring: with ten edits, index 9 gives 10 % 10 = 0, so Enter in
        // Zinc leads back to Calcium.
        QLineEdit* next = ring.at((i + 1) % ring.size());
        // next is captured by value, because the lambda runs long after the loop variable is gone.
        hook::onEnterReleased(ring.at(i), [next] { next->setFocus(); });
    }
}

// Gives null for a field without an edit here, such as N, P or K. text and setText both test for
// that, so asking for such a field does no harm.
QLineEdit* MinorsPanel::editOf(SalesField field) const {
    for (const auto& [f, edit] : m_edits)
        if (f == field)
            return edit;
    return nullptr;
}

// The list is a copy but its pointers are the panel's own edits, so clear and the focus ring act
// on the real controls.
QList<QLineEdit*> MinorsPanel::edits() const {
    QList<QLineEdit*> list;
    for (const auto& entry : m_edits)
        list << entry.second;
    return list;
}

QString MinorsPanel::text(SalesField field) const {
    const QLineEdit* edit = editOf(field);
    return edit ? edit->text() : QString();
}

void MinorsPanel::setText(SalesField field, const QString& text) {
    if (QLineEdit* edit = editOf(field))
        edit->setText(text);
}

// Looks at the text and not at its value: an edit holding 0 counts as filled.
bool MinorsPanel::isEmpty() const {
    for (const QLineEdit* edit : edits())
        if (!edit->text().isEmpty())
            return false;
    return true;
}

void MinorsPanel::clear() {
    for (QLineEdit* edit : edits())
        edit->clear();
}

void MinorsPanel::focusFirst() {
    // first() needs at least one entry, which the constructor provides by filling m_edits from its
    // table.
    m_edits.first().second->setFocus();
}

ProductPage::ProductPage(TMainForm& form) : Page(form, QStringLiteral("ProductPage")) {
    ScaledLayout2 = named(new QWidget(this), "ScaledLayout2");
    auto* grid = new QGridLayout(ScaledLayout2);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(4);
    // row moves on with the last control placed in a line, so a control added to a line must go
    // before the one that carries row++.
    int row = 0;

    cbFavorites = named(new QComboBox(ScaledLayout2), "cbFavorites");
    btnGrades = named(new QPushButton(QStringLiteral("Get Items"), ScaledLayout2), "btnGrades");
    sbDeleteItem = named(new QToolButton(ScaledLayout2), "sbDeleteItem");
    sbDeleteItem->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    sbDeleteItem->setToolTip(QStringLiteral("Delete the chosen favourite"));
    grid->addWidget(cbFavorites, row, 0, 1, 2);
    grid->addWidget(btnGrades, row, 2);
    grid->addWidget(sbDeleteItem, row++, 3);

    Mixed = named(new Switch(QStringLiteral("Mixed"), ScaledLayout2), "Mixed");
    // Mixed starts on to match the code 000 and the product text set below. While it is on,
    // checkGradeRange applies no limits.
    Mixed->setChecked(true);
    btnFavorite = named(new QPushButton(QStringLiteral("Save Item"), ScaledLayout2), "btnFavorite");
    grid->addWidget(Mixed, row, 0, 1, 2);
    grid->addWidget(btnFavorite, row++, 2, 1, 2);

    auto* grade = new QHBoxLayout;
    // The loop runs over the addresses of the members, so the new edits are stored in N, P and K
    // themselves. With plain pointers the assignment would reach only the loop's copy.
    for (auto [edit, name] : {std::pair{&N, "N"}, std::pair{&P, "P"}, std::pair{&K, "K"}}) {
        *edit = named(new QLineEdit(ScaledLayout2), name);
        (*edit)->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        (*edit)->setPlaceholderText(QString::fromLatin1(name));
        grade->addWidget(*edit);
    }
    grid->addWidget(new QLabel(QStringLiteral("Grade"), ScaledLayout2), row, 0);
    grid->addLayout(grade, row++, 1, 1, 3);

    // This label is also data: checkGradeRange looks up the material by its text, so it must hold
    // the bare code and nothing else.
    lblTheCode = named(new QLabel(QStringLiteral("000"), ScaledLayout2), "lblTheCode");
    lblProduct = named(new QLabel(QStringLiteral("Mixed Fertilizer"), ScaledLayout2), "lblProduct");
    grid->addWidget(lblTheCode, row, 0);
    grid->addWidget(lblProduct, row++, 1, 1, 3);

    BagBlkLiq = named(new QComboBox(ScaledLayout2), "BagBlkLiq");
    // Favourites store the position in this list plus one, so a new order would give saved
    // favourites another container. The box starts at 1, Bulk.
    BagBlkLiq->addItems({QStringLiteral("Bag"), QStringLiteral("Bulk"), QStringLiteral("Liquid")});
    BagBlkLiq->setCurrentIndex(1);
    grid->addWidget(new QLabel(QStringLiteral("Container"), ScaledLayout2), row, 0);
    grid->addWidget(BagBlkLiq, row++, 1, 1, 3);

    Use = named(new QComboBox(ScaledLayout2), "Use");
    Use->addItems({QStringLiteral("Farm"), QStringLiteral("N-Farm Residential Lawn/Turf"),
                   QStringLiteral("N-Farm Golf, Athletic Field"),
                   QStringLiteral("N-Farm Garden/Landscape"),
                   QStringLiteral("N-Farm Potting/Planting Soil"),
                   QStringLiteral("N-Farm Nursery/GreenHouse")});
    grid->addWidget(new QLabel(QStringLiteral("Use"), ScaledLayout2), row, 0);
    grid->addWidget(Use, row++, 1, 1, 3);

    Quantity = named(new QLineEdit(ScaledLayout2), "Quantity");
    Quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    Amount = named(new QLineEdit(ScaledLayout2), "Amount");
    Amount->setReadOnly(true);
    Amount->setPlaceholderText(QStringLiteral("Amount"));
    grid->addWidget(new QLabel(QStringLiteral("Tons"), ScaledLayout2), row, 0);
    grid->addWidget(Quantity, row, 1);
    grid->addWidget(Amount, row++, 2, 1, 2);
    // What is wrong with the quantity stands under it, not in a box that takes the focus.
    QuantityProblem = named(new QLabel(ScaledLayout2), "QuantityProblem");
    QuantityProblem->setStyleSheet(QStringLiteral("color: #b00020"));
    // A hidden widget takes no room in the grid, so the line opens up only while there is a
    // problem to show.
    QuantityProblem->setVisible(false);
    grid->addWidget(QuantityProblem, row++, 1, 1, 3);

    Taxable = named(new Switch(QStringLiteral("Taxable"), ScaledLayout2), "Taxable");
    Taxable->setChecked(true);
    SecMicro = named(new Switch(QStringLiteral("Sec/Micro"), ScaledLayout2), "SecMicro");
    Pesticide = named(new Switch(QStringLiteral("Pest"), ScaledLayout2), "Pesticide");
    // The three switches take one line where there is room and wrap in a narrow panel (the
    // tablet's half of a screen of a large scale), which keeps the panel from scrolling
    // sideways.
    auto* switches = new FlowLayout(grid->horizontalSpacing() * 3, grid->verticalSpacing());
    for (Switch* s : {Taxable, SecMicro, Pesticide})
        switches->addWidget(s);
    grid->addLayout(switches, row++, 0, 1, 4);

    lblTaxPayer = named(new QLabel(QStringLiteral("Tax Payer"), ScaledLayout2), "lblTaxPayer");
    TaxPayerName =
        named(new QLabel(QStringLiteral("Tax Payer Name"), ScaledLayout2), "TaxPayerName");
    lblTaxPayer->setVisible(false);
    TaxPayerName->setVisible(false);
    grid->addWidget(lblTaxPayer, row, 0);
    grid->addWidget(TaxPayerName, row++, 1, 1, 3);

    Submit = named(new QPushButton(QStringLiteral("Save"), ScaledLayout2), "Submit");
    Submit->setEnabled(false);
    Submit->setToolTip(QStringLiteral("Save the sale (Enter in Tons); Escape clears the form"));
    Button3 = named(new QPushButton(QStringLiteral("Cancel"), ScaledLayout2), "Button3");
    grid->addWidget(Submit, row, 0, 1, 2);
    grid->addWidget(Button3, row++, 2, 1, 2);
    // row is now one past the last line. This empty row takes the spare height and keeps the
    // controls together at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    // The panel is created without a parent; adding it to the stacked widget below hands over its
    // ownership.
    MinorsLayout = new MinorsPanel(form);
    panels = named(new QStackedWidget(this), "ProductPanels");
    // The first widget added becomes the current one, so the page opens on the sale form and not
    // on the minors panel.
    panels->addWidget(ScaledLayout2);
    panels->addWidget(MinorsLayout);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panels);
    // Connecting comes last because the handlers use controls from the whole page. Connected
    // earlier, setting the starting values above could run them on a half-built form.
    connectHandlers();
    connectFavourites();
}
