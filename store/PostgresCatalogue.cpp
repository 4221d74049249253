/*
 * Keeps a catalogue of each table's generation and fields beside the data tables, and turns
 * records into SQL and back. A writer first has the catalogue made, then calls lockTable(), whose
 * row lock makes other writers of that table wait until its transaction ends; it changes the table
 * through writeAll() or requireColumns() and ends with finishWrite(). All of this belongs in the
 * caller's one transaction, so that readers see rows, fields and generation change together.
 */
#include "store/PostgresCatalogue.h"

#include "store/Conflict.h"
#include "store/Error.h"

#include <QRandomGenerator>
#include <algorithm>

namespace store::pgtable {
namespace {

constexpr qint64 catalogueLock = 0x546f6e76; // "Tonv"

quint64 newGeneration() {
    quint64 g = 0;
    while (g == 0)
        g = QRandomGenerator::system()->generate64() >> 1; // fits a bigint
    return g;
}

QByteArray numberText(quint64 n) {
    return QByteArray::number(n);
}

} // namespace

bool catalogueExists(pg::Connection& c) {
    const pg::Result r = c.exec("SELECT to_regclass('tonvale_tables') IS NOT NULL");
    return r.value(0, 0) == "t";
}

// Begins a transaction of its own, so the caller must not have one open on c: the COMMIT here
// would end that one too.
void makeCatalogue(pg::Connection& c) {
    if (catalogueExists(c))
        return;
    pg::Transaction tx(c);
    makeCatalogueWithin(c);
    tx.commit();
}

void makeCatalogueWithin(pg::Connection& c) {
    // CREATE TABLE IF NOT EXISTS can still fail when two sessions run it at the same moment, so
    // they take turns on this lock. It lasts until the transaction ends; outside one it would be
    // gone after this statement.
    c.exec("SELECT pg_advisory_xact_lock($1)", {QByteArray::number(catalogueLock)});
    c.exec("CREATE TABLE IF NOT EXISTS tonvale_tables(name text PRIMARY KEY, "
           "generation bigint NOT NULL DEFAULT 0)");
    c.exec("CREATE TABLE IF NOT EXISTS tonvale_fields(table_name text NOT NULL REFERENCES "
           "tonvale_tables(name) ON DELETE CASCADE, position integer NOT NULL, "
           "name text NOT NULL, type text NOT NULL, size integer NOT NULL, "
           "PRIMARY KEY(table_name, position))");
}

// A missing row and a row just made by lockTable() both give 0. With lock, the row stays locked
// until the transaction ends; the server refuses this in a read-only transaction.
quint64 readGeneration(pg::Connection& c, const QByteArray& table, bool lock) {
    const pg::Result r =
        c.exec(lock ? "SELECT generation FROM tonvale_tables WHERE name = $1 FOR UPDATE"
                    : "SELECT generation FROM tonvale_tables WHERE name = $1",
               {table});
    return r.rows() > 0 ? quint64(r.integer(0, 0)) : 0;
}

std::vector<FieldDef> readFields(pg::Connection& c, const QByteArray& table, const QString& where) {
    const pg::Result r = c.exec("SELECT name, type, size FROM tonvale_fields "
                                "WHERE table_name = $1 ORDER BY position",
                                {table});
    std::vector<FieldDef> fields;
    for (int i = 0; i < r.rows(); ++i) {
        FieldDef f;
        f.name = QString::fromUtf8(r.value(i, 0));
        try {
            f.type = typeFromName(QString::fromUtf8(r.value(i, 1)));
        } catch (const Error& e) {
            throw Error(QStringLiteral("\"%1\": %2").arg(where, e.message()));
        }
        f.size = int(r.integer(i, 2));
        fields.push_back(f);
    }
    return fields;
}

bool sameFields(const std::vector<FieldDef>& a, const std::vector<FieldDef>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.name == y.name && x.type == y.type && x.size == y.size;
    });
}

// With A, B stored, fields A, B, C add column C at position 2 and give true; with A, B, C stored,
// fields A, B change nothing and give false; with A, B stored, fields A, X are a conflict.
bool requireColumns(pg::Connection& c, const QString& tableName, const QString& where,
                    const std::vector<FieldDef>& stored, const std::vector<FieldDef>& fields) {
    const bool tableHasMore = fields.size() > stored.size() && fieldsStartWith(fields, stored);
    if (!tableHasMore && !fieldsStartWith(stored, fields))
        conflict::fields(where);
    if (!tableHasMore)
        return false;
    const QByteArray table = tableName.toUtf8();
    const QByteArray quoted = c.identifier(tableName);
    for (size_t i = stored.size(); i < fields.size(); ++i) {
        c.exec("ALTER TABLE " + quoted + " ADD COLUMN " + c.identifier(fields[i].name) +
               " text NOT NULL DEFAULT ''");
        c.exec("INSERT INTO tonvale_fields(table_name, position, name, type, size) "
               "VALUES($1, $2, $3, $4, $5)",
               {table, QByteArray::number(qulonglong(i)), fields[i].name.toUtf8(),
                typeName(fields[i].type).toUtf8(), QByteArray::number(fields[i].size)});
    }
    return true;
}

Names::Names(pg::Connection& c, const QString& name, const std::vector<FieldDef>& fields)
    : table(c.identifier(name)) {
    for (const FieldDef& f : fields)
        columns.push_back(c.identifier(f.name));
}

QByteArray Names::columnList() const {
    QByteArray list;
    for (const QByteArray& column : columns)
        list += (list.isEmpty() ? "" : ", ") + column;
    return list;
}

QByteArray Names::select(const char* where) const {
    return "SELECT __row" + (columns.empty() ? QByteArray() : ", " + columnList()) + " FROM " +
           table + " " + where;
}

void appendTexts(std::vector<QByteArray>& params, const Record& row, int fieldCount) {
    for (int i = 0; i < fieldCount; ++i)
        params.push_back(row.raw(i).toByteArray());
}

Record recordAt(const pg::Result& r, int row, int first, int fieldCount) {
    std::vector<QByteArrayView> texts(static_cast<size_t>(fieldCount));
    for (int i = 0; i < fieldCount; ++i)
        texts[size_t(i)] = r.value(row, first + i);
    return Record(std::span<const QByteArrayView>(texts));
}

// loaded.fields must be set before and match names, since it gives the number of columns to read.
// seq counts the rows from 1 whatever the gaps in __row: ids 3 and 7 get seq 1 and 2.
void readRows(pg::Connection& c, const Names& names, tablefile::Loaded& loaded) {
    const pg::Result r = c.exec(names.select("ORDER BY __row"));
    const int fieldCount = int(loaded.fields.size());
    loaded.rows.reserve(size_t(r.rows()));
    for (int i = 0; i < r.rows(); ++i) {
        auto row = std::make_unique<Record>(recordAt(r, i, 1, fieldCount));
        row->rowId = r.integer(i, 0);
        row->seq = quint64(i) + 1;
        loaded.rows.push_back(std::move(row));
    }
}

QByteArray idArray(const std::vector<qint64>& ids) {
    QByteArray text = "{";
    for (qint64 id : ids)
        text += (text.size() > 1 ? "," : "") + QByteArray::number(id);
    return text + "}";
}

QByteArray placeholderRows(int rows, int perRow) {
    QByteArray list;
    int position = 0;
    for (int r = 0; r < rows; ++r) {
        list += r == 0 ? "(" : ", (";
        for (int p = 0; p < perRow; ++p)
            list += (p == 0 ? "$" : ", $") + QByteArray::number(++position);
        list += ")";
    }
    return list;
}

// Must run in a transaction, or a failure halfway would leave the old table dropped. The catalogue
// row must be there already (lockTable()), since the field rows refer to it. Rows are renumbered
// from 1, and result.rowIds pairs each record with its new id.
void writeAll(pg::Connection& c, const QByteArray& table, const QString& tableName,
              const std::vector<FieldDef>& fields, const std::vector<std::unique_ptr<Record>>& rows,
              tablefile::WriteResult& result) {
    const Names names(c, tableName, fields);
    c.exec("DROP TABLE IF EXISTS " + names.table);
    // BY DEFAULT lets the INSERTs below give __row themselves, while an append that leaves it out
    // gets the next number.
    QByteArray create = "CREATE TABLE " + names.table +
                        "(__row bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
    for (const QByteArray& column : names.columns)
        create += ", " + column + " text NOT NULL DEFAULT ''";
    c.exec(create + ")");
    c.exec("DELETE FROM tonvale_fields WHERE table_name = $1", {table});
    for (size_t i = 0; i < fields.size(); ++i)
        c.exec("INSERT INTO tonvale_fields(table_name, position, name, type, size) "
               "VALUES($1, $2, $3, $4, $5)",
               {table, QByteArray::number(qulonglong(i)), fields[i].name.toUtf8(),
                typeName(fields[i].type).toUtf8(), QByteArray::number(fields[i].size)});
    const int fieldCount = int(fields.size());
    const int perRow = fieldCount + 1;
    const QByteArray head = "INSERT INTO " + names.table + "(__row" +
                            (fields.empty() ? QByteArray() : ", " + names.columnList()) +
                            ") VALUES ";
    qint64 rowId = 0;
    // 450 rows go as 200, 200 and 50. PostgreSQL binds at most 65535 parameters to a statement, so
    // a larger rowsPerInsert lowers the number of fields a table can have.
    for (size_t start = 0; start < rows.size(); start += rowsPerInsert) {
        const size_t end = std::min(rows.size(), start + rowsPerInsert);
        std::vector<QByteArray> params;
        params.reserve((end - start) * size_t(perRow));
        for (size_t i = start; i < end; ++i) {
            params.push_back(QByteArray::number(++rowId));
            appendTexts(params, *rows[i], fieldCount);
            result.rowIds.emplace_back(rows[i].get(), rowId);
        }
        c.exec(head + placeholderRows(int(end - start), perRow), params);
    }
    // Ids given by hand do not move the identity's sequence, so the next append would start at 1
    // and collide. After 450 rows it is set to 450, used, and gives 451 next; with no rows it is
    // set to 1, not yet used, and gives 1, as 0 is below its minimum.
    c.exec("SELECT setval(pg_get_serial_sequence($1, '__row'), $2, $3)",
           {names.table, QByteArray::number(std::max<qint64>(rowId, 1)),
            rowId > 0 ? QByteArray("true") : QByteArray("false")});
    result.full = true;
}

void finishWrite(pg::Connection& c, const QByteArray& table, tablefile::WriteResult& result,
                 std::optional<quint64> generation) {
    result.generation = generation.value_or(newGeneration());
    c.exec("UPDATE tonvale_tables SET generation = $2 WHERE name = $1",
           {table, numberText(result.generation)});
}

quint64 lockTable(pg::Connection& c, const QByteArray& table) {
    // FOR UPDATE locks only a row that exists, so it is made first; a row already there keeps its
    // generation.
    c.exec("INSERT INTO tonvale_tables(name) VALUES($1) ON CONFLICT DO NOTHING", {table});
    return readGeneration(c, table, true);
}

} // namespace store::pgtable
