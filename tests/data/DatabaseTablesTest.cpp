// The data module with the dealer's tables in a database: which tables go there, and what
// refuses to work on files that the database has replaced.
#include "data/DatabaseChoice.h"
#include "data/ExampleData.h"
#include "data/UserFolderWatch.h"
#include "store/DatabaseSetting.h"
#include "store/Error.h"
#include "tests/data/DataFixture.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <optional>

namespace {

// Members are destroyed in reverse order of declaration, so the data module goes first, then the
// setting that points it at the schema, and the schema last. Keep that order when adding members.
class DatabaseTables : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        TONVALE_NEED_TEST_DATABASE();
        // The order matters: the setting needs the schema's address, and start() has to find the
        // setting in place to open the dealer's tables in the database.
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
    // Closed before the query, so that what SQL sees is what the module left behind and not what
    // it still holds in memory.
    ASSERT_EQ(data->closeAll(), QStringList());
    // string_agg joins the names into one value, and its ORDER BY makes the text independent of
    // the order in which the rows come back.
    EXPECT_EQ(schema->value(QStringLiteral("SELECT string_agg(name, ',' ORDER BY name) "
                                           "FROM tonvale_tables")),
              QStringLiteral("firm,grades,uftrs"));
    EXPECT_FALSE(QFile::exists(userFile(QStringLiteral("Firm.CDS"))));
    // The first start reported FirstTime because no firm table existed. This second module is a
    // temporary that lives only for this statement, and it must find the table the first one left.
    EXPECT_FALSE(start()->FirstTime) << "the firm table was found in the database";
}

// A window's tables take in, at its next poll, a sale that another workstation (another user
// folder on the same database) saved.
TEST_F(DatabaseTables, TheWatchTakesInWhatAnotherWorkstationSaved) {
    // QCoreApplication keeps a reference to argc and uses argv for its whole life, so these three
    // are declared before it and outlive it. The name is an array because argv needs writable
    // characters.
    int argc = 1;
    char name[] = "data_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv); // the watch's timers need an event loop
    store::Table& sales = data->UFTRS;
    ASSERT_EQ(sales.recordCount(), 0); // read, as the window's grid reads them
    UserFolderWatch watch(*data, nullptr, 20);
    // Connected before the other workstation saves, so the signal cannot slip by uncounted.
    QSignalSpy changed(&watch, &UserFolderWatch::tablesChanged);

    QTemporaryDir otherParent;
    ASSERT_TRUE(otherParent.isValid());
    // Shares the reference folder but has its own user folder. The setting made in SetUp still
    // holds, which puts both modules on the same schema.
    TuData other(DataFolders::under(QStringLiteral(TONVALE_TEST_SHARE_DIR), otherParent.path()));
    other.UFTRS.append();
    other.UFTRS.field(u"StoreID").setText(QStringLiteral("0S1001"));
    other.UFTRS.post();
    // post() alone leaves the row as a pending change inside the other module; saving is what
    // makes it visible to the watch.
    other.UFTRS.saveToFile();

    // wait() runs the event loop in which the watch polls. It returns as soon as the signal comes
    // and gives false after 10 seconds without one.
    ASSERT_TRUE(changed.wait(10000)) << "the other workstation's sale was not taken in";
    EXPECT_EQ(sales.recordCount(), 1);
}

TEST_F(DatabaseTables, ExampleDataIsRefusedPlainlyAndChangesNothing) {
    // Both actions have the same signature, so one loop can put them through the same refusal.
    for (void (*action)(TuData&) : {&BuildExampleData, &RestoreFromExampleData}) {
        try {
            action(*data);
            // ADD_FAILURE records the failure and goes on, where FAIL would return and leave the
            // second action untried.
            ADD_FAILURE() << "example data worked on files the database replaced";
        } catch (const store::Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("kept in a database")))
                << e.message().toStdString();
        }
    }
    EXPECT_FALSE(data->ExampleData);
    // No file at all may appear: neither parked dealer tables nor example tables.
    EXPECT_TRUE(QDir(folders().usrPath).entryList(QDir::Files).isEmpty());
}

// Moving a running data module's tables between the user folder and a database, as the
// window does: TONVALE_DATABASE unset, the folder's setting decides.
class DatabaseSwitch : public DataFixture {
protected:
    // Makes a dealer with two firm rows on disk. No test database is asked for here, because the
    // tests of refused switches run without one.
    void SetUp() override {
        DataFixture::SetUp();
        data = start();
        data->firms.SelectState(QStringLiteral("AL"));
        data->firms.AddStore(QStringLiteral("35630"));
        data->firms.AddLicenseFirm(QStringLiteral("123456"));
        data->Firm.saveToFile();
        // Adding a store leaves the view on stores, which would count one row; the view of all
        // firms also counts the licence.
        data->firms.FilterFirms(AllFirms);
        firmRows = data->Firm.recordCount();
        ASSERT_EQ(firmRows, 2) << "the store and its licence";
    }
    // Reads the setting from the folder at each call, so it shows what was kept on disk and not
    // what the data module remembers.
    QString keptSetting() const { return store::folderDatabaseSetting(folders().usrPath); }

    // Built with the fixture, before SetUp calls start(), and declared before the data module so
    // that it also outlives it.
    testsupport::DatabaseSetting noEnvironment{{}};
    std::unique_ptr<TuData> data;
    int firmRows = 0;
};

TEST_F(DatabaseSwitch, CopiesTheTablesInKeepsTheSettingAndComesBackToTheFiles) {
    TONVALE_NEED_TEST_DATABASE();
    const testsupport::TestSchema schema;
    // The check only reports what a switch could do; the tables stay where they are until
    // SwitchDatabase is called.
    const SwitchCheck check = CheckDatabaseSwitch(*data, schema.uri());
    EXPECT_TRUE(check.canCopyTables) << "an empty database and a folder with a store";

    // With true the folder's tables are copied in, and the result has one entry for each: firm,
    // grades and sales.
    const std::vector<store::CopiedTable> copied = SwitchDatabase(*data, schema.uri(), true);
    EXPECT_EQ(copied.size(), 3u);
    EXPECT_EQ(keptSetting(), schema.uri());
    EXPECT_EQ(CurrentDatabase(*data).name, store::databaseName(schema.uri()));
    for (store::Table* table : data->dealerTables())
        EXPECT_TRUE(table->inDatabase()) << table->name().toStdString();
    EXPECT_FALSE(data->FirstTime);
    data->firms.FilterFirms(AllFirms);
    EXPECT_EQ(data->Firm.recordCount(), firmRows);
    // Counts in SQL, past the module's own view and filter, so the two rows are known to be in the
    // database itself.
    EXPECT_EQ(schema.value(QStringLiteral("SELECT count(*) FROM firm")).toInt(), firmRows);
    // An empty address means the user folder. Copying back is not offered, since the folder still
    // holds the files the tables came from.
    EXPECT_FALSE(CheckDatabaseSwitch(*data, {}).canCopyTables)
        << "the folder's files are still there";

    // A new data module over the folder finds the tables in the database too.
    ASSERT_EQ(data->closeAll(), QStringList());
    // start() builds the new module before the assignment destroys the old one, which is why the
    // old one is closed first.
    data = start();
    EXPECT_TRUE(data->Firm.inDatabase());

    // Goes back without copying, so the rows counted below are those of the files left in the
    // folder.
    SwitchDatabase(*data, {}, false);
    EXPECT_TRUE(keptSetting().isEmpty());
    for (store::Table* table : data->dealerTables())
        EXPECT_FALSE(table->inDatabase()) << table->name().toStdString();
    data->firms.FilterFirms(AllFirms);
    EXPECT_EQ(data->Firm.recordCount(), firmRows);
}

// The counterpart of copying in: the database begins with no firms and the module reports a first
// start, while the folder keeps its firm file.
TEST_F(DatabaseSwitch, AnEmptyDatabaseNotCopiedIntoStartsTheDealerAfresh) {
    TONVALE_NEED_TEST_DATABASE();
    const testsupport::TestSchema schema;
    SwitchDatabase(*data, schema.uri(), false);
    EXPECT_TRUE(data->FirstTime);
    EXPECT_TRUE(data->Firm.inDatabase());
    EXPECT_EQ(data->Firm.recordCount(), 0);
    EXPECT_TRUE(QFile::exists(userFile(QStringLiteral("Firm.CDS"))))
        << "the folder's own tables stay as they were";
}

TEST_F(DatabaseSwitch, ADatabaseThatCannotBeReachedChangesNothing) {
    // Nothing listens on port 1.
    const QString unreachable = QStringLiteral("postgresql://clerk@127.0.0.1:1/tonvale");
    // The second round relies on the first having changed nothing, so every check below is made
    // after each attempt.
    for (bool copy : {false, true}) {
        try {
            SwitchDatabase(*data, unreachable, copy);
            ADD_FAILURE() << "switched to a database that cannot be reached";
        } catch (const store::Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("127.0.0.1")))
                << e.message().toStdString();
        }
        EXPECT_TRUE(keptSetting().isEmpty());
        // Beyond an empty setting, the settings file itself must not have been created by the
        // failed attempt.
        EXPECT_FALSE(QFile::exists(store::folderSettingsPath(folders().usrPath)));
        EXPECT_FALSE(data->Firm.inDatabase());
        // The firm table must still be open, so that the dealer can go on working after the error.
        EXPECT_TRUE(data->Firm.active());
    }
}

TEST_F(DatabaseSwitch, IsRefusedWhileTheEnvironmentDecidesOrExampleDataIsInPlace) {
    {
        // The block ends this setting before the second half, where the refusal has to come from
        // the example data alone.
        const testsupport::DatabaseSetting environment(QStringLiteral("postgresql://a@b/c"));
        try {
            CheckDatabaseSwitch(*data, {});
            ADD_FAILURE() << "switched while TONVALE_DATABASE decides";
        } catch (const store::Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("TONVALE_DATABASE")));
        }
    }
    BuildExampleData(*data);
    try {
        // Nothing answers at this address, yet the message expected is the one about example data:
        // that refusal has to come ahead of any connection error.
        CheckDatabaseSwitch(*data, QStringLiteral("postgresql://clerk@127.0.0.1:1/tonvale"));
        ADD_FAILURE() << "switched with example data in place";
    } catch (const store::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Restore from Example Data first")));
    }
    EXPECT_TRUE(keptSetting().isEmpty());
}

} // namespace
