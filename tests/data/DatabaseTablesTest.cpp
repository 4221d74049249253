// The data module with the dealer's tables in a database: which tables go there, and what
// refuses to work on files that the database has replaced.
#include "data/ExampleData.h"
#include "store/Error.h"
#include "tests/data/DataFixture.h"
#include "tests/support/TestDatabase.h"

#include <optional>

namespace {

class DatabaseTables : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        TONVALE_NEED_TEST_DATABASE();
        schema.emplace();
        setting.emplace(schema->uri());
        data = start();
    }
    std::optional<testsupport::TestSchema> schema;
    std::optional<testsupport::DatabaseSetting> setting;
    std::unique_ptr<TuData> data;
};

TEST_F(DatabaseTables, HoldTheDealersTablesWhileReferenceAndScratchTablesStayFiles) {
    for (store::Table* table : {&data->UFTRS, &data->Firm, &data->Grades}) {
        EXPECT_TRUE(table->inDatabase()) << table->name().toStdString();
        EXPECT_TRUE(table->storageName().contains(QStringLiteral(" in postgresql://")))
            << table->storageName().toStdString();
    }
    for (store::Table* table : {&data->States, &data->ZipCodes, &data->Report})
        EXPECT_FALSE(table->inDatabase()) << table->name().toStdString();
    EXPECT_TRUE(data->FirstTime);
    ASSERT_EQ(data->closeAll(), QStringList());
    EXPECT_EQ(schema->value(QStringLiteral("SELECT string_agg(name, ',' ORDER BY name) "
                                           "FROM tonvale_tables")),
              QStringLiteral("firm,grades,uftrs"));
    EXPECT_FALSE(QFile::exists(userFile(QStringLiteral("Firm.CDS"))));
    EXPECT_FALSE(start()->FirstTime) << "the firm table was found in the database";
}

TEST_F(DatabaseTables, ExampleDataIsRefusedPlainlyAndChangesNothing) {
    for (void (*action)(TuData&) : {&BuildExampleData, &RestoreFromExampleData}) {
        try {
            action(*data);
            ADD_FAILURE() << "example data worked on files the database replaced";
        } catch (const store::Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("kept in a database")))
                << e.message().toStdString();
        }
    }
    EXPECT_FALSE(data->ExampleData);
    EXPECT_TRUE(QDir(folders().usrPath).entryList(QDir::Files).isEmpty());
}

} // namespace
