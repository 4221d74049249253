// What the Import Sales dialog does: choose an export and its mapping, show each column with
// the values of the file's first lines, preview the lines' sales and store them.
#include "data/TuData.h"
#include "invoicing/ProductMapping.h"
#include "invoicing/SalesExportImport.h"
#include "store/ControlsDisabled.h"
#include "store/DatabaseSetting.h"
#include "store/Error.h"
#include "ui/ExportPreviewModel.h"
#include "ui/FileDialogs.h"
#include "ui/ImportSalesDialog.h"
#include "ui/MainForm.h"
#include "ui/MessageBoxes.h"
#include "ui/ProductMappingEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>

namespace {

// Stands at position 0 of the list of mappings, before the saved names; cbMappingChange()
// recognises it by that position and not by its text.
const QString proposedEntry = QStringLiteral("(proposed from the file's first line)");
const QString noColumn = QStringLiteral("(none)");
const QString folderKey = QStringLiteral("ImportSales/Folder");
constexpr int firstLinesShown = 3;

// The numbers of the tabs, in the order in which the dialog's constructor adds them.
enum Step { FileStep, ColumnsStep, PreviewStep, ProductsStep };

// The settings are opened anew for each use; a value set on the temporary object is written out
// when it is destroyed.
QSettings windowSettings(const TuData& data) {
    return QSettings(store::folderSettingsPath(data.UsrPath), QSettings::IniFormat);
}

// The entry of cbDelimiter for a mapping's separator: none gives 0, a semicolon 2, a tab 3, and
// whatever else is set shows as the comma at 1.
int delimiterIndex(const std::optional<QChar>& delimiter) {
    if (!delimiter)
        return 0;
    return *delimiter == u';' ? 2 : *delimiter == u'\t' ? 3 : 1;
}

} // namespace

// Selects the name given. One that is no longer saved is not found, and the -1 from findText()
// becomes 0, the proposed entry. Only the list changes here; the controls of the Columns step keep
// what they show.
void ImportSalesDialog::fillMappingList(const QString& current) {
    const QSignalBlocker quiet(cbMapping);
    cbMapping->clear();
    cbMapping->addItem(proposedEntry);
    cbMapping->addItems(MappingNames(m_form.data().UsrPath));
    cbMapping->setCurrentIndex(qMax(0, cbMapping->findText(current)));
}

// The name chosen is read before the list is cleared, so that it stays selected if it is still
// saved. The editor's unmapped products came from an earlier run against the old mapping and are
// dropped.
void ImportSalesDialog::reload() {
    fillMappingList(cbMapping->currentText());
    m_products->reload();
    Products->setUnmapped({});
}

void ImportSalesDialog::btnChooseExportClick() {
    const TuData& tables = m_form.data();
    // Starts in the folder used last, or in the home folder when none is remembered or it no
    // longer exists.
    QString folder = windowSettings(tables).value(folderKey).toString();
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString path = m_form.fileDialogs().openSalesExport(folder);
    // An empty path means that the dealer cancelled; the export already open stays.
    if (path.isEmpty())
        return;
    windowSettings(tables).setValue(folderKey, QFileInfo(path).absolutePath());
    openExport(path);
}

void ImportSalesDialog::openExport(const QString& path) {
    try {
        // The file is read before emplace() replaces anything, so a file that cannot be read
        // leaves the earlier export, its path and its preview as they were.
        m_text.emplace(DelimitedText::fromFile(path));
    } catch (const store::Error& e) {
        m_form.messages().error(e.message());
        return;
    }
    m_path = path;
    ExportFile->setText(QDir::toNativeSeparators(path));
    FileLines->setPlainText(m_text->firstLines(12).join(u'\n'));
    // The preview belongs to the export before this one, so it goes and the store button is turned
    // off with it.
    m_preview->clear();
    PreviewCounts->clear();
    withholdStore(NoStore::PreviewFirst);
    // Applies the mapping selected in the list to the new file. It reads the first lines from
    // m_text, which therefore has to be set by now.
    cbMappingChange();
    Steps->setCurrentIndex(ColumnsStep);
}

// A saved mapping is loaded if one is selected. If that fails, the error is shown and the code
// goes on as for the first entry: a mapping proposed from the open file, or a default one when no
// file is open.
void ImportSalesDialog::cbMappingChange() {
    const TuData& tables = m_form.data();
    if (cbMapping->currentIndex() > 0) {
        const QString name = cbMapping->currentText();
        try {
            showMapping(LoadMapping(tables.UsrPath, name));
            MappingName->setText(name);
            return;
        } catch (const store::Error& e) {
            m_form.messages().error(e.message());
        }
    }
    if (!m_text) {
        showMapping(SalesMapping());
        return;
    }
    try {
        showMapping(ProposeMapping(*m_text).mapping);
    } catch (const store::Error& e) {
        m_form.messages().error(e.message());
    }
}

// The format controls are set first because readFirstLines() reads the separator, encoding and
// header line from them; fillColumnChoices() comes last because it looks for the mapping's columns
// among the headings just read. The signals are blocked so that no handler runs on a half shown
// mapping.
void ImportSalesDialog::showMapping(const SalesMapping& mapping) {
    for (QWidget* control : std::initializer_list<QWidget*>{cbDelimiter, cbEncoding, HeaderLine,
                                                            DateFormat, cbUnit, PoundsPerUnit})
        control->blockSignals(true);
    cbDelimiter->setCurrentIndex(delimiterIndex(mapping.delimiter));
    cbEncoding->setCurrentIndex(!mapping.encoding                         ? 0
                                : *mapping.encoding == TextEncoding::Utf8 ? 1
                                                                          : 2);
    HeaderLine->setChecked(mapping.header);
    DateFormat->setText(mapping.dateFormat);
    cbUnit->setCurrentIndex(int(mapping.unit));
    PoundsPerUnit->setText(mapping.poundsPerUnit);
    for (QWidget* control : std::initializer_list<QWidget*>{cbDelimiter, cbEncoding, HeaderLine,
                                                            DateFormat, cbUnit, PoundsPerUnit})
        control->blockSignals(false);
    readFirstLines();
    fillColumnChoices(mapping);
}

// A separator or encoding left at position 0 stays unset in the mapping, which means that it is
// found from the file. The first element of delimiters only fills that position and is not read.
SalesMapping ImportSalesDialog::mappingOfControls() const {
    SalesMapping mapping;
    static const QChar delimiters[] = {u',', u',', u';', u'\t'};
    if (cbDelimiter->currentIndex() > 0)
        mapping.delimiter = delimiters[cbDelimiter->currentIndex()];
    if (cbEncoding->currentIndex() > 0)
        mapping.encoding =
            cbEncoding->currentIndex() == 1 ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    mapping.header = HeaderLine->isChecked();
    mapping.dateFormat = DateFormat->text().trimmed();
    mapping.unit = QuantityUnit(qMax(0, cbUnit->currentIndex()));
    mapping.poundsPerUnit = PoundsPerUnit->text().trimmed();
    for (const ExportColumnFacts& facts : ExportColumns()) {
        const int chosen = ColumnChoices[size_t(facts.column)]->currentIndex();
        if (chosen <= 0)
            continue;
        // Position 0 is "(none)", so a choice is one more than its place in m_headings. Choice 3
        // is saved as the heading m_headings[2] when the first line names the columns, and as the
        // number 3 when it does not.
        if (mapping.header)
            mapping[facts.column].heading = m_headings.value(chosen - 1);
        else
            mapping[facts.column].number = chosen;
    }
    return mapping;
}

// Sets the separator and encoding on m_text itself and reads from its start, then rewinds so that
// the next reader also begins at the first line. Without a file the headings and lines are left
// empty.
void ImportSalesDialog::readFirstLines() {
    m_headings.clear();
    m_firstLines.clear();
    if (!m_text)
        return;
    static const QChar delimiters[] = {u',', u',', u';', u'\t'};
    m_text->setDelimiter(cbDelimiter->currentIndex() > 0 ? delimiters[cbDelimiter->currentIndex()]
                                                         : m_text->guessedDelimiter());
    m_text->setEncoding(cbEncoding->currentIndex() == 0   ? m_text->guessedEncoding()
                        : cbEncoding->currentIndex() == 1 ? TextEncoding::Utf8
                                                          : TextEncoding::Windows1252);
    m_text->rewind();
    try {
        DelimitedRecord record;
        // Reading the header uses up the first record, so the sample lines begin with the second
        // one.
        if (HeaderLine->isChecked() && m_text->next(record)) {
            for (const QString& heading : record.values)
                m_headings.append(heading.trimmed());
        }
        while (int(m_firstLines.size()) < firstLinesShown && m_text->next(record))
            m_firstLines.push_back(record.values);
    } catch (const store::Error&) {
        // A quote never closed: the lines read so far serve; the preview names the line.
    }
    m_text->rewind();
    if (!HeaderLine->isChecked()) {
        // Without a header the longest of the sample lines decides how many columns there are:
        // lines of 4, 6 and 5 values give "Column 1" to "Column 6".
        qsizetype columns = 0;
        for (const QStringList& values : m_firstLines)
            columns = qMax(columns, values.size());
        for (qsizetype i = 0; i < columns; ++i)
            m_headings.append(QStringLiteral("Column %1").arg(i + 1));
    }
}

// Refills each choice from m_headings and selects the mapping's column in it. A heading is matched
// without regard to case, and the first of several equal ones wins. A heading the file lacks, or a
// number past its last column, such as 7 in a file of 5, falls back to "(none)". As the signals
// are blocked, ColumnChange() does not run and the sample is refreshed directly.
void ImportSalesDialog::fillColumnChoices(const SalesMapping& mapping) {
    for (const ExportColumnFacts& facts : ExportColumns()) {
        QComboBox* choice = ColumnChoices[size_t(facts.column)];
        const ColumnChoice& chosen = mapping[facts.column];
        const QSignalBlocker quiet(choice);
        choice->clear();
        choice->addItem(noColumn);
        choice->addItems(m_headings);
        int index = 0;
        if (!chosen.heading.isEmpty()) {
            for (int i = 0; i < m_headings.size(); ++i) {
                if (m_headings[i].compare(chosen.heading, Qt::CaseInsensitive) == 0) {
                    index = i + 1;
                    break;
                }
            }
        } else if (chosen.number > 0 && chosen.number <= m_headings.size()) {
            index = chosen.number;
        }
        choice->setCurrentIndex(index);
        showSample(int(facts.column));
    }
}

void ImportSalesDialog::showSample(int column) {
    const int chosen = ColumnChoices[size_t(column)]->currentIndex();
    QStringList values;
    bool empty = true;
    if (chosen > 0) {
        for (const QStringList& line : m_firstLines) {
            // A line with fewer values than the column's number gives an empty string here, so it
            // shows the same dash as an empty value.
            const QString value = line.value(chosen - 1).trimmed();
            empty = empty && value.isEmpty();
            values.append(value.isEmpty() ? QStringLiteral("–") : value);
        }
    }
    QLabel* sample = ColumnSamples[size_t(column)];
    sample->setText(chosen <= 0 ? QString()
                    : empty     ? QStringLiteral("(empty in the first lines)")
                                : values.join(QStringLiteral("  ·  ")));
    // The phone gives a column's values a line of their own, and none when there are none.
    if (m_form.arrangement() == TMainForm::Arrangement::Phone)
        sample->setVisible(chosen > 0);
}

void ImportSalesDialog::FormatChange() {
    // Must be taken before readFirstLines() replaces m_headings, because the choices are turned
    // into headings through the old list. The choices then carry over: when the header line is
    // turned off, choice 3 becomes number 3 and is selected again.
    const SalesMapping mapping = mappingOfControls();
    readFirstLines();
    fillColumnChoices(mapping);
    withholdStore(NoStore::PreviewAgain);
}

void ImportSalesDialog::ColumnChange(int column) {
    showSample(column);
    withholdStore(NoStore::PreviewAgain);
}

void ImportSalesDialog::btnSaveMappingClick() {
    const QString name = MappingName->text().trimmed();
    try {
        // Thrown as a store error so that a missing name is reported in the same way as a failed
        // write.
        if (name.isEmpty())
            throw store::Error(QStringLiteral("Give the mapping a name to save it under."));
        SaveMapping(m_form.data().UsrPath, name, mappingOfControls());
    } catch (const store::Error& e) {
        m_form.messages().error(QStringLiteral("The mapping is not saved. %1").arg(e.message()));
        return;
    }
    // The list is read again to take in the new name, which is then selected.
    fillMappingList(name);
    emit told(QStringLiteral("Mapping \"%1\" saved").arg(name));
}

void ImportSalesDialog::btnPreviewClick() {
    runImport(false);
}

void ImportSalesDialog::btnStoreSalesClick() {
    runImport(true);
}

void ImportSalesDialog::btnMapProductsClick() {
    Steps->setCurrentIndex(ProductsStep);
}

// Previewing and storing take the same path and differ in the store flag, so both read the export
// with the same rules and refill the grid. The mapping is taken from the controls at each run. A
// summary left empty marks an import refused whole, and failure then holds the reason.
bool ImportSalesDialog::runImport(bool store) {
    if (!m_text) {
        m_form.messages().inform(QStringLiteral("Choose an export of the invoicing system first"));
        return false;
    }
    TuData& tables = m_form.data();
    const SalesMapping mapping = mappingOfControls();
    m_preview->clear();
    PreviewLine->clear();
    setCursor(Qt::WaitCursor);
    std::optional<ExportImportSummary> summary;
    QString failure;
    {
        // The table's controls are held disabled only while sales are stored; a preview leaves
        // them alone. The block ends that before the grid is fitted and a message can appear.
        std::optional<store::ControlsDisabled> quiet;
        if (store)
            quiet.emplace(tables.UFTRS);
        try {
            summary =
                ImportSalesExport(tables, *m_text, mapping, *m_products, store,
                                  [this](const ExportLineResult& line) { m_preview->add(line); });
        } catch (const store::Error& e) {
            failure = e.message();
        }
    }
    // Reached after a failure too, since the error is caught above; the wait cursor must be gone
    // before a message box opens, and the model has to be told that no more lines come.
    unsetCursor();
    m_preview->addingDone();
    PreviewGrid->resizeColumnsToContents();
    Steps->setCurrentIndex(PreviewStep);
    if (!summary) {
        withholdStore(NoStore::Unreadable);
        PreviewCounts->setText(failure);
        m_form.messages().error(store ? QStringLiteral("Nothing was stored. %1").arg(failure)
                                      : failure);
        return false;
    }
    // The counts say what the lines hold; after "Import N Sales" their last line says what
    // was stored, and only there: the dialog stays open in front of the window.
    QStringList counts{summary->counts()};
    counts += summary->unmappedLines();
    if (store)
        counts.append(summary->storedText());
    PreviewCounts->setText(counts.join(u'\n'));
    // A run that knows every product hides the button again and empties the editor's list;
    // otherwise the editor opens on the first unmapped product, ready for the Products tab.
    btnMapProducts->setVisible(!summary->unmapped.empty());
    Products->setUnmapped(summary->unmapped);
    if (!summary->unmapped.empty())
        Products->edit(summary->unmapped.front().first);
    // Once the sales are stored the button is off, so a second press cannot store them again; only
    // a further preview that finds a sale turns it on.
    if (store) {
        withholdStore(NoStore::Stored);
    } else if (summary->sales > 0) {
        offerStore(summary->sales);
    } else {
        withholdStore(NoStore::NoSale);
    }
    return true;
}

// The one place that enables the button. The count becomes part of its text: 1 gives "Import 1
// Sale", 12 gives "Import 12 Sales".
void ImportSalesDialog::offerStore(int sales) {
    btnStoreSales->setEnabled(true);
    btnStoreSales->setText(sales == 1 ? QStringLiteral("Import 1 Sale")
                                      : QStringLiteral("Import %1 Sales").arg(sales));
    btnStoreSales->setToolTip(QStringLiteral("Store the sales of the preview in one write"));
}

// Takes the count out of the button's text along with disabling it, since the number no longer
// holds. The reason only selects the tooltip; a new NoStore value needs a case of its own, or the
// tooltip set before would remain.
void ImportSalesDialog::withholdStore(NoStore why) {
    btnStoreSales->setEnabled(false);
    btnStoreSales->setText(QStringLiteral("Import Sales"));
    switch (why) {
    case NoStore::PreviewFirst:
        btnStoreSales->setToolTip(QStringLiteral("Preview the export first: the sales are "
                                                 "stored from the preview"));
        break;
    case NoStore::PreviewAgain:
        btnStoreSales->setToolTip(
            QStringLiteral("Preview again: the columns or products changed since the preview"));
        break;
    case NoStore::Unreadable:
        btnStoreSales->setToolTip(QStringLiteral("The export could not be read"));
        break;
    case NoStore::NoSale:
        btnStoreSales->setToolTip(QStringLiteral("The preview holds no sale to store"));
        break;
    case NoStore::Stored:
        btnStoreSales->setToolTip(QStringLiteral("The sales of the preview are stored"));
        break;
    }
}
