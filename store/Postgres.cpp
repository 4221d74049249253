#include "store/Postgres.h"

#include "store/Error.h"

#include <algorithm>
#include <libpq-fe.h>

namespace store::pg {
namespace {

struct Options {
    PQconninfoOption* options = nullptr;
    explicit Options(const QString& uri) {
        char* error = nullptr;
        options = PQconninfoParse(uri.toUtf8().constData(), &error);
        PQfreemem(error); // may name what was wrong, never the password; not needed here
    }
    ~Options() { PQconninfoFree(options); }
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;

    QString value(const char* keyword) const {
        for (PQconninfoOption* o = options; o && o->keyword; ++o) {
            if (qstrcmp(o->keyword, keyword) == 0 && o->val)
                return QString::fromUtf8(o->val);
        }
        return {};
    }
};

QString trimmedMessage(const char* message) {
    return QString::fromUtf8(message).trimmed();
}

} // namespace

QString displayName(const QString& uri) {
    const Options options(uri);
    if (!options.options)
        return {};
    const QString user = options.value("user");
    const QString host = options.value("host");
    const QString port = options.value("port");
    QString name = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        name += user + QLatin1Char('@');
    name += host.isEmpty() ? QStringLiteral("localhost") : host;
    if (!port.isEmpty())
        name += QLatin1Char(':') + port;
    return name + QLatin1Char('/') + options.value("dbname");
}

bool hasPassword(const QString& uri) {
    const Options options(uri);
    return !options.value("password").isEmpty();
}

Result::~Result() {
    PQclear(m_result);
}

int Result::rows() const {
    return PQntuples(m_result);
}

bool Result::isNull(int row, int column) const {
    return PQgetisnull(m_result, row, column) != 0;
}

QByteArrayView Result::value(int row, int column) const {
    return QByteArrayView(PQgetvalue(m_result, row, column), PQgetlength(m_result, row, column));
}

qint64 Result::integer(int row, int column) const {
    return value(row, column).toLongLong();
}

Connection::Connection(const QString& uri) : m_name(displayName(uri)) {
    if (m_name.isEmpty())
        throw Error(QStringLiteral("The database setting is not a PostgreSQL connection URI"));
    m_conn = PQconnectdb(uri.toUtf8().constData());
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        const QString reason = m_conn ? trimmedMessage(PQerrorMessage(m_conn)) : QString();
        PQfinish(m_conn);
        m_conn = nullptr;
        throw Error(QStringLiteral("Cannot connect to the database %1: %2").arg(m_name, reason));
    }
    // Texts travel as UTF-8 whatever the server's default.
    PQsetClientEncoding(m_conn, "UTF8");
    // The server's notices ("table ... does not exist, skipping") are no news to the user.
    PQsetNoticeProcessor(
        m_conn, [](void*, const char*) {}, nullptr);
}

Connection::~Connection() {
    PQfinish(m_conn);
}

bool Connection::usable() const {
    return PQstatus(m_conn) == CONNECTION_OK;
}

void Connection::fail(const QString& reason) const {
    if (!usable())
        throw Error(
            QStringLiteral("Lost the connection to the database %1: %2").arg(m_name, reason));
    throw Error(QStringLiteral("The database %1 refused the change: %2").arg(m_name, reason));
}

Result Connection::check(pg_result* result, const QByteArray& /*sql*/) {
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return Result(result);
    const QString reason =
        trimmedMessage(result ? PQresultErrorMessage(result) : PQerrorMessage(m_conn));
    PQclear(result);
    fail(reason);
}

namespace {

struct Params {
    std::vector<const char*> values;
    explicit Params(const std::vector<QByteArray>& params) {
        values.reserve(params.size());
        for (const QByteArray& p : params)
            values.push_back(p.isNull() ? "" : p.constData());
    }
};

} // namespace

Result Connection::exec(const QByteArray& sql, const std::vector<QByteArray>& params) {
    if (!usable())
        fail(QStringLiteral("the connection is closed"));
    const Params p(params);
    return check(PQexecParams(m_conn, sql.constData(), int(params.size()), nullptr, p.values.data(),
                              nullptr, nullptr, 0),
                 sql);
}

Result Connection::execPrepared(const QByteArray& sql, const std::vector<QByteArray>& params) {
    if (!usable())
        fail(QStringLiteral("the connection is closed"));
    auto name = m_prepared.constFind(sql);
    if (name == m_prepared.cend()) {
        const QByteArray newName = "tonvale_" + QByteArray::number(m_prepared.size() + 1);
        check(PQprepare(m_conn, newName.constData(), sql.constData(), int(params.size()), nullptr),
              sql);
        name = m_prepared.insert(sql, newName);
    }
    const Params p(params);
    return check(PQexecPrepared(m_conn, name->constData(), int(params.size()), p.values.data(),
                                nullptr, nullptr, 0),
                 sql);
}

QByteArray Connection::identifier(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    char* quoted = PQescapeIdentifier(m_conn, utf8.constData(), size_t(utf8.size()));
    if (!quoted)
        fail(trimmedMessage(PQerrorMessage(m_conn)));
    QByteArray result(quoted);
    PQfreemem(quoted);
    return result;
}

Transaction::Transaction(Connection& connection, Kind kind) : m_connection(connection) {
    m_connection.exec(kind == Kind::Read ? "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"
                                         : "BEGIN");
}

Transaction::~Transaction() {
    if (m_open && m_connection.usable()) {
        try {
            m_connection.exec("ROLLBACK");
        } catch (const Error&) {
            // The server rolls back what it cannot finish.
        }
    }
}

void Transaction::commit() {
    m_connection.exec("COMMIT");
    m_open = false;
}

} // namespace store::pg
