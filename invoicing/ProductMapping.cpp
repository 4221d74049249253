/*
 * Keeps the dealer's products in a table on disk and, in memory, as a sorted list with an index by
 * key. Reading the rows fills both, and a lookup goes through the index to a place in the list. A
 * change is checked, written to the table and saved, and then the rows are read again so that list
 * and index follow the table. That reading replaces the list, so a pointer from find() must not be
 * kept across set(), remove() or reload().
 */
#include "invoicing/ProductMapping.h"

#include "data/SalesLayout.h"
#include "invoicing/ExportValues.h"
#include "rules/NumberText.h"
#include "store/Error.h"
#include "store/RowRef.h"
#include "store/Table.h"

#include <algorithm>

namespace {

const QString tableFile = QStringLiteral("ProductMap.CDS");

using store::FieldDef;
using store::FieldType;

// In the same order as SecondaryNutrients(): a value, its caption and its field of the sales table
// are matched by place alone, so both lists must change together.
constexpr std::array<SalesField, 10> secondaryFields{
    SalesField::CA, SalesField::MG, SalesField::S,  SalesField::CL, SalesField::B,
    SalesField::CU, SalesField::FE, SalesField::MN, SalesField::ZN, SalesField::MO};

// Used only when a new table is created, so a column added here does not reach a table that is
// already stored. The names must stay those that readRows() and set() ask for.
const std::vector<FieldDef>& fields() {
    static const std::vector<FieldDef> defs = [] {
        std::vector<FieldDef> f{{QStringLiteral("Product"), FieldType::Text, 80},
                                {QStringLiteral("Fertilizer"), FieldType::Text, 1},
                                {QStringLiteral("FertCode"), FieldType::Text, 3},
                                {QStringLiteral("N"), FieldType::Text, 8},
                                {QStringLiteral("P"), FieldType::Text, 8},
                                {QStringLiteral("K"), FieldType::Text, 8}};
        for (const char* nutrient : SecondaryNutrients())
            f.push_back({QString::fromLatin1(nutrient), FieldType::Text, 8});
        f.push_back({QStringLiteral("Container"), FieldType::Text, 1});
        f.push_back({QStringLiteral("Pounds"), FieldType::Text, 16});
        return f;
    }();
    return defs;
}

// Refused with the caption of the value.
void check(const QString& caption, SalesField field, const QString& text) {
    // Empty is allowed: an import then takes N, P or K from the line, and "000" for the code.
    if (text.isEmpty())
        return;
    const SalesFieldLayout& layout = LayoutOf(field);
    try {
        ZeroFillChecked(text, layout.width, layout.decimals);
    } catch (const store::Error& e) {
        throw store::Error(QStringLiteral("%1: %2").arg(caption, e.message()));
    }
}

bool byName(const MappedProduct& a, const MappedProduct& b) {
    return a.product.compare(b.product, Qt::CaseInsensitive) < 0;
}

} // namespace

const std::array<const char*, 10>& SecondaryNutrients() {
    static const std::array<const char*, 10> names{"Ca", "Mg", "S",  "Cl", "B",
                                                   "Cu", "Fe", "Mn", "Zn", "Mo"};
    return names;
}

bool MappedProduct::hasSecondary() const {
    return std::any_of(secondary.begin(), secondary.end(),
                       [](const QString& v) { return !v.isEmpty(); });
}

// simplified() trims the ends as well, so " Urea  46 " and "UREA 46" share the key "urea 46".
QString ProductKey(const QString& product) {
    return product.simplified().toLower();
}

QString MappedProductProblem(const MappedProduct& product) {
    try {
        if (ProductKey(product.product).isEmpty())
            throw store::Error(QStringLiteral("Product: there is no name"));
        // Only the name matters here, as an import passes over the lines of such a product before
        // it uses another value.
        if (!product.fertilizer)
            return {};
        check(QStringLiteral("Code"), SalesField::FERTCODE, product.code);
        check(QStringLiteral("N"), SalesField::N, product.n);
        check(QStringLiteral("P"), SalesField::P, product.p);
        check(QStringLiteral("K"), SalesField::K, product.k);
        for (size_t i = 0; i < secondaryFields.size(); ++i)
            check(QString::fromLatin1(SecondaryNutrients()[i]), secondaryFields[i],
                  product.secondary[i]);
        if (!product.pounds.isEmpty()) {
            if (const QString problem = PoundsProblem(product.pounds); !problem.isEmpty())
                throw store::Error(QStringLiteral("Pounds per unit: %1").arg(problem));
        }
    } catch (const store::Error& e) {
        return e.message();
    }
    return {};
}

ProductMapping::ProductMapping(const QString& usrPath) : m_path(usrPath + tableFile) {
    openTable();
}

ProductMapping::~ProductMapping() {
    closeTable();
}

void ProductMapping::openTable() {
    m_table = std::make_unique<store::Table>(QStringLiteral("ProductMap"));
    store::Table& table = *m_table;
    table.setFileName(m_path);
    if (table.storedBlank()) {
        table.clearFieldDefs();
        for (const FieldDef& f : fields())
            table.addFieldDef(f.name, f.type, f.size);
        table.createDataSet();
    } else {
        table.open();
    }
    readRows();
}

void ProductMapping::closeTable() {
    // Everything was written when it was set; what a failed write left is never written.
    m_table->revertChanges();
    m_table->holdWrites();
    m_table->close();
}

void ProductMapping::reload() {
    closeTable();
    openTable();
}

void ProductMapping::readRows() {
    m_products.clear();
    const store::Table& table = *m_table;
    table.forEachShownRow([&](const store::RowRef& row) {
        MappedProduct p;
        p.product = row.text(u"Product");
        // Only "1" means not fertilizer; "2", which set() writes for fertilizer, and an empty
        // value both read as fertilizer.
        p.fertilizer = row.text(u"Fertilizer") != u"1";
        p.code = row.text(u"FertCode");
        p.n = row.text(u"N");
        p.p = row.text(u"P");
        p.k = row.text(u"K");
        for (size_t i = 0; i < p.secondary.size(); ++i)
            p.secondary[i] = row.text(QString::fromLatin1(SecondaryNutrients()[i]));
        // Stored counting from 1, so "2" reads as 1, bulk. A value that ContainerNamed() does not
        // know leaves the product without a container.
        if (const std::optional<int> container = ContainerNamed(row.text(u"Container")))
            p.container = container;
        p.pounds = row.text(u"Pounds");
        m_products.push_back(std::move(p));
    });
    std::stable_sort(m_products.begin(), m_products.end(), byName);
    // The index holds places in the sorted list, so it is built after the sort. Should two rows
    // have the same key, the later one in the list replaces the earlier in the index and is the
    // one found.
    m_byKey.clear();
    for (qsizetype i = 0; i < qsizetype(m_products.size()); ++i)
        m_byKey.insert(ProductKey(m_products[size_t(i)].product), i);
}

const MappedProduct* ProductMapping::findStored(const QString& key) const {
    const auto it = m_byKey.constFind(key);
    return it == m_byKey.constEnd() ? nullptr : &m_products[size_t(*it)];
}

const MappedProduct* ProductMapping::find(const QString& product) const {
    return findStored(ProductKey(product));
}

void ProductMapping::set(const MappedProduct& product) {
    // Checked before the table is touched, so a refused value leaves no row half edited.
    if (const QString problem = MappedProductProblem(product); !problem.isEmpty())
        throw store::Error(problem);
    MappedProduct stored = product;
    stored.product = product.product.simplified();
    store::Table& table = *m_table;
    // The row is located by the name as it was stored, not as it is given now: setting "urea"
    // edits a stored "UREA" instead of adding a second row with the same key.
    if (const MappedProduct* old = findStored(ProductKey(product.product));
        old && table.locate(QStringLiteral("Product"), old->product))
        table.edit();
    else
        table.append();
    // A failure while the fields are filled or the row is posted gives the row up and passes the
    // error on. The list and index are not read again then and stay as they were.
    try {
        table.field(u"Product").setText(stored.product);
        table.field(u"Fertilizer")
            .setText(stored.fertilizer ? QStringLiteral("2") : QStringLiteral("1"));
        table.field(u"FertCode").setText(stored.code);
        table.field(u"N").setText(stored.n);
        table.field(u"P").setText(stored.p);
        table.field(u"K").setText(stored.k);
        for (size_t i = 0; i < stored.secondary.size(); ++i)
            table.field(QString::fromLatin1(SecondaryNutrients()[i])).setText(stored.secondary[i]);
        // One more than the sale's code, as readRows() expects: 0, bag, is written "1". No
        // container is written as an empty text, which keeps it apart from a bag.
        table.field(u"Container")
            .setText(stored.container ? QString::number(*stored.container + 1) : QString());
        table.field(u"Pounds").setText(stored.pounds);
        table.post();
    } catch (...) {
        table.cancel();
        throw;
    }
    table.saveToFile(); // takes the change back when it cannot write
    // Reached only when the save did not throw, so memory does not get ahead of the file.
    readRows();
}

bool ProductMapping::remove(const QString& product) {
    const MappedProduct* old = find(product);
    store::Table& table = *m_table;
    // old points into the list that readRows() replaces, so its name is used before that call and
    // not after it.
    if (!old || !table.locate(QStringLiteral("Product"), old->product))
        return false;
    table.remove();
    table.saveToFile();
    readRows();
    return true;
}
