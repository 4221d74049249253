/*
 * Opens one SQLite connection per Database and turns the library's error codes into exceptions
 * that name the file. A Statement is prepared on a Database, bound, stepped while rows are ready,
 * and reset to be run again; a Transaction brackets such work. Failures of the calls that are
 * checked end in Database::fail(), which reads the reason from the connection, so it must be
 * called before another SQLite call replaces that reason. Statements and transactions hold a
 * reference to their Database and must be destroyed before it.
 */
#include "store/Sqlite.h"

#include "store/Error.h"

#include <sqlite3.h>

namespace store::sql {

Database::Database(const QString& path, Mode mode) : m_path(path) {
    const QByteArray name = path.toUtf8();
    // One connection per operation on one thread: no locking inside SQLite needed.
    int flags =
        SQLITE_OPEN_NOMUTEX |
        (mode == Mode::Write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READWRITE);
    // Read mode asks for write access too but leaves out SQLITE_OPEN_CREATE, so opening a missing
    // file fails instead of making an empty one.
    int rc = sqlite3_open_v2(name.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK && mode == Mode::Read) {
        // A table installed in a read-only folder is still readable.
        sqlite3_close(m_db);
        // SQLite usually hands out a connection even when opening fails, so the first one is
        // closed before the second try overwrites the pointer.
        m_db = nullptr;
        rc = sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    }
    if (rc != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before the close. m_db is null
        // here only when SQLite could not allocate a connection; the text then comes from the code
        // alone.
        const QString reason =
            m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw Error(QStringLiteral("Cannot open \"%1\": %2").arg(path, reason));
    }
    // Errors now carry their detailed codes, which fail() reduces to the basic ones where it
    // compares them.
    sqlite3_extended_result_codes(m_db, 1);
    setBusyTimeout(defaultBusyTimeout);
    // The pages of a file made now (an existing file keeps its own): large pages keep less
    // room free at their ends, a megabyte in a ledger of a million sales of some seventy bytes
    // each. It must be said before the first write's transaction begins.
    if (mode == Mode::Write)
        exec("PRAGMA page_size = 16384");
}

void Database::setBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(m_db, milliseconds);
}

// sqlite3_close() refuses to close a connection that still has unfinalized statements, so each
// Statement must be gone by now. A null handle is ignored.
Database::~Database() {
    sqlite3_close(m_db);
}

// No error text is asked for here, since fail() reads it from the connection. SQL holding several
// statements stops at the first that fails.
void Database::exec(const char* sql) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(QStringLiteral("write"));
}

qint64 Database::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(m_db);
}

void Database::fail(const QString& doing) const {
    // The low byte of an extended code is its basic code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff gives 5, SQLITE_BUSY. Without the mask such variants would miss the LockedError branch.
    const int code = sqlite3_extended_errcode(m_db) & 0xff;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        throw LockedError(QStringLiteral("Cannot %1 \"%2\": another program has kept it locked "
                                         "for more than %3 seconds")
                              .arg(doing, m_path)
                              .arg(defaultBusyTimeout / 1000));
    throw Error(QStringLiteral("Cannot %1 \"%2\": %3")
                    .arg(doing, m_path, QString::fromUtf8(sqlite3_errmsg(m_db))));
}

// Compiles only the first statement in sql; text after it is ignored because no tail pointer is
// passed.
Statement::Statement(Database& db, const QByteArray& sql) : m_db(db) {
    if (sqlite3_prepare_v2(db.handle(), sql.constData(), int(sql.size()), &m_stmt, nullptr) !=
        SQLITE_OK)
        db.fail(QStringLiteral("read"));
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

// A null view is bound as "" because SQLite takes a null pointer as SQL NULL; use bindNull() for
// that. SQLITE_STATIC means the bytes are not copied, so their owner must keep them unchanged
// while they are bound.
void Statement::bindText(int position, QByteArrayView text) {
    if (sqlite3_bind_text(m_stmt, position, text.isNull() ? "" : text.data(), int(text.size()),
                          SQLITE_STATIC) != SQLITE_OK)
        m_db.fail(QStringLiteral("write"));
}

void Statement::bindBlob(int position, QByteArrayView bytes) {
    if (sqlite3_bind_blob(m_stmt, position, bytes.isNull() ? "" : bytes.data(), int(bytes.size()),
                          SQLITE_STATIC) != SQLITE_OK)
        m_db.fail(QStringLiteral("write"));
}

void Statement::bindInteger(int position, qint64 value) {
    if (sqlite3_bind_int64(m_stmt, position, value) != SQLITE_OK)
        m_db.fail(QStringLiteral("write"));
}

void Statement::bindNumber(int position, double value) {
    if (sqlite3_bind_double(m_stmt, position, value) != SQLITE_OK)
        m_db.fail(QStringLiteral("write"));
}

void Statement::bindNull(int position) {
    if (sqlite3_bind_null(m_stmt, position) != SQLITE_OK)
        m_db.fail(QStringLiteral("write"));
}

// Returns false once the statement has finished, which for a plain INSERT or UPDATE is the first
// call. The last line never returns, as fail() throws.
bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_db.fail(sqlite3_stmt_readonly(m_stmt) ? QStringLiteral("read") : QStringLiteral("write"));
}

// Resetting alone would keep the old bindings, whose bytes may be gone by the next run. After
// clearing, a position not bound again is NULL.
void Statement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

// Ask for the type before reading the value: a read that converts the column leaves its type
// undefined. Columns count from 0, while bind positions count from 1.
int Statement::columnType(int column) const {
    return sqlite3_column_type(m_stmt, column);
}

// The text is fetched before its length because fetching may convert the value to UTF-8 and change
// its size. The view points into SQLite's memory and ends with the next step(), reset() or the
// statement's destruction.
QByteArrayView Statement::columnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QByteArrayView(text, sqlite3_column_bytes(m_stmt, column));
}

// An empty blob and NULL both come back as a null view of size 0; columnType() tells them apart.
// The view lasts no longer than one from columnText().
QByteArrayView Statement::columnBlob(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
    return QByteArrayView(bytes, sqlite3_column_bytes(m_stmt, column));
}

qint64 Statement::columnInteger(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::columnNumber(int column) const {
    return sqlite3_column_double(m_stmt, column);
}

bool threadsAllowed() {
    return sqlite3_threadsafe() != 0;
}

// BEGIN IMMEDIATE takes the write lock here, so waiting for another writer happens before any work
// is done; plain BEGIN takes no lock until the first access. If this throws, the destructor does
// not run, so nothing is rolled back.
Transaction::Transaction(Database& db, bool immediate) : m_db(db) {
    m_db.exec(immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

// Calls SQLite directly and ignores the result, because exec() would throw out of a destructor.
Transaction::~Transaction() {
    if (m_open)
        sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

// m_open is cleared only after COMMIT succeeds, so a failed commit is still rolled back by the
// destructor.
void Transaction::commit() {
    m_db.exec("COMMIT");
    m_open = false;
}

} // namespace store::sql
