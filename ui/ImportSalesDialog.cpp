/*
 * Builds the widgets of the sales import dialog and wires them to their handlers, which are
 * defined in ui/ImportSalesHandlers.cpp. The constructor makes one page for each step, puts them
 * into the tabs, connects the signals and lastly fills the list of saved mappings. The tablet and
 * the phone get different sizes and grids, settled once while the pages are built. The product
 * mapping belongs to the dialog and is shared by the product editor, which changes it, and the
 * import, which is handed it on each run.
 */
#include "ui/ImportSalesDialog.h"

#include "data/TuData.h"
#include "invoicing/ProductMapping.h"
#include "ui/ExportPreviewModel.h"
#include "ui/MainForm.h"
#include "ui/ProductMappingEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Hands the widget back, so that a control is created, named and assigned in one expression.
template <typename W> W* named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}
template <typename W> W* named(W* widget, const char* name) {
    return named(widget, QString::fromLatin1(name));
}

} // namespace

// The order of the steps counts: the product mapping exists before the editor that refers to it,
// and each control exists before connectHandlers() and fillMappingList() use it.
ImportSalesDialog::ImportSalesDialog(TMainForm& form)
    : QDialog(&form), m_form(form),
      m_products(std::make_unique<ProductMapping>(form.data().UsrPath)) {
    setObjectName(QStringLiteral("ImportSalesDialog"));
    setWindowTitle(QStringLiteral("Import Sales"));
    // The phone's dialog is as narrow as its window; the tablet's shows a column's values
    // beside its choice and every column of the preview.
    if (isPad())
        resize(960, 640);
    else
        resize(342, 600);

    Steps = named(new QTabWidget(this), "Steps");
    Steps->setDocumentMode(true);
    auto* file = new QWidget(this);
    auto* columns = new QWidget(this);
    auto* preview = new QWidget(this);
    buildFileStep(file);
    buildColumnsStep(columns);
    buildPreviewStep(preview);
    Products = new ProductMappingEditor(*m_products, form.messages(), isPad(), this);
    // The handlers switch tabs by number through their Step enum, so the tabs must be added in its
    // order: File 0, Columns 1, Preview 2, Products 3.
    Steps->addTab(file, QStringLiteral("File"));
    // The list of columns is taller than a phone's window, so this page scrolls, though only up
    // and down; its contents have to fit the width.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(columns);
    Steps->addTab(scroll, QStringLiteral("Columns"));
    Steps->addTab(preview, QStringLiteral("Preview"));
    Steps->addTab(Products, QStringLiteral("Products"));

    auto* close = named(new QPushButton(QStringLiteral("Close"), this), "btnCloseImport");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Steps, 1);
    layout->addLayout(bottom);

    connectHandlers();
    fillMappingList();
}

// Defaulted here and not in the header, because the unique_ptr can only delete a ProductMapping
// where that class is fully declared.
ImportSalesDialog::~ImportSalesDialog() = default;

bool ImportSalesDialog::isPad() const {
    return m_form.arrangement() == TMainForm::Arrangement::Pad;
}

void ImportSalesDialog::buildFileStep(QWidget* page) {
    ExportFile = named(new QLineEdit(page), "ExportFile");
    ExportFile->setReadOnly(true);
    ExportFile->setPlaceholderText(QStringLiteral("No file chosen"));
    btnChooseExport =
        named(new QPushButton(QStringLiteral("Choose File..."), page), "btnChooseExport");
    btnChooseExport->setToolTip(
        QStringLiteral("An export of the invoicing system: comma, semicolon or tab separated"));
    cbMapping = named(new QComboBox(page), "cbMapping");
    cbMapping->setToolTip(QStringLiteral("Which column gives what, as saved under a name"));
    MappingName = named(new QLineEdit(page), "MappingName");
    MappingName->setPlaceholderText(QStringLiteral("Name to save the mapping under"));
    btnSaveMapping = named(new QPushButton(QStringLiteral("Save Mapping"), page), "btnSaveMapping");
    FileLines = named(new QPlainTextEdit(page), "FileLines");
    FileLines->setReadOnly(true);
    FileLines->setLineWrapMode(QPlainTextEdit::NoWrap);
    FileLines->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* chosen = new QHBoxLayout;
    chosen->addWidget(ExportFile, 1);
    chosen->addWidget(btnChooseExport);
    auto* save = new QHBoxLayout;
    save->addWidget(MappingName, 1);
    save->addWidget(btnSaveMapping);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Export of the invoicing system"), page));
    layout->addLayout(chosen);
    layout->addWidget(new QLabel(QStringLiteral("Mapping"), page));
    layout->addWidget(cbMapping);
    layout->addLayout(save);
    layout->addWidget(new QLabel(QStringLiteral("The file's first lines"), page));
    layout->addWidget(FileLines, 1);
}

void ImportSalesDialog::buildColumnsStep(QWidget* page) {
    cbDelimiter = named(new QComboBox(page), "cbDelimiter");
    // The handlers work with the positions of these entries, not their texts: 0 leaves the
    // separator to be found, 1 is the comma, 2 the semicolon and 3 the tab. A new entry or another
    // order must be matched in delimiterIndex() and in both delimiters arrays.
    cbDelimiter->addItems({QStringLiteral("Found from the file"), QStringLiteral("Comma"),
                           QStringLiteral("Semicolon"), QStringLiteral("Tab")});
    cbEncoding = named(new QComboBox(page), "cbEncoding");
    // Positions count here too: 0 leaves the encoding to be found, 1 is UTF-8 and 2 is
    // Windows-1252.
    cbEncoding->addItems({QStringLiteral("Found from the file"), QStringLiteral("UTF-8"),
                          QStringLiteral("Windows-1252")});
    HeaderLine = named(new QCheckBox(QStringLiteral("The first line names the columns"), page),
                       "HeaderLine");
    DateFormat = named(new QLineEdit(page), "DateFormat");
    DateFormat->setToolTip(QStringLiteral("As yyyy-MM-dd, M/d/yyyy or MM/dd/yy"));
    cbUnit = named(new QComboBox(page), "cbUnit");
    // The position of an entry is cast to a QuantityUnit and back by mappingOfControls() and
    // showMapping(), so the units must be listed in the order of the enum's values, without gaps.
    for (QuantityUnit unit : {QuantityUnit::Tons, QuantityUnit::Pounds, QuantityUnit::Hundredweight,
                              QuantityUnit::Bags, QuantityUnit::Gallons})
        cbUnit->addItem(UnitName(unit));
    PoundsPerUnit = named(new QLineEdit(page), "PoundsPerUnit");
    PoundsPerUnit->setToolTip(
        QStringLiteral("A bag's weight or a gallon's pounds, where the product gives none"));

    for (QWidget* control : std::initializer_list<QWidget*>{cbDelimiter, cbEncoding, DateFormat,
                                                            cbUnit, PoundsPerUnit})
        control->setMaximumWidth(isPad() ? 260 : 16777215);
    auto* format = new QFormLayout;
    format->addRow(QStringLiteral("Separator"), cbDelimiter);
    format->addRow(QStringLiteral("Encoding"), cbEncoding);
    format->addRow(QString(), HeaderLine);
    format->addRow(QStringLiteral("Date format"), DateFormat);
    format->addRow(QStringLiteral("Quantity in"), cbUnit);
    format->addRow(QStringLiteral("Pounds per unit"), PoundsPerUnit);

    // Each column's choice with the values the file's first lines hold in it: beside it on the
    // tablet, under it on the phone.
    auto* grid = new QGridLayout;
    for (const ExportColumnFacts& facts : ExportColumns()) {
        // The column's enum value is both its place in the two arrays and its row in the grid,
        // whatever the order in which ExportColumns() lists the columns.
        const int i = int(facts.column);
        const QString key = QString::fromLatin1(facts.key);
        auto* label = new QLabel(QString::fromLatin1(facts.caption) +
                                     (facts.required ? QStringLiteral(" *") : QString()),
                                 page);
        ColumnChoices[size_t(i)] = named(new QComboBox(page), QStringLiteral("cbColumn_") + key);
        // With a fixed minimum of characters a long heading in the export does not widen the box
        // and push the page past its width.
        ColumnChoices[size_t(i)]->setSizeAdjustPolicy(
            QComboBox::AdjustToMinimumContentsLengthWithIcon);
        ColumnChoices[size_t(i)]->setMinimumContentsLength(12);
        ColumnSamples[size_t(i)] = named(new QLabel(page), QStringLiteral("Sample_") + key);
        ColumnSamples[size_t(i)]->setForegroundRole(QPalette::PlaceholderText);
        ColumnSamples[size_t(i)]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (isPad()) {
            grid->addWidget(label, i, 0);
            grid->addWidget(ColumnChoices[size_t(i)], i, 1);
            grid->addWidget(ColumnSamples[size_t(i)], i, 2);
        } else {
            ColumnSamples[size_t(i)]->setWordWrap(true);
            // Each column takes two rows on the phone: column 3 has its caption and choice in row
            // 6 and its values in row 7, across both grid columns.
            grid->addWidget(label, 2 * i, 0);
            grid->addWidget(ColumnChoices[size_t(i)], 2 * i, 1);
            grid->addWidget(ColumnSamples[size_t(i)], 2 * i + 1, 0, 1, 2);
        }
    }
    // The spare width goes to the values on the tablet and to the choices on the phone.
    grid->setColumnStretch(isPad() ? 2 : 1, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(format);
    auto* note = new QLabel(
        QStringLiteral("Columns (* required; a ZIP code, or a state and a county), each beside "
                       "what the file's first lines hold in it"),
        page);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addLayout(grid);
    layout->addStretch();
}

void ImportSalesDialog::buildPreviewStep(QWidget* page) {
    btnPreview = named(new QPushButton(QStringLiteral("Preview"), page), "btnPreview");
    btnPreview->setToolTip(QStringLiteral("Show every line's sale or problem; nothing is stored"));
    btnStoreSales = named(new QPushButton(page), "btnStoreSales");
    // Gives the new button its text, its tooltip and its disabled state, so it must follow the
    // button's creation.
    withholdStore(NoStore::PreviewFirst);
    btnMapProducts =
        named(new QPushButton(QStringLiteral("Map Products..."), page), "btnMapProducts");
    // Stays hidden until a run of the import reports products without a mapping.
    btnMapProducts->setVisible(false);
    PreviewCounts = named(new QLabel(page), "PreviewCounts");
    PreviewCounts->setWordWrap(true);
    m_preview = new ExportPreviewModel(this);
    PreviewGrid = named(new QTableView(page), "PreviewGrid");
    // The view gets a new selection model with its model, so this must come before
    // connectHandlers() connects to selectionModel().
    PreviewGrid->setModel(m_preview);
    PreviewGrid->verticalHeader()->setVisible(false);
    PreviewGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    PreviewGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PreviewGrid->horizontalHeader()->setStretchLastSection(true);
    PreviewGrid->setWordWrap(false);
    // A preview may have many lines: its columns are fitted to the first few hundred.
    PreviewGrid->horizontalHeader()->setResizeContentsPrecision(200);
    // Rows keep one height, so that none has to be measured however many lines the export has.
    PreviewGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The phone has no room for these two columns; PreviewLine under the grid gives the text of
    // the chosen line.
    if (!isPad()) {
        PreviewGrid->hideColumn(ExportPreviewModel::Reference);
        PreviewGrid->hideColumn(ExportPreviewModel::Product);
    }

    PreviewLine = named(new QLabel(page), "PreviewLine");
    PreviewLine->setWordWrap(true);
    PreviewLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnPreview);
    buttons->addWidget(btnStoreSales);
    buttons->addWidget(btnMapProducts);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(buttons);
    layout->addWidget(PreviewCounts);
    layout->addWidget(PreviewGrid, 1);
    layout->addWidget(PreviewLine);
}

void ImportSalesDialog::connectHandlers() {
    connect(btnChooseExport, &QPushButton::clicked, this, &ImportSalesDialog::btnChooseExportClick);
    // activated and clicked come only from the dealer's own action, not from setCurrentIndex() or
    // setChecked(), so filling the list or showing a mapping does not start these handlers again.
    connect(cbMapping, &QComboBox::activated, this, &ImportSalesDialog::cbMappingChange);
    connect(btnSaveMapping, &QPushButton::clicked, this, &ImportSalesDialog::btnSaveMappingClick);
    connect(cbDelimiter, &QComboBox::activated, this, &ImportSalesDialog::FormatChange);
    connect(cbEncoding, &QComboBox::activated, this, &ImportSalesDialog::FormatChange);
    connect(HeaderLine, &QCheckBox::clicked, this, &ImportSalesDialog::FormatChange);
    // currentIndexChanged is sent for changes made by code as well, which is why
    // fillColumnChoices() blocks the signals of a choice while it refills it. The index is
    // captured by value, since the loop's variable is gone when the signal comes.
    for (size_t i = 0; i < ColumnChoices.size(); ++i)
        connect(ColumnChoices[i], &QComboBox::currentIndexChanged, this,
                [this, i] { ColumnChange(int(i)); });
    connect(btnPreview, &QPushButton::clicked, this, &ImportSalesDialog::btnPreviewClick);
    connect(btnStoreSales, &QPushButton::clicked, this, &ImportSalesDialog::btnStoreSalesClick);
    connect(btnMapProducts, &QPushButton::clicked, this, &ImportSalesDialog::btnMapProductsClick);
    connect(PreviewGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                PreviewLine->setText(m_preview->lineText(current.row()));
            });
    connect(Products, &ProductMappingEditor::changed, this, [this] {
        // The preview no longer says what an import would store.
        withholdStore(NoStore::PreviewAgain);
    });
}
