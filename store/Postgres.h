#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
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

    // Runs one statement with its values bound as text parameters $1, $2, ...
    Result exec(const QByteArray& sql, const std::vector<QByteArray>& params = {});
    // The same through a statement prepared once per connection.
    Result execPrepared(const QByteArray& sql, const std::vector<QByteArray>& params);
    // name as an SQL identifier, quoted by libpq.
    QByteArray identifier(const QString& name);

private:
    Result check(pg_result* result, const QByteArray& sql);
    [[noreturn]] void fail(const QString& reason) const;

    pg_conn* m_conn = nullptr;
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
    void commit();

private:
    Connection& m_connection;
    bool m_open = true;
};

} // namespace store::pg
