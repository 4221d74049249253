#pragma once

#include "store/Error.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <chrono>
#include <memory>
#include <vector>

struct pg_conn;
struct pg_result;

// A thin owner layer over libpq. Every statement sends its values as bound parameters; every
// failure becomes a store::Error with a plain message that names the database without its
// password.
namespace store::pg {

// The database of a libpq connection URI (or key=value string) as the user may see it:
// "postgresql://user@host:port/dbname", never with the password. Empty when uri is not one.
QString displayName(const QString& uri);
// True when the URI itself carries a password (rather than ~/.pgpass, a service file or
// PGPASSWORD).
bool hasPassword(const QString& uri);

// The text of the server or libpq as plain sentences: its lines joined without the tabs and
// runs of blanks that indent them ("FATAL:  ...\n\tIs the server running ...?"), a line that
// goes on with a small letter as the rest of the sentence before it.
QString plainMessage(QByteArrayView message);

// The connection went away (the server, or the network between) while a statement was under
// way: the server may or may not have run it.
class ConnectionLost : public Error {
public:
    using Error::Error;
};

class Result {
public:
    explicit Result(pg_result* result) : m_result(result) {}
    ~Result();
    Result(Result&& other) noexcept : m_result(other.m_result) { other.m_result = nullptr; }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    Result& operator=(Result&&) = delete;

    int rows() const;
    bool isNull(int row, int column) const;
    QByteArrayView value(int row, int column) const;
    qint64 integer(int row, int column) const;

private:
    pg_result* m_result;
};

// A connection waits this long for a lock that another connection holds, as a table file does.
inline constexpr int lockWaitSeconds = 5;

class Connection {
public:
    // Connects at once; throws store::Error when the database cannot be reached.
    explicit Connection(const QString& uri);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& name() const { return m_name; }
    // False once the server has gone away.
    bool usable() const;

    // The URI connected to, for a connection of the same kind; never shown to the user.
    const QString& uri() const { return m_uri; }

    // Runs one statement with its values bound as text parameters $1, $2, ... Throws
    // ConnectionLost when the connection goes away, LockedError when a lock outlasts the wait,
    // store::Error otherwise.
    Result exec(const QByteArray& sql, const std::vector<QByteArray>& params = {});
    // The same through a statement prepared once per connection.
    Result execPrepared(const QByteArray& sql, const std::vector<QByteArray>& params);
    // name as an SQL identifier, quoted by libpq.
    QByteArray identifier(const QString& name);

private:
    Result check(pg_result* result, const QByteArray& sql);
    // state: the SQLSTATE of the failure, when the server gave one.
    [[noreturn]] void fail(const QString& reason, const QByteArray& state) const;

    pg_conn* m_conn = nullptr;
    QString m_uri;
    QString m_name;
    QHash<QByteArray, QByteArray> m_prepared; // statement text to its name
};

// Rolls back in its destructor unless commit() was called.
class Transaction {
public:
    enum class Kind { Write, Read };
    explicit Transaction(Connection& connection, Kind kind = Kind::Write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // Commits. A write whose connection is lost during the COMMIT is settled before the answer:
    // the server is asked again, on a new connection, whether the transaction committed. It
    // returns when it did, throws ConnectionLost when it did not, and OutcomeUnknown when the
    // server cannot tell (committed()).
    void commit();

private:
    Connection& m_connection;
    Kind m_kind;
    bool m_open = true;
};

// Whether the transaction of that id, whose connection was lost as it committed, committed:
// asked on new connections to uri until the server knows. A server that restarts takes some
// seconds to answer again, and a commit it was still finishing when the connection went is
// told a moment later. Throws OutcomeUnknown when it cannot be told within `settle`, saying
// what the server last answered: nothing (not reached), that the transaction is still under
// way, or that it no longer knows it.
bool committed(const QString& uri, const QByteArray& transactionId, const QString& name,
               std::chrono::milliseconds settle = std::chrono::seconds(15));

} // namespace store::pg
