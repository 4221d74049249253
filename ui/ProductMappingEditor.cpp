/*
 * Edits product mappings through a list and a form that are kept in step. Choosing a list entry
 * runs ProductListChange, which calls edit to fill the form and then rebuilds the list around the
 * same product. Saving takes the opposite way: productOfForm gathers the texts, the ProductMapping
 * checks and keeps them, the list is rebuilt and changed is emitted. The mapping and the message
 * boxes are held by reference, so both must outlive the widget. Code that rebuilds the list blocks
 * its signals, because the rebuild would otherwise start the selection handler again.
 */
#include "ui/ProductMappingEditor.h"

#include "invoicing/ExportValues.h"
#include "invoicing/ProductMapping.h"
#include "store/Error.h"
#include "ui/MessageBoxes.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// A list entry's product name, kept apart from the text it shows.
constexpr int productRole = Qt::UserRole;

// Returns the widget with its own type, so a control can be created, named and assigned to its
// member in one expression.
template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLineEdit* valueEdit(QWidget* parent, const char* name, int width) {
    auto* edit = named(new QLineEdit(parent), name);
    edit->setMaximumWidth(width);
    return edit;
}

} // namespace

ProductMappingEditor::ProductMappingEditor(ProductMapping& products, MessageBoxes& messages,
                                           bool pad, QWidget* parent)
    : QWidget(parent), m_products(products), m_messages(messages) {
    setObjectName(QStringLiteral("ProductMappingEditor"));
    ProductList = named(new QListWidget(this), "ProductList");
    ProductName = named(new QLineEdit(this), "ProductName");
    ProductName->setPlaceholderText(QStringLiteral("Product code or description of the invoices"));
    NotFertilizer =
        named(new QCheckBox(QStringLiteral("Not fertilizer (seed, chemicals, services)"), this),
              "NotFertilizer");
    ProductCode = valueEdit(this, "ProductCode", 60);
    ProductCode->setPlaceholderText(QStringLiteral("000"));
    ProductN = valueEdit(this, "ProductN", 60);
    ProductP = valueEdit(this, "ProductP", 60);
    ProductK = valueEdit(this, "ProductK", 60);
    ProductContainer = named(new QComboBox(this), "ProductContainer");
    // Entry 0 means that no container is set in the mapping. The others stand one above the stored
    // value, so Bag is entry 1 and stored as 0; showProduct and productOfForm rely on this order.
    ProductContainer->addItems({QStringLiteral("(from the export)"), QStringLiteral("Bag"),
                                QStringLiteral("Bulk"), QStringLiteral("Liquid")});
    ProductPounds = valueEdit(this, "ProductPounds", 90);
    ProductPounds->setToolTip(QStringLiteral("The weight of a bag, or the pounds of a gallon"));
    // Position i means the same nutrient here, in SecondaryNutrients() and in
    // MappedProduct::secondary, so the three must keep the same order.
    for (size_t i = 0; i < ProductSecondary.size(); ++i) {
        ProductSecondary[i] = new QLineEdit(this);
        ProductSecondary[i]->setObjectName(QStringLiteral("Product") +
                                           QString::fromLatin1(SecondaryNutrients()[i]));
        ProductSecondary[i]->setMaximumWidth(50);
    }
    btnNewProduct = named(new QPushButton(QStringLiteral("New"), this), "btnNewProduct");
    btnSaveProduct = named(new QPushButton(QStringLiteral("Save Product"), this), "btnSaveProduct");
    btnRemoveProduct = named(new QPushButton(QStringLiteral("Remove"), this), "btnRemoveProduct");
    btnSaveProduct->setToolTip(QStringLiteral("Check the values and keep the product"));

    auto* grade = new QHBoxLayout;
    for (auto [label, edit] : {std::pair{"N", ProductN}, {"P", ProductP}, {"K", ProductK}}) {
        grade->addWidget(new QLabel(QString::fromLatin1(label), this));
        grade->addWidget(edit);
    }
    grade->addStretch();
    auto* secondary = new QGridLayout;
    // A nutrient takes two grid columns, label and edit. With three to a row, index 4 lands in row
    // 1, with its label in column 2 and its edit in column 3.
    const int perRow = pad ? 5 : 3;
    for (size_t i = 0; i < ProductSecondary.size(); ++i) {
        const int row = int(i) / perRow;
        const int column = int(i) % perRow * 2;
        secondary->addWidget(new QLabel(QString::fromLatin1(SecondaryNutrients()[i]), this), row,
                             column);
        secondary->addWidget(ProductSecondary[i], row, column + 1);
    }
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Product"), ProductName);
    form->addRow(QString(), NotFertilizer);
    form->addRow(QStringLiteral("Material code"), ProductCode);
    form->addRow(QStringLiteral("Grade"), grade);
    form->addRow(QStringLiteral("Secondary"), secondary);
    form->addRow(QStringLiteral("Container"), ProductContainer);
    form->addRow(QStringLiteral("Pounds per unit"), ProductPounds);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnNewProduct);
    buttons->addWidget(btnSaveProduct);
    buttons->addWidget(btnRemoveProduct);
    buttons->addStretch();
    auto* editor = new QVBoxLayout;
    editor->addLayout(form);
    editor->addLayout(buttons);
    editor->addStretch();

    // The tablet has the list beside the form, the phone above it.
    QBoxLayout* layout = pad ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                             : static_cast<QBoxLayout*>(new QVBoxLayout(this));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ProductList, 1);
    // On the tablet the form gets twice the list's share of the width. On the phone it gets no
    // stretch, so spare height goes to the list.
    layout->addLayout(editor, pad ? 2 : 0);

    connect(ProductList, &QListWidget::currentRowChanged, this,
            &ProductMappingEditor::ProductListChange);
    connect(btnNewProduct, &QPushButton::clicked, this, &ProductMappingEditor::btnNewProductClick);
    connect(btnSaveProduct, &QPushButton::clicked, this,
            &ProductMappingEditor::btnSaveProductClick);
    connect(btnRemoveProduct, &QPushButton::clicked, this,
            &ProductMappingEditor::btnRemoveProductClick);
    fillList();
}

// The name in the form is passed on so that its entry is selected again. The form itself is not
// refilled, which keeps values typed but not yet saved.
void ProductMappingEditor::setUnmapped(const std::vector<std::pair<QString, int>>& unmapped) {
    m_unmapped = unmapped;
    fillList(ProductName->text());
}

// Rebuilds the list with unmapped products first and selects the entry that matches current.
// Without the blocker, clearing and selecting would emit currentRowChanged, and edit would call
// back into this method.
void ProductMappingEditor::fillList(const QString& current) {
    const QSignalBlocker quiet(ProductList);
    ProductList->clear();
    for (const auto& [product, lines] : m_unmapped) {
        // m_unmapped keeps its entries after a save, and this test hides those that now have a
        // mapping. If that mapping is removed later, the product shows up as not mapped again.
        if (m_products.find(product))
            continue;
        auto* item = new QListWidgetItem(
            QStringLiteral("%1 (not mapped, %2 %3)")
                .arg(product)
                .arg(lines)
                .arg(lines == 1 ? QStringLiteral("line") : QStringLiteral("lines")),
            ProductList);
        item->setData(productRole, product);
        item->setForeground(QColor(0xB0, 0x00, 0x20));
    }
    for (const MappedProduct& p : m_products.products()) {
        auto* item = new QListWidgetItem(p.product, ProductList);
        item->setData(productRole, p.product);
    }
    for (int i = 0; i < ProductList->count(); ++i) {
        // Names are compared by their ProductKey and not letter by letter. If no entry matches, no
        // row is selected.
        if (ProductKey(ProductList->item(i)->data(productRole).toString()) == ProductKey(current))
            ProductList->setCurrentRow(i);
    }
}

// A product without a mapping gets an empty form with just its name filled in. Nothing is stored
// until the user saves.
void ProductMappingEditor::edit(const QString& product) {
    if (const MappedProduct* mapped = m_products.find(product)) {
        showProduct(*mapped);
    } else {
        MappedProduct fresh;
        fresh.product = product;
        showProduct(fresh);
    }
    fillList(product);
}

void ProductMappingEditor::showProduct(const MappedProduct& p) {
    ProductName->setText(p.product);
    NotFertilizer->setChecked(!p.fertilizer);
    ProductCode->setText(p.code);
    ProductN->setText(p.n);
    ProductP->setText(p.p);
    ProductK->setText(p.k);
    for (size_t i = 0; i < ProductSecondary.size(); ++i)
        ProductSecondary[i]->setText(p.secondary[i]);
    // An unset container shows entry 0; a stored 1 shows entry 2, Bulk.
    ProductContainer->setCurrentIndex(p.container ? *p.container + 1 : 0);
    ProductPounds->setText(p.pounds);
}

// The reverse of showProduct, with outer spaces trimmed. Nothing is checked here; that is left to
// m_products.set, which throws for values it refuses.
MappedProduct ProductMappingEditor::productOfForm() const {
    MappedProduct p;
    p.product = ProductName->text().trimmed();
    p.fertilizer = !NotFertilizer->isChecked();
    p.code = ProductCode->text().trimmed();
    p.n = ProductN->text().trimmed();
    p.p = ProductP->text().trimmed();
    p.k = ProductK->text().trimmed();
    for (size_t i = 0; i < ProductSecondary.size(); ++i)
        p.secondary[i] = ProductSecondary[i]->text().trimmed();
    if (ProductContainer->currentIndex() > 0)
        p.container = ProductContainer->currentIndex() - 1;
    p.pounds = ProductPounds->text().trimmed();
    return p;
}

void ProductMappingEditor::ProductListChange() {
    const QListWidgetItem* item = ProductList->currentItem();
    // The text is copied out of the item before edit runs, because edit rebuilds the list and that
    // deletes the item. The pointer must not be used after this call.
    if (item)
        edit(item->data(productRole).toString());
}

void ProductMappingEditor::btnNewProductClick() {
    const QSignalBlocker quiet(ProductList);
    // Without a current row, a click on the entry that was selected before counts as a change and
    // fills the form again.
    ProductList->setCurrentRow(-1);
    showProduct(MappedProduct());
    ProductName->setFocus();
}

void ProductMappingEditor::btnSaveProductClick() {
    const MappedProduct product = productOfForm();
    try {
        m_products.set(product);
    } catch (const store::Error& e) {
        // The form and the list stay untouched on an error, so the user can correct the values and
        // save again.
        m_messages.error(QStringLiteral("The product is not saved. %1").arg(e.message()));
        return;
    }
    fillList(product.product);
    emit changed();
}

void ProductMappingEditor::btnRemoveProductClick() {
    // The name in the form decides what is removed, not the selected row. A name without a mapping
    // ends the method without a question.
    const QString product = ProductName->text().trimmed();
    if (!m_products.find(product))
        return;
    if (!m_messages.confirmDeletion(
            QStringLiteral("Remove the product \"%1\" from the product mapping?").arg(product)))
        return;
    try {
        m_products.remove(product);
    } catch (const store::Error& e) {
        m_messages.error(e.message());
        return;
    }
    // The form is emptied before the list is rebuilt without a selection, so the removed product
    // is not left standing there as if it were still mapped.
    showProduct(MappedProduct());
    fillList();
    emit changed();
}
