#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace store {
class Table;
}

// What the dealer's invoicing system sells under a product code or description, as a sale
// takes it: the grade, material code, container and pounds per unit; or "not fertilizer"
// (seed, chemicals, services), whose lines an import passes over. Empty values are not
// given by the product (a column of the export may give them).
struct MappedProduct {
    QString product; // as the invoices name it
    bool fertilizer = true;
    QString code; // material code, "000" for a custom mix
    QString n, p, k;
    // Ca, Mg, S, Cl, B, Cu, Fe, Mn, Zn, Mo: given when any one is.
    std::array<QString, 10> secondary;
    std::optional<int> container; // 0 bag, 1 bulk, 2 liquid
    QString pounds;               // of a unit sold: a bag's weight, a gallon's

    bool hasSecondary() const;
    bool operator==(const MappedProduct&) const = default;
};

// The names of the secondary nutrients in their order: "Ca", "Mg", ... "Mo".
const std::array<const char*, 10>& SecondaryNutrients();

// The dealer's product mapping, kept in the user folder as the table "ProductMap.CDS". A
// product is found by its name with letter case and runs of blanks ignored.
class ProductMapping {
public:
    // Reads the table when there is one; without it the mapping is empty until set() writes.
    // Throws store::Error when the table cannot be read.
    explicit ProductMapping(const QString& usrPath);
    ~ProductMapping();
    ProductMapping(const ProductMapping&) = delete;
    ProductMapping& operator=(const ProductMapping&) = delete;

    // Reads the table again, with what other programs wrote since.
    void reload();

    const MappedProduct* find(const QString& product) const;
    // In the order of their names, letter case ignored.
    const std::vector<MappedProduct>& products() const { return m_products; }

    // Checks the product's values as a sale checks them (the code, N, P, K and the secondary
    // nutrients against their fields of the sales table, the pounds above 0) and stores it,
    // in place of the one of the same name, in one write. Throws store::Error naming the value
    // refused, or when the table cannot be written; nothing changes then.
    void set(const MappedProduct& product);
    // False when there was no such product. Throws store::Error when it cannot write.
    bool remove(const QString& product);

private:
    void openTable();
    void closeTable();
    void readRows();
    const MappedProduct* findStored(const QString& key) const;

    QString m_path;
    std::unique_ptr<store::Table> m_table;
    std::vector<MappedProduct> m_products;
    QHash<QString, qsizetype> m_byKey; // ProductKey() of each product, its place
};

// The key a product is found by: its name with blanks simplified, in lower case.
QString ProductKey(const QString& product);

// Empty for values a product may hold, else why not ("N: \"100\" is more than 99.9").
QString MappedProductProblem(const MappedProduct& product);
