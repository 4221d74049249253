/*
 * Rows are appended straight to a table's storage through StorageAppend, on a file and on the
 * database. SetUp stores one row and closes its writer, so each test opens a table whose rows are
 * still unread. An append then takes rows and ends in commit(), or is destroyed without it. The
 * tests compare what the appending table, a second table and the stored row ids or fingerprint
 * show afterwards.
 */
#include "store/StorageAppend.h"

#include "store/Error.h"
#include "store/Record.h"
#include "store/Table.h"
#include "tests/store/BackendFixture.h"
#include "tests/store/TableFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_tables;

namespace {

// A table of two fields holding one row, on each backend.
class StorageAppendTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // Done before define(), whose static bind call is not told which backend to use.
        TONVALE_USE_BACKEND(onBackend, GetParam());
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("UFTRS.CDS"));
        store::Table writer(QStringLiteral("UFTRS"));
        define(writer);
        writer.createDataSet();
        addRow(writer, {{"StoreID", "0S1001"}, {"Qty", "000000001"}});
        writer.close();
    }
    void define(store::Table& table) const {
        table.addFieldDef(QStringLiteral("StoreID"), store::FieldType::Text, 6);
        table.addFieldDef(QStringLiteral("Qty"), store::FieldType::Text, 9);
        OnBackend::bind(table, path);
    }
    // The texts go by position, so their order must be the one define() gives the fields: StoreID,
    // then Qty.
    static store::Record row(const char* store, const char* qty) {
        const QByteArrayView texts[] = {QByteArrayView(store), QByteArrayView(qty)};
        return store::Record(texts);
    }
    static QStringList quantities(store::Table& table) {
        QStringList seen;
        for (table.first(); !table.eof(); table.next())
            seen << table.text(u"Qty");
        return seen;
    }

    OnBackend onBackend;
    QTemporaryDir dir;
    QString path;
};

TEST_P(StorageAppendTest, CommittedRowsAreStoredOnceAndReadWhenNeeded) {
    store::Table table(QStringLiteral("UFTRS"));
    define(table);
    table.open();
    ASSERT_TRUE(table.canAppendToStorage());
    {
        // The inner scope destroys the append before the table is looked at.
        store::StorageAppend append(table);
        append.append(row("0S1001", "000000002"));
        append.append(row("0S1002", "000000003"));
        append.commit();
    }
    // Checked before quantities(), which needs the rows and would hide that the append had kept
    // them.
    EXPECT_FALSE(table.rowsRead()) << "the appended rows were kept";
    EXPECT_EQ(quantities(table), (QStringList{"000000001", "000000002", "000000003"}));

    // Another program sees them, and the table writes on without a conflict.
    store::Table other(QStringLiteral("UFTRS"));
    define(other);
    other.open();
    EXPECT_EQ(other.recordCount(), 3);
    addRow(table, {{"StoreID", "0S1001"}, {"Qty", "000000004"}});
    table.saveToFile();
    // One row from SetUp, two appended and one saved by the table make four; a row stored twice
    // would raise the count.
    EXPECT_EQ(OnBackend::rowIds(path).size(), 4u);
}

TEST_P(StorageAppendTest, AnAppendNotCommittedLeavesTheStorageAsItWas) {
    const QByteArray before = OnBackend::fingerprint(path);
    store::Table table(QStringLiteral("UFTRS"));
    define(table);
    table.open();
    {
        // Enough rows that some are inserted, on the way, before the append is abandoned.
        store::StorageAppend append(table);
        for (int i = 0; i < 5000; ++i)
            append.append(row("0S1001", "000000002"));
    }
    // The append was destroyed without commit(), so neither the storage nor the table may show any
    // of the 5000 rows.
    EXPECT_EQ(OnBackend::fingerprint(path), before);
    EXPECT_EQ(quantities(table), QStringList{"000000001"});
}

// An append larger than the memory a file's write keeps by default still lets other programs
// read the table as it was until the commit.
TEST_P(StorageAppendTest, OthersReadTheTableAsItWasWhileALargeAppendIsUnderWay) {
    store::Table table(QStringLiteral("UFTRS"));
    define(table);
    table.open();
    store::StorageAppend append(table);
    const store::Record added = row("0S1001", "000000002");
    for (int i = 0; i < 200000; ++i)
        append.append(added);
    store::Table reader(QStringLiteral("UFTRS"));
    define(reader);
    reader.open();
    EXPECT_EQ(quantities(reader), QStringList{"000000001"});
    append.commit();
    // The reader has already read its single row, so it is opened again before it is asked for the
    // new count, 1 + 200000.
    reader.close();
    reader.open();
    EXPECT_EQ(reader.recordCount(), 200001);
}

TEST_P(StorageAppendTest, OnlyATableThatHoldsNoRowsAppendsToItsStorage) {
    store::Table table(QStringLiteral("UFTRS"));
    define(table);
    EXPECT_FALSE(table.canAppendToStorage()) << "closed";
    table.open();
    addRow(table, {{"StoreID", "0S1001"}, {"Qty", "000000002"}});
    EXPECT_FALSE(table.canAppendToStorage()) << "a row of its own, not saved";
    // Where canAppendToStorage() is false, the constructor itself refuses with an Error.
    EXPECT_THROW(store::StorageAppend{table}, store::Error);
    // Saving first leaves no unsaved row, so the refusal below comes from the rows having been
    // read.
    table.saveToFile();
    table.readRows();
    EXPECT_FALSE(table.canAppendToStorage()) << "rows read";
}

INSTANTIATE_TEST_SUITE_P(Backends, StorageAppendTest,
                         ::testing::Values(Backend::File, Backend::Database), backendName);

} // namespace
