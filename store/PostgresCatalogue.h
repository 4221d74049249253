#pragma once

#include "store/FieldDef.h"
#include "store/Postgres.h"
#include "store/Record.h"
#include "store/TableFile.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// How the dealer's tables lie in a PostgreSQL database (see PostgresTable.h), shared by the
// table's reads, writes and appends: the catalogue of generations and fields, the SQL names of
// a table and the statements that write it whole.
namespace store::pgtable {

// Rows sent by one INSERT when a table is written whole or appended to.
constexpr int rowsPerInsert = 200;

bool catalogueExists(pg::Connection& c);
// Made once per database, by whichever program writes first.
void makeCatalogue(pg::Connection& c);
// The same within the caller's transaction, which then makes it or not at all.
void makeCatalogueWithin(pg::Connection& c);
// The table's generation, 0 when it has none (missing, or never written).
quint64 readGeneration(pg::Connection& c, const QByteArray& table, bool lock = false);
std::vector<FieldDef> readFields(pg::Connection& c, const QByteArray& table, const QString& where);
bool sameFields(const std::vector<FieldDef>& a, const std::vector<FieldDef>& b);
// The stored fields must be fields, or begin with them (fieldsStartWith, a table read before
// fields were added), or be the first of them: a table that has fields added after the stored
// ones gives the database table those columns, empty in every row, and their catalogue rows
// (then true). Anything else is a ConflictError. Within the caller's write transaction.
bool requireColumns(pg::Connection& c, const QString& tableName, const QString& where,
                    const std::vector<FieldDef>& stored, const std::vector<FieldDef>& fields);

// The SQL of one table of the database: its quoted names.
struct Names {
    QByteArray table;                // quoted
    std::vector<QByteArray> columns; // quoted, one per field

    Names(pg::Connection& c, const QString& name, const std::vector<FieldDef>& fields);
    QByteArray columnList() const;
    QByteArray select(const char* where) const;
};

void appendTexts(std::vector<QByteArray>& params, const Record& row, int fieldCount);
Record recordAt(const pg::Result& r, int row, int first, int fieldCount);
void readRows(pg::Connection& c, const Names& names, tablefile::Loaded& loaded);
QByteArray idArray(const std::vector<qint64>& ids);
// "($1, $2), ($3, $4)": the placeholders of rows rows of perRow values each.
QByteArray placeholderRows(int rows, int perRow);
// Makes the table hold fields and rows alone, whatever it held.
void writeAll(pg::Connection& c, const QByteArray& table, const QString& tableName,
              const std::vector<FieldDef>& fields, const std::vector<std::unique_ptr<Record>>& rows,
              tablefile::WriteResult& result);
// Gives the table a new generation, or the one given (below 2^63: it is a bigint).
void finishWrite(pg::Connection& c, const QByteArray& table, tablefile::WriteResult& result,
                 std::optional<quint64> generation = std::nullopt);
// Locks the table's catalogue row, made when missing, and gives its generation.
quint64 lockTable(pg::Connection& c, const QByteArray& table);

// Appends through prepared INSERTs of rowsPerInsert rows, in a transaction that holds the
// table's catalogue row (made before, see makeCatalogue()): tx, begun on c.
std::unique_ptr<tablefile::Appender> beginAppend(pg::Connection& c, const QString& tableName,
                                                 const QString& where,
                                                 const std::vector<FieldDef>& fields,
                                                 std::unique_ptr<pg::Transaction> tx);

} // namespace store::pgtable
