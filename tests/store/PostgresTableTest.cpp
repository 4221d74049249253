// What the database backend adds to the guarantees every backend keeps: a connection that is
// lost and a password that is never shown.
#include "store/Error.h"
#include "store/Postgres.h"
#include "tests/store/BackendFixture.h"
#include "tests/store/TableFixture.h"
#include "tests/support/CutProxy.h"
#include "tests/support/TestDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_tables;

namespace {

struct NameCase {
    const char* name;
    const char* uri;
    const char* shown;
};

class DatabaseName : public ::testing::TestWithParam<NameCase> {};

TEST_P(DatabaseName, NamesTheDatabaseWithoutThePassword) {
    const NameCase c = GetParam();
    const QString shown = store::pg::displayName(QString::fromUtf8(c.uri));
    EXPECT_EQ(shown, QString::fromUtf8(c.shown));
    EXPECT_FALSE(shown.contains(QStringLiteral("s3cret")));
}

INSTANTIATE_TEST_SUITE_P(
    Uris, DatabaseName,
    ::testing::Values(NameCase{"PasswordInTheAuthority",
                               "postgresql://clerk:s3cret@db.example:5433/ledger?sslmode=require",
                               "postgresql://clerk@db.example:5433/ledger"},
                      NameCase{"PasswordAsParameter",
                               "postgresql://clerk@db.example/ledger?password=s3cret",
                               "postgresql://clerk@db.example/ledger"},
                      NameCase{"KeywordsAndValues",
                               "host=db.example dbname=ledger user=clerk password=s3cret",
                               "postgresql://clerk@db.example/ledger"},
                      NameCase{"NotAUri", "postgresql://[broken", ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DatabasePassword, IsFoundWhereverTheUriCarriesIt) {
    EXPECT_TRUE(store::pg::hasPassword(QStringLiteral("postgresql://clerk:s3cret@db/ledger")));
    EXPECT_TRUE(store::pg::hasPassword(QStringLiteral("postgresql://db/ledger?password=s3cret")));
    EXPECT_FALSE(store::pg::hasPassword(QStringLiteral("postgresql://clerk@db/ledger")));
}

// libpq's texts as the messages quote them: one sentence where a line goes on with it.
TEST(DatabaseMessage, JoinsTheLinesOfTheServersText) {
    const std::pair<const char*, const char*> cases[] = {
        {"server closed the connection unexpectedly\n\tThis probably means the server "
         "terminated abnormally\n\tbefore or while processing the request.\n",
         "server closed the connection unexpectedly. This probably means the server terminated "
         "abnormally before or while processing the request."},
        {"connection to server on socket \"/tmp/.s.PGSQL.5432\" failed: No such file or "
         "directory\n\tIs the server running locally and accepting connections on that "
         "socket?\n",
         "connection to server on socket \"/tmp/.s.PGSQL.5432\" failed: No such file or "
         "directory. Is the server running locally and accepting connections on that socket?"},
        {"FATAL:  role \"clerk\" does not exist\n", "FATAL: role \"clerk\" does not exist"},
    };
    for (const auto& [text, plain] : cases)
        EXPECT_EQ(store::pg::plainMessage(text), QString::fromUtf8(plain));
}

// A commit the server cannot settle says what the server last answered: it was not reached,
// or it still holds the transaction under way.
TEST(DatabaseCommitUnsettled, SaysWhatTheServerAnswered) {
    TONVALE_NEED_TEST_DATABASE();
    const QString uri = testsupport::testDatabaseUri();
    store::pg::Connection holding(uri);
    store::pg::Transaction open(holding);
    const QByteArray id = holding.exec("SELECT txid_current()").value(0, 0).toByteArray();
    const struct {
        QString uri;
        const char* says;
    } cases[] = {
        {uri, "for 1 second the database still answered that the change was under way"},
        {QStringLiteral("postgresql:///none?host=/nonexistent&port=1"),
         "the database could not be reached again within 1 second"},
    };
    for (const auto& c : cases) {
        try {
            store::pg::committed(c.uri, id, QStringLiteral("db"), std::chrono::milliseconds(400));
            ADD_FAILURE() << "an open transaction was taken as settled";
        } catch (const store::OutcomeUnknown& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says)))
                << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QStringLiteral("could not be asked")));
        }
    }
}

class DatabaseTable : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        TONVALE_USE_BACKEND(backend, Backend::Database);
        path = dir.filePath(QStringLiteral("Firm.CDS"));
        defineFirmLike(table);
        OnBackend::bind(table, path);
        table.createDataSet();
        for (const char* name : {"a", "b"})
            addRow(table, {{"FirmName", name}});
        table.saveToFile();
    }
    QTemporaryDir dir;
    OnBackend backend;
    QString path;
    store::Table table{QStringLiteral("Firm")};
};

TEST_F(DatabaseTable, ALostConnectionDuringASaveIsReportedChangesNothingAndTheNextSaveReconnects) {
    const QByteArray before = OnBackend::fingerprint(path);
    addRow(table, {{"FirmName", "lost"}});
    backend.schema().dropConnections();
    try {
        table.saveToFile();
        FAIL() << "a save over a lost connection returned";
    } catch (const store::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Lost the connection to the database")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("Nothing was saved")));
    }
    EXPECT_EQ(OnBackend::fingerprint(path), before);
    EXPECT_EQ(column(table, QStringLiteral("FirmName")), (QStringList{"a", "b"}));

    addRow(table, {{"FirmName", "c"}});
    table.saveToFile();
    store::Table check(QStringLiteral("Check"));
    defineFirmLike(check);
    OnBackend::bind(check, path);
    check.open();
    EXPECT_EQ(column(check, QStringLiteral("FirmName")), (QStringList{"a", "b", "c"}));
}

// The connection is cut at the very moment of the COMMIT: once the server has committed, and
// once before it has the COMMIT. The save answers what the server did, and a retry of a save
// that was answered as refused stores its row once.
TEST_F(DatabaseTable, ACommitWhoseConnectionIsCutIsAnsweredByWhatTheServerDid) {
    testsupport::CutProxy proxy(testsupport::testDatabaseUri());
    const testsupport::DatabaseSetting throughProxy(proxy.through(backend.schema().uri()));
    store::Table cut(QStringLiteral("Cut"));
    defineFirmLike(cut);
    OnBackend::bind(cut, path);
    cut.open();
    const auto stored = [&] {
        return backend.schema().value(
            QStringLiteral("SELECT string_agg(\"FirmName\", ',' ORDER BY __row) FROM firm"));
    };

    addRow(cut, {{"FirmName", "committed"}});
    proxy.cutNextCommit(testsupport::CutProxy::Cut::AfterCommit);
    EXPECT_NO_THROW(cut.saveToFile());
    EXPECT_TRUE(proxy.hasCut());
    EXPECT_FALSE(cut.hasChanges());
    EXPECT_EQ(stored(), QStringLiteral("a,b,committed"));

    addRow(cut, {{"FirmName", "refused"}});
    proxy.cutNextCommit(testsupport::CutProxy::Cut::BeforeCommit);
    try {
        cut.saveToFile();
        ADD_FAILURE() << "a save whose COMMIT never reached the server returned";
    } catch (const store::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Lost the connection to the database")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(store::nothingWasSaved)) << e.message().toStdString();
    }
    EXPECT_TRUE(proxy.hasCut());
    EXPECT_EQ(stored(), QStringLiteral("a,b,committed"));
    EXPECT_EQ(column(cut, QStringLiteral("FirmName")), (QStringList{"a", "b", "committed"}));

    addRow(cut, {{"FirmName", "refused"}});
    cut.saveToFile();
    EXPECT_EQ(stored(), QStringLiteral("a,b,committed,refused"));
}

TEST_F(DatabaseTable, ADatabaseThatCannotBeReachedIsNamedWithoutItsPassword) {
    const testsupport::DatabaseSetting unreachable(
        QStringLiteral("postgresql://clerk:s3cret@127.0.0.1:1/ledger?connect_timeout=2"));
    store::Table other(QStringLiteral("Other"));
    defineFirmLike(other);
    OnBackend::bind(other, path);
    try {
        other.open();
        FAIL() << "opened a table of a database that cannot be reached";
    } catch (const store::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("postgresql://clerk@127.0.0.1:1/ledger")))
            << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("s3cret")));
    }
}

TEST_F(DatabaseTable, EachFieldIsAColumnTheServerCanSum) {
    table.first();
    table.edit();
    table.field(u"FERT_N").setText(QStringLiteral("1.5"));
    table.post();
    table.next();
    table.edit();
    table.field(u"FERT_N").setText(QStringLiteral("2.25"));
    table.post();
    table.saveToFile();
    EXPECT_EQ(backend.schema().value(QStringLiteral("SELECT sum(\"FERT_N\"::numeric) FROM firm")),
              QStringLiteral("3.75"));
    EXPECT_EQ(backend.schema().value(
                  QStringLiteral("SELECT string_agg(\"FirmName\", ',' ORDER BY __row) FROM firm")),
              QStringLiteral("a,b"));
}

} // namespace
