// Fields added to a stored table after its rows were written: in one write of their
// definitions, on every backend, and taken in by the other programs on the table.
#include "store/Error.h"
#include "store/Table.h"
#include "tests/store/BackendFixture.h"
#include "tests/store/TableFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_tables;

namespace {

const store::FieldDef dateField{QStringLiteral("SALEDATE"), store::FieldType::Text, 8};

// A table of two rows on the backend the test names, open in two programs: one that has read
// its rows (as a window does) and one that has not (as a command does).
class AddedFields : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        TONVALE_USE_BACKEND(backend, GetParam());
        path = dir.filePath(QStringLiteral("UFTRS.CDS"));
        store::Table first(QStringLiteral("First"));
        defineFirmLike(first);
        OnBackend::bind(first, path);
        first.createDataSet();
        addRow(first, {{"FirmName", QStringLiteral("a")}});
        addRow(first, {{"FirmName", QStringLiteral("b")}});
        first.close();
        for (store::Table* table : {&reader, &command}) {
            OnBackend::bind(*table, path);
            table->open();
        }
        reader.readRows();
    }
    QTemporaryDir dir;
    OnBackend backend;
    QString path;
    store::Table reader{QStringLiteral("Reader")};
    store::Table command{QStringLiteral("Command")};
};

INSTANTIATE_TEST_SUITE_P(Backends, AddedFields, ::testing::Values(Backend::File, Backend::Database),
                         backendName);

TEST_P(AddedFields, ReadEmptyInEveryRowAndHoldWhatIsWrittenToThem) {
    command.addStoredFields({dateField});
    EXPECT_EQ(command.fieldIndex(u"SALEDATE"), 5);
    EXPECT_EQ(column(command, QStringLiteral("SALEDATE")), (QStringList{QString(), QString()}));
    EXPECT_EQ(column(command, QStringLiteral("FirmName")), (QStringList{"a", "b"}));
    addRow(command, {{"FirmName", QStringLiteral("c")}, {"SALEDATE", QStringLiteral("20150710")}});
    command.saveToFile();

    // The program that read the rows before takes in the field with the new row.
    EXPECT_TRUE(reader.refresh());
    EXPECT_EQ(column(reader, QStringLiteral("SALEDATE")),
              (QStringList{QString(), QString(), QStringLiteral("20150710")}));
    const std::vector<store::FieldDef> stored = OnBackend::stored(path)->loadHeader().fields;
    ASSERT_EQ(stored.size(), 6u);
    EXPECT_EQ(stored.back().name, QStringLiteral("SALEDATE"));
}

TEST_P(AddedFields, AreAddedOnceWhenAnotherProgramAddedThemFirst) {
    command.addStoredFields({dateField});
    reader.addStoredFields({dateField}); // reads the table again, which has them
    EXPECT_EQ(reader.fieldIndex(u"SALEDATE"), 5);
    EXPECT_EQ(reader.recordCount(), 2);
    EXPECT_EQ(OnBackend::stored(path)->loadHeader().fields.size(), 6u);
}

TEST_P(AddedFields, AreRefusedWithChangesUnwrittenAndChangeNothing) {
    addRow(reader, {{"FirmName", QStringLiteral("c")}});
    const QByteArray before = OnBackend::fingerprint(path);
    EXPECT_THROW(reader.addStoredFields({dateField}), store::Error);
    EXPECT_EQ(OnBackend::fingerprint(path), before);
    EXPECT_EQ(reader.fieldIndex(u"SALEDATE"), -1);
}

// A program that read the table before the field was added still writes its own changes, and
// takes the field in with what the other program wrote; one that had not read the rows yet
// takes it in when it reads them.
TEST_P(AddedFields, AreTakenInByTheProgramsThatOpenedTheTableBefore) {
    store::Table other(QStringLiteral("Other"));
    OnBackend::bind(other, path);
    other.open();
    other.addStoredFields({dateField});
    addRow(other, {{"FirmName", QStringLiteral("c")}, {"SALEDATE", QStringLiteral("20150710")}});
    other.saveToFile();

    addRow(reader, {{"FirmName", QStringLiteral("d")}});
    reader.saveToFile();
    EXPECT_EQ(column(reader, QStringLiteral("SALEDATE")),
              (QStringList{QString(), QString(), QStringLiteral("20150710"), QString()}));

    command.readRows();
    EXPECT_EQ(command.fieldIndex(u"SALEDATE"), 5);
    EXPECT_EQ(column(command, QStringLiteral("SALEDATE")),
              (QStringList{QString(), QString(), QStringLiteral("20150710"), QString()}));
}

// A table made anew and given the field before it was first written gives it to the table
// that another program has made meanwhile, with its first write.
TEST_P(AddedFields, ComeWithTheFirstWriteOfATableMadeAnew) {
    const QString newPath = dir.filePath(QStringLiteral("GRADES.CDS"));
    store::Table made(QStringLiteral("Made"));
    defineFirmLike(made);
    OnBackend::bind(made, newPath);
    made.createDataSet();
    ASSERT_TRUE(made.canAddStoredFields());
    made.addStoredFields({dateField});
    {
        store::Table first(QStringLiteral("First"));
        defineFirmLike(first);
        OnBackend::bind(first, newPath);
        first.createDataSet();
        addRow(first, {{"FirmName", QStringLiteral("a")}});
        first.close();
    }
    addRow(made, {{"FirmName", QStringLiteral("b")}, {"SALEDATE", QStringLiteral("20150710")}});
    made.saveToFile();

    store::Table check(QStringLiteral("Check"));
    OnBackend::bind(check, newPath);
    check.open();
    EXPECT_EQ(column(check, QStringLiteral("FirmName")), (QStringList{"a", "b"}));
    EXPECT_EQ(column(check, QStringLiteral("SALEDATE")),
              (QStringList{QString(), QStringLiteral("20150710")}));
}

} // namespace
