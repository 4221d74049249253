/*
 * Writes small tables into a temporary folder and checks the stored result from several sides:
 * through a second store::Table on the same path, through plain SQLite queries, and through the
 * generation number that tells one write from the next. One fixture runs its tests on a file and
 * on a database and asks about storage through OnBackend; the other tests concern the file itself
 * and open it directly. Rows go from addRow through saveToFile or close into the store, and a
 * fresh table reads them back. Where two programs are needed, a second table on the same path
 * plays the other one.
 */
#include "store/TableFile.h"

#include "store/Error.h"
#include "store/Record.h"
#include "store/RowRef.h"
#include "tests/store/BackendFixture.h"
#include "tests/store/TableFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace testing_tables;

namespace {

// Row keys as stored in the file, in order.
std::vector<qint64> storedRowIds(const QString& path) {
    // Plain SQLite on a read-only connection keeps this check independent of the table code. If
    // the file cannot be opened or has no such table, st stays null, the first step returns an
    // error code instead of a row, and the caller compares with an empty list.
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT __row FROM records ORDER BY __row", -1, &st, nullptr);
    std::vector<qint64> ids;
    while (sqlite3_step(st) == SQLITE_ROW)
        ids.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ids;
}

// Tests that only make sense for a file. A test starts with the table open and empty, its fields
// defined and its file name set, but with no rows to save yet.
class TableFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Firm.CDS"));
        defineFirmLike(table);
        table.setFileName(path);
        table.createDataSet();
    }
    // Expects a table without fields: it defines them, then loads the rows from the path the
    // fixture's table uses. The caller keeps the object, so it can go on to edit and save as a
    // second program would.
    void reopen(store::Table& fresh) {
        defineFirmLike(fresh);
        fresh.setFileName(path);
        fresh.open();
    }
    // Members are destroyed in reverse order, so the table goes first and the folder, which
    // QTemporaryDir deletes with its contents, goes last.
    QTemporaryDir dir;
    QString path;
    store::Table table{QStringLiteral("Firm")};
};

// The table tests that hold for every backend.
class TableStore : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The backend named by the test parameter has to be in place before bind ties the table to
        // it.
        TONVALE_USE_BACKEND(backend, GetParam());
        path = dir.filePath(QStringLiteral("Firm.CDS"));
        defineFirmLike(table);
        OnBackend::bind(table, path);
        table.createDataSet();
    }
    void reopen(store::Table& fresh) {
        defineFirmLike(fresh);
        OnBackend::bind(fresh, path);
        fresh.open();
    }
    // Takes the stored table away behind the back of the fixture's table, which is not told. In
    // the database both the bookkeeping rows and the table holding the data go; the DELETE has no
    // WHERE, so it clears the entries of all tables, not just this one.
    void dropStored() {
        if (GetParam() == Backend::File)
            QFile::remove(path);
        else
            backend.schema().exec(QStringLiteral("DELETE FROM tonvale_tables; DROP TABLE firm"));
    }
    // The order matters at the end of a test: the table is destroyed first, then the backend it
    // was bound to, then the folder.
    QTemporaryDir dir;
    OnBackend backend;
    QString path;
    store::Table table{QStringLiteral("Firm")};
};

TEST_P(TableStore, RoundTripsEveryTypeAndText) {
    // The values are picked to trip a careless writer: a non-ASCII letter, double quotes, a comma,
    // an apostrophe, a negative number and a fraction that binary floating point cannot hold
    // exactly.
    addRow(table, {{"StoreID", "0S1001"},
                   {"FirmType", "-7"},
                   {"FirmName", "Åsa's \"Farm\", Inc."},
                   {"FERT_N", "0.1"},
                   {"ByCounty", "True"}});
    addRow(table, {{"StoreID", ""}});
    table.saveToFile();

    // This table is given no fields, unlike one passed to reopen, so the five fields and their
    // types checked below can only come from the store.
    store::Table loaded(QStringLiteral("Firm"));
    OnBackend::bind(loaded, path);
    loaded.open();
    ASSERT_EQ(loaded.recordCount(), 2);
    EXPECT_EQ(loaded.text(u"FirmName"), QStringLiteral("Åsa's \"Farm\", Inc."));
    EXPECT_EQ(loaded.field(u"FirmType").toInt(), -7);
    // Compared for equality and not within a tolerance: the number read back must be the same
    // double that the literal 0.1 gives.
    EXPECT_EQ(loaded.field(u"FERT_N").toDouble(), 0.1);
    EXPECT_TRUE(loaded.field(u"ByCounty").toBool());
    loaded.next();
    // The second row was posted without a FirmType, and that must come back as null, not as 0.
    EXPECT_TRUE(loaded.field(u"FirmType").isNull());
    EXPECT_EQ(loaded.fields().size(), 5u);
    EXPECT_EQ(loaded.fields()[3].type, store::FieldType::Float);
}

TEST_P(TableStore, CloseWritesOnlyWhenRowsChangedOrTheFileIsMissing) {
    table.close();
    ASSERT_TRUE(OnBackend::stored(path)->exists()) << "a new table is written on its first close";
    // The generation serves as the sign of a write: if it is equal before and after a close,
    // nothing was written, and if it differs, something was.
    const quint64 written = OnBackend::stored(path)->generation();

    table.open();
    table.close();
    EXPECT_EQ(OnBackend::stored(path)->generation(), written) << "an unchanged table was rewritten";

    table.open();
    addRow(table, {{"FirmName", "Added"}});
    table.close();
    EXPECT_NE(OnBackend::stored(path)->generation(), written);

    // The table is closed but has been saved before, so a missing store is an error here. Opening
    // it as an empty table would hide the loss of its rows.
    dropStored();
    EXPECT_THROW(table.open(), store::Error) << "the table the rows came from is gone";
}

TEST_P(TableStore, ASaveWritesOnlyWhatChanged) {
    for (const char* name : {"a", "b", "c"})
        addRow(table, {{"FirmName", name}});
    table.saveToFile();
    EXPECT_EQ(OnBackend::rowIds(path), (std::vector<qint64>{1, 2, 3}));

    // Record numbers count from 1, so this removes "b", whose stored key is 2. The edit then
    // changes "a" under key 1, and the new row "d" gets key 4, one past the largest key stored;
    // "c" is not touched and keeps 3.
    table.setRecNo(2);
    table.remove();
    table.first();
    table.edit();
    table.field(u"FirmName").setText(QStringLiteral("A"));
    table.post();
    addRow(table, {{"FirmName", "d"}});
    table.saveToFile();
    // A whole rewrite would number the rows 1, 2, 3 again.
    EXPECT_EQ(OnBackend::rowIds(path), (std::vector<qint64>{1, 3, 4}));

    store::Table loaded(QStringLiteral("Firm"));
    reopen(loaded);
    EXPECT_EQ(column(loaded, QStringLiteral("FirmName")), (QStringList{"A", "c", "d"}));
}

TEST_P(TableStore, ASaveAfterAnotherProgramWroteKeepsTheirRowsAndTakesThemIn) {
    for (const char* name : {"a", "b"})
        addRow(table, {{"FirmName", name}});
    table.saveToFile();
    {
        // Plays the other program, which loads a and b, adds a row, removes "a" and writes on
        // close. The fixture's table stays open meanwhile and still holds the rows as it last
        // saved them.
        store::Table other(QStringLiteral("Other"));
        reopen(other);
        addRow(other, {{"FirmName", "written by someone else"}});
        other.first();
        other.remove(); // "a"
        other.close();
    }
    // The last row in this table's own view is still "b", because it has not looked at the store
    // since its save. Its edit and its new row must be laid over the other program's changes: "a"
    // stays deleted, "b" becomes "B", and "c" follows the row that was stored before it.
    table.last();
    table.edit();
    table.field(u"FirmName").setText(QStringLiteral("B"));
    table.post();
    addRow(table, {{"FirmName", "c"}});
    table.saveToFile();

    const QStringList expected{"B", "written by someone else", "c"};
    EXPECT_EQ(column(table, QStringLiteral("FirmName")), expected) << "the table took in the file";
    EXPECT_EQ(table.text(u"FirmName"), QStringLiteral("c")) << "the cursor stays on its row";
    EXPECT_FALSE(table.hasChanges());
    store::Table loaded(QStringLiteral("Firm"));
    reopen(loaded);
    EXPECT_EQ(column(loaded, QStringLiteral("FirmName")), expected);
}

TEST_P(TableStore, ReopenLoadsAFileChangedSinceTheTableClosed) {
    addRow(table, {{"FirmName", "mine"}});
    // Closed without being destroyed, so the same object is opened again below. It must then show
    // what is stored now and not the "mine" it had loaded or written earlier.
    table.close();
    {
        store::Table other(QStringLiteral("Other"));
        reopen(other);
        other.first();
        other.edit();
        other.field(u"FirmName").setText(QStringLiteral("theirs"));
        other.post();
        other.close();
    }
    table.open();
    EXPECT_EQ(table.text(u"FirmName"), QStringLiteral("theirs"));
}

// Runs the whole suite once for a file and once for a database, with backendName supplying the
// suffix that tells the runs apart in the test output.
INSTANTIATE_TEST_SUITE_P(Backends, TableStore, ::testing::Values(Backend::File, Backend::Database),
                         backendName);

TEST_F(TableFile, AFailedWriteNamesTheFileAndTakesTheUnsavedRowsBack) {
    addRow(table, {{"FirmName", "refused"}});
    // The new name lies in a folder that does not exist, so the write that close attempts has to
    // fail. The row was posted before the name changed and is still unsaved at that point.
    table.setFileName(dir.filePath(QStringLiteral("missing/Firm.CDS")));
    try {
        table.close();
        FAIL() << "writing into a missing folder succeeded";
    } catch (const store::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("missing/Firm.CDS")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("Nothing was saved")));
    }
    EXPECT_TRUE(table.active()) << "a table that could not be written must stay open";
    EXPECT_TRUE(table.isEmpty()) << "the refused row must not wait for a later write";

    QFile junk(path);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The bytes do not begin with the SQLite header, so this is no database at all. The save must
    // fail on the existing file and again drop the unsaved row.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    table.setFileName(path);
    addRow(table, {{"FirmName", "refused again"}});
    EXPECT_THROW(table.saveToFile(), store::Error);
    EXPECT_TRUE(table.isEmpty());

    // With the junk removed, the same table object must be able to save again. Finding "kept"
    // alone in the file shows that neither refused row was held back and written later.
    QFile::remove(path);
    addRow(table, {{"FirmName", "kept"}});
    table.saveToFile();
    store::Table loaded(QStringLiteral("Firm"));
    reopen(loaded);
    EXPECT_EQ(column(loaded, QStringLiteral("FirmName")), QStringList{"kept"});
}

TEST_F(TableFile, ForeignAndBrokenFilesAreRefusedByName) {
    const QString foreign = dir.filePath(QStringLiteral("foreign.CDS"));
    sqlite3* db = nullptr;
    sqlite3_open(foreign.toUtf8().constData(), &db);
    // A sound SQLite database, but without the layout of a table file; the second file is not
    // SQLite at all, and the third path does not exist. Together they cover three different ways
    // for an open to fail.
    sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES(1)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const QString broken = dir.filePath(QStringLiteral("broken.CDS"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a table at all");
    file.close();

    for (const QString& bad : {foreign, broken, dir.filePath(QStringLiteral("absent.CDS"))}) {
        store::Table t(QStringLiteral("T"));
        t.setFileName(bad);
        try {
            t.open();
            FAIL() << "opened " << bad.toStdString();
        } catch (const store::Error& e) {
            // The full path is looked for, since the user may have many table files and must learn
            // which one was refused.
            EXPECT_TRUE(e.message().contains(bad)) << e.message().toStdString();
        }
    }
    // Saving over a database that is not a table file would destroy it.
    table.setFileName(foreign);
    EXPECT_THROW(table.saveToFile(), store::Error);
}

TEST_F(TableFile, FileNamesMatchWithoutRegardToCase) {
    addRow(table, {{"FirmName", "a"}});
    table.close();
    store::Table upper(QStringLiteral("Firm"));
    // On a case-sensitive file system this name matches no file exactly, so the open has to find
    // Firm.CDS by comparing names without case. The folder listing at the end proves that the
    // later write went to that file too and made no second one.
    upper.setFileName(dir.filePath(QStringLiteral("FIRM.CDS")));
    upper.open();
    EXPECT_EQ(upper.text(u"FirmName"), QStringLiteral("a"));
    addRow(upper, {{"FirmName", "b"}});
    upper.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Firm.CDS"});
}

} // namespace

namespace {

// One SQL query's rows, each as its column texts joined by "|".
QStringList query(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    QStringList rows;
    // A statement that fails to compile yields the SQLite message as its only row, so the failing
    // comparison in the test prints the reason. The loop below then sees a null st and is skipped.
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        rows << QString::fromUtf8(sqlite3_errmsg(db));
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        QStringList columns;
        // A NULL column gives a null pointer here, which fromUtf8 turns into an empty string, so
        // NULL and empty text look the same in the result. Queries that must tell them apart ask
        // for typeof.
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        rows << columns.join(u'|');
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

} // namespace

// Each field is a column of its own that any SQLite tool reads by name; digits that their
// field gives back exactly are kept as integers, everything else as text, and every text
// reads back byte for byte.
// A file that a newer program wrote is neither read nor written over.
TEST_F(TableFile, AFileOfANewerFormatIsRefusedByNameAndVersionAndLeftAsItIs) {
    addRow(table, {{"FirmName", "theirs"}});
    table.saveToFile();
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // The format number is kept in SQLite's user_version, so raising it to 99 is enough to make
    // the file look like one from a later program.
    sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    store::Table newer(QStringLiteral("Firm"));
    defineFirmLike(newer);
    newer.setFileName(path);
    try {
        newer.open();
        FAIL() << "a file of format 99 was read";
    } catch (const store::Error& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("format 99"))) << e.message().toStdString();
    }
    // This table opened the file before its format changed, so its save must look at the format
    // again and not rely on what it knew. The byte comparison after it shows that the refused save
    // left no trace.
    addRow(table, {{"FirmName", "ours"}});
    EXPECT_THROW(table.saveToFile(), store::Error);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(TableFile, FieldsAreColumnsReadByNameAndEveryTextReadsBack) {
    struct Case {
        const char* storeId;
        const char* firmType;
        const char* storedStoreId; // typeof and value as SQLite holds them
        const char* storedFirmType;
    };
    // StoreID is six wide. "000123" fills the width, so 123 can be padded back to it; "12345"
    // would come back as "012345" and therefore stays text. FirmType has no padding to rely on, so
    // "42" can be an integer while "007" would lose its zeros.
    const std::vector<Case> cases{
        {"000123", "42", "integer:123", "integer:42"},   // full width; plain number
        {"0S1001", "0", "text:0S1001", "integer:0"},     // not digits
        {"12345", "-7", "text:12345", "text:-7"},        // short of the width; a sign
        {"", "", "text:", "text:"},                      // empty
        {"999999", "007", "integer:999999", "text:007"}, // leading zeros kept as text
    };
    for (const Case& c : cases) {
        table.append();
        table.field(u"StoreID").setText(QString::fromLatin1(c.storeId));
        // Writes the bytes by field index, 1 being FirmType, so that a text such as "007" reaches
        // the row exactly as spelled.
        table.writeValue(1, QByteArray(c.firmType));
        table.post();
    }
    table.saveToFile();

    EXPECT_EQ(query(path, "PRAGMA user_version"), QStringList{"2"});
    QStringList expected;
    // The first case, for example, expects "integer:123|integer:42", as query joins the two
    // selected columns with a bar. The type is part of the text because an integer 42 and a text
    // 42 would otherwise look alike.
    for (const Case& c : cases)
        expected << QStringLiteral("%1|%2").arg(QString::fromLatin1(c.storedStoreId),
                                                QString::fromLatin1(c.storedFirmType));
    EXPECT_EQ(query(path, "SELECT typeof(StoreID) || ':' || StoreID, "
                          "typeof(FirmType) || ':' || FirmType FROM records ORDER BY __row"),
              expected);

    store::Table loaded(QStringLiteral("Firm"));
    reopen(loaded);
    ASSERT_EQ(loaded.recordCount(), int(cases.size()));
    for (int i = 0; i < int(cases.size()); ++i) {
        EXPECT_EQ(loaded.rowAt(i).raw(0), QByteArrayView(cases[size_t(i)].storeId));
        EXPECT_EQ(loaded.rowAt(i).raw(1), QByteArrayView(cases[size_t(i)].firmType));
    }
}

// A file of the first format (each row's texts packed in one value), as the program wrote
// them before fields became columns.
TEST(TableFileVersion1, IsReadAsItIsAndRewrittenAsColumnsByItsNextWrite) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("UFTRS.CDS"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TONVALE_TEST_DATA_DIR "/version1/UFTRS.CDS"), path));
    // QFile::copy carries over the permissions of its source, and a read-only copy would make the
    // later save fail.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray before = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    store::Table sales(QStringLiteral("UFTRS"));
    sales.setFileName(path);
    sales.open();
    ASSERT_EQ(sales.recordCount(), 5);
    EXPECT_EQ(column(sales, QStringLiteral("QUANTITY")),
              (QStringList{"000001000", "000002000", "000003000", "000004000", "000007000"}));
    EXPECT_EQ(sales.rowAt(4).text(u"GRADE"), QStringLiteral("5-5-5"));
    EXPECT_EQ(sales.rowAt(4).text(u"FERTYEAR"), QStringLiteral("2627"));
    // Closing without a change must not convert the file, which the byte comparison below
    // confirms. Only a real write may move it to the newer format.
    sales.close();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before) << "reading changes nothing";
    file.close();

    QStringList rowsBefore;
    sales.open();
    for (int i = 0; i < sales.recordCount(); ++i) {
        QStringList texts;
        for (int f = 0; f < int(sales.fields().size()); ++f)
            texts << sales.rowAt(i).text(f);
        rowsBefore << texts.join(u'|');
    }
    sales.setRecNo(2);
    sales.edit();
    sales.field(u"QUANTITY").setText(QStringLiteral("000002500"));
    sales.post();
    addRow(sales, {{"STATE", "GA"}, {"QUANTITY", "000000500"}});
    sales.close();
    // Record number 2 is index 1 here. Changing the one edited quantity in the remembered texts
    // makes them the expected content of the five old rows after the rewrite.
    rowsBefore[1].replace(QStringLiteral("000002000"), QStringLiteral("000002500"));

    EXPECT_EQ(query(path, "PRAGMA user_version"), QStringList{"2"});
    EXPECT_EQ(storedRowIds(path), (std::vector<qint64>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(query(path, "SELECT STATE, count(*) FROM records GROUP BY STATE"),
              (QStringList{"AL|5", "GA|1"}));
    store::Table again(QStringLiteral("UFTRS"));
    again.setFileName(path);
    again.open();
    ASSERT_EQ(again.recordCount(), 6);
    // Only the first five rows have a remembered text; the added sixth is covered by the key list
    // and by the count for GA above.
    for (int i = 0; i < 5; ++i) {
        QStringList texts;
        for (int f = 0; f < int(again.fields().size()); ++f)
            texts << again.rowAt(i).text(f);
        EXPECT_EQ(texts.join(u'|'), rowsBefore[i]);
    }
}

namespace {

// A table file's generation as its backend tells it, every time asked, after writes that leave
// the file's size and time of change as they were: the backend does not open the file to ask
// while it looks the same (store/FileLook.h).
TEST_F(TableFile, TheGenerationFollowsEveryWriteWhateverItLeavesOfTheFilesSizeAndTime) {
    addRow(table, {{"FirmName", "a"}});
    table.saveToFile();
    // The same backend object is kept across the other table's write. A new one would have nothing
    // remembered about the file, and the test would prove nothing.
    const std::unique_ptr<store::TableBackend> backend = store::openFileBackend(path);
    const quint64 first = backend->generation();
    EXPECT_EQ(first, store::tablefile::generation(path));
    EXPECT_EQ(backend->generation(), first) << "asked again, nothing written";

    // Another program changes a text in place; the file keeps its size and time.
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    ASSERT_EQ(::stat(name.constData(), &before), 0);
    store::Table other(QStringLiteral("Other"));
    reopen(other);
    other.first();
    other.edit();
    other.field(u"FirmName").setText(QStringLiteral("b"));
    other.post();
    other.saveToFile();
    // Puts the access and modification times back to the nanosecond. The "a" was replaced by a "b"
    // of equal length so that the size can stay the same too; the asserts below stop the test if
    // size or inode differ after all.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
    struct stat after {};
    ASSERT_EQ(::stat(name.constData(), &after), 0);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_ino, before.st_ino);

    const quint64 second = backend->generation();
    EXPECT_NE(second, first);
    EXPECT_EQ(second, store::tablefile::generation(path));
    EXPECT_EQ(backend->loadHeader().generation, second);
}

} // namespace

// A table searched by a field can carry an index of it: a search then finds the same row, the
// first in table order that holds the value, without reading the others.
TEST_F(TableFile, AnIndexedFieldFindsTheFirstRowThatHoldsTheValue) {
    for (const char* store : {"1", "2", "3", "4", "5"})
        addRow(table, {{"StoreID", store}, {"FirmName", QByteArrayView(store) == "2" ? "a" : "b"}});
    // The rows must be in the file before indexFields, which works on the path and not on the open
    // table.
    table.close();
    store::tablefile::indexFields(path, table.fields(), {table.requireField(u"FirmName")});
    const QString plan =
        query(path, "EXPLAIN QUERY PLAN SELECT * FROM records WHERE FirmName = 'b'").join(u' ');
    EXPECT_TRUE(plan.contains(QLatin1String("USING INDEX by FirmName"))) << plan.toStdString();

    store::Table fresh(QStringLiteral("Firm"));
    reopen(fresh);
    // Stores 1, 3, 4 and 5 all hold "b", so an index search could return any of them; the answer
    // must be store 1, the first in table order. RowRef then pairs the loose record with the
    // table, whose fields give the names.
    const std::optional<store::Record> found = fresh.findRow(QStringLiteral("FirmName"), "b");
    ASSERT_TRUE(found);
    EXPECT_EQ(store::RowRef(&fresh, &*found).text(u"StoreID"), QStringLiteral("1"));
    EXPECT_FALSE(fresh.findRow(QStringLiteral("FirmName"), "c"));
}
