// Several workstations on one database: user folders of their own, the dealer's tables in
// the database; and moving the tables between a user folder and a database.
#include "store/DatabaseSetting.h"
#include "tests/cli/CliFixture.h"
#include "tests/support/CutProxy.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <optional>

namespace {

const QStringList kSetup{"setup",     "--name", "Hill Farm Supply", "--zip", "35630",
                         "--shipper", "9126"};

QStringList saleArguments(const QString& tons) {
    return {"sale", "--date", "2016-03-10", "--zip", "35630", "--shipper", "009126", "--n",
            "10",   "--p",    "10",         "--k",   "10",    "--tons",    tons};
}

QMap<QString, QByteArray> folderContents(const QString& folder) {
    QMap<QString, QByteArray> contents;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        QFile file(folder + name);
        contents.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return contents;
}

// Two user folders, as two workstations, and a database of their own; TONVALE_DATABASE names
// it to every command started.
class CliWorkstations : public CliFixture {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        TONVALE_NEED_TEST_DATABASE();
        ASSERT_TRUE(second.isValid());
        ASSERT_TRUE(QDir().mkpath(secondUserPath()));
        schema.emplace();
        setting.emplace(schema->uri());
    }
    QString secondUserPath() const {
        return second.path() + QStringLiteral("/Marrowby/TonvaleMobile/");
    }
    int salesIn(const QString& userParent) const {
        return int(cliIn(userParent, {QStringLiteral("sales")}, shared.path()).out.size());
    }
    QTemporaryDir second;
    std::optional<testsupport::TestSchema> schema;
    std::optional<testsupport::DatabaseSetting> setting;
};

// The connection cut at the very moment a sale commits: exit 0 when the database committed it,
// exit 1 when it did not, and then a retry stores the sale once.
TEST_F(CliWorkstations, ASaleWhoseCommitIsCutAnswersWhatTheDatabaseDid) {
    ASSERT_EQ(cli(kSetup).status, 0);
    testsupport::CutProxy proxy(testsupport::testDatabaseUri());
    const testsupport::DatabaseSetting throughProxy(proxy.through(schema->uri()));

    proxy.cutNextCommit(testsupport::CutProxy::Cut::AfterCommit);
    Run run = cli(saleArguments(QStringLiteral("1")));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(proxy.hasCut());
    EXPECT_EQ(salesIn(user.path()), 1);

    proxy.cutNextCommit(testsupport::CutProxy::Cut::BeforeCommit);
    run = cli(saleArguments(QStringLiteral("2")));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.trimmed().endsWith(QStringLiteral("Nothing was saved.")))
        << run.err.toStdString();
    EXPECT_TRUE(proxy.hasCut());
    EXPECT_EQ(salesIn(user.path()), 1);
    ASSERT_EQ(cli(saleArguments(QStringLiteral("2"))).status, 0);
    EXPECT_EQ(salesIn(user.path()), 2);
}

TEST_F(CliWorkstations, TwoFoldersOnOneDatabaseSeeOneLedgerAndKeepEverySaleOnce) {
    ASSERT_EQ(cli(kSetup).status, 0);
    const CliFixture::Run stores = cliIn(second.path(), {QStringLiteral("stores")}, shared.path());
    ASSERT_EQ(stores.status, 0) << stores.err.toStdString();
    ASSERT_EQ(stores.out.size(), 1) << "the second workstation sees the first one's store";
    EXPECT_TRUE(stores.out[0].startsWith(QStringLiteral("0S1001")));

    constexpr int rounds = 6;
    for (int round = 0; round < rounds; ++round) {
        QProcess a, b;
        startCliIn(a, user.path(), saleArguments(QStringLiteral("1.%1").arg(round)), shared.path());
        startCliIn(b, second.path(), saleArguments(QStringLiteral("2.%1").arg(round)),
                   shared.path());
        const Run ra = finished(a);
        const Run rb = finished(b);
        ASSERT_EQ(ra.status, 0) << "round " << round << ": " << ra.err.toStdString();
        ASSERT_EQ(rb.status, 0) << "round " << round << ": " << rb.err.toStdString();
    }
    for (const QString& folder : {user.path(), second.path()}) {
        const QStringList lines = cliIn(folder, {QStringLiteral("sales")}, shared.path()).out;
        EXPECT_EQ(lines.size(), 2 * rounds);
        for (int round = 0; round < rounds; ++round) {
            for (const char* whole : {"1", "2"}) {
                const QString tons = QStringLiteral("%1%2000").arg(QLatin1String(whole)).arg(round);
                EXPECT_EQ(lines.filter(QStringLiteral("00000") + tons).size(), 1)
                    << tons.toStdString();
            }
        }
    }
    EXPECT_FALSE(QFile::exists(userPath() + QStringLiteral("UFTRS.CDS")))
        << "the sales went to a file rather than the database";
}

TEST_F(CliWorkstations, MigrateCopiesAFolderIntoAnEmptyDatabaseAndBack) {
    QStringList sales;
    {
        const testsupport::DatabaseSetting files({});
        ASSERT_EQ(cli(kSetup).status, 0);
        for (const char* tons : {"1.5", "2.5", "3.5"})
            ASSERT_EQ(cli(saleArguments(QString::fromLatin1(tons))).status, 0);
        sales = cli({QStringLiteral("sales")}).out;
        ASSERT_EQ(sales.size(), 3);
        const Run migrated =
            cli({QStringLiteral("migrate"), QStringLiteral("--to"), schema->uri()});
        ASSERT_EQ(migrated.status, 0) << migrated.err.toStdString();
        ASSERT_EQ(migrated.out.size(), 3) << "sales, firms and favourite grades";
        EXPECT_TRUE(migrated.out[0].startsWith(QStringLiteral("uftrs in postgresql://")));
        EXPECT_TRUE(migrated.out[0].endsWith(QStringLiteral("\t3")));
    }
    EXPECT_EQ(cliIn(second.path(), {QStringLiteral("sales")}, shared.path()).out, sales)
        << "a second folder on the database sees the migrated sales";

    QTemporaryDir back;
    const QString backFolder = back.path() + QStringLiteral("/Marrowby/TonvaleMobile");
    const Run returned = cli({QStringLiteral("migrate"), QStringLiteral("--to"), backFolder});
    ASSERT_EQ(returned.status, 0) << returned.err.toStdString();
    ASSERT_EQ(returned.out.size(), 3);
    EXPECT_EQ(returned.out[0], backFolder + QStringLiteral("/UFTRS.CDS\t3"));
    const testsupport::DatabaseSetting files({});
    EXPECT_EQ(cliIn(back.path(), {QStringLiteral("sales")}, shared.path()).out, sales);
}

// A migrate killed at each of its writes in turn, into a database and into a folder: the
// target is left as it was (or, into a folder whose copy was whole, with the renames noted for
// the next migrate to finish), and run again the migrate copies every table once.
class CliMigrateKilled : public CliWorkstations {
protected:
    // How many writes the migrate makes, and what it prints, run whole once.
    std::pair<int, QStringList> wholeRun(const QStringList& migrate) const {
        QTemporaryDir counts;
        const QString countFile = counts.filePath(QStringLiteral("writes"));
        QProcess process;
        startCliIn(process, user.path(), migrate, shared.path(), killedAtWrite(0, countFile));
        const Run run = finished(process);
        QFile file(countFile);
        const bool counted = file.open(QIODevice::ReadOnly);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(counted);
        return {file.readAll().trimmed().toInt(), run.out};
    }
    // The migrate killed at its nth write: false when it ended before it.
    bool killedAt(const QStringList& migrate, int n) const {
        QProcess process;
        startCliIn(process, user.path(), migrate, shared.path(), killedAtWrite(n));
        process.waitForFinished(60000);
        return process.exitStatus() == QProcess::CrashExit;
    }
};

TEST_F(CliMigrateKilled, IntoADatabaseLeavesItAsItWasAndCanBeRunAgain) {
    const testsupport::DatabaseSetting files({});
    ASSERT_EQ(cli(kSetup).status, 0);
    for (const char* tons : {"1.5", "2.5"})
        ASSERT_EQ(cli(saleArguments(QString::fromLatin1(tons))).status, 0);
    const QStringList sales = cli({QStringLiteral("sales")}).out;
    const auto migrate = [](const testsupport::TestSchema& to) {
        return QStringList{QStringLiteral("migrate"), QStringLiteral("--to"), to.uri()};
    };
    const testsupport::TestSchema counted;
    const auto [writes, printed] = wholeRun(migrate(counted));
    ASSERT_GT(writes, 10);
    int kills = 0;
    for (int n = 1; n <= writes; ++n) {
        const testsupport::TestSchema target;
        kills += killedAt(migrate(target), n) ? 1 : 0;
        // Nothing, or, killed after it committed, the whole copy with its catalogue.
        const QString tables = target.value(
            QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = current_schema()"));
        EXPECT_TRUE(tables == u"0" || tables == u"5")
            << "killed at write " << n << " of " << writes << ": " << tables.toStdString();
        const Run again = cli(migrate(target));
        ASSERT_EQ(again.status, 0) << "after write " << n << ": " << again.err.toStdString();
        EXPECT_EQ(again.out, printed) << "after write " << n;
        if (n == writes) {
            const testsupport::DatabaseSetting there(target.uri());
            EXPECT_EQ(cliIn(second.path(), {QStringLiteral("sales")}, shared.path()).out, sales);
        }
    }
    EXPECT_GT(kills, writes / 2) << "the migrate ended before most of the kills";
}

TEST_F(CliMigrateKilled, IntoAFolderLeavesItAsItWasOrForTheNextToFinishAndCanBeRunAgain) {
    ASSERT_EQ(cli(kSetup).status, 0); // into the database
    for (const char* tons : {"1.5", "2.5"})
        ASSERT_EQ(cli(saleArguments(QString::fromLatin1(tons))).status, 0);
    const QStringList sales = cli({QStringLiteral("sales")}).out;
    // The migrate into the user folder under parent.
    const auto migrate = [](const QTemporaryDir& parent) {
        return QStringList{QStringLiteral("migrate"), QStringLiteral("--to"),
                           parent.filePath(QStringLiteral("Marrowby/TonvaleMobile"))};
    };
    const QStringList tables{QStringLiteral("UFTRS.CDS"), QStringLiteral("GRADES.CDS"),
                             QStringLiteral("Firm.CDS")};
    QTemporaryDir counted;
    const auto [writes, printed] = wholeRun(migrate(counted));
    ASSERT_GT(writes, 10);
    const auto inFolder = [](QStringList lines, const QString& folder) {
        return lines.replaceInStrings(folder, QStringLiteral("FOLDER"));
    };
    int kills = 0;
    for (int n = 1; n <= writes; ++n) {
        QTemporaryDir target;
        kills += killedAt(migrate(target), n) ? 1 : 0;
        const QDir folder(target.filePath(QStringLiteral("Marrowby/TonvaleMobile")));
        // No table, or the whole copy staged and noted for the next migrate to put in place,
        // or, killed once that was done, the whole copy.
        const QStringList left = folder.entryList(tables, QDir::Files);
        const bool noted = QFile::exists(folder.filePath(QStringLiteral(".tonvale-copy")));
        EXPECT_TRUE(left.isEmpty() || noted || left.size() == 3)
            << "killed at write " << n << " of " << writes << ": " << left.join(' ').toStdString();
        const Run again = cli(migrate(target));
        ASSERT_EQ(again.status, 0) << "after write " << n << ": " << again.err.toStdString();
        EXPECT_EQ(inFolder(again.out, target.path()), inFolder(printed, counted.path()))
            << "after write " << n;
        EXPECT_EQ(folder.entryList({QStringLiteral("*.copying*"), QStringLiteral(".tonvale-copy")},
                                   QDir::Files | QDir::Hidden),
                  QStringList())
            << "after write " << n;
        if (n == writes) {
            const testsupport::DatabaseSetting files({});
            EXPECT_EQ(cliIn(target.path(), {QStringLiteral("sales")}, shared.path()).out, sales);
        }
    }
    EXPECT_GT(kills, writes / 2) << "the migrate ended before most of the kills";
}

TEST_F(CliWorkstations, MigrateRefusesATargetThatHoldsTablesAndChangesNothing) {
    ASSERT_EQ(cli(kSetup).status, 0); // into the database
    ASSERT_EQ(cli(saleArguments(QStringLiteral("1.5"))).status, 0);
    {
        const testsupport::DatabaseSetting files({});
        ASSERT_EQ(cliIn(second.path(), kSetup, shared.path()).status, 0);
        const Run refused =
            cliIn(second.path(), {QStringLiteral("migrate"), QStringLiteral("--to"), schema->uri()},
                  shared.path());
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(refused.err.contains(QStringLiteral("already holds a table")))
            << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(QStringLiteral("Nothing was saved")));
    }
    EXPECT_EQ(salesIn(user.path()), 1) << "the database's sales are as they were";

    const QString folder = secondUserPath();
    const QMap<QString, QByteArray> before = folderContents(folder);
    ASSERT_TRUE(before.contains(QStringLiteral("Firm.CDS")));
    const Run refused = cli({QStringLiteral("migrate"), QStringLiteral("--to"), folder});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("already holds a table")))
        << refused.err.toStdString();
    EXPECT_EQ(folderContents(folder), before);
}

TEST_F(CliWorkstations, MigrateRefusesAPasswordOnTheCommandLine) {
    const Run refused = cli({QStringLiteral("migrate"), QStringLiteral("--to"),
                             QStringLiteral("postgresql://clerk:s3cret@127.0.0.1:1/ledger")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("PGPASSWORD"))) << refused.err.toStdString();
    EXPECT_FALSE(refused.err.contains(QStringLiteral("s3cret")));
}

// The database the window keeps as a folder's setting holds the command line's tables too, so
// that the two never split the ledger; TONVALE_DATABASE, when set, still wins.
TEST_F(CliWorkstations, AFoldersSettingKeepsTheCommandLinesTablesInItsDatabase) {
    const testsupport::DatabaseSetting noEnvironment({});
    store::setFolderDatabaseSetting(userPath(), schema->uri());
    ASSERT_EQ(cli(kSetup).status, 0);
    const Run sold = cli(saleArguments(QStringLiteral("1.5")));
    ASSERT_EQ(sold.status, 0) << sold.err.toStdString();
    for (const char* file : {"Firm.CDS", "UFTRS.CDS"})
        EXPECT_FALSE(QFile::exists(userPath() + QString::fromLatin1(file))) << file;
    EXPECT_EQ(schema->value(QStringLiteral("SELECT count(*) FROM uftrs")), QStringLiteral("1"));
    EXPECT_EQ(salesIn(second.path()), 0) << "a folder without the setting keeps its own files";
    {
        const testsupport::DatabaseSetting environment(schema->uri());
        EXPECT_EQ(salesIn(second.path()), 1) << "TONVALE_DATABASE names the database";
    }

    // migrate --to FOLDER copies from the folder's database.
    QTemporaryDir back;
    const QString backFolder = back.path() + QStringLiteral("/Marrowby/TonvaleMobile");
    const Run returned = cli({QStringLiteral("migrate"), QStringLiteral("--to"), backFolder});
    ASSERT_EQ(returned.status, 0) << returned.err.toStdString();
    EXPECT_EQ(returned.out.value(0), backFolder + QStringLiteral("/UFTRS.CDS\t1"));
}

} // namespace
