// The Import Sales dialog on the Backup page (the Report page on the tablet), in both layouts:
// the export chosen, its columns beside their first values, the products mapped, the preview
// and the import, and the same export again storing nothing.
#include "ui/ImportSalesDialog.h"

#include "invoicing/ProductMapping.h"
#include "invoicing/SalesExportImport.h"
#include "invoicing/SalesMapping.h"
#include "tests/app/RecordedFileDialogs.h"
#include "tests/invoicing/SampleExport.h"
#include "tests/ui/WindowFixture.h"
#include "ui/BackupPage.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>

namespace {

class ImportWindow {
public:
    explicit ImportWindow(bool pad, const QByteArray& exportText = SampleExport()) {
        f.addStore();
        f.openWindow(pad);
        // The replacement for the file dialogs is set before any button is pressed. Pressing the
        // button to choose an export then gets the path in dialogs.answer, and no system dialog
        // waits for a user.
        f.window->setFileDialogs(dialogs);
        exportPath = f.userParent() + QStringLiteral("/invoices.csv");
        QFile file(exportPath);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the export");
        // The file is a local object, so it is flushed and closed when the constructor ends,
        // before a test lets the dialog read it.
        file.write(exportText);
        dialogs.answer = exportPath;
    }

    // Opens the dialog from the Backup page and chooses the export in the file dialog.
    ImportSalesDialog* open() {
        child<QPushButton>(f.window->backup(), "btnImportSales")->click();
        // The dialog is looked up right after the click, so the button has to open it without
        // waiting for it to close. It must also be a child of the window, or findChild() would not
        // see it.
        dialog = f.window->findChild<ImportSalesDialog*>();
        // A failing QVERIFY leaves the function with a plain return, which does not fit one that
        // returns a pointer. An exception stops the test here instead of at a later null pointer.
        if (!dialog)
            throw std::runtime_error("no Import Sales dialog");
        child<QPushButton>(dialog, "btnChooseExport")->click();
        return dialog;
    }

    // The product is entered through the fields of the dialog, so what they refuse is refused here
    // too and shows up in the messages. Empty strings leave a field blank, and container is an
    // index in the ProductContainer list.
    void saveProduct(const QString& name, const QString& code, const QString& n, const QString& p,
                     const QString& k, int container, bool fertilizer = true) {
        child<QPushButton>(dialog, "btnNewProduct")->click();
        child<QLineEdit>(dialog, "ProductName")->setText(name);
        // The check box says the opposite of the parameter: it is ticked for a product that is not
        // fertilizer.
        child<QCheckBox>(dialog, "NotFertilizer")->setChecked(!fertilizer);
        child<QLineEdit>(dialog, "ProductCode")->setText(code);
        child<QLineEdit>(dialog, "ProductN")->setText(n);
        child<QLineEdit>(dialog, "ProductP")->setText(p);
        child<QLineEdit>(dialog, "ProductK")->setText(k);
        child<QComboBox>(dialog, "ProductContainer")->setCurrentIndex(container);
        child<QPushButton>(dialog, "btnSaveProduct")->click();
    }
    // The two products of the sample export are mapped in different ways. "Custom blend" has a
    // code and no N, P or K, yet the preview shows it as 10-10-10, so its grade is not taken from
    // this mapping. Urea has 46, 0 and 0 entered here.
    void mapSampleProducts() {
        saveProduct(QStringLiteral("Custom blend"), QStringLiteral("000"), {}, {}, {}, 0);
        saveProduct(QStringLiteral("Urea 46-0-0"), {}, QStringLiteral("46"), QStringLiteral("0"),
                    QStringLiteral("0"), 1);
    }

    // The cells are read as displayed, in the model's order. Tests address columns by number: 1 is
    // the outcome of a line, 4 the amount, 5 the grade, 6 the county, 7 the month and 8 the reason
    // for a refusal. Moving a column in the grid means changing these numbers.
    QStringList gridColumn(int column) const {
        const QAbstractItemModel* model = child<QTableView>(dialog, "PreviewGrid")->model();
        QStringList cells;
        for (int row = 0; row < model->rowCount(); ++row)
            cells.append(model->index(row, column).data().toString());
        return cells;
    }
    QString counts() const { return child<QLabel>(dialog, "PreviewCounts")->text(); }

    // The sales as another program reads them from the file.
    int storedSales() const {
        // A second TuData on the same folders reads what is in the files, so a sale that exists
        // only in the window's memory is not counted.
        TuData other(DataFolders::under(f.sharedParent(), f.userParent()));
        if (!other.UFTRS.active())
            other.UFTRS.open();
        return other.UFTRS.recordCount();
    }

    WindowFixture f;
    RecordedFileDialogs dialogs;
    QString exportPath;
    // Belongs to the window that open() finds it in, so it is not deleted here.
    ImportSalesDialog* dialog = nullptr;
};

} // namespace

class ImportSalesDialogTest : public QObject {
    Q_OBJECT
private slots:
    void theSampleIsPreviewedStoredAndNotStoredTwice_data() { addLayoutRows(); }
    void theSampleIsPreviewedStoredAndNotStoredTwice();
    void eachColumnShowsTheFirstLinesValuesAndAMappingIsSaved_data() { addLayoutRows(); }
    void eachColumnShowsTheFirstLinesValuesAndAMappingIsSaved();
    void productsThePreviewDoesNotKnowAreMappedThere_data() { addLayoutRows(); }
    void productsThePreviewDoesNotKnowAreMappedThere();
    void aRefusedLineSaysWhyAndIsNotStored_data() { addLayoutRows(); }
    void aRefusedLineSaysWhyAndIsNotStored();
    void theFileMenuOpensTheDialog_data() { addLayoutRows(); }
    void theFileMenuOpensTheDialog();
    // The only test without a data function. It concerns the stored sales and not the layout, so
    // it runs once, in the phone window.
    void salesAnotherProgramStoredSinceThePreviewAreNotStoredAgain();
};

void ImportSalesDialogTest::theSampleIsPreviewedStoredAndNotStoredTwice() {
    QFETCH(bool, pad);
    ImportWindow w(pad);
    ImportSalesDialog* dialog = w.open();
    QCOMPARE(w.dialogs.openedIn.size(), 1);
    // The field shows the path with the separators of the platform, so the expected path is
    // converted in the same way.
    QCOMPARE(child<QLineEdit>(dialog, "ExportFile")->text(),
             QDir::toNativeSeparators(w.exportPath));
    QCOMPARE(child<QTabWidget>(dialog, "Steps")->currentIndex(), 1); // the columns
    w.mapSampleProducts();

    child<QPushButton>(dialog, "btnPreview")->click();
    QCOMPARE(w.f.messages.shown, QStringList());
    QCOMPARE(w.counts(),
             QStringLiteral("2 sales, 0 not fertilizer, 0 already imported, 0 refused."));
    QCOMPARE(w.gridColumn(1), (QStringList{"Sale", "Sale"}));
    // County and month are worked out from the line: the sample's dates of 2 and 3 March 2016 both
    // appear as "Mar 2016".
    QCOMPARE(w.gridColumn(6), (QStringList{"Fayette County, KY", "Fayette County, KY"}));
    QCOMPARE(w.gridColumn(4), (QStringList{"12.5", "0.5"}));
    QCOMPARE(w.gridColumn(5), (QStringList{"10-10-10", "46-0-0"}));
    QCOMPARE(w.gridColumn(7), (QStringList{"Mar 2016", "Mar 2016"}));
    // The preview must not write anything; the sales reach the file only when the import button is
    // pressed.
    QCOMPARE(w.storedSales(), 0);
    auto* store = child<QPushButton>(dialog, "btnStoreSales");
    QVERIFY(store->isEnabled());
    QCOMPARE(store->text(), QStringLiteral("Import 2 Sales"));

    // The number of sales and the window's notice are noted before the press, so that the checks
    // below can show two sales added and the notice unchanged.
    const int before = w.f.data->UFTRS.recordCount();
    const QString notice = w.f.window->notice();
    store->click();
    // Said once, under the counts in front of the dealer: no message box, no other notice.
    QCOMPARE(w.counts(),
             QStringLiteral("2 sales, 0 not fertilizer, 0 already imported, 0 refused.\n"
                            "Stored 2 sales."));
    QCOMPARE(w.f.messages.shown, QStringList());
    QCOMPARE(w.f.window->notice(), notice);
    // The window's own table and the file are checked separately, since either could be updated
    // without the other.
    QCOMPARE(w.f.data->UFTRS.recordCount(), before + 2);
    QCOMPARE(w.storedSales(), 2);
    // The button goes off after storing, so a second press cannot store the same preview again.
    QVERIFY(!store->isEnabled());

    child<QPushButton>(dialog, "btnPreview")->click();
    QCOMPARE(w.counts(),
             QStringLiteral("0 sales, 0 not fertilizer, 2 already imported, 0 refused."));
    QCOMPARE(w.gridColumn(1), (QStringList{"Already imported", "Already imported"}));
    QVERIFY(!store->isEnabled());
    // Nothing to import: the button says no number, and its tooltip why it is off.
    QCOMPARE(store->text(), QStringLiteral("Import Sales"));
    QCOMPARE(store->toolTip(), QStringLiteral("The preview holds no sale to store"));
    QCOMPARE(w.storedSales(), 2);
}

void ImportSalesDialogTest::eachColumnShowsTheFirstLinesValuesAndAMappingIsSaved() {
    QFETCH(bool, pad);
    ImportWindow w(pad);
    ImportSalesDialog* dialog = w.open();
    // Proposed from the header's names, each beside the first lines' values.
    QCOMPARE(child<QComboBox>(dialog, "cbColumn_quantity")->currentText(), QStringLiteral("Tons"));
    // The values of the first two lines stand side by side, joined by a middle dot.
    QCOMPARE(child<QLabel>(dialog, "Sample_reference")->text(), QStringLiteral("10231  ·  10232"));
    QCOMPARE(child<QLabel>(dialog, "Sample_product")->text(),
             QStringLiteral("Custom blend  ·  Urea 46-0-0"));
    // Entry 0 is where no column is chosen. The sample has no column that is proposed for this
    // field.
    QCOMPARE(child<QComboBox>(dialog, "cbColumn_line")->currentIndex(), 0);
    QVERIFY(child<QPlainTextEdit>(dialog, "FileLines")
                ->toPlainText()
                .startsWith(QStringLiteral("Invoice,Date,Customer,ZIP")));

    // Another choice shows its own values.
    auto* zip = child<QComboBox>(dialog, "cbColumn_zip");
    // If the name is not in the list, findText() gives -1, which clears the choice, and the
    // comparison of the sample values then fails.
    zip->setCurrentIndex(zip->findText(QStringLiteral("Customer")));
    QCOMPARE(child<QLabel>(dialog, "Sample_zip")->text(),
             QStringLiteral("Smith Farms  ·  Jones Lawn"));
    // The right column is put back before the mapping is saved, because the saved file is compared
    // with the complete sample mapping.
    zip->setCurrentIndex(zip->findText(QStringLiteral("ZIP")));

    child<QLineEdit>(dialog, "MappingName")->setText(QStringLiteral("invoices"));
    child<QPushButton>(dialog, "btnSaveMapping")->click();
    QCOMPARE(w.f.messages.shown, QStringList());
    // The saved mapping also records the comma and UTF-8 used for this file, so both are added to
    // the sample mapping before comparing.
    SalesMapping expected = SampleMapping();
    expected.delimiter = u',';
    expected.encoding = TextEncoding::Utf8;
    QCOMPARE(LoadMapping(w.f.data->UsrPath, QStringLiteral("invoices")), expected);

    // Chosen again, the saved mapping gives its columns back.
    auto* mapping = child<QComboBox>(dialog, "cbMapping");
    QCOMPARE(mapping->currentText(), QStringLiteral("invoices"));
    // The choice is wiped first, so that finding "Tons" again can only come from the saved
    // mapping.
    child<QComboBox>(dialog, "cbColumn_quantity")->setCurrentIndex(0);
    // The handler is called directly because "invoices" is already selected, and choosing the same
    // entry again would send no change signal.
    dialog->cbMappingChange();
    QCOMPARE(child<QComboBox>(dialog, "cbColumn_quantity")->currentText(), QStringLiteral("Tons"));

    // Without a header the columns keep their places, and the first line is a line of values.
    child<QCheckBox>(dialog, "HeaderLine")->click();
    auto* date = child<QComboBox>(dialog, "cbColumn_date");
    // Without header names the columns are numbered from 1, so the date, which is second, becomes
    // "Column 2".
    QCOMPARE(date->currentText(), QStringLiteral("Column 2"));
    // The former header now counts as the first line of values, which gives three values where
    // there were two.
    QCOMPARE(child<QLabel>(dialog, "Sample_date")->text(),
             QStringLiteral("Date  ·  2016-03-02  ·  2016-03-03"));
}

void ImportSalesDialogTest::productsThePreviewDoesNotKnowAreMappedThere() {
    QFETCH(bool, pad);
    ImportWindow w(pad);
    ImportSalesDialog* dialog = w.open();
    child<QPushButton>(dialog, "btnPreview")->click();
    // Each unmapped product is named with the number of lines it affects, and its lines count as
    // refused.
    QCOMPARE(w.counts(),
             QStringLiteral("0 sales, 0 not fertilizer, 0 already imported, 2 refused.\n"
                            "Product \"Custom blend\" is not mapped (1 line).\n"
                            "Product \"Urea 46-0-0\" is not mapped (1 line)."));
    auto* mapProducts = child<QPushButton>(dialog, "btnMapProducts");
    QVERIFY(!mapProducts->isHidden());
    mapProducts->click();
    // The button leads to the products step and fills in the first unknown name, ready to be
    // mapped.
    QCOMPARE(child<QTabWidget>(dialog, "Steps")->currentIndex(), 3);
    QCOMPARE(child<QLineEdit>(dialog, "ProductName")->text(), QStringLiteral("Custom blend"));

    // A value a sale would refuse is refused here, with the same reason.
    w.saveProduct(QStringLiteral("Urea 46-0-0"), {}, QStringLiteral("100"), {}, {}, 1);
    QCOMPARE(w.f.messages.shown,
             QStringList{QStringLiteral("The product is not saved. N: \"100\" is more than 99.9")});
    // The list keeps growing, so it is emptied before checking that the correct products are saved
    // without a message.
    w.f.messages.shown.clear();
    w.mapSampleProducts();
    QCOMPARE(w.f.messages.shown, QStringList());
    child<QPushButton>(dialog, "btnPreview")->click();
    QCOMPARE(w.counts(),
             QStringLiteral("2 sales, 0 not fertilizer, 0 already imported, 0 refused."));
    QVERIFY(mapProducts->isHidden());
}

void ImportSalesDialogTest::aRefusedLineSaysWhyAndIsNotStored() {
    QFETCH(bool, pad);
    // Each line has a different outcome: the first is a sale, the second has a ZIP code of four
    // digits, and the third is a product mapped as not fertilizer, which may leave N, P and K
    // empty.
    ImportWindow w(pad, "Invoice,Date,ZIP,Product,N,P,K,Tons,Container\n"
                        "1,2016-03-02,40507,Custom blend,10,10,10,2,Bulk\n"
                        "2,2016-03-02,4050,Custom blend,10,10,10,2,Bulk\n"
                        "3,2016-03-02,40507,Seed corn,,,,1,Bag\n");
    ImportSalesDialog* dialog = w.open();
    w.mapSampleProducts();
    w.saveProduct(QStringLiteral("Seed corn"), {}, {}, {}, {}, 0, false);
    child<QPushButton>(dialog, "btnPreview")->click();
    QCOMPARE(w.gridColumn(1), (QStringList{"Sale", "Refused", "Not fertilizer"}));
    QCOMPARE(w.gridColumn(8)[1],
             QStringLiteral("column \"ZIP\": ZIP code 4050 is not a five-digit code"));
    auto* grid = child<QTableView>(dialog, "PreviewGrid");
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QCOMPARE(child<QLabel>(dialog, "PreviewLine")->text(),
             QStringLiteral("Line 3: refused: column \"ZIP\": ZIP code 4050 is not a five-digit "
                            "code"));
    // A refused line does not hold back the others: one sale is stored, and the counts of the
    // preview stay above the result.
    child<QPushButton>(dialog, "btnStoreSales")->click();
    QCOMPARE(w.storedSales(), 1);
    QCOMPARE(w.counts(), QStringLiteral("1 sale, 1 not fertilizer, 0 already imported, 1 refused.\n"
                                        "Stored 1 sale."));
}

void ImportSalesDialogTest::theFileMenuOpensTheDialog() {
    QFETCH(bool, pad);
    ImportWindow w(pad);
    QVERIFY(!w.f.window->findChild<ImportSalesDialog*>());
    // Another tab is brought to the front first, so the Backup page found visible at the end must
    // have been shown by the menu action.
    w.f.window->tabs()->setCurrentIndex(0);
    w.f.window->importSalesAction()->trigger();
    auto* dialog = w.f.window->findChild<ImportSalesDialog*>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Import Sales"));
    QVERIFY(w.f.window->backup()->isVisible()); // its tab is shown behind it
}

// The window holds the sales it read; another program stores the same export after the
// preview: "Import 2 Sales" checks the ledger as it is, and stores neither again.
void ImportSalesDialogTest::salesAnotherProgramStoredSinceThePreviewAreNotStoredAgain() {
    ImportWindow w(false);
    ImportSalesDialog* dialog = w.open();
    w.mapSampleProducts();
    TuData other(DataFolders::under(w.f.sharedParent(), w.f.userParent()));
    // The other program needs a current store before it can import: the view is limited to stores,
    // the first one is selected and UseStore() takes it over.
    other.firms.FilterFirms(StoreFirm);
    other.Firm.first();
    other.firms.UseStore();
    // The products are read from the user's folder on each call, so they must have been saved
    // through the dialog beforehand. The result of each line is dropped, as only the number of
    // stored sales matters here.
    const auto storeInOther = [&](const QByteArray& bytes) {
        DelimitedText text(bytes);
        return ImportSalesExport(other, text, SampleMapping(), ProductMapping(other.UsrPath), true,
                                 [](const ExportLineResult&) {})
            .stored;
    };
    // The window shows every sale, another program's too.
    QCOMPARE(storeInOther("Invoice,Date,Customer,ZIP,Product,N,P,K,Tons,Container\n"
                          "9999,2016-03-01,Smith Farms,40507,Custom blend,5,5,5,1,Bulk\n"),
             1);
    // The refresh brings the sale of the other program into the window's table. Its invoice, 9999,
    // is not in the sample, so the preview still finds two new sales.
    QVERIFY(w.f.data->UFTRS.refresh());
    QCOMPARE(w.f.data->UFTRS.recordCount(), 1);

    child<QPushButton>(dialog, "btnPreview")->click();
    QCOMPARE(w.counts(),
             QStringLiteral("2 sales, 0 not fertilizer, 0 already imported, 0 refused."));
    // The other program stores both sales between the preview and the press, so the window's
    // preview is out of date from here on.
    QCOMPARE(storeInOther(SampleExport()), 2);
    child<QPushButton>(dialog, "btnStoreSales")->click();
    QCOMPARE(w.counts(),
             QStringLiteral("0 sales, 0 not fertilizer, 2 already imported, 0 refused.\n"
                            "Nothing was stored: the 2 sales of the file are imported "
                            "already."));
    QCOMPARE(w.f.messages.shown, QStringList());
    // The grid is brought up to date as well, so it agrees with the new counts and no longer shows
    // the two lines as sales.
    QCOMPARE(w.gridColumn(1), (QStringList{"Already imported", "Already imported"}));
    // One sale with invoice 9999 and two from the sample make three. Five would mean that the old
    // preview had been stored as it stood.
    QCOMPARE(w.storedSales(), 3);
}

QTEST_MAIN(ImportSalesDialogTest)
#include "ImportSalesDialogTest.moc"
