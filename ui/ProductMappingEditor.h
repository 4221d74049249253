#pragma once

#include <QWidget>
#include <array>
#include <utility>
#include <vector>

class MessageBoxes;
class ProductMapping;
struct MappedProduct;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The dealer's product mapping in the Import Sales dialog: the list of products (those the
// last preview found unmapped among them, marked) and a form for the one chosen. Saving
// checks the values as a sale does and writes the product at once.
class ProductMappingEditor : public QWidget {
    Q_OBJECT
public:
    ProductMappingEditor(ProductMapping& products, MessageBoxes& messages, bool pad,
                         QWidget* parent = nullptr);

    // The products the last preview found without a mapping, and how many lines name each.
    void setUnmapped(const std::vector<std::pair<QString, int>>& unmapped);
    // Shows the product in the form: its mapping, or a new one of that name.
    void edit(const QString& product);

    // Handlers
    void ProductListChange();
    void btnNewProductClick();
    void btnSaveProductClick();
    void btnRemoveProductClick();

signals:
    // The mapping changed: a product was saved or removed.
    void changed();

private:
    void fillList(const QString& current = {});
    void showProduct(const MappedProduct& product);
    MappedProduct productOfForm() const;

    ProductMapping& m_products;
    MessageBoxes& m_messages;
    std::vector<std::pair<QString, int>> m_unmapped;

    QListWidget* ProductList;
    QLineEdit* ProductName;
    QCheckBox* NotFertilizer;
    QLineEdit* ProductCode;
    QLineEdit* ProductN;
    QLineEdit* ProductP;
    QLineEdit* ProductK;
    QComboBox* ProductContainer;
    QLineEdit* ProductPounds;
    std::array<QLineEdit*, 10> ProductSecondary; // Ca ... Mo
    QPushButton* btnNewProduct;
    QPushButton* btnSaveProduct;
    QPushButton* btnRemoveProduct;
};
