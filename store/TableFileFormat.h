#pragma once

#include "store/Error.h"
#include "store/FieldDef.h"
#include "store/Record.h"
#include "store/Sqlite.h"
#include "store/TableFile.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// How a table file lays out a table (see TableFile.h), shared by its readers and writers: the
// marks that tell a table file and its format version, the catalogue of fields, the generation
// and the SQL of the rows.
namespace store::tablefile::format {

constexpr int applicationId = 0x546f6e76; // "Tonv"
// Version 1 kept each row as one value of its packed texts; version 2 keeps each field in
// a column of its own. Version 1 files are read as they are and rewritten as version 2 by
// their next write.
constexpr int packedRowsVersion = 1;
constexpr int formatVersion = 2;

int pragmaValue(sql::Database& db, const char* pragma);
int schemaObjects(sql::Database& db);
[[noreturn]] void notATableFile(const QString& path);
// A file of a newer format than this program's is neither read nor written: its rows may
// mean what this program cannot tell.
void requireKnownFormat(sql::Database& db, const QString& path);
std::vector<FieldDef> readFields(sql::Database& db);
quint64 readGeneration(sql::Database& db);
bool sameFields(const std::vector<FieldDef>& a, const std::vector<FieldDef>& b);

// An INSERT of rows rows at once into table.
QByteArray insertSql(const std::vector<FieldDef>& fields, bool withRowId,
                     const char* table = "records", size_t rows = 1);
QByteArray updateSql(const std::vector<FieldDef>& fields);
QByteArray selectSql(const std::vector<FieldDef>& fields, const char* where);

// Makes the file hold fields and rows alone, whatever it held.
void writeAll(sql::Database& db, const std::vector<FieldDef>& fields,
              const std::vector<std::unique_ptr<Record>>& rows, WriteResult& result);
// The file's fields must be fields, or begin with them (fieldsStartWith, a table read before
// fields were added), or be the first of them (a table that has fields added after the file's
// gives the file those columns, empty in every row; then true). Anything else is a
// ConflictError. A version-1 file is rewritten as columns first.
bool requireColumnsOf(sql::Database& db, const QString& path, const std::vector<FieldDef>& fields);
// Reads every row, in row id order, into loaded, whose fields are the file's.
void readRows(sql::Database& db, Loaded& loaded);
// True for a table file; false for a file that holds nothing yet, which the write makes one.
// Another database is refused.
bool isTableFile(sql::Database& db);
// Gives the file a new generation (or the one given), and the marks of a table file when it had
// none (ours false).
void finishWrite(sql::Database& db, bool ours, WriteResult& result,
                 std::optional<quint64> generation = std::nullopt);

} // namespace store::tablefile::format

namespace store::tablefile {

// The connection and the transaction of one write of a table file (see beginWrite()). A write
// that keeps its pages keeps every page it changes in memory until the commit rather than
// writing some early, which would lock other programs out of reading the file for the rest of
// the write. Ended without commit(), it rolls back, and removes the file it made while that is
// still empty.
class WriteTransaction {
public:
    WriteTransaction(const QString& path, bool keepPages);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    sql::Database& db() { return m_db; }
    void commit();

private:
    void removeIfMadeAndEmpty();

    QString m_path;
    bool m_made; // the file was missing
    sql::Database m_db;
    std::optional<sql::Transaction> m_tx;
};

// The write begun, or else a new one.
BegunWrite writeOf(const QString& path, BegunWrite begun, bool keepPages);
// The file's generation as the write sees it, read through its own connection; 0 for a file
// that holds no table yet.
quint64 generationWithin(WriteTransaction& write);

} // namespace store::tablefile

namespace store::tablefile::format {

// Calls visit(row, rowId) with every row of a version-1 file, in row id order.
template <class Visit> void forEachPackedRow(sql::Database& db, int fieldCount, Visit visit) {
    sql::Statement st(db, "SELECT __row, data FROM records ORDER BY __row");
    while (st.step()) {
        std::optional<Record> row = Record::fromPacked(st.columnBlob(1), fieldCount);
        if (!row)
            throw Error(QStringLiteral("Cannot read \"%1\": row %2 is damaged")
                            .arg(db.path())
                            .arg(st.columnInteger(0)));
        visit(std::move(*row), st.columnInteger(0));
    }
}

} // namespace store::tablefile::format
