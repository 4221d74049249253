// The Backup page: listing the report files of one kind, showing the chosen file and
// importing it for the current store, in both layouts.
#include "ui/BackupPage.h"

#include "data/FirmRoutines.h"
#include "data/SalesRecord.h"
#include "ledger/ReportNames.h"
#include "reports/AgXMLExport.h"
#include "reports/ReportFile.h"
#include "reports/ReportRun.h"
#include "rules/Period.h"
#include "rules/ReportSelection.h"
#include "tests/app/RecordedFileDialogs.h"
#include "tests/ui/WindowFixture.h"
#include "ui/OrdersPage.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>

// Lets the test data tables hold the kind in a column and QFETCH read it back. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(ReportFileKind)

namespace {

// How the user chooses the selected entry of the list.
enum class Trigger { PopupClosed, FocusLeft, ShowPressed };

} // namespace

// The unnamed namespace is closed above and opened again below for this line alone: the macro
// needs the finished enum, and global scope.
Q_DECLARE_METATYPE(Trigger)

namespace {

// The base name of the July files: state AL, period 01, the last two digits of fertilizer year
// 1516, then shipper 123456. writeReports checks that the program still builds this name for the
// period.
const QString kReportName = QStringLiteral("AL0116123456");
// The same period as the report history words it, with the store in place of the shipper.
// writeReports checks it against ReportHistory, and ParseHistoryText turns it back into a period.
const QString kJulyLabel = QStringLiteral("0S1001 in AL  Jul 1, 2015 - Jul 31, 2015");
const QString kChooseFirst = QStringLiteral("Choose a report file first");

// Makes a sale of store 0S1001 for period 01 of 1516. The arguments are the fields in which the
// two sales of BackupWindow differ; the rest is the same for both. The numbers are texts of fixed
// width and are stored as given, leading zeros included.
SalesRecord julySale(const char* code, const char* n, const char* p, const char* k,
                     const char* tons, const char* container, const char* use, const char* county) {
    SalesRecord r;
    r.StoreID = QStringLiteral("0S1001");
    r.REFNUM = QStringLiteral("0A1B2C3D");
    r.SHIPPERID = QStringLiteral("123456");
    r.STATE = QStringLiteral("AL");
    r.FERTYEAR = QStringLiteral("1516");
    r.PERIOD = QStringLiteral("01");
    r.FERTCODE = QString::fromLatin1(code);
    r.UNITS = QStringLiteral("1");
    r.N = QString::fromLatin1(n);
    r.P = QString::fromLatin1(p);
    r.K = QString::fromLatin1(k);
    r.QUANTITY = QString::fromLatin1(tons);
    r.CONTAINER = QString::fromLatin1(container);
    r.USE = QString::fromLatin1(use);
    r.PESTICIDE = QStringLiteral("1");
    r.COUNTY = QString::fromLatin1(county);
    r.TAXCODE = QStringLiteral("1");
    // Follows from the code: "000" gives "2", while a code such as "245" gives "1".
    r.CUSTOMMIX = r.FERTCODE == u"000" ? QStringLiteral("2") : QStringLiteral("1");
    r.SECONDARY = QStringLiteral("1");
    return r;
}

// The fields that every kind of report file carries from a sale back into a sale.
QStringList carriedFields(const SalesRecord& r) {
    // The store is left out on purpose: an import files the sales under the current store, so
    // sales of 0S1001 have to compare equal to their copies in 0S1002. Fields set by julySale but
    // not listed here, such as REFNUM and UNITS, are not compared either.
    return {r.SHIPPERID, r.STATE, r.FERTYEAR, r.PERIOD,    r.FERTCODE, r.N,
            r.P,         r.K,     r.QUANTITY, r.CONTAINER, r.USE,      r.COUNTY};
}

// Sorted, so that a comparison does not depend on the order of the records. Duplicates stay, so a
// sale imported twice still makes the lists differ.
QList<QStringList> sortedCarriedFields(const std::vector<SalesRecord>& sales) {
    QList<QStringList> fields;
    for (const SalesRecord& sale : sales)
        fields.append(carriedFields(sale));
    std::sort(fields.begin(), fields.end());
    return fields;
}

QStringList itemsOf(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

QString fileText(const QString& path) {
    QFile file(path);
    // A text that no report file holds, so that a missing file fails the comparison with the view
    // instead of matching an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<unreadable>");
    return QString::fromUtf8(file.readAll());
}

// A dealer with store 0S1001 in Alabama (shipper 123456) and a second store 0S1002, two
// sales of store 0S1001 in July 2015 and that period's standard, comma-separated and AgXML
// report files, written by the report routines; the window open on the Backup page.
class BackupWindow {
public:
    // Everything is put in place before the window opens: the stores, the shipper that goes into
    // the file names, then the sales and their files. Without reports the sales table stays empty
    // and no report file is written, so a test can supply a file of its own under the same name.
    explicit BackupWindow(bool pad, bool withReports = true) : m_pad(pad) {
        TuData& data = *f.data;
        data.firms.SelectState(QStringLiteral("AL"));
        data.firms.AddStore(QStringLiteral("35630"));
        setStoreShipper(QStringLiteral("0S1001"), QStringLiteral("123456"));
        data.firms.AddStore(QStringLiteral("35630"));
        if (withReports)
            writeReports();
        data.firms.ClearStoreFilters();
        f.openWindow(pad);
        f.window->tabs()->setCurrentWidget(page());
    }

    BackupPage* page() const { return f.window->backup(); }
    WindowState& state() const { return f.window->state(); }
    QString path(ReportFileKind kind) const { return ReportFilePath(*f.data, kReportName, kind); }

    // Clicks the button that lists the files of the kind. This fills the list and records the
    // kind, but shows no file; choose() does that.
    void list(ReportFileKind kind) const {
        switch (kind) {
        case ReportFileKind::Std:
            child<QPushButton>(page(), "ImportAscii")->click();
            break;
        case ReportFileKind::Csv:
            child<QPushButton>(page(), "btnImportCSV")->click();
            break;
        case ReportFileKind::AgXml:
            child<QPushButton>(page(), "ImportXML")->click();
            break;
        }
    }

    // Chooses the entry as the user does in the window's layout.
    void choose(int index, Trigger trigger) const {
        QComboBox* list = child<QComboBox>(page(), "cbImportXML");
        // Setting the index in code does not emit activated(), which Qt sends only when the user
        // picks an entry. So each way of choosing below has to add its own signal, change of focus
        // or click.
        list->setCurrentIndex(index);
        switch (trigger) {
        case Trigger::PopupClosed:
            emit list->activated(index);
            break;
        case Trigger::FocusLeft:
            // The list must have the focus before it can lose it. The button only receives the
            // focus and is not clicked, so nothing is cleared. Focus events need an active window,
            // which a test using this trigger has to wait for.
            list->setFocus();
            child<QPushButton>(page(), "btnClearImport")->setFocus();
            break;
        case Trigger::ShowPressed:
            child<QPushButton>(page(), "btnShow")->click();
            break;
        }
    }
    // Takes one usual way for the layout: the Show button on a tablet, the closing popup on a
    // phone. Leaving the list by focus is tried only where a test names that trigger.
    void choose(int index) const {
        choose(index, m_pad ? Trigger::ShowPressed : Trigger::PopupClosed);
    }
    void listAndChoose(ReportFileKind kind, const QString& baseName = kReportName) const {
        list(kind);
        // The names stand in the hidden list and the descriptions in the visible one, row for row.
        // The position found in the first is therefore the one to select in the second: with
        // AL0116123456 and backup listed, "backup" gives 1. A name that is not listed gives -1 and
        // fails.
        const int index = int(itemsOf(child<QComboBox>(page(), "cbFileNames")).indexOf(baseName));
        QVERIFY2(index >= 0, qPrintable(baseName));
        choose(index);
    }

    // Makes store 0S1002 current, as choosing it on the Start page does.
    void useSecondStore() const {
        f.data->firms.FilterFirms(StoreFirm);
        // locate() makes the store's record the current one, and ApplyStoreDefaults() then takes
        // the store from there, so the order of these calls matters.
        QVERIFY(f.data->Firm.locate(QStringLiteral("StoreID"), QStringLiteral("0S1002")));
        f.window->ApplyStoreDefaults();
        QCOMPARE(f.data->firms.CurrentStoreID, QStringLiteral("0S1002"));
    }

    // Copies the records of one store out of the sales table, in table order. Tests use it to tell
    // imported sales from the two of store 0S1001 that were there before.
    std::vector<SalesRecord> salesOfStore(const QString& storeId) const {
        std::vector<SalesRecord> sales;
        const store::Table& table = f.data->UFTRS;
        for (int i = 0; i < table.recordCount(); ++i) {
            const SalesRecord sale = SalesRecordOf(table.rowAt(i));
            if (sale.StoreID == storeId)
                sales.push_back(sale);
        }
        return sales;
    }

    WindowFixture f;
    // The two sales differ in each argument, so a field that is mixed up or dropped shows in a
    // comparison. Several expected messages say "2 sales" and counts rest on two records, so
    // adding a sale here means changing those too. The list is filled before the constructor's
    // body runs, in time for writeReports().
    std::vector<SalesRecord> sold{
        julySale("000", "100", "050", "125", "000002500", "2", "1", "077"),
        julySale("245", "000", "000", "600", "001234500", "3", "2", "033"),
    };
    QStringList stdLines; // the lines of the standard file
    QStringList csvLines; // the lines of the comma-separated file

private:
    // Gives a store its shipper ID. The firm records are first narrowed to stores, so that
    // locate() searches among those, and the change is made between edit() and post().
    void setStoreShipper(const QString& storeId, const QString& shipperId) const {
        store::Table& firm = f.data->Firm;
        f.data->firms.FilterFirms(StoreFirm);
        QVERIFY(firm.locate(QStringLiteral("StoreID"), storeId));
        firm.edit();
        firm.field(u"FirmShipperID").setText(shipperId);
        firm.post();
    }

    // Stores the sales first, because the history and the reports are made from the table. The
    // checks on the way make sure that the sales form a single period and that the files get the
    // names the tests look for.
    void writeReports() {
        TuData& data = *f.data;
        AppendSalesRecords(data.UFTRS, sold);
        const QStringList history = ReportHistory(data);
        QCOMPARE(history, QStringList{kJulyLabel});
        const std::optional<Period> july = ParseHistoryText(data, history.first());
        QVERIFY(july);
        const TonnageReportOutput std =
            MakeTonnageReport(data, *july, RecordFileFormat::FixedWidth, true);
        const TonnageReportOutput csv =
            MakeTonnageReport(data, *july, RecordFileFormat::CommaSeparated, false);
        QCOMPARE(ReportFileBaseName(data, *july), kReportName);
        // Kept for choosingShowsTheFile, which compares them with the text the page shows.
        stdLines = std.fileLines();
        csvLines = csv.fileLines();
        WriteReportFile(path(ReportFileKind::Std), stdLines);
        WriteReportFile(path(ReportFileKind::Csv), csvLines);
        // Unlike the two reports above, this call writes its file itself; only the name it chose
        // is left to check.
        QCOMPARE(ExportAgXML(data, *july).baseName, kReportName);
    }

    bool m_pad;
};

// Adds one row for each pairing of a kind with a layout, named like "tablet Show .csv". For the
// three kinds that makes 9 rows with the triggers and 6 without. The values are streamed in the
// order of the columns, so both have to change together.
void addKindRows(const QList<ReportFileKind>& kinds, bool withTriggers) {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<ReportFileKind>("kind");
    QTest::addColumn<Trigger>("trigger");
    const struct {
        const char* name;
        bool pad;
        Trigger trigger;
    } layouts[] = {
        {"phone", false, Trigger::PopupClosed},
        {"tablet focus", true, Trigger::FocusLeft},
        {"tablet Show", true, Trigger::ShowPressed},
    };
    for (ReportFileKind kind : kinds) {
        for (const auto& layout : layouts) {
            // A test that does not try the triggers needs the tablet only once, as "tablet Show".
            // The trigger column is still filled, but such a test does not fetch it.
            if (!withTriggers && layout.trigger == Trigger::FocusLeft)
                continue;
            const QByteArray name =
                QByteArray(layout.name) + ' ' + ReportFileExtension(kind).toLatin1();
            QTest::newRow(name.constData()) << layout.pad << kind << layout.trigger;
        }
    }
}

const QList<ReportFileKind> allKinds{ReportFileKind::Std, ReportFileKind::Csv,
                                     ReportFileKind::AgXml};

} // namespace

// Each test runs once for each row of the function of the same name ending in _data, which Qt Test
// finds by that name, so the two have to be renamed together. Each run builds its own
// BackupWindow, so rows do not depend on one another or on their order.
class BackupPageTest : public QObject {
    Q_OBJECT
private slots:
    void listsOnlyTheFilesOfItsKind_data();
    void listsOnlyTheFilesOfItsKind();
    void listingNothingKeepsTheEntries_data() { addLayoutRows(); }
    void listingNothingKeepsTheEntries();
    void choosingShowsTheFile_data() { addKindRows(allKinds, true); }
    void choosingShowsTheFile();
    void placeholdersChooseNothing_data() { addLayoutRows(); }
    void placeholdersChooseNothing();
    void importAppendsTheSalesForTheCurrentStore_data() { addKindRows(allKinds, false); }
    void importAppendsTheSalesForTheCurrentStore();
    void aFileWhoseSalesAreStoredIsImportedOnlyWhenMeant_data();
    void aFileWhoseSalesAreStoredIsImportedOnlyWhenMeant();
    void importNeedsAFileChosenSinceTheLastImport_data();
    void importNeedsAFileChosenSinceTheLastImport();
    void aBadFileGivesOneMessageAndAppendsNothing_data();
    void aBadFileGivesOneMessageAndAppendsNothing();
    void anUnsafeNameIsReadOnlyUnderItsSafeName_data() { addLayoutRows(); }
    void anUnsafeNameIsReadOnlyUnderItsSafeName();
    void importActsOnTheFileSelectedInTheList_data() { addLayoutRows(); }
    void importActsOnTheFileSelectedInTheList();
    void aReportFileOpensFromAnyFolder_data() { addKindRows(allKinds, false); }
    void aReportFileOpensFromAnyFolder();
    void openingRemembersTheFolderAndRefusesOtherFiles_data() { addLayoutRows(); }
    void openingRemembersTheFolderAndRefusesOtherFiles();
};

void BackupPageTest::listsOnlyTheFilesOfItsKind_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<ReportFileKind>("kind");
    QTest::addColumn<QStringList>("baseNames");
    QTest::addColumn<QStringList>("descriptions");
    // A standard or comma-separated file is described by its name read as a report key (the
    // shipper shown as its store); an AgXML file by its state, period and year with the
    // current store. A name that is no report key describes itself.
    const QStringList txt{kReportName, QStringLiteral("backup")};
    // The first name ends in shipper 123456, which belongs to store 0S1001, so the store is shown.
    // "backup" cannot be read as a key and stays as it is.
    const QStringList txtLabels{kJulyLabel, QStringLiteral("backup")};
    const QStringList csv{kReportName};
    // The second name reads as state GA, period 14 and year 16, which is October to December 2015.
    // Its 004711 does not show in the description, where the current store 0S1001 stands instead.
    const QStringList xml{kReportName, QStringLiteral("GA1416004711")};
    const QStringList xmlLabels{kJulyLabel,
                                QStringLiteral("0S1001 in GA  Oct 1, 2015 - Dec 31, 2015")};
    for (const bool pad : {false, true}) {
        const char* layout = pad ? "tablet" : "phone";
        QTest::addRow("%s STD", layout) << pad << ReportFileKind::Std << txt << txtLabels;
        QTest::addRow("%s CSV", layout)
            << pad << ReportFileKind::Csv << csv << QStringList{kJulyLabel};
        QTest::addRow("%s XML", layout) << pad << ReportFileKind::AgXml << xml << xmlLabels;
    }
}

void BackupPageTest::listsOnlyTheFilesOfItsKind() {
    QFETCH(bool, pad);
    QFETCH(ReportFileKind, kind);
    QFETCH(QStringList, baseNames);
    QFETCH(QStringList, descriptions);
    BackupWindow w(pad);
    // Beside the period's three files: another standard file, an AgXML file with its
    // extension in capitals, a file whose name is only the extension and an unrelated file.
    for (const char* name : {"backup.txt", "GA1416004711.XML", ".txt", ".csv", "notes.dat"})
        WriteReportFile(w.f.userFile(QString::fromLatin1(name)), {QStringLiteral("x")});

    w.list(kind);
    QCOMPARE(w.state().ReportFileKind, int(kind));
    // The two lists have to agree row for row, because the position in the visible one picks the
    // name from the hidden one.
    QCOMPARE(itemsOf(child<QComboBox>(w.page(), "cbFileNames")), baseNames);
    QCOMPARE(itemsOf(child<QComboBox>(w.page(), "cbImportXML")), descriptions);
    QCOMPARE(child<QComboBox>(w.page(), "cbImportXML")->currentIndex(), 0);
    // isHidden() asks whether the list itself was hidden. A test for not being visible would also
    // pass if only the page around it were not showing.
    QVERIFY(child<QComboBox>(w.page(), "cbFileNames")->isHidden());
    QVERIFY(w.f.messages.shown.isEmpty());
}

// When no file of the wanted kind exists, the kind changes but both lists stay as they were. A
// kept entry then stands for a file of the new kind, which the second half of the test follows up.
void BackupPageTest::listingNothingKeepsTheEntries() {
    QFETCH(bool, pad);
    BackupWindow w(pad);
    QVERIFY(QFile::remove(w.path(ReportFileKind::AgXml)));
    w.list(ReportFileKind::Std);
    const QStringList names = itemsOf(child<QComboBox>(w.page(), "cbFileNames"));
    const QStringList labels = itemsOf(child<QComboBox>(w.page(), "cbImportXML"));

    w.list(ReportFileKind::AgXml);
    QCOMPARE(w.state().ReportFileKind, int(ReportFileKind::AgXml));
    QCOMPARE(itemsOf(child<QComboBox>(w.page(), "cbFileNames")), names);
    QCOMPARE(itemsOf(child<QComboBox>(w.page(), "cbImportXML")), labels);

    // Choosing a kept entry looks for an AgXML file of that name, which is not there.
    w.choose(0);
    QCOMPARE(w.f.messages.shown.size(), 1);
    QVERIFY2(w.f.messages.shown.first().contains(w.path(ReportFileKind::AgXml)),
             qPrintable(w.f.messages.shown.first()));
    QVERIFY(child<QPlainTextEdit>(w.page(), "Memo2")->toPlainText().isEmpty());
    // The failed choice leaves no file to import, although the entry is still selected in the
    // list.
    child<QPushButton>(w.page(), "btnImport")->click();
    QCOMPARE(w.f.messages.shown.last(), kChooseFirst);
}

void BackupPageTest::choosingShowsTheFile() {
    QFETCH(bool, pad);
    QFETCH(ReportFileKind, kind);
    QFETCH(Trigger, trigger);
    BackupWindow w(pad);
    // Needed for the row that leaves the list by focus: without an active window no focus would
    // move and the file would not be shown.
    QVERIFY(QTest::qWaitForWindowActive(w.f.window.get()));
    // A value that no file has, so that the name found afterwards must come from this choice.
    w.state().RptFileName = QStringLiteral("before");
    w.list(kind);
    w.choose(0, trigger);

    // The standard and comma-separated files are expected as the lines of the report, joined
    // without a line end after the last. For AgXML no lines were kept, so the text is read back
    // from the file.
    const QString expected = kind == ReportFileKind::Std   ? w.stdLines.join(u'\n')
                             : kind == ReportFileKind::Csv ? w.csvLines.join(u'\n')
                                                           : fileText(w.path(kind));
    // Without this check an empty report and an empty view would pass as equal.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(child<QPlainTextEdit>(w.page(), "Memo2")->toPlainText(), expected);
    QCOMPARE(w.state().RptFileName, kReportName);
    // The list keeps showing which file is shown.
    QCOMPARE(child<QComboBox>(w.page(), "cbImportXML")->currentText(), kJulyLabel);
    QCOMPARE(child<QComboBox>(w.page(), "cbFileNames")
                 ->itemText(child<QComboBox>(w.page(), "cbImportXML")->currentIndex()),
             kReportName);
    // Showing a file also brings its view to the front of the tabs.
    QCOMPARE(child<QTabWidget>(w.page(), "ReportViews")->currentWidget(),
             child<QPlainTextEdit>(w.page(), "Memo2"));
    QVERIFY(w.f.messages.shown.isEmpty());
}

void BackupPageTest::placeholdersChooseNothing() {
    QFETCH(bool, pad);
    BackupWindow w(pad);
    BackupPage* page = w.page();
    // Has to survive both attempts below: choosing a placeholder must not set a file name.
    w.state().RptFileName = QStringLiteral("before");
    // At first the list holds its placeholder; after "Clear" the other one.
    QCOMPARE(child<QComboBox>(page, "cbImportXML")->currentText(),
             QStringLiteral("***Import STD, CSV or XML Report First***"));
    w.choose(0);
    w.list(ReportFileKind::Std);
    child<QPushButton>(page, "btnClearImport")->click();
    QCOMPARE(itemsOf(child<QComboBox>(page, "cbImportXML")),
             QStringList{QStringLiteral("***Import Std or AgXML Report First***")});
    QCOMPARE(child<QComboBox>(page, "cbImportXML")->currentIndex(), 0);
    // The hidden names outlive "Clear", so position 0 is a placeholder in one list and a real file
    // in the other. The next choice checks that the page does not open AL0116123456 by that
    // position.
    QCOMPARE(itemsOf(child<QComboBox>(page, "cbFileNames")), QStringList{kReportName}); // kept
    w.choose(0);

    QCOMPARE(w.state().RptFileName, QStringLiteral("before"));
    QVERIFY(child<QPlainTextEdit>(page, "Memo2")->toPlainText().isEmpty());
    QVERIFY(w.f.messages.shown.isEmpty());
}

void BackupPageTest::importAppendsTheSalesForTheCurrentStore() {
    QFETCH(bool, pad);
    QFETCH(ReportFileKind, kind);
    BackupWindow w(pad);
    // The files hold sales that store 0S1001 already has, which would bring up the question
    // whether to import them again. Store 0S1002 has none, so the import goes straight through.
    w.useSecondStore();
    w.listAndChoose(kind);
    QVERIFY(!child<QPlainTextEdit>(w.page(), "Memo2")->toPlainText().isEmpty());

    child<QPushButton>(w.page(), "btnImport")->click();
    QCOMPARE(w.f.messages.shown, QStringList{QStringLiteral("2 sales appended from ") +
                                             kReportName + ReportFileExtension(kind)});
    QVERIFY(!w.f.data->UFTRS.filtered());
    QVERIFY(!w.f.data->UFTRS.hasChanges()); // saved to its file
    // The two sales of store 0S1001 stay and two are added for 0S1002, so 4 records; the grid on
    // the Orders page has to show the same number.
    QCOMPARE(w.f.data->UFTRS.recordCount(), int(2 * w.sold.size()));
    QCOMPARE(child<QTableView>(w.f.window->orders(), "UFTRSGrid")->model()->rowCount(),
             w.f.data->UFTRS.recordCount());
    QCOMPARE(sortedCarriedFields(w.salesOfStore(QStringLiteral("0S1002"))),
             sortedCarriedFields(w.sold));
    QVERIFY(child<QPlainTextEdit>(w.page(), "Memo2")->toPlainText().isEmpty());
    QCOMPARE(child<QComboBox>(w.page(), "cbImportXML")->count(), 0);
    // The name stays although the view and the list are emptied. A name in the state is therefore
    // no sign that a file is waiting to be imported.
    QCOMPARE(w.state().RptFileName, kReportName);
}

// Two layouts, three kinds and two answers make 12 rows.
void BackupPageTest::aFileWhoseSalesAreStoredIsImportedOnlyWhenMeant_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<ReportFileKind>("kind");
    QTest::addColumn<bool>("meant");
    for (const bool pad : {false, true}) {
        for (ReportFileKind kind : allKinds) {
            for (const bool meant : {false, true})
                QTest::addRow("%s %s %s", pad ? "tablet" : "phone",
                              qPrintable(ReportFileExtension(kind)), meant ? "meant" : "declined")
                    << pad << kind << meant;
        }
    }
}

// The period's files hold the store's own sales: the window says so and asks, No the default.
void BackupPageTest::aFileWhoseSalesAreStoredIsImportedOnlyWhenMeant() {
    QFETCH(bool, pad);
    QFETCH(ReportFileKind, kind);
    QFETCH(bool, meant);
    BackupWindow w(pad);
    const int before = w.f.data->UFTRS.recordCount();
    w.listAndChoose(kind);
    // Set before the click, because the question is asked and answered while the click is being
    // handled.
    w.f.messages.answer = meant;
    child<QPushButton>(w.page(), "btnImport")->click();
    const QString found = QStringLiteral("All 2 sales of the file are in the ledger already.");
    QCOMPARE(w.f.messages.asked,
             QStringList{found + QStringLiteral(" Import the file all the same?")});
    const QString fileName = kReportName + ReportFileExtension(kind);
    if (meant) {
        QCOMPARE(w.f.messages.shown,
                 QStringList{QStringLiteral("2 sales appended from ") + fileName});
        QCOMPARE(w.f.data->UFTRS.recordCount(), before + 2);
    } else {
        // Declining is reported as well, and the message repeats the sentence that gave the reason
        // for the question.
        QCOMPARE(
            w.f.messages.shown,
            QStringList{QStringLiteral("Nothing was imported from %1. %2").arg(fileName, found)});
        QCOMPARE(w.f.data->UFTRS.recordCount(), before);
        // A declined import must leave no half-made change waiting to be saved.
        QVERIFY(!w.f.data->UFTRS.hasChanges());
    }
}

// What went before the click on Import: nothing at all, a finished import, a cleared choice, or a
// report export. After each of them no file counts as chosen.
void BackupPageTest::importNeedsAFileChosenSinceTheLastImport_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QString>("before");
    for (const bool pad : {false, true}) {
        const char* layout = pad ? "tablet" : "phone";
        for (const char* before : {"nothing", "import", "clear", "export"})
            QTest::addRow("%s after %s", layout, before) << pad << QString::fromLatin1(before);
    }
}

void BackupPageTest::importNeedsAFileChosenSinceTheLastImport() {
    QFETCH(bool, pad);
    QFETCH(QString, before);
    BackupWindow w(pad);
    int expectedCount = w.f.data->UFTRS.recordCount();
    if (before == u"import") {
        w.useSecondStore(); // whose ledger does not hold the file's sales yet
        w.listAndChoose(ReportFileKind::Std);
        child<QPushButton>(w.page(), "btnImport")->click();
        // Only this case adds records: 2 before and 2 imported make 4. In the others the count
        // stays at 2.
        expectedCount += int(w.sold.size());
    } else if (before == u"clear") {
        w.listAndChoose(ReportFileKind::Csv);
        child<QPushButton>(w.page(), "btnClearImport")->click();
    } else if (before == u"export") {
        // A report export names the file it wrote and its kind, as "Rpt XML" does.
        w.f.data->firms.ClearStoreFilters();
        const std::optional<Period> july = ParseHistoryText(*w.f.data, kJulyLabel);
        QVERIFY(july);
        // The state now names an existing file and its kind, just as if it had been chosen on this
        // page. Import must refuse all the same, so it cannot go by these two values alone.
        w.state().RptFileName = ExportAgXML(*w.f.data, *july).baseName;
        w.state().ReportFileKind = int(ReportFileKind::AgXml);
    }
    // Drops what the preparation reported, so that the lists below hold only the answers to the
    // two clicks.
    w.f.messages.shown.clear();

    child<QPushButton>(w.page(), "btnImport")->click();
    QCOMPARE(w.f.messages.shown, QStringList{kChooseFirst});
    QCOMPARE(w.f.data->UFTRS.recordCount(), expectedCount);
    // A refusal changes nothing, so a second click gets the same answer and not an import.
    child<QPushButton>(w.page(), "btnImport")->click();
    QCOMPARE(w.f.messages.shown, (QStringList{kChooseFirst, kChooseFirst}));
    QCOMPARE(w.f.data->UFTRS.recordCount(), expectedCount);
}

void BackupPageTest::aBadFileGivesOneMessageAndAppendsNothing_data() {
    QTest::addColumn<bool>("pad");
    QTest::addColumn<ReportFileKind>("kind");
    QTest::addColumn<QByteArray>("text"); // the file's text; empty: removed after choosing
    QTest::addColumn<QString>("reason");  // part of the message
    const struct {
        const char* name;
        ReportFileKind kind;
        QByteArray text;
        const char* reason;
    } files[] = {
        {"STD short second line", ReportFileKind::Std,
         "123456AL1516010001 100 100 1000000025002110771\r\n123456AL15160100\r\n", "Line 2"},
        {"CSV tons not a number", ReportFileKind::Csv,
         "Code,Units,-,N,-,P,-,K,Quantity,Container,Use,Pesticide,County,Tax Code\r\n"
         "000,1,,10,,10,,10,2.5,2,1,1,077,1,\r\n000,1,,10,,10,,10,2a.5,2,1,1,077,1,\r\n",
         "Line 3"},
        {"XML not well-formed", ReportFileKind::AgXml, "<ns1:FertilizerTonnageReport>",
         "not well-formed"},
        {"XML gone", ReportFileKind::AgXml, QByteArray(), "does not exist"},
        {"STD gone", ReportFileKind::Std, QByteArray(), "Cannot read"},
    };
    for (const bool pad : {false, true}) {
        for (const auto& file : files)
            QTest::addRow("%s %s", pad ? "tablet" : "phone", file.name)
                << pad << file.kind << file.text << QString::fromLatin1(file.reason);
    }
}

void BackupPageTest::aBadFileGivesOneMessageAndAppendsNothing() {
    QFETCH(bool, pad);
    QFETCH(ReportFileKind, kind);
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);
    // Without the July reports the table starts empty, so a count of 0 at the end proves that
    // nothing was appended, and the file written here is the only one to list.
    BackupWindow w(pad, false);
    const QString path = w.path(kind);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A file that is to be gone later must exist at first, or it could not be listed and chosen.
    // Its content does not matter.
    file.write(text.isEmpty() ? QByteArray("placeholder") : text);
    file.close();
    w.listAndChoose(kind);
    // Showing a bad file is no error: its faults are reported only when Import reads the records.
    QVERIFY(w.f.messages.shown.isEmpty());
    if (text.isEmpty())
        QVERIFY(QFile::remove(path));

    child<QPushButton>(w.page(), "btnImport")->click();
    QCOMPARE(w.f.messages.shown.size(), 1);
    const QString message = w.f.messages.shown.first();
    QVERIFY2(message.startsWith(QStringLiteral("Nothing was imported from ") + kReportName +
                                ReportFileExtension(kind)),
             qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    QCOMPARE(w.f.data->UFTRS.recordCount(), 0);
    QVERIFY(!w.f.data->UFTRS.filtered());
    // The view is emptied after a failed import too, not only after a successful one.
    QVERIFY(child<QPlainTextEdit>(w.page(), "Memo2")->toPlainText().isEmpty());
}

void BackupPageTest::anUnsafeNameIsReadOnlyUnderItsSafeName() {
    QFETCH(bool, pad);
    BackupWindow w(pad, false);
    // A standard file whose name holds characters other than letters and digits.
    const QString unsafeName = QStringLiteral("AL01 16'..123456");
    // The record itself is well formed, so the message can only come from the name.
    WriteReportFile(w.f.userFile(unsafeName + QStringLiteral(".txt")),
                    {QStringLiteral("123456AL1516010001 100 100 1000000025002110771")});
    w.listAndChoose(ReportFileKind::Std, unsafeName);

    const QString safePath = w.f.userFile(QStringLiteral("AL01_16___123456.txt"));
    // The list offers the name as it is on disk, but the page takes and opens the changed one. No
    // file has that name, so the message tells the path that was tried.
    QCOMPARE(w.state().RptFileName, QStringLiteral("AL01_16___123456"));
    QCOMPARE(w.f.messages.shown.size(), 1);
    QVERIFY2(w.f.messages.shown.first().contains(safePath), qPrintable(w.f.messages.shown.first()));
    QVERIFY(child<QPlainTextEdit>(w.page(), "Memo2")->toPlainText().isEmpty());
    child<QPushButton>(w.page(), "btnImport")->click();
    QCOMPARE(w.f.messages.shown.last(), kChooseFirst);
    QCOMPARE(w.f.data->UFTRS.recordCount(), 0);
}

void BackupPageTest::importActsOnTheFileSelectedInTheList() {
    QFETCH(bool, pad);
    BackupWindow w(pad);
    w.useSecondStore();
    // Listed and selected, not yet shown: Import takes the file the list shows.
    w.list(ReportFileKind::Csv);
    QCOMPARE(child<QComboBox>(w.page(), "cbFileNames")
                 ->itemText(child<QComboBox>(w.page(), "cbImportXML")->currentIndex()),
             kReportName);
    child<QPushButton>(w.page(), "btnImport")->click();
    QCOMPARE(w.f.messages.shown, QStringList{QStringLiteral("2 sales appended from ") +
                                             kReportName + QStringLiteral(".csv")});
    // The window shows the outcome of the import as its notice too, in the same words.
    QCOMPARE(w.f.window->notice(), w.f.messages.shown.first());
    QCOMPARE(w.salesOfStore(QStringLiteral("0S1002")).size(), w.sold.size());

    // Shown, then another kind listed and selected: Import takes the selected one, not the
    // one shown before.
    w.f.messages.shown.clear();
    w.listAndChoose(ReportFileKind::Std);
    // The view still holds the standard file at this point, while the list has moved on to the
    // AgXML one. The ".xml" in the message below tells which of them was taken.
    w.list(ReportFileKind::AgXml);
    child<QPushButton>(w.page(), "btnImport")->click();
    QCOMPARE(w.f.messages.shown, QStringList{QStringLiteral("2 sales appended from ") +
                                             kReportName + QStringLiteral(".xml")});
    // The same two sales are added a second time and not merged with the first: 2 and 2 make 4.
    QCOMPARE(w.salesOfStore(QStringLiteral("0S1002")).size(), 2 * w.sold.size());
}

void BackupPageTest::aReportFileOpensFromAnyFolder() {
    QFETCH(bool, pad);
    QFETCH(ReportFileKind, kind);
    BackupWindow w(pad);
    w.useSecondStore();
    // A copy of the period's file on a stick.
    QTemporaryDir stick;
    // The copy keeps its name and extension; only the folder is different.
    const QString copy = stick.filePath(kReportName + ReportFileExtension(kind));
    QVERIFY(QFile::copy(w.path(kind), copy));
    QVERIFY(QFile::remove(w.path(kind))); // only the copy is there to read
    RecordedFileDialogs dialogs;
    dialogs.answer = copy;
    w.f.window->setFileDialogs(dialogs);

    child<QPushButton>(w.page(), "btnOpenFile")->click();
    QCOMPARE(dialogs.openedIn, QStringList{w.f.data->UsrPath}); // at first the user folder
    // No kind was listed before, so this one was found from the opened file.
    QCOMPARE(w.state().ReportFileKind, int(kind));
    // A file opened from elsewhere is listed by its full path, written as the platform does, and
    // not by a period description.
    QCOMPARE(child<QComboBox>(w.page(), "cbImportXML")->currentText(),
             QDir::toNativeSeparators(copy));
    QVERIFY(!child<QPlainTextEdit>(w.page(), "Memo2")->toPlainText().isEmpty());
    QVERIFY(w.f.messages.shown.isEmpty());

    child<QPushButton>(w.page(), "btnImport")->click();
    // Comes before the exact comparison so that a failure prints the messages themselves.
    QVERIFY2(w.f.messages.shown.size() == 1, qPrintable(w.f.messages.shown.join('\n')));
    QCOMPARE(w.f.messages.shown,
             QStringList{QStringLiteral("2 sales appended from ") + QFileInfo(copy).fileName()});
    QCOMPARE(sortedCarriedFields(w.salesOfStore(QStringLiteral("0S1002"))),
             sortedCarriedFields(w.sold));
}

void BackupPageTest::openingRemembersTheFolderAndRefusesOtherFiles() {
    QFETCH(bool, pad);
    BackupWindow w(pad);
    QTemporaryDir stick;
    const QString notes = stick.filePath(QStringLiteral("notes.dat"));
    WriteReportFile(notes, {QStringLiteral("x")});
    RecordedFileDialogs dialogs;
    w.f.window->setFileDialogs(dialogs);
    // Puts a file in the view first, so that the test can tell whether a cancelled or refused
    // opening disturbs it.
    w.listAndChoose(ReportFileKind::Std);
    const QString shown = child<QPlainTextEdit>(w.page(), "Memo2")->toPlainText();

    // Cancelled: nothing changes.
    child<QPushButton>(w.page(), "btnOpenFile")->click();
    QCOMPARE(child<QPlainTextEdit>(w.page(), "Memo2")->toPlainText(), shown);
    // A file that is no report file is refused, and the dialog opens in its folder next time.
    dialogs.answer = notes;
    child<QPushButton>(w.page(), "btnOpenFile")->click();
    // One message in all: the refusal gave it, and the cancelled dialog before it gave none.
    QCOMPARE(w.f.messages.shown.size(), 1);
    QVERIFY2(w.f.messages.shown.first().contains(QDir::toNativeSeparators(notes)),
             qPrintable(w.f.messages.shown.first()));
    QCOMPARE(child<QPlainTextEdit>(w.page(), "Memo2")->toPlainText(), shown);
    // An empty answer cancels the dialog again. This opening serves only to record the folder it
    // starts in.
    dialogs.answer.clear();
    child<QPushButton>(w.page(), "btnOpenFile")->click();
    // The second entry is still the user folder, because cancelling the first dialog chose no
    // folder. The third is the folder of notes.dat: a refused file counts for remembering the
    // folder.
    QCOMPARE(dialogs.openedIn,
             (QStringList{w.f.data->UsrPath, w.f.data->UsrPath, QFileInfo(notes).absolutePath()}));

    // The next start of the program opens the dialog there too.
    w.f.restart(pad);
    // A recorder of its own, so that its list holds only the folder asked for after the restart.
    // It has no answer, so the dialog is cancelled.
    RecordedFileDialogs afterRestart;
    w.f.window->setFileDialogs(afterRestart);
    child<QPushButton>(w.page(), "btnOpenFile")->click();
    QCOMPARE(afterRestart.openedIn, QStringList{QFileInfo(notes).absolutePath()});
}

// Makes the main function with the application object that widgets need. The .moc file is included
// after it because the test class is declared in this source file and not in a header.
QTEST_MAIN(BackupPageTest)
#include "BackupPageTest.moc"
