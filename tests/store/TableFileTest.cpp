#include "store/TableFile.h"

#include "store/Error.h"
#include "tests/store/TableFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace testing_tables;

namespace {

// Row keys as stored in the file, in order.
std::vector<qint64> storedRowIds(const QString& path) {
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

class TableFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Firm.CDS"));
        defineFirmLike(table);
        table.setFileName(path);
        table.createDataSet();
    }
    void reopen(store::Table& fresh) {
        defineFirmLike(fresh);
        fresh.setFileName(path);
        fresh.open();
    }
    QTemporaryDir dir;
    QString path;
    store::Table table{QStringLiteral("Firm")};
};

TEST_F(TableFile, RoundTripsEveryTypeAndText) {
    addRow(table, {{"StoreID", "0S1001"},
                   {"FirmType", "-7"},
                   {"FirmName", "Åsa's \"Farm\", Inc."},
                   {"FERT_N", "0.1"},
                   {"ByCounty", "True"}});
    addRow(table, {{"StoreID", ""}});
    table.saveToFile();

    store::Table loaded(QStringLiteral("Firm"));
    loaded.setFileName(path);
    loaded.open();
    ASSERT_EQ(loaded.recordCount(), 2);
    EXPECT_EQ(loaded.text(u"FirmName"), QStringLiteral("Åsa's \"Farm\", Inc."));
    EXPECT_EQ(loaded.field(u"FirmType").toInt(), -7);
    EXPECT_EQ(loaded.field(u"FERT_N").toDouble(), 0.1);
    EXPECT_TRUE(loaded.field(u"ByCounty").toBool());
    loaded.next();
    EXPECT_TRUE(loaded.field(u"FirmType").isNull());
    EXPECT_EQ(loaded.fields().size(), 5u);
    EXPECT_EQ(loaded.fields()[3].type, store::FieldType::Float);
}

TEST_F(TableFile, CloseWritesOnlyWhenRowsChangedOrTheFileIsMissing) {
    table.close();
    ASSERT_TRUE(QFileInfo::exists(path)) << "a new table is written on its first close";
    const quint64 written = store::tablefile::generation(path);

    table.open();
    table.close();
    EXPECT_EQ(store::tablefile::generation(path), written) << "an unchanged table was rewritten";

    table.open();
    addRow(table, {{"FirmName", "Added"}});
    table.close();
    EXPECT_NE(store::tablefile::generation(path), written);

    QFile::remove(path);
    EXPECT_THROW(table.open(), store::Error) << "the file the rows came from is gone";
}

TEST_F(TableFile, ASaveWritesOnlyWhatChanged) {
    for (const char* name : {"a", "b", "c"})
        addRow(table, {{"FirmName", name}});
    table.saveToFile();
    EXPECT_EQ(storedRowIds(path), (std::vector<qint64>{1, 2, 3}));

    table.setRecNo(2);
    table.remove();
    table.first();
    table.edit();
    table.field(u"FirmName").setText(QStringLiteral("A"));
    table.post();
    addRow(table, {{"FirmName", "d"}});
    table.saveToFile();
    // A whole rewrite would number the rows 1, 2, 3 again.
    EXPECT_EQ(storedRowIds(path), (std::vector<qint64>{1, 3, 4}));

    store::Table loaded(QStringLiteral("Firm"));
    reopen(loaded);
    EXPECT_EQ(column(loaded, QStringLiteral("FirmName")), (QStringList{"A", "c", "d"}));
}

TEST_F(TableFile, ASaveAfterAnotherProgramWroteKeepsTheirRowsAndTakesThemIn) {
    for (const char* name : {"a", "b"})
        addRow(table, {{"FirmName", name}});
    table.saveToFile();
    {
        store::Table other(QStringLiteral("Other"));
        reopen(other);
        addRow(other, {{"FirmName", "written by someone else"}});
        other.first();
        other.remove(); // "a"
        other.close();
    }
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

TEST_F(TableFile, ReopenLoadsAFileChangedSinceTheTableClosed) {
    addRow(table, {{"FirmName", "mine"}});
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

TEST_F(TableFile, AFailedWriteNamesTheFileAndTakesTheUnsavedRowsBack) {
    addRow(table, {{"FirmName", "refused"}});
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
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    table.setFileName(path);
    addRow(table, {{"FirmName", "refused again"}});
    EXPECT_THROW(table.saveToFile(), store::Error);
    EXPECT_TRUE(table.isEmpty());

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
    upper.setFileName(dir.filePath(QStringLiteral("FIRM.CDS")));
    upper.open();
    EXPECT_EQ(upper.text(u"FirmName"), QStringLiteral("a"));
    addRow(upper, {{"FirmName", "b"}});
    upper.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Firm.CDS"});
}

} // namespace
