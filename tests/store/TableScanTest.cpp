/*
 * Walks, searches and questions put to an opened table must give the same answer from its storage
 * as from its rows once read. A typical test opens a table on the fixture's data, asks, checks
 * rowsRead(), then calls readRows() and asks again; the first question has to come while the rows
 * are unread. ScanFile stores seven rows, OnEachBackend repeats cases on file and database, and
 * ScanInParts stores 50000 rows to test reading in parts and two walks at once. The last test
 * covers a detail table linked to an unread master.
 */
#include "store/Error.h"
#include "store/Record.h"
#include "store/StorageAppend.h"
#include "store/Table.h"
#include "store/TableFile.h"
#include "tests/store/BackendFixture.h"
#include "tests/store/TableFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace testing_tables;

namespace {

// The order of the fields counts: ScanInParts builds its records by position and reads Qty as
// field 3.
void defineSales(store::Table& table) {
    table.addFieldDef(QStringLiteral("StoreID"), store::FieldType::Text, 6);
    table.addFieldDef(QStringLiteral("State"), store::FieldType::Text, 2);
    table.addFieldDef(QStringLiteral("County"), store::FieldType::Text, 3);
    table.addFieldDef(QStringLiteral("Qty"), store::FieldType::Text, 9);
    table.addFieldDef(QStringLiteral("Note"), store::FieldType::Text, 20);
}

// A view of the table, given by index and filter, together with the way to walk it.
struct ScanCase {
    const char* name;
    const char* index;
    const char* filter; // "": not filtered
    QStringList fields; // the fields asked for
    // True walks with forEachShownRun, which in index order visits neighbouring rows with equal
    // asked fields once; false visits each shown row.
    bool runs;
};

// Stores seven rows and closes the writer, so that a test's own table opens without having read
// them.
class ScanFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("UFTRS.CDS"));
        store::Table writer(QStringLiteral("UFTRS"));
        defineSales(writer);
        OnBackend::bind(writer, path);
        writer.createDataSet();
        // Equal keys among them, so that their order in the file must hold among equals.
        const char* rows[][5] = {
            {"0S1001", "GA", "003", "000001000", "first"},
            {"0S1001", "AL", "077", "000002000", "second"},
            {"0S1002", "AL", "003", "000003000", "third"},
            {"0S1001", "AL", "003", "000004000", "fourth"},
            {"0S1001", "AL", "077", "000005000", "fifth"},
            {"0S1001", "AL", "003", "000006000", "sixth"},
            {"0S1001", "GA", "003", "000007000", "seventh"},
        };
        for (const auto& row : rows)
            addRow(writer, {{"StoreID", QString::fromLatin1(row[0])},
                            {"State", QString::fromLatin1(row[1])},
                            {"County", QString::fromLatin1(row[2])},
                            {"Qty", QString::fromLatin1(row[3])},
                            {"Note", QString::fromLatin1(row[4])}});
        writer.close();
    }

    // Index and filter are set before opening, so the view has its order and its hidden rows from
    // the start, before any row is read.
    void open(store::Table& table, const ScanCase& c) {
        defineSales(table);
        OnBackend::bind(table, path);
        table.setIndexFieldNames(QString::fromLatin1(c.index));
        table.setFilter(QString::fromLatin1(c.filter));
        // An empty filter text starts with the closing zero, which leaves filtering switched off.
        table.setFiltered(*c.filter != 0);
        table.open();
    }

    static QString textsOf(const store::RowRef& row, const std::vector<int>& fields) {
        QStringList texts;
        for (int field : fields)
            texts << row.text(field);
        return texts.join(u'|');
    }

    // The asked fields of every row visited, joined by "|". A walk of rows that announces
    // their number must announce as many as it visits.
    static QStringList walk(const store::Table& table, const ScanCase& c) {
        std::vector<int> fields;
        for (const QString& name : c.fields)
            fields.push_back(table.fieldIndex(name));
        QStringList seen;
        const auto visit = [&](const store::RowRef& row) { seen << textsOf(row, fields); };
        // A walk of runs ends here; the announced count and the double walk are checked for walks
        // of single rows.
        if (c.runs) {
            table.forEachShownRun(fields, visit);
            return seen;
        }
        // Empty until the count is announced, so that a second announcement, or one made after the
        // first row, can be told from a proper one.
        std::optional<qsizetype> announced;
        table.forEachShownRow(visit, fields, [&](qsizetype rows) {
            EXPECT_FALSE(announced) << "announced twice";
            EXPECT_TRUE(seen.isEmpty()) << "announced after the first row";
            announced = rows;
        });
        // The rows a table has read, and those it reads in the view's order, are counted first.
        if (table.rowsRead() || !table.indexFieldNames().isEmpty()) {
            // An empty optional equals no number, so a count that was not announced fails here
            // just as a wrong one does.
            EXPECT_EQ(announced, seen.size());
        }
        // Two walks at once each visit the same rows as one walk does.
        QStringList first;
        QStringList second;
        // The two walks may run at the same time, so each visitor fills a list of its own. They
        // share just the field numbers, which neither of them changes.
        table.forEachShownRowTwice(
            [&](const store::RowRef& row) { first << textsOf(row, fields); },
            [&](const store::RowRef& row) { second << textsOf(row, fields); }, fields);
        EXPECT_EQ(first, seen);
        EXPECT_EQ(second, seen);
        return seen;
    }

    QTemporaryDir dir;
    QString path;
};

// Each case over the table in a file and in the database.
template <class Case>
class OnEachBackend : public ScanFile,
                      public ::testing::WithParamInterface<std::tuple<Case, Backend>> {
public:
    // The case's name and its backend's, as the test is named.
    static std::string nameOf(const ::testing::TestParamInfo<std::tuple<Case, Backend>>& param) {
        // Joins the two names, as in "FileOrder" and "File" giving "FileOrderFile". Test names
        // must be unique and free of punctuation, so the case names are plain words run together.
        return std::string(std::get<0>(param.param).name) +
               (std::get<1>(param.param) == Backend::File ? "File" : "Database");
    }

protected:
    void SetUp() override {
        // The backend comes first because ScanFile::SetUp already writes the table through it.
        // GetParam needs this-> since its base class depends on the template parameter.
        TONVALE_USE_BACKEND(onBackend, std::get<1>(this->GetParam()));
        ScanFile::SetUp();
    }
    OnBackend onBackend;
};

using TableScan = OnEachBackend<ScanCase>;

// Walking a table that has not read its file visits what the table shows once it has.
TEST_P(TableScan, FromTheFileVisitsWhatTheReadTableShowsAndReadsNothingIn) {
    // The scan comes before readRows(), because afterwards the walk would have the read rows to go
    // by and the comparison would prove nothing.
    const ScanCase& c = std::get<0>(GetParam());
    store::Table table(QStringLiteral("UFTRS"));
    open(table, c);
    const QStringList scanned = walk(table, c);
    EXPECT_FALSE(table.rowsRead()) << "walking the file kept its rows";
    table.readRows();
    EXPECT_EQ(scanned, walk(table, c));
    // Two empty lists would be equal as well, so the view must show something.
    EXPECT_FALSE(scanned.isEmpty());
}

// Seven views on two backends make 14 tests. The filtered views test fields that are not among
// those asked for, as State in "FilteredFileOrder", so the walk must fetch what the filter needs
// too. One case of runs names the index fields in another order than the index does.
INSTANTIATE_TEST_SUITE_P(
    Views, TableScan,
    ::testing::Combine(
        ::testing::Values(ScanCase{"FileOrder", "", "", {"Note"}, false},
                          ScanCase{"FilteredFileOrder", "", "State='AL'", {"Note", "Qty"}, false},
                          ScanCase{"IndexOrder", "StoreID;State;County", "", {"Note"}, false},
                          ScanCase{"FilteredIndexOrder",
                                   "StoreID;State;County",
                                   "StoreID='0S1001' and State='AL'",
                                   {"County", "Note"},
                                   false},
                          ScanCase{"RunsOfTheFirstIndexFields",
                                   "StoreID;State;County",
                                   "",
                                   {"State", "StoreID"},
                                   true},
                          ScanCase{
                              "RunsOfAnotherField", "StoreID;State;County", "", {"County"}, true},
                          ScanCase{"RunsUnordered", "", "", {"State"}, true}),
        ::testing::Values(Backend::File, Backend::Database)),
    TableScan::nameOf);

// A search and the row it must find, with fileAsked telling whether the storage alone can answer
// it.
struct FindCase {
    const char* name;
    const char* index;
    const char* filter;
    const char* field;
    const char* value;
    bool partial;
    const char* found; // the Note of the row found, "" for none
    bool fileAsked;    // found without reading the rows
};

class FindRow : public OnEachBackend<FindCase> {
protected:
    static QString find(const store::Table& table, const FindCase& c) {
        store::LocateOptions options;
        options.partialKey = c.partial;
        // The record found belongs to row, and the RowRef points into it while the table supplies
        // the field names. No match gives an empty text, which no stored row has as its Note.
        const std::optional<store::Record> row =
            table.findRow(QString::fromLatin1(c.field), QString::fromLatin1(c.value), options);
        return row ? store::RowRef(&table, &*row).text(u"Note") : QString();
    }
};

// A table that has not read its rows finds the row the read table's view shows first,
// asking the file where the view is in file order or in the order of the field alone.
TEST_P(FindRow, FindsTheViewsFirstMatchWithOrWithoutReadingTheRows) {
    const FindCase& c = std::get<0>(GetParam());
    store::Table table(QStringLiteral("UFTRS"));
    // The list of fields stays empty because nothing is walked here.
    open(table, ScanCase{c.name, c.index, c.filter, {}, false});
    EXPECT_EQ(find(table, c), QString::fromLatin1(c.found));
    // A search that the storage cannot answer must have read the rows, and one that it can answer
    // must not have.
    EXPECT_EQ(table.rowsRead(), !c.fileAsked);
    table.readRows();
    EXPECT_EQ(find(table, c), QString::fromLatin1(c.found));
    EXPECT_EQ(table.recNo(), 1) << "finding a row moved the cursor";
}

// The same value leads to different rows in different views. County 003 is first held by "first"
// in file order, by "fourth" in the order of StoreID, State and County, and by "third" once the
// filter hides Georgia. "077" fills its three-character field and is kept as a number, yet must
// still be found by its text.
INSTANTIATE_TEST_SUITE_P(
    Keys, FindRow,
    ::testing::Combine(
        ::testing::Values(
            FindCase{"DigitsKeptAsNumber", "", "", "County", "077", false, "second", true},
            FindCase{"Text", "", "", "Note", "sixth", false, "sixth", true},
            FindCase{"Missing", "", "", "County", "999", false, "", true},
            FindCase{"OrderOfTheField", "County", "", "County", "003", false, "first", true},
            FindCase{"OrderOfOtherFields", "StoreID;State;County", "", "County", "003", false,
                     "fourth", false},
            FindCase{"Filtered", "", "State='AL'", "County", "003", false, "third", false},
            FindCase{"Prefix", "", "", "Note", "fif", true, "fifth", false}),
        ::testing::Values(Backend::File, Backend::Database)),
    FindRow::nameOf);

// Asks whether some shown row has the given values in the given fields.
struct HoldsCase {
    const char* name;
    const char* filter;
    const char* fields;
    // Matched by position with the names in fields, which are separated by semicolons.
    QStringList values;
    bool held;
    bool fileAsked; // answered without reading the rows
};

using HoldsRow = OnEachBackend<HoldsCase>;

// A table that has not read its rows and shows them all asks its storage whether it holds a
// row; the answer is the read table's.
TEST_P(HoldsRow, AnswersAsTheReadTableWithOrWithoutReadingTheRows) {
    const HoldsCase& c = std::get<0>(GetParam());
    store::Table table(QStringLiteral("UFTRS"));
    open(table, ScanCase{c.name, "StoreID;State;County", c.filter, {}, false});
    const QString fields = QString::fromLatin1(c.fields);
    EXPECT_EQ(table.holdsRow(fields, c.values), c.held);
    // Checked before readRows() below, which would set rowsRead() whichever way the question was
    // answered.
    EXPECT_EQ(table.rowsRead(), !c.fileAsked);
    table.readRows();
    EXPECT_EQ(table.holdsRow(fields, c.values), c.held);
}

// "OneFieldDiffers" uses values that each occur somewhere in the table, but not in one row: the
// only row of 0S1002 is in AL, not GA. In "HiddenByTheFilter" such rows are stored, but the view
// shows GA alone, so the answer is no. That case and the one with an empty value are answered by
// reading the rows.
INSTANTIATE_TEST_SUITE_P(
    Rows, HoldsRow,
    ::testing::Combine(
        ::testing::Values(
            HoldsCase{"EveryFieldMatches",
                      "",
                      "StoreID;State;County",
                      {"0S1001", "AL", "077"},
                      true,
                      true},
            HoldsCase{"OneFieldDiffers",
                      "",
                      "StoreID;State;County",
                      {"0S1002", "GA", "003"},
                      false,
                      true},
            HoldsCase{
                "HiddenByTheFilter", "State='GA'", "StoreID;State", {"0S1001", "AL"}, false, false},
            HoldsCase{"AnEmptyValue", "", "StoreID;Note", {"0S1001", ""}, false, false}),
        ::testing::Values(Backend::File, Backend::Database)),
    HoldsRow::nameOf);

TEST_F(ScanFile, KeepsTheIndexOrderAndTheFileOrderAmongEqualKeys) {
    const ScanCase c{"", "StoreID;State;County", "", {"Note"}, false};
    store::Table table(QStringLiteral("UFTRS"));
    open(table, c);
    // AL sorts before GA within 0S1001, and 003 before 077. "fourth" and "sixth" share a key and
    // keep their file order, as do "second" with "fifth" and "first" with "seventh"; "third"
    // belongs to 0S1002 and comes last.
    EXPECT_EQ(walk(table, c),
              (QStringList{"fourth", "sixth", "second", "fifth", "first", "seventh", "third"}));
    const ScanCase runs{"", "StoreID;State;County", "", {"StoreID", "State"}, true};
    // The seven rows shrink to three runs, of four, two and one rows.
    EXPECT_EQ(walk(table, runs), (QStringList{"0S1001|AL", "0S1001|GA", "0S1002|AL"}));
}

TEST_F(ScanFile, ATableWithRowsOfItsOwnWalksThemWithTheFilesRows) {
    const ScanCase c{"", "StoreID;State;County", "", {"Note"}, false};
    store::Table table(QStringLiteral("UFTRS"));
    open(table, c);
    // The row is not saved, so the file does not have it. Its county 001 sorts before 003, which
    // puts it ahead of all the stored rows of the same store and state.
    addRow(table, {{"StoreID", "0S1001"}, {"State", "AL"}, {"County", "001"}, {"Note", "added"}});
    EXPECT_EQ(walk(table, c), (QStringList{"added", "fourth", "sixth", "second", "fifth", "first",
                                           "seventh", "third"}));
}

TEST_F(ScanFile, AKeyThatItsBytesCannotOrderIsReadIntoTheTable) {
    store::Table writer(QStringLiteral("UFTRS"));
    defineSales(writer);
    writer.setFileName(path);
    writer.open();
    // County begins with a zero character, so its key holds a zero byte. The walk then has to read
    // the rows into the table to get their order right.
    addRow(writer, {{"StoreID", "0S1001"},
                    {"State", "AL"},
                    {"County", QString(QChar(0)) + QStringLiteral("1")},
                    {"Note", "zero"}});
    writer.close();

    const ScanCase c{"", "StoreID;State;County", "", {"Note"}, false};
    store::Table table(QStringLiteral("UFTRS"));
    open(table, c);
    const QStringList scanned = walk(table, c);
    EXPECT_TRUE(table.rowsRead());
    // The zero character sorts below the digit 0, so this county precedes 003.
    EXPECT_EQ(scanned.first(), QStringLiteral("zero"));
    EXPECT_EQ(scanned.size(), 8);
}

// A file large enough to be read in several parts at once.
class ScanInParts : public ScanFile {
protected:
    static constexpr int rowCount = 50000;
    // Replaces the SetUp of ScanFile and does not call it, so the file holds these 50000 rows
    // alone.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("UFTRS.CDS"));
        store::Table writer(QStringLiteral("UFTRS"));
        defineSales(writer);
        writer.setFileName(path);
        writer.createDataSet();
        const auto county = [](int i) {
            // Spreads the rows evenly over 67 counties, "000" to "066": row 1 gets 7919 % 67 = 13,
            // so "013", and row 2 gets "026". The largest product, 49999 * 7919, still fits an
            // int.
            return QByteArray::number(i * 7919 % 67).rightJustified(3, '0');
        };
        // Every third row, starting with row 0, is in GA and the others are in AL.
        const auto state = [](int i) { return i % 3 ? "AL" : "GA"; };
        addRow(
            writer,
            {{"StoreID", "0S1001"}, {"State", state(0)}, {"County", county(0)}, {"Qty", qty(0)}});
        writer.close();
        store::Table appender(QStringLiteral("UFTRS")); // reads no rows: appends to the file
        defineSales(appender);
        appender.setFileName(path);
        appender.open();
        store::StorageAppend append(appender);
        // Starts at 1, because the writer above has already stored row 0.
        for (int i = 1; i < rowCount; ++i) {
            // The texts below are views, so the bytes they point to need names that outlive the
            // making of the record.
            const QByteArray countyText = county(i);
            const QByteArray qtyText = qty(i).toLatin1();
            const QByteArrayView texts[] = {"0S1001", state(i), countyText, qtyText, ""};
            append.append(store::Record(texts));
        }
        append.commit();
    }
    // Padded to nine digits, as 42 to "000000042", so that the order of the texts is the order of
    // the numbers, and each row can be told by its quantity.
    static QString qty(int i) { return QString::number(i).rightJustified(9, u'0'); }
    // One flag for each of the five fields, asking scan() for all of them.
    const std::vector<bool> everyField = std::vector<bool>(5, true);
    // The definitions are taken from an opened table, since scan() is given a path and needs to be
    // told the fields.
    std::vector<store::FieldDef> fields() const {
        store::Table table(QStringLiteral("UFTRS"));
        defineSales(table);
        table.setFileName(path);
        table.open();
        return table.fields();
    }
};

TEST_F(ScanInParts, EachPartHoldsARunOfRowsAfterThoseOfThePartsBefore) {
    // Sized beforehand, and each part adds to its own list, so parts read at the same time do not
    // touch each other's.
    std::vector<QStringList> seen(2);
    store::tablefile::scan(path, fields(), everyField, 2, [&](int part, const store::Record& row) {
        seen[size_t(part)] << QString::fromUtf8(row.raw(3));
    });
    // Both lists must hold rows, or the file was not really split and the check below would show
    // little.
    ASSERT_FALSE(seen[0].isEmpty());
    ASSERT_FALSE(seen[1].isEmpty());
    QStringList expected;
    for (int i = 0; i < rowCount; ++i)
        expected << qty(i);
    // Putting part 1 after part 0 must give the rows in file order, with none lost or repeated
    // where the parts meet.
    EXPECT_EQ(seen[0] + seen[1], expected);
}

TEST_F(ScanInParts, AFailureInOnePartEndsTheReadAndLeavesTheFileFree) {
    struct Stop {};
    // Part 0 goes on without failing, so the exception has to end its reading too before it
    // reaches the caller.
    EXPECT_THROW(store::tablefile::scan(path, fields(), everyField, 2,
                                        [&](int part, const store::Record&) {
                                            if (part == 1)
                                                throw Stop();
                                        }),
                 Stop);
    store::Table table(QStringLiteral("UFTRS"));
    defineSales(table);
    table.setFileName(path);
    table.open();
    addRow(table, {{"StoreID", "0S1002"}, {"State", "AL"}});
    // Saving needs the file for writing, which a reading connection left open by the failed scan
    // could prevent.
    EXPECT_NO_THROW(table.saveToFile()) << "a read lock was left behind";
}

// Over a few keys shared by many rows, and over a key of its own for every row.
TEST_F(ScanInParts, TheIndexOrderOfALargeFileIsTheReadTables) {
    // State and County give 2 * 67 = 134 keys for 50000 rows, so the file order decides among
    // hundreds of equals. With County and Qty no two keys are equal.
    for (const char* index : {"State;County", "County;Qty"}) {
        const ScanCase c{"", index, "", {"Qty"}, false};
        store::Table table(QStringLiteral("UFTRS"));
        open(table, c);
        const QStringList scanned = walk(table, c);
        EXPECT_FALSE(table.rowsRead());
        table.readRows();
        // Qty differs from row to row, so two rows in the wrong order would show.
        EXPECT_EQ(scanned, walk(table, c)) << index;
        EXPECT_EQ(scanned.size(), rowCount);
    }
}

// Either of two walks at once that fails stops both, and its exception reaches the caller.
TEST_F(ScanInParts, AFailureInEitherOfTwoWalksReachesTheCaller) {
    struct Stop {};
    const ScanCase c{"", "State;County", "", {"Qty"}, false};
    store::Table table(QStringLiteral("UFTRS"));
    open(table, c);
    // Puts the failing visitor first in one round and second in the other, so both places are
    // tested.
    for (const bool alongsideFails : {false, true}) {
        int visited = 0;
        const auto failing = [&](const store::RowRef&) {
            // Throws at the 100th row. If the walk called this visitor again after that, visited
            // would pass 100 and the check below would fail.
            if (++visited == 100)
                throw Stop();
        };
        const auto passing = [](const store::RowRef&) {};
        EXPECT_THROW(alongsideFails ? table.forEachShownRowTwice(passing, failing)
                                    : table.forEachShownRowTwice(failing, passing),
                     Stop);
        EXPECT_EQ(visited, 100);
    }
}

TEST(TableScanVersion1, WalksAFileOfPackedRows) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("UFTRS.CDS"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TONVALE_TEST_DATA_DIR "/version1/UFTRS.CDS"), path));
    store::Table sales(QStringLiteral("UFTRS"));
    sales.setFileName(path);
    sales.open();
    QStringList quantities;
    // The field asked for is given by its number, while the visitor reads it by name. The old
    // format packs a row's texts into one value, and the walk must still unpack it without keeping
    // the rows.
    sales.forEachShownRow([&](const store::RowRef& row) { quantities << row.text(u"QUANTITY"); },
                          {sales.fieldIndex(u"QUANTITY")});
    EXPECT_FALSE(sales.rowsRead());
    EXPECT_EQ(quantities,
              (QStringList{"000001000", "000002000", "000003000", "000004000", "000007000"}));
}

} // namespace

namespace {

// Each row must have at least as many texts as there are fields, in the same order. The table is
// stored by the close at the end.
void writeTable(const QString& path, const QStringList& fields,
                const std::vector<QStringList>& rows) {
    store::Table table(QStringLiteral("Writer"));
    for (const QString& field : fields)
        table.addFieldDef(field, store::FieldType::Text, 10);
    table.setFileName(path);
    table.createDataSet();
    for (const QStringList& row : rows) {
        table.append();
        for (qsizetype i = 0; i < fields.size(); ++i)
            table.field(fields[i]).setText(row[i]);
        table.post();
    }
    table.close();
}

} // namespace

// Linking a detail to a master that has not read its rows reads nothing; looking at the
// detail reads the master and shows the rows of its first row.
TEST(UnreadMaster, ItsDetailWaitsForItUntilLookedAt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString zips = dir.filePath(QStringLiteral("ZIPCODES.CDS"));
    const QString states = dir.filePath(QStringLiteral("STATES.CDS"));
    writeTable(zips, {"ZIP", "ST"}, {{"35630", "AL"}, {"30301", "GA"}});
    // GA is stored first here, while the first zip code is in AL. A detail that ignored its master
    // would therefore show Georgia.
    writeTable(states, {"STATEID", "STATENAME"}, {{"GA", "Georgia"}, {"AL", "Alabama"}});

    store::Table zipCodes(QStringLiteral("ZipCodes"));
    zipCodes.setFileName(zips);
    zipCodes.open();
    store::Table detail(QStringLiteral("States"));
    detail.setFileName(states);
    detail.open();
    // Links the master's ST to the detail's STATEID. The two checks that follow must precede any
    // look at the detail, which reads the master.
    detail.setMasterSource(&zipCodes, QStringLiteral("ST"), QStringLiteral("STATEID"));
    EXPECT_FALSE(zipCodes.rowsRead());
    EXPECT_FALSE(detail.rowsRead());

    // The master stands on 35630 in AL, so one of the two states is shown.
    EXPECT_EQ(detail.recordCount(), 1);
    EXPECT_EQ(detail.text(u"STATENAME"), QStringLiteral("Alabama"));
    EXPECT_TRUE(zipCodes.rowsRead());
    // Moving the master to 30301 in GA is enough for the detail to show the other state.
    zipCodes.next();
    EXPECT_EQ(detail.text(u"STATENAME"), QStringLiteral("Georgia"));
}
