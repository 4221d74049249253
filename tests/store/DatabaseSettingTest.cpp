// Where a user folder's dealer tables are kept: the folder's own setting, which refuses what
// would put a password in the clear, and TONVALE_DATABASE, which wins over it.
#include "store/DatabaseSetting.h"

#include "store/Error.h"
#include "store/TableBackend.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kKept = QStringLiteral("postgresql://clerk@dbhost:5432/tonvale?sslmode=require");

// A user folder of its own, with TONVALE_DATABASE unset for as long as it lives.
class FolderSetting : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString settingsFile() const { return store::folderSettingsPath(folder.path()); }
    QString tablePath() const { return folder.filePath(QStringLiteral("UFTRS.CDS")); }
    // The setting as written by hand, unchecked.
    void writeByHand(const QString& uri) const {
        QSettings(settingsFile(), QSettings::IniFormat)
            .setValue(QStringLiteral("Database/Uri"), uri);
    }

    testsupport::DatabaseSetting noEnvironment{{}};
    QTemporaryDir folder;
};

TEST_F(FolderSetting, IsKeptInTheFoldersSettingsFileAndChoosesTheDealersBackendsThere) {
    EXPECT_TRUE(store::databaseSetting(folder.path()).isEmpty()) << "files without a setting";
    EXPECT_FALSE(store::openBackend(tablePath(), true)->inDatabase());

    store::setFolderDatabaseSetting(folder.path(), QStringLiteral("  ") + kKept + u' ');
    EXPECT_EQ(store::folderDatabaseSetting(folder.path()), kKept);
    EXPECT_EQ(store::databaseSetting(folder.path()), kKept);
    EXPECT_TRUE(store::openBackend(tablePath(), true)->inDatabase());
    EXPECT_FALSE(store::openBackend(tablePath(), false)->inDatabase())
        << "tables other than the dealer's stay files";
    QTemporaryDir other;
    EXPECT_FALSE(
        store::openBackend(other.filePath(QStringLiteral("UFTRS.CDS")), true)->inDatabase())
        << "another folder's tables follow that folder's setting";

    store::setFolderDatabaseSetting(folder.path(), {});
    EXPECT_TRUE(store::folderDatabaseSetting(folder.path()).isEmpty());
    EXPECT_FALSE(store::openBackend(tablePath(), true)->inDatabase());
}

TEST_F(FolderSetting, EnvironmentWinsOverTheFoldersSetting) {
    store::setFolderDatabaseSetting(folder.path(), kKept);
    const QString script = QStringLiteral("postgresql://batch@otherhost/ledger");
    const testsupport::DatabaseSetting environment(script);
    EXPECT_TRUE(store::databaseFromEnvironment());
    EXPECT_EQ(store::databaseSetting(folder.path()), script);
    EXPECT_EQ(store::folderDatabaseSetting(folder.path()), kKept);
    EXPECT_EQ(store::openBackend(tablePath(), true)->where().section(u' ', -1),
              QStringLiteral("postgresql://batch@otherhost/ledger"));

    writeByHand(QStringLiteral("postgresql://clerk:s3cret@dbhost/tonvale"));
    EXPECT_EQ(store::databaseSetting(folder.path()), script)
        << "a setting that cannot be used does not matter while the environment decides";
}

struct RefusedCase {
    const char* name;
    const char* uri;
    const char* reason; // part of the message
};

class RefusedSetting : public FolderSetting, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSetting, SavesNothingAndNeverRepeatsThePassword) {
    const RefusedCase c = GetParam();
    const QString uri = QString::fromUtf8(c.uri);
    ASSERT_TRUE(store::databaseSettingProblem(uri).has_value());
    try {
        store::setFolderDatabaseSetting(folder.path(), uri);
        ADD_FAILURE() << "kept " << c.uri;
    } catch (const store::Error& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("Nothing was saved.")));
        EXPECT_FALSE(e.message().contains(QStringLiteral("s3cret")));
    }
    EXPECT_FALSE(QFile::exists(settingsFile()));

    // The same text written into the file by hand keeps the tables from opening anywhere.
    writeByHand(uri);
    try {
        store::openBackend(tablePath(), true);
        ADD_FAILURE() << "used " << c.uri;
    } catch (const store::Error& e) {
        EXPECT_TRUE(e.message().contains(settingsFile())) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason)));
        EXPECT_FALSE(e.message().contains(QStringLiteral("s3cret")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Uris, RefusedSetting,
    ::testing::Values(RefusedCase{"PasswordInTheAuthority",
                                  "postgresql://clerk:s3cret@dbhost/tonvale", "~/.pgpass"},
                      RefusedCase{"PasswordAsParameter",
                                  "postgres://clerk@dbhost/tonvale?password=s3cret", "~/.pgpass"},
                      RefusedCase{"KeywordsAndValues", "host=dbhost user=clerk password=s3cret",
                                  "PostgreSQL connection URI"},
                      RefusedCase{"PlainWords", "the office server", "PostgreSQL connection URI"},
                      RefusedCase{"BrokenUri", "postgresql://[dbhost",
                                  "PostgreSQL connection URI"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(FolderSetting, ARefusedSettingLeavesTheOneKeptBefore) {
    store::setFolderDatabaseSetting(folder.path(), kKept);
    EXPECT_THROW(
        store::setFolderDatabaseSetting(folder.path(), QStringLiteral("postgresql://a:s3cret@b/c")),
        store::Error);
    EXPECT_EQ(store::folderDatabaseSetting(folder.path()), kKept);
}

} // namespace
