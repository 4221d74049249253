// Several tables, as several programs, on one table file.
#include "store/Error.h"
#include "store/Table.h"
#include "store/TableFile.h"
#include "store/TableScopes.h"
#include "tests/store/BackendFixture.h"
#include "tests/store/SharedWriterTable.h"
#include "tests/store/TableFixture.h"
#include "tests/support/FaultyDisk.h"
#include "tests/support/TestFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace testing_tables;

namespace {

// Two tables, mine and theirs, that have read the same three rows; the table is kept on the
// backend the test names.
class SharedTable : public ::testing::Test {
protected:
    virtual Backend backendKind() const = 0;
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        TONVALE_USE_BACKEND(backend, backendKind());
        path = dir.filePath(QStringLiteral("Firm.CDS"));
        store::Table first(QStringLiteral("First"));
        defineFirmLike(first);
        OnBackend::bind(first, path);
        first.createDataSet();
        for (const char* name : {"a", "b", "c"})
            addRow(first, {{"FirmName", name}});
        first.close();
        open(mine);
        open(theirs);
        mine.readRows(); // both have read the rows, as a window showing them has
        theirs.readRows();
    }
    void open(store::Table& table) {
        defineFirmLike(table);
        OnBackend::bind(table, path);
        table.open();
    }
    static void rename(store::Table& table, int recNo, const QString& name) {
        table.setRecNo(recNo);
        table.edit();
        table.field(u"FirmName").setText(name);
        table.post();
    }
    QStringList stored() {
        store::Table check(QStringLiteral("Check"));
        open(check);
        return column(check, QStringLiteral("FirmName"));
    }
    QTemporaryDir dir;
    OnBackend backend;
    QString path;
    store::Table mine{QStringLiteral("Mine")};
    store::Table theirs{QStringLiteral("Theirs")};
};

// On every backend.
class SharedFile : public SharedTable, public ::testing::WithParamInterface<Backend> {
protected:
    Backend backendKind() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Backends, SharedFile, ::testing::Values(Backend::File, Backend::Database),
                         backendName);

// On table files: their own faults.
class SharedFileOnDisk : public SharedTable {
protected:
    Backend backendKind() const override { return Backend::File; }
};

TEST_P(SharedFile, ChangesToOtherRowsAreKeptOnBothSides) {
    rename(theirs, 1, QStringLiteral("A"));
    theirs.setRecNo(3);
    theirs.remove();
    theirs.saveToFile();
    rename(mine, 2, QStringLiteral("B"));
    addRow(mine, {{"FirmName", "d"}});
    mine.saveToFile();
    EXPECT_EQ(mine.text(u"FirmName"), QStringLiteral("d")) << "the cursor stays on its row";
    addRow(theirs, {{"FirmName", "e"}});
    theirs.saveToFile(); // their copy still reads "b": it took in nothing of ours yet
    const QStringList expected{"A", "B", "d", "e"};
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(column(theirs, QStringLiteral("FirmName")), expected);
    EXPECT_TRUE(mine.refresh());
    EXPECT_EQ(column(mine, QStringLiteral("FirmName")), expected);
    EXPECT_FALSE(mine.refresh()) << "nothing new to take in";
}

// A table adds and saves rows before it has read the file's rows (as one sale from the
// command line does); when it reads them, each row is there once and its cursor stays put.
TEST_P(SharedFile, RowsAddedBeforeTheFileIsReadJoinItsRowsOnce) {
    store::Table unread(QStringLiteral("Unread"));
    open(unread);
    addRow(unread, {{"FirmName", "d"}});
    unread.saveToFile();
    EXPECT_EQ(unread.text(u"FirmName"), QStringLiteral("d"));
    rename(theirs, 1, QStringLiteral("A"));
    addRow(theirs, {{"FirmName", "e"}});
    theirs.saveToFile();
    addRow(unread, {{"FirmName", "f"}});
    {
        store::BulkAppend imported(unread);
        addRow(unread, {{"FirmName", "g"}});
        addRow(unread, {{"FirmName", "h"}});
    }

    const QStringList all{"A", "b", "c", "d", "e", "f", "g", "h"};
    EXPECT_EQ(column(unread, QStringLiteral("FirmName")), all);
    EXPECT_EQ(unread.text(u"FirmName"), QStringLiteral("f")) << "the cursor stays on its row";
    EXPECT_EQ(unread.recNo(), 6);
    unread.saveToFile();
    EXPECT_EQ(stored(), all);
    unread.first();
    EXPECT_EQ(unread.text(u"FirmName"), QStringLiteral("A"));
}

// A table opened before another program wrote the file reads, when it first needs its rows,
// those the file holds then, and so does a cursor cloned from it, whatever was read at the open.
TEST_P(SharedFile, RowsFirstNeededAfterAnotherProgramsWriteAreTheFilesRowsThen) {
    store::Table early(QStringLiteral("Early"));
    open(early);
    store::Table clone(QStringLiteral("Clone"));
    clone.cloneCursor(early);
    rename(theirs, 1, QStringLiteral("A"));
    theirs.setRecNo(3);
    theirs.remove();
    theirs.saveToFile();
    const QStringList expected{"A", "b"};
    EXPECT_EQ(column(clone, QStringLiteral("FirmName")), expected);
    EXPECT_EQ(column(early, QStringLiteral("FirmName")), expected);
    EXPECT_EQ(stored(), expected);
}

// A cursor told that its table opened the file again, after another program wrote it, reads
// the file's rows when it looks at them then, rather than an empty view.
TEST_P(SharedFile, ACursorToldOfAReopenSeesTheFilesRows) {
    store::Table clone(QStringLiteral("Clone"));
    clone.cloneCursor(mine);
    addRow(theirs, {{"FirmName", "d"}});
    theirs.saveToFile();
    QStringList seen;
    QObject::connect(&clone.controls(), &store::BoundControls::viewChanged,
                     [&] { seen = column(clone, QStringLiteral("FirmName")); });
    mine.close();
    mine.open();
    EXPECT_EQ(seen, (QStringList{"a", "b", "c", "d"}));
}

// What another program did to row 2, and what this one did to it since reading it.
struct ConflictCase {
    const char* name;
    bool theyDelete;
    bool weDelete;
};

void PrintTo(const ConflictCase& c, std::ostream* out) {
    *out << c.name;
}

class SharedFileConflict : public SharedTable,
                           public ::testing::WithParamInterface<std::tuple<Backend, ConflictCase>> {
protected:
    Backend backendKind() const override { return std::get<0>(GetParam()); }
};

TEST_P(SharedFileConflict, IsRefusedNamingTheRowWritesNothingAndReadsTheFileAgain) {
    const ConflictCase c = std::get<1>(GetParam());
    if (c.theyDelete) {
        theirs.setRecNo(2);
        theirs.remove();
    } else {
        rename(theirs, 2, QStringLiteral("theirs"));
    }
    theirs.saveToFile();
    const QByteArray before = OnBackend::fingerprint(path);
    const QStringList afterTheirs = stored();

    addRow(mine, {{"FirmName", "new row of the refused save"}});
    if (c.weDelete) {
        mine.setRecNo(2);
        mine.remove();
    } else {
        rename(mine, 2, QStringLiteral("mine"));
    }
    try {
        mine.saveToFile();
        FAIL() << "the conflicting save was written";
    } catch (const store::ConflictError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Row 2 "))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("b"))) << e.message().toStdString();
        // Said last and once, also where the command line makes sure a failed write says it.
        EXPECT_TRUE(e.message().endsWith(store::nothingWasSaved)) << e.message().toStdString();
        EXPECT_EQ(store::WithNothingSaved(e.message()), e.message());
    }
    EXPECT_EQ(OnBackend::fingerprint(path), before);
    EXPECT_FALSE(mine.hasChanges());
    EXPECT_EQ(column(mine, QStringLiteral("FirmName")), afterTheirs) << "the table read again";
    mine.close();
    EXPECT_EQ(OnBackend::fingerprint(path), before) << "a later close wrote the refused save";
}

INSTANTIATE_TEST_SUITE_P(
    BothChanged, SharedFileConflict,
    ::testing::Combine(::testing::Values(Backend::File, Backend::Database),
                       ::testing::Values(ConflictCase{"ChangedTwice", false, false},
                                         ConflictCase{"DeletedThereChangedHere", true, false},
                                         ConflictCase{"ChangedThereDeletedHere", false, true})),
    [](const auto& param) {
        return backendName({std::get<0>(param.param), 0}) + "_" + std::get<1>(param.param).name;
    });

TEST_F(SharedFileOnDisk, AFailedWriteTakesEveryUnsavedChangeBackAndARetryStoresOnce) {
    const QStringList original{"a", "b", "c"};
    const QByteArray before = FileBytes(path);
    FaultyDisk disk;
    for (int writes : {0, 1, 3}) {
        disk.failAfterWrites(writes);
        rename(mine, 1, QStringLiteral("changed"));
        mine.setRecNo(2);
        mine.remove();
        addRow(mine, {{"FirmName", "added"}});
        mine.setRecNo(1);
        EXPECT_THROW(mine.saveToFile(), store::Error) << "after " << writes << " writes";
        EXPECT_EQ(column(mine, QStringLiteral("FirmName")), original);
        EXPECT_FALSE(mine.hasChanges());
        EXPECT_EQ(mine.text(u"FirmName"), QStringLiteral("a")) << "the cursor keeps its row";
        disk.heal();
        EXPECT_EQ(stored(), original);
    }
    EXPECT_GT(disk.failures(), 0);
    mine.close();
    EXPECT_EQ(FileBytes(path), before) << "a close after the failures wrote something";

    mine.open();
    addRow(mine, {{"FirmName", "added"}});
    mine.saveToFile();
    EXPECT_EQ(stored(), (QStringList{"a", "b", "c", "added"}));
}

TEST_F(SharedFileOnDisk, ADatabaseLockedPastTheWaitRefusesTheSaveAndChangesNothing) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    addRow(mine, {{"FirmName", "d"}});
    EXPECT_THROW(mine.saveToFile(), store::Error);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(mine.recordCount(), 3);
    addRow(mine, {{"FirmName", "d"}});
    mine.saveToFile();
    EXPECT_EQ(stored(), (QStringList{"a", "b", "c", "d"}));
}

// A look at a file that meets a lock past the wait reports it, rather than take the file for
// unreadable and have the next look wait as long again.
TEST_F(SharedFileOnDisk, ALockPastTheWaitEndsTheFirstLookAtTheFile) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store::Table late(QStringLiteral("Late"));
    late.setFileName(path);
    try {
        late.storedBlank();
        ADD_FAILURE() << "a locked file was taken for one that can be opened or made";
    } catch (const store::LockedError& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
    EXPECT_THROW(store::tablefile::generation(path), store::LockedError);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(late.storedBlank());
    EXPECT_NE(store::tablefile::generation(path), 0u);
}

// A key that no two stored rows share, checked by the write against what the storage holds
// then, whoever added the other row.
TEST_P(SharedFile, ARowWhoseKeyIsStoredAlreadyRefusesTheSaveAndTheTableReadsAgain) {
    for (store::Table* table : {&mine, &theirs})
        table->setUniqueKey(QStringLiteral("StoreID;FirmName"));
    addRow(theirs, {{"FirmName", "d"}});
    theirs.saveToFile();
    const QByteArray before = OnBackend::fingerprint(path);

    addRow(mine, {{"FirmName", "e"}});
    addRow(mine, {{"FirmName", "d"}});
    try {
        mine.saveToFile();
        ADD_FAILURE() << "a second row of one key was stored";
    } catch (const store::KeyTakenError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("FirmName d")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(store::nothingWasSaved)) << e.message().toStdString();
    }
    EXPECT_EQ(OnBackend::fingerprint(path), before);
    EXPECT_FALSE(mine.hasChanges());
    EXPECT_EQ(column(mine, QStringLiteral("FirmName")), (QStringList{"a", "b", "c", "d"}));

    // A change that gives a row another's key is refused too; rows of other keys, and rows
    // changed in other fields, are stored.
    rename(mine, 1, QStringLiteral("b"));
    EXPECT_THROW(mine.saveToFile(), store::KeyTakenError);
    EXPECT_EQ(OnBackend::fingerprint(path), before);
    addRow(mine, {{"StoreID", "0S1002"}, {"FirmName", "d"}});
    mine.setRecNo(1);
    mine.edit();
    mine.field(u"FERT_N").setText(QStringLiteral("5"));
    mine.post();
    mine.saveToFile();
    EXPECT_EQ(stored(), (QStringList{"a", "b", "c", "d", "d"}));
}

// Rows stored before the key was kept may share it: the key stops only writes that make a new
// pair, so such a row can still be changed.
TEST_P(SharedFile, RowsThatShareAKeyAlreadyCanStillBeChanged) {
    addRow(mine, {{"FirmName", "a"}});
    mine.saveToFile();
    mine.setUniqueKey(QStringLiteral("FirmName"));
    ASSERT_TRUE(mine.locate(QStringLiteral("FirmName"), QStringLiteral("a")));
    mine.edit();
    mine.field(u"FERT_N").setText(QStringLiteral("7"));
    mine.post();
    mine.saveToFile();
    EXPECT_EQ(stored(), (QStringList{"a", "b", "c", "a"}));
}

// What a table reads of its storage once its write is begun is what the storage will hold once
// that write is made: the rows as another program left them, with this table's changes.
TEST_P(SharedFile, AWriteBegunReadsTheStorageAsTheWriteWillFindIt) {
    const auto storedNames = [this] {
        QStringList names;
        const int name = mine.requireField(u"FirmName");
        mine.forEachStoredRow({name}, [&](const store::RowRef& row) { names << row.text(name); });
        return names;
    };
    mine.setRecNo(2);
    mine.remove();
    EXPECT_EQ(storedNames(), (QStringList{"a", "c"})) << "the rows held, with the change";
    mine.revertChanges();

    rename(theirs, 1, QStringLiteral("A"));
    addRow(theirs, {{"FirmName", "d"}});
    theirs.saveToFile();
    addRow(mine, {{"FirmName", "e"}});
    const QByteArray before = OnBackend::fingerprint(path);
    {
        const store::WriteBegun begun(mine);
        EXPECT_EQ(storedNames(), (QStringList{"A", "b", "c", "d", "e"}))
            << "the storage's rows, then the one added here";
    } // ended unused
    EXPECT_EQ(OnBackend::fingerprint(path), before);
    {
        const store::WriteBegun begun(mine);
        EXPECT_EQ(storedNames().size(), 5);
        mine.saveToFile();
    }
    EXPECT_EQ(stored(), (QStringList{"A", "b", "c", "d", "e"}));
}

TEST_P(SharedFile, HeldWritesReachTheFileInOneSaveOrNotAtAll) {
    const QByteArray before = OnBackend::fingerprint(path);
    {
        store::HeldWrites held(mine);
        store::RevertUnlessCommitted guard(mine);
        addRow(mine, {{"FirmName", "d"}});
        mine.close();
        mine.setFiltered(false);
        mine.open();
        rename(mine, 1, QStringLiteral("A"));
        EXPECT_EQ(OnBackend::fingerprint(path), before) << "a held write reached the file";
        // No commit: the operation failed half-way.
    }
    EXPECT_EQ(column(mine, QStringLiteral("FirmName")), (QStringList{"a", "b", "c"}));
    {
        store::HeldWrites held(mine);
        store::RevertUnlessCommitted guard(mine);
        addRow(mine, {{"FirmName", "d"}});
        mine.close();
        mine.open();
        rename(mine, 1, QStringLiteral("A"));
        mine.saveToFile();
        guard.commit();
    }
    EXPECT_EQ(stored(), (QStringList{"A", "b", "c", "d"}));
}

// Reads the numbers a program printed: each one acknowledges a save that returned.
QList<int> acknowledged(QProcess& program) {
    QList<int> numbers;
    for (const QByteArray& line : program.readAllStandardOutput().split('\n')) {
        bool ok = false;
        const int n = line.trimmed().toInt(&ok);
        if (ok)
            numbers << n;
    }
    return numbers;
}

class SharedFileProcesses : public ::testing::TestWithParam<Backend> {
protected:
    // Makes the table of the shared writers at path, holding one row, and closes it.
    static void createSharedFile(store::Table& table, const QString& path) {
        defineSharedWriterTable(table);
        OnBackend::bind(table, path);
        table.createDataSet();
        addRow(table, {{"PAD", "first row"}});
        table.close();
    }

    void SetUp() override { TONVALE_USE_BACKEND(backend, GetParam()); }
    OnBackend backend;
};

INSTANTIATE_TEST_SUITE_P(Backends, SharedFileProcesses,
                         ::testing::Values(Backend::File, Backend::Database), backendName);

TEST_P(SharedFileProcesses, ProgramsAppendingAndEditingAtOnceKeepEveryAcknowledgedRowOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Shared.CDS"));
    {
        store::Table table(QStringLiteral("Shared"));
        createSharedFile(table, path);
    }
    const QString writer = QStringLiteral(TONVALE_TEST_BIN_DIR "/store_shared_writer");
    constexpr int rowsEach = 150;
    QProcess first, second, editor;
    first.start(writer, {"append", path, "first", QString::number(rowsEach)});
    second.start(writer, {"append", path, "second", QString::number(rowsEach)});
    editor.start(writer, {"edit", path, "edited", "40"});
    for (QProcess* p : {&first, &second, &editor}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    EXPECT_EQ(acknowledged(first).size(), rowsEach);
    EXPECT_EQ(acknowledged(second).size(), rowsEach);
    EXPECT_EQ(acknowledged(editor).size(), 40);

    store::Table check(QStringLiteral("Check"));
    OnBackend::bind(check, path);
    check.open();
    QMap<QString, int> seen;
    for (int i = 0; i < check.recordCount(); ++i) {
        const store::RowRef row = check.rowAt(i);
        if (!row.text(u"TAG").isEmpty())
            ++seen[row.text(u"TAG") + QLatin1Char('/') + row.text(u"SEQ")];
    }
    EXPECT_EQ(check.recordCount(), 1 + 2 * rowsEach);
    for (const char* tag : {"first", "second"}) {
        for (int n = 0; n < rowsEach; ++n)
            EXPECT_EQ(seen.value(QString::fromLatin1(tag) + QLatin1Char('/') + QString::number(n)),
                      1)
                << tag << " row " << n;
    }
    check.first();
    EXPECT_EQ(check.text(u"PAD"), QStringLiteral("edited39"));
}

} // namespace

// A write begun keeps every other program's write out until it ends, also while this program
// reads the table meanwhile through tables of its own.
TEST_P(SharedFileProcesses, AWriteBegunKeepsOtherProgramsWritesOutUntilItEnds) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Shared.CDS"));
    store::Table table(QStringLiteral("Shared"));
    createSharedFile(table, path);
    table.open();

    table.beginWrite();
    {
        store::Table reader(QStringLiteral("Reader"));
        defineSharedWriterTable(reader);
        OnBackend::bind(reader, path);
        reader.open();
        EXPECT_EQ(reader.recordCount(), 1);
        EXPECT_FALSE(reader.refresh());
    }
    QProcess writer;
    writer.start(QStringLiteral(TONVALE_TEST_BIN_DIR "/store_shared_writer"),
                 {"append", path, "other", "1"});
    EXPECT_FALSE(writer.waitForFinished(1000)) << "another program wrote while the write was begun";
    addRow(table, {{"PAD", "ours"}});
    table.saveToFile();
    ASSERT_TRUE(writer.state() == QProcess::NotRunning || writer.waitForFinished(60000));
    EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    store::Table check(QStringLiteral("Check"));
    defineSharedWriterTable(check);
    OnBackend::bind(check, path);
    check.open();
    EXPECT_EQ(column(check, QStringLiteral("PAD")), (QStringList{"first row", "ours", ""}))
        << "ours is written before the other program's";
}
