#pragma once

#include "invoicing/DelimitedText.h"
#include "invoicing/SalesMapping.h"

#include <QDialog>
#include <array>
#include <memory>
#include <optional>

class ExportPreviewModel;
class ProductMapping;
class ProductMappingEditor;
class TMainForm;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

// "Import Sales": sales from an export of the dealer's invoicing system. The dealer chooses
// the file, a saved mapping or the one proposed from the file's first line, checks each
// column beside the first lines' values in it, previews every line's sale or problem, maps
// the products the preview did not know, and stores the sales with "Import Sales". Four
// steps, one tab each: File, Columns, Preview, Products.
class ImportSalesDialog : public QDialog {
    Q_OBJECT
public:
    explicit ImportSalesDialog(TMainForm& form);
    ~ImportSalesDialog() override;

    // Handlers
    void btnChooseExportClick();
    void cbMappingChange();
    void FormatChange(); // separator, encoding or header line
    void ColumnChange(int column);
    void btnSaveMappingClick();
    void btnPreviewClick();
    void btnStoreSalesClick();
    void btnMapProductsClick();

    // Opens the export at path, as choosing it in the file dialog does.
    void openExport(const QString& path);
    // Reads the saved mappings and the product mapping again, as other programs may have
    // changed them since the dialog was last open.
    void reload();

signals:
    // What just happened, for the window's status line.
    void told(const QString& text);

private:
    void buildFileStep(QWidget* page);
    void buildColumnsStep(QWidget* page);
    void buildPreviewStep(QWidget* page);
    void connectHandlers();
    bool isPad() const;

    void fillMappingList(const QString& current = {});
    // The mapping the controls show, and the controls made to show one.
    SalesMapping mappingOfControls() const;
    void showMapping(const SalesMapping& mapping);
    // The file's columns and first lines under the separator, encoding and header line the
    // controls show; each column's choices and values follow them.
    void readFirstLines();
    void fillColumnChoices(const SalesMapping& mapping);
    void showSample(int column);
    // Previews (store false) or stores the sales; false when the import was refused whole.
    bool runImport(bool store);
    // Import N Sales offered for the preview's sales, or turned off, its tooltip saying why.
    enum class NoStore { PreviewFirst, PreviewAgain, Unreadable, NoSale, Stored };
    void offerStore(int sales);
    void withholdStore(NoStore why);

    TMainForm& m_form;
    std::unique_ptr<ProductMapping> m_products;
    std::optional<DelimitedText> m_text;
    QString m_path;
    QStringList m_headings;                // of the first line, or "Column 1", ...
    std::vector<QStringList> m_firstLines; // the values of the first lines after the header

    QTabWidget* Steps;
    // File
    QLineEdit* ExportFile;
    QPushButton* btnChooseExport;
    QComboBox* cbMapping;
    QLineEdit* MappingName;
    QPushButton* btnSaveMapping;
    QPlainTextEdit* FileLines;
    // Columns
    QComboBox* cbDelimiter;
    QComboBox* cbEncoding;
    QCheckBox* HeaderLine;
    QLineEdit* DateFormat;
    QComboBox* cbUnit;
    QLineEdit* PoundsPerUnit;
    std::array<QComboBox*, exportColumnCount> ColumnChoices;
    std::array<QLabel*, exportColumnCount> ColumnSamples;
    // Preview
    QPushButton* btnPreview;
    QPushButton* btnStoreSales;
    QPushButton* btnMapProducts;
    QLabel* PreviewCounts;
    QLabel* PreviewLine; // the line chosen in the grid, whole
    QTableView* PreviewGrid;
    ExportPreviewModel* m_preview;
    // Products
    ProductMappingEditor* Products;
};
