/*
 * Runs SQL on a PostgreSQL server through libpq and turns its failures into store errors. A
 * Connection connects and sets up its session at once; exec() and execPrepared() bind their values
 * and hand the raw result to check(), which returns a Result or goes through fail() to an
 * exception. A Transaction borrows a Connection, which must outlive it. When the connection is
 * lost during the COMMIT of a write, commit() leaves the verdict to committed(), which asks on
 * fresh connections what became of the transaction id noted beforehand.
 */
#include "store/Postgres.h"

#include "store/Error.h"
#include "store/LibPq.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>

namespace store::pg {
namespace {

struct Options {
    PQconninfoOption* options = nullptr;
    explicit Options(const QString& uri) {
        char* error = nullptr;
        options = libPq().conninfoParse(uri.toUtf8().constData(), &error);
        libPq().freemem(error); // may name what was wrong, never the password; not needed here
    }
    ~Options() { libPq().conninfoFree(options); }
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

} // namespace

QString plainMessage(QByteArrayView message) {
    QString plain;
    // The lines "FATAL:  no entry" and "Is it running?" become "FATAL: no entry. Is it running?";
    // had the second begun with a small letter, or the first ended in a full stop, a space alone
    // would join them.
    for (const QString& line : QString::fromUtf8(message).split(u'\n')) {
        const QString part = line.simplified();
        if (part.isEmpty())
            continue;
        // A line that goes on with a small letter goes on with the sentence before it.
        if (!plain.isEmpty())
            plain += part.front().isLower() || QStringLiteral(".?!:").contains(plain.back())
                         ? QStringLiteral(" ")
                         : QStringLiteral(". ");
        plain += part;
    }
    return plain;
}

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
    libPq().clear(m_result);
}

int Result::rows() const {
    return libPq().ntuples(m_result);
}

bool Result::isNull(int row, int column) const {
    return libPq().getisnull(m_result, row, column) != 0;
}

// The view points into the result's own memory, so it must not outlive this Result. An SQL NULL
// looks like an empty text here; only isNull() tells the two apart.
QByteArrayView Result::value(int row, int column) const {
    return QByteArrayView(libPq().getvalue(m_result, row, column),
                          libPq().getlength(m_result, row, column));
}

qint64 Result::integer(int row, int column) const {
    return value(row, column).toLongLong();
}

Connection::Connection(const QString& uri) : m_uri(uri), m_name(displayName(uri)) {
    if (m_name.isEmpty())
        throw Error(QStringLiteral("The database setting is not a PostgreSQL connection URI"));
    m_conn = libPq().connectdb(uri.toUtf8().constData());
    if (!m_conn || libPq().status(m_conn) != CONNECTION_OK) {
        const QString reason = m_conn ? plainMessage(libPq().errorMessage(m_conn)) : QString();
        // The message was copied out first, because it belongs to the connection. The destructor
        // does not run for a constructor that throws, so the connection is closed here.
        libPq().finish(m_conn);
        m_conn = nullptr;
        throw Error(QStringLiteral("Cannot connect to the database %1: %2").arg(m_name, reason));
    }
    // Texts travel as UTF-8 whatever the server's default.
    libPq().setClientEncoding(m_conn, "UTF8");
    // The server's notices ("table ... does not exist, skipping") are no news to the user.
    libPq().setNoticeProcessor(
        m_conn, [](void*, const char*) {}, nullptr);
    exec("SET lock_timeout = '" + QByteArray::number(lockWaitSeconds) + "s'");
}

Connection::~Connection() {
    libPq().finish(m_conn);
}

bool Connection::usable() const {
    return libPq().status(m_conn) == CONNECTION_OK;
}

// The connection is tested before the SQLSTATE, so that a statement that broke off is reported as
// ConnectionLost, which commit() relies on to know that the outcome is open.
void Connection::fail(const QString& reason, const QByteArray& state) const {
    if (!usable())
        throw ConnectionLost(
            QStringLiteral("Lost the connection to the database %1: %2").arg(m_name, reason));
    if (state == "55P03") // lock_not_available: the lock outlasted lock_timeout
        throw LockedError(QStringLiteral("The database %1: another program has kept the table "
                                         "locked for more than %2 seconds")
                              .arg(m_name)
                              .arg(lockWaitSeconds));
    throw Error(QStringLiteral("The database %1 refused the change: %2").arg(m_name, reason));
}

// Takes over the raw result: on success the returned Result frees it, on failure it is cleared
// here once its texts are copied. A null result counts as a fatal error and takes its text from
// the connection.
Result Connection::check(pg_result* result, const QByteArray& /*sql*/) {
    const ExecStatusType status = result ? libPq().resultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return Result(result);
    const QString reason =
        plainMessage(result ? libPq().resultErrorMessage(result) : libPq().errorMessage(m_conn));
    const char* state = result ? libPq().resultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QByteArray stateCode(state ? state : "");
    libPq().clear(result);
    fail(reason, stateCode);
}

namespace {

// Holds bare pointers into the caller's byte arrays, which must stay alive and unchanged until the
// statement has run. To libpq a null pointer means SQL NULL; a null byte array goes as an empty
// text instead.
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
        fail(QStringLiteral("the connection is closed"), {});
    const Params p(params);
    return check(libPq().execParams(m_conn, sql.constData(), int(params.size()), nullptr,
                                    p.values.data(), nullptr, nullptr, 0),
                 sql);
}

Result Connection::execPrepared(const QByteArray& sql, const std::vector<QByteArray>& params) {
    if (!usable())
        fail(QStringLiteral("the connection is closed"), {});
    auto name = m_prepared.constFind(sql);
    if (name == m_prepared.cend()) {
        const QByteArray newName = "tonvale_" + QByteArray::number(m_prepared.size() + 1);
        // The name is remembered only after the server accepted the statement. A refused one
        // throws in check() and leaves the count, and so the next name, as it was.
        check(libPq().prepare(m_conn, newName.constData(), sql.constData(), int(params.size()),
                              nullptr),
              sql);
        name = m_prepared.insert(sql, newName);
    }
    const Params p(params);
    return check(libPq().execPrepared(m_conn, name->constData(), int(params.size()),
                                      p.values.data(), nullptr, nullptr, 0),
                 sql);
}

QByteArray Connection::identifier(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    char* quoted = libPq().escapeIdentifier(m_conn, utf8.constData(), size_t(utf8.size()));
    if (!quoted)
        fail(plainMessage(libPq().errorMessage(m_conn)), {});
    QByteArray result(quoted);
    libPq().freemem(quoted);
    return result;
}

Transaction::Transaction(Connection& connection, Kind kind)
    : m_connection(connection), m_kind(kind) {
    // REPEATABLE READ gives all statements of a read the same snapshot, so what one query finds
    // fits what the next one finds even when another program commits a write between them.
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

// A read changed nothing, so its COMMIT needs no settling. For a write, the id has to be asked
// before the COMMIT, while the connection still answers; in a transaction that already failed the
// server refuses that query, so the error surfaces here instead of a COMMIT that quietly rolls
// back.
void Transaction::commit() {
    if (m_kind == Kind::Read) {
        m_connection.exec("COMMIT");
        m_open = false;
        return;
    }
    // The transaction's id tells, after a lost connection, whether it committed.
    const QByteArray id = m_connection.exec("SELECT txid_current()").value(0, 0).toByteArray();
    try {
        // When the server refuses the COMMIT but stays connected, the plain Error passes through
        // with m_open still true, and the destructor sends a ROLLBACK.
        m_connection.exec("COMMIT");
        m_open = false;
    } catch (const ConnectionLost&) {
        m_open = false;
        if (!committed(m_connection.uri(), id, m_connection.name()))
            throw;
    }
}

bool committed(const QString& uri, const QByteArray& transactionId, const QString& name,
               std::chrono::milliseconds settle) {
    // What the last attempt learned, which the answer tells when the server does not know.
    enum class Learned { NotReached, InProgress, Forgotten };
    Learned learned = Learned::NotReached;
    QElapsedTimer elapsed;
    elapsed.start();
    do {
        try {
            Connection asking(uri);
            const Result status = asking.exec("SELECT txid_status($1::bigint)", {transactionId});
            if (status.isNull(0, 0)) {
                learned = Learned::Forgotten; // too old for the server to keep
                break;
            }
            if (status.value(0, 0) == "committed")
                return true;
            if (status.value(0, 0) == "aborted")
                return false;
            // in progress: the server has not finished the commit yet
            learned = Learned::InProgress;
            QThread::msleep(50);
        } catch (const Error&) {
            // A failed attempt leaves learned alone, so an earlier "in progress" is still what the
            // message reports if the server then stops answering.
            QThread::msleep(250); // not reached yet
        }
    } while (elapsed.elapsed() < settle.count());
    // Rounds up, so 1500 ms reads as 2 seconds ((1500 + 999) / 1000 = 2) and 15000 ms stays 15.
    const qint64 wholeSeconds = (settle.count() + 999) / 1000;
    const QString seconds = wholeSeconds == 1 ? QStringLiteral("1 second")
                                              : QStringLiteral("%1 seconds").arg(wholeSeconds);
    QString what;
    switch (learned) {
    case Learned::NotReached:
        what = QStringLiteral("the database could not be reached again within %1 to ask "
                              "whether it was saved")
                   .arg(seconds);
        break;
    case Learned::InProgress:
        what = QStringLiteral("for %1 the database still answered that the change was "
                              "under way, neither saved nor given up")
                   .arg(seconds);
        break;
    case Learned::Forgotten:
        what = QStringLiteral("the database no longer knows whether it was saved");
        break;
    }
    throw OutcomeUnknown(QStringLiteral("The connection to the database %1 was lost while a "
                                        "change was being saved, and %2. Look at what it holds "
                                        "before you make the change again.")
                             .arg(name, what));
}

} // namespace store::pg
