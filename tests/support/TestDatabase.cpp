/*
 * Runs SQL on the test server through libpq and sets up what a test needs around it. TestSchema
 * creates a uniquely named schema and builds a URI that leads into it; its destructor ends the
 * connections using that URI and drops the schema. DatabaseSetting swaps an environment variable
 * and restores it.
 */
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <libpq-fe.h>
#include <stdexcept>

namespace testsupport {
namespace {

// Opens a connection for each call, so session settings and temporary tables do not last to the
// next one. Gives an empty string for a command, for no rows and for NULL.
QString run(const QString& uri, const QString& sql) {
    PGconn* conn = PQconnectdb(uri.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        // Copied first, because PQfinish frees the text.
        const std::string reason = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error("test database: " + reason);
    }
    PGresult* result = PQexec(conn, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(result);
    const std::string reason = PQresultErrorMessage(result);
    const QString value = status == PGRES_TUPLES_OK && PQntuples(result) > 0
                              ? QString::fromUtf8(PQgetvalue(result, 0, 0))
                              : QString();
    PQclear(result);
    PQfinish(conn);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error("test database: " + reason);
    return value;
}

QString withParameters(const QString& uri, const QString& parameters) {
    return uri + (uri.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) +
           parameters;
}

} // namespace

QString testDatabaseUri() {
    return qEnvironmentVariable("TONVALE_TEST_DATABASE");
}

bool testDatabaseRequired() {
    return !qEnvironmentVariable("TONVALE_REQUIRE_TEST_DATABASE").isEmpty();
}

// Process id and random number keep parallel runs apart; the lower-case hex digits need no quoting
// in SQL.
TestSchema::TestSchema()
    : m_name(QStringLiteral("test_%1_%2")
                 .arg(QCoreApplication::applicationPid())
                 .arg(QRandomGenerator::global()->generate64(), 0, 16)) {
    run(testDatabaseUri(), QStringLiteral("CREATE SCHEMA %1").arg(m_name));
    // arg() fills both %1 and leaves %3D alone, which libpq decodes to "=".
    m_uri = withParameters(
        testDatabaseUri(),
        QStringLiteral("options=-csearch_path%3D%1&application_name=%1").arg(m_name));
}

TestSchema::~TestSchema() {
    try {
        // An open transaction on the schema could otherwise hold locks that make the DROP wait.
        dropConnections();
        run(testDatabaseUri(), QStringLiteral("DROP SCHEMA %1 CASCADE").arg(m_name));
    } catch (const std::exception&) {
        // The throwaway server goes with the test run.
    }
}

void TestSchema::exec(const QString& sql) const {
    run(m_uri, sql);
}

QString TestSchema::value(const QString& sql) const {
    return run(m_uri, sql);
}

void TestSchema::dropConnections() const {
    // Uses the plain URI, so this connection does not carry the schema's name itself.
    run(testDatabaseUri(),
        QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                       "WHERE application_name = '%1' AND pid <> pg_backend_pid()")
            .arg(m_name));
}

// Notes apart whether the variable was set, since qgetenv gives an empty value for both unset and
// empty.
DatabaseSetting::DatabaseSetting(const QString& uri)
    : m_before(qgetenv("TONVALE_DATABASE")),
      m_wasSet(qEnvironmentVariableIsSet("TONVALE_DATABASE")) {
    if (uri.isEmpty())
        qunsetenv("TONVALE_DATABASE");
    else
        qputenv("TONVALE_DATABASE", uri.toUtf8());
}

DatabaseSetting::~DatabaseSetting() {
    if (m_wasSet)
        qputenv("TONVALE_DATABASE", m_before);
    else
        qunsetenv("TONVALE_DATABASE");
}

} // namespace testsupport
