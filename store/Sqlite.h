#pragma once

#include <QByteArrayView>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// A thin owner layer over the SQLite C interface. Every failure becomes a store::Error that
// names the file.
namespace store::sql {

class Database {
public:
    enum class Mode { Read, Write };
    Database(const QString& path, Mode mode);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    static constexpr int defaultBusyTimeout = 5000; // ms a connection waits for a lock
    void setBusyTimeout(int milliseconds);

    void exec(const char* sql);
    qint64 lastInsertRowId() const;
    // Throws store::Error naming the file and SQLite's reason; LockedError when the reason is
    // a lock that outlasted the wait.
    [[noreturn]] void fail(const QString& doing) const;
    sqlite3* handle() const { return m_db; }
    const QString& path() const { return m_path; }

private:
    sqlite3* m_db = nullptr;
    QString m_path;
};

class Statement {
public:
    Statement(Database& db, const QByteArray& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds by 1-based position. The bytes must live until the statement is stepped.
    void bindText(int position, QByteArrayView text);
    void bindBlob(int position, QByteArrayView bytes);
    void bindInteger(int position, qint64 value);
    void bindNumber(int position, double value);
    void bindNull(int position);

    bool step(); // true while a row is ready
    void reset();

    int columnType(int column) const;
    QByteArrayView columnText(int column) const;
    QByteArrayView columnBlob(int column) const;
    qint64 columnInteger(int column) const;
    double columnNumber(int column) const;

private:
    Database& m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// True when SQLite was built to let connections work on several threads at once.
bool threadsAllowed();

// Rolls back in its destructor unless commit() was called.
class Transaction {
public:
    explicit Transaction(Database& db, bool immediate = true);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& m_db;
    bool m_open = true;
};

} // namespace store::sql
