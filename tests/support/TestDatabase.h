#pragma once

#include <QString>

// The PostgreSQL server of a test run: scripts/with-postgres.sh starts a throwaway one and
// names it in TONVALE_TEST_DATABASE. The test command also sets TONVALE_REQUIRE_TEST_DATABASE,
// and then a test that needs the server fails without it; run by hand without the server,
// such a test is skipped and says why.
namespace testsupport {

QString testDatabaseUri();
bool testDatabaseRequired();
inline const char* noTestDatabaseMessage =
    "no PostgreSQL server: run the tests through scripts/with-postgres.sh";

// A schema of its own in the test database for as long as it lives, so that tests running at
// once do not meet. uri() reaches the database with that schema first in the search path
// and the schema's name as the application name.
class TestSchema {
public:
    TestSchema();
    ~TestSchema();
    TestSchema(const TestSchema&) = delete;
    TestSchema& operator=(const TestSchema&) = delete;

    const QString& name() const { return m_name; }
    const QString& uri() const { return m_uri; }
    // Runs one statement in the schema (no parameters: for the tests' own fixed text).
    void exec(const QString& sql) const;
    // The first value of the first row of a query in the schema.
    QString value(const QString& sql) const;
    // Ends every other connection that uses the schema, as a server that goes away would.
    void dropConnections() const;

private:
    QString m_name;
    QString m_uri;
};

// Sets TONVALE_DATABASE to uri (or removes it for an empty uri) for as long as it lives.
class DatabaseSetting {
public:
    explicit DatabaseSetting(const QString& uri);
    ~DatabaseSetting();
    DatabaseSetting(const DatabaseSetting&) = delete;
    DatabaseSetting& operator=(const DatabaseSetting&) = delete;

private:
    QByteArray m_before;
    bool m_wasSet;
};

} // namespace testsupport

// In a GoogleTest SetUp() or test body: fails, or skips with the reason, without the server.
#define TONVALE_NEED_TEST_DATABASE()                                                               \
    do {                                                                                           \
        if (testsupport::testDatabaseUri().isEmpty()) {                                            \
            if (testsupport::testDatabaseRequired())                                               \
                FAIL() << testsupport::noTestDatabaseMessage;                                      \
            GTEST_SKIP() << testsupport::noTestDatabaseMessage;                                    \
        }                                                                                          \
    } while (false)

// The same in a Qt Test function.
#define TONVALE_NEED_TEST_DATABASE_QT()                                                            \
    do {                                                                                           \
        if (testsupport::testDatabaseUri().isEmpty()) {                                            \
            if (testsupport::testDatabaseRequired())                                               \
                QFAIL(testsupport::noTestDatabaseMessage);                                         \
            QSKIP(testsupport::noTestDatabaseMessage);                                             \
        }                                                                                          \
    } while (false)
