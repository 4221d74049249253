#pragma once

#include "store/TableFile.h"

#include <QString>
#include <memory>

// Where a table's rows are kept: its table file, or, for the dealer's own tables when a
// database is set (see DatabaseSetting.h), a table of that PostgreSQL database. Both keep
// the same guarantees (see TableFile.h): one column per field, row ids, a generation that
// changes with every write, writes of only a table's own changes in one transaction, checked
// against what others wrote since. A table picks its backend when it reaches its rows; the
// code above the table engine does not know which one it talks to.
namespace store {

class TableBackend {
public:
    virtual ~TableBackend() = default;

    // The file path the table is named by, also when its rows are kept in a database.
    virtual QString path() const = 0;
    // Where the rows are, for the user: the file's path or the database table (never with a
    // password).
    virtual QString where() const = 0;
    virtual bool inDatabase() const = 0;

    // True when the table exists (a file, or a table of the database).
    virtual bool exists() = 0;
    // True when it is missing or holds no table yet (see tablefile::isBlank()).
    virtual bool isBlank() = 0;
    virtual tablefile::Loaded load() = 0;
    virtual tablefile::Loaded loadHeader() = 0;
    // 0 when missing or blank.
    virtual quint64 generation() = 0;
    // Reads the rows one at a time in row id order without keeping them, in at most `parts`
    // parts read at the same time (see tablefile::scan()).
    virtual void scan(const std::vector<FieldDef>& fields, const std::vector<bool>& wanted,
                      int parts, const std::function<void(int, const Record&)>& visit) = 0;
    // The first row in row id order whose fields hold exactly the texts of matches (see
    // tablefile::findFirst()).
    virtual std::optional<Record> findFirst(const std::vector<FieldDef>& fields,
                                            const std::vector<tablefile::FieldMatch>& matches) = 0;
    // Begins the table's next write now: from here no other program can write the table until
    // that write (writeChanges(), writeWhole(), addFields() or beginAppend()'s appender) ends,
    // which is made within it; so what this program reads of the table meanwhile (generation(),
    // scan(), load()) is still what the table holds when it writes. One write is begun at a
    // time: a second begin while one is begun does nothing. Waits for another program's write
    // as a write does, then throws LockedError.
    virtual void beginWrite() = 0;
    // Ends the write begun, when no write has ended it, writing nothing.
    virtual void abandonWrite() = 0;
    virtual tablefile::WriteResult writeChanges(const std::vector<FieldDef>& fields,
                                                const std::vector<std::unique_ptr<Record>>& rows,
                                                const tablefile::Changes& changes) = 0;
    // Begins appending rows in one transaction (see tablefile::Appender).
    virtual std::unique_ptr<tablefile::Appender>
    beginAppend(const std::vector<FieldDef>& fields) = 0;
    // Adds fields after the table's fields, in one write (see tablefile::addFields()).
    virtual quint64 addFields(const std::vector<FieldDef>& fields,
                              const std::vector<FieldDef>& added) = 0;
    virtual tablefile::WriteResult writeWhole(const std::vector<FieldDef>& fields,
                                              const std::vector<std::unique_ptr<Record>>& rows,
                                              std::optional<quint64> replaces) = 0;
};

// True for a PostgreSQL connection URI ("postgresql://..." or "postgres://...").
bool isDatabaseUri(const QString& text);
// The database of uri as the user may see it, without its password (see pg::displayName()).
QString databaseName(const QString& uri);
// True when uri carries a password itself.
bool databaseUriHasPassword(const QString& uri);

// The backend of the table named by path (already resolved, see files::resolve()): the
// database set for the table's folder (databaseSetting()) when the table is one of the
// dealer's own and a database is set, else the file. Throws store::Error when the folder's
// setting cannot be used.
std::unique_ptr<TableBackend> openBackend(const QString& path, bool dealerTable);
// The file backend of path, whatever is set.
std::unique_ptr<TableBackend> openFileBackend(const QString& path);
// The backend of the dealer's table named by path in the database at uri.
std::unique_ptr<TableBackend> openDatabaseBackend(const QString& uri, const QString& path);

} // namespace store
