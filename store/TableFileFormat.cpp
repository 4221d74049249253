/*
 * Turns a table's fields and rows into SQLite tables and back: one catalogue row for each field,
 * one column for each field in records, and a generation kept as text. A write first asks
 * isTableFile() whether the file already bears the marks, then lays out or adjusts the tables, and
 * ends with finishWrite(), whose generation goes into a table that writeAll() creates. The
 * functions begin no transaction of their own, so a throw halfway leaves the undoing to the
 * caller's.
 */
#include "store/TableFileFormat.h"

#include "store/Conflict.h"
#include "store/RecordColumns.h"

#include <QRandomGenerator>

namespace store::tablefile::format {
namespace {

// Kept as decimal text because a quint64 can exceed SQLite's signed 64-bit integer;
// readGeneration() parses it back. The key is the primary key, so the replace leaves a single
// generation row.
void writeGeneration(sql::Database& db, quint64 generation) {
    sql::Statement st(db, "INSERT OR REPLACE INTO tonvale_meta(key, value) "
                          "VALUES('generation', ?)");
    const QByteArray text = QByteArray::number(generation);
    st.bindText(1, text);
    st.step();
}

// Draws again on 0, which readGeneration() gives for a file without a generation. The values are
// random, so two generations can be compared for equality but not for age.
quint64 newGeneration() {
    quint64 g = 0;
    while (g == 0)
        g = QRandomGenerator::system()->generate64();
    return g;
}

void markFormat(sql::Database& db) {
    db.exec(QByteArray("PRAGMA user_version = " + QByteArray::number(formatVersion)).constData());
}

void createRecords(sql::Database& db, const char* table, const std::vector<FieldDef>& fields) {
    QByteArray sql = QByteArray("CREATE TABLE ") + table + "(__row INTEGER PRIMARY KEY";
    for (const FieldDef& field : fields)
        sql += ", " + columns::quotedName(field);
    db.exec((sql + ")").constData());
}

// Rewrites the rows of a version 1 file as columns, keeping their row ids.
void convertToColumns(sql::Database& db, const std::vector<FieldDef>& fields) {
    createRecords(db, "records_columns", fields);
    {
        // This block ends both statements before records is dropped: SQLite refuses to drop a
        // table that a statement is still reading.
        sql::Statement insert(db, insertSql(fields, true, "records_columns"));
        sql::Statement select(db, "SELECT __row, data FROM records ORDER BY __row");
        while (select.step()) {
            const std::optional<Record> row =
                Record::fromPacked(select.columnBlob(1), int(fields.size()));
            // Thrown while records is still in place, as it is dropped only after every row has
            // been copied.
            if (!row)
                throw Error(QStringLiteral("Cannot read \"%1\": row %2 is damaged")
                                .arg(db.path())
                                .arg(select.columnInteger(0)));
            insert.bindInteger(1, select.columnInteger(0));
            columns::bind(insert, 2, fields, *row);
            insert.step();
            insert.reset();
        }
    }
    db.exec("DROP TABLE records");
    db.exec("ALTER TABLE records_columns RENAME TO records");
    // Moves user_version from 1 to 2, so that the next requireColumnsOf() does not convert again
    // and readRows() reads columns.
    markFormat(db);
}

// Names no columns, so the values must stay in the order in which writeAll() declares them:
// position, name, type, size.
constexpr char insertFieldSql[] = "INSERT INTO tonvale_fields VALUES(?, ?, ?, ?)";

// Lists a field in tonvale_fields at its position.
void insertField(sql::Statement& st, size_t position, const FieldDef& field) {
    const QByteArray name = field.name.toUtf8();
    const QByteArray type = typeName(field.type).toUtf8();
    st.bindInteger(1, qint64(position));
    st.bindText(2, name);
    st.bindText(3, type);
    st.bindInteger(4, field.size);
    st.step();
    st.reset();
}

} // namespace

int pragmaValue(sql::Database& db, const char* pragma) {
    sql::Statement st(db, QByteArray("PRAGMA ") + pragma);
    return st.step() ? int(st.columnInteger(0)) : 0;
}

int schemaObjects(sql::Database& db) {
    sql::Statement st(db, "SELECT count(*) FROM sqlite_schema");
    return st.step() ? int(st.columnInteger(0)) : 0;
}

[[noreturn]] void notATableFile(const QString& path) {
    throw Error(QStringLiteral("\"%1\" is not a Tonvale table file").arg(path));
}

void requireKnownFormat(sql::Database& db, const QString& path) {
    const int version = pragmaValue(db, "user_version");
    if (version > formatVersion)
        throw Error(QStringLiteral("\"%1\" is a table file of format %2, newer than the format "
                                   "%3 this program reads and writes; it is left as it is.")
                        .arg(path, QString::number(version), QString::number(formatVersion)));
}

// The order by position matters: a field's index in the result is its place in the rows. An
// unknown type name is thrown again with the file's path added.
std::vector<FieldDef> readFields(sql::Database& db) {
    std::vector<FieldDef> fields;
    sql::Statement st(db, "SELECT name, type, size FROM tonvale_fields ORDER BY position");
    while (st.step()) {
        FieldDef f;
        f.name = QString::fromUtf8(st.columnText(0));
        try {
            f.type = typeFromName(QString::fromUtf8(st.columnText(1)));
        } catch (const Error& e) {
            throw Error(QStringLiteral("\"%1\": %2").arg(db.path(), e.message()));
        }
        f.size = int(st.columnInteger(2));
        fields.push_back(f);
    }
    return fields;
}

// Text that is not a number also reads as 0, like a missing row.
quint64 readGeneration(sql::Database& db) {
    sql::Statement st(db, "SELECT value FROM tonvale_meta WHERE key = 'generation'");
    return st.step() ? QString::fromUtf8(st.columnText(0)).toULongLong() : 0;
}

bool sameFields(const std::vector<FieldDef>& a, const std::vector<FieldDef>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].type != b[i].type || a[i].size != b[i].size)
            return false;
    }
    return true;
}

// With two fields, a row id and rows = 2 this ends in VALUES(?, ?, ?), (?, ?, ?), so the second
// row's parameters start at 4. The caller keeps rows times parameters per row within SQLite's
// limit on bound parameters. A rows of 0 still gives one group.
QByteArray insertSql(const std::vector<FieldDef>& fields, bool withRowId, const char* table,
                     size_t rows) {
    QByteArray sql = QByteArray("INSERT INTO ") + table + "(";
    QByteArray row = "(";
    if (withRowId) {
        sql += "__row, ";
        row += "?, ";
    }
    for (size_t i = 0; i < fields.size(); ++i)
        row += i == 0 ? "?" : ", ?";
    row += ")";
    sql += columns::nameList(fields) + ") VALUES" + row;
    for (size_t i = 1; i < rows; ++i)
        sql += ", " + row;
    return sql;
}

// The row id is the last parameter here, not the first as in insertSql(): with three fields it is
// number 4.
QByteArray updateSql(const std::vector<FieldDef>& fields) {
    QByteArray sql = "UPDATE records SET ";
    for (size_t i = 0; i < fields.size(); ++i)
        sql += (i == 0 ? "" : ", ") + columns::quotedName(fields[i]) + " = ?";
    return sql + " WHERE __row = ?";
}

// Column 0 is the row id, so the fields start at column 1. The text in where is appended as it is
// and may be just an ORDER BY.
QByteArray selectSql(const std::vector<FieldDef>& fields, const char* where) {
    return "SELECT __row, " + columns::nameList(fields) + " FROM records " + where;
}

// Numbers the rows anew from 1 in the order given. The new ids go only into result.rowIds; the
// records keep their old rowId until the caller applies them. tonvale_meta outlives the drops, so
// the old generation stands until finishWrite().
void writeAll(sql::Database& db, const std::vector<FieldDef>& fields,
              const std::vector<std::unique_ptr<Record>>& rows, WriteResult& result) {
    db.exec("DROP TABLE IF EXISTS records");
    db.exec("DROP TABLE IF EXISTS tonvale_fields");
    db.exec("CREATE TABLE IF NOT EXISTS tonvale_meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    db.exec("CREATE TABLE tonvale_fields(position INTEGER PRIMARY KEY, name TEXT NOT NULL, "
            "type TEXT NOT NULL, size INTEGER NOT NULL)");
    {
        sql::Statement st(db, insertFieldSql);
        for (size_t i = 0; i < fields.size(); ++i)
            insertField(st, i, fields[i]);
    }
    createRecords(db, "records", fields);
    markFormat(db);
    sql::Statement insert(db, insertSql(fields, true));
    qint64 rowId = 0;
    for (const auto& row : rows) {
        insert.bindInteger(1, ++rowId);
        columns::bind(insert, 2, fields, *row);
        insert.step();
        insert.reset();
        result.rowIds.emplace_back(row.get(), rowId);
    }
    result.full = true;
}

// With A, B in the file, a table of A, B, C adds C at position 2 and gives true; a table of A
// alone is accepted and gives false; a table of A, C is a conflict.
bool requireColumnsOf(sql::Database& db, const QString& path, const std::vector<FieldDef>& fields) {
    const std::vector<FieldDef> stored = readFields(db);
    const bool tableHasMore = fields.size() > stored.size() && fieldsStartWith(fields, stored);
    if (!tableHasMore && !fieldsStartWith(stored, fields))
        conflict::fields(path);
    // Must come before any column is added, as packed rows have no field columns. It unpacks with
    // the stored fields, since the rows were packed with those and not with the table's longer
    // list.
    if (pragmaValue(db, "user_version") == packedRowsVersion)
        convertToColumns(db, stored);
    if (!tableHasMore)
        return false;
    // The fields the table has after the file's: each a column of its own, empty in every row.
    sql::Statement field(db, insertFieldSql);
    for (size_t i = stored.size(); i < fields.size(); ++i) {
        db.exec(("ALTER TABLE records ADD COLUMN " + columns::quotedName(fields[i])).constData());
        insertField(field, i, fields[i]);
    }
    return true;
}

// The fields must be in loaded beforehand, as they shape the SQL and the unpacking. seq counts
// rows without gaps while rowId keeps the file's: row ids 1, 4, 9 get seq 1, 2, 3.
void readRows(sql::Database& db, Loaded& loaded) {
    if (pragmaValue(db, "user_version") != packedRowsVersion) {
        sql::Statement st(db, selectSql(loaded.fields, "ORDER BY __row"));
        quint64 seq = 0;
        while (st.step()) {
            auto kept = std::make_unique<Record>(columns::read(st, 1, loaded.fields));
            kept->rowId = st.columnInteger(0);
            kept->seq = ++seq;
            loaded.rows.push_back(std::move(kept));
        }
        return;
    }
    quint64 seq = 0;
    forEachPackedRow(db, int(loaded.fields.size()), [&](Record&& row, qint64 rowId) {
        auto kept = std::make_unique<Record>(std::move(row));
        kept->rowId = rowId;
        kept->seq = ++seq;
        loaded.rows.push_back(std::move(kept));
    });
}

// The application id is checked before the version, because user_version means nothing in another
// program's database. An unmarked file passes only when its schema is empty.
bool isTableFile(sql::Database& db) {
    const bool ours = pragmaValue(db, "application_id") == applicationId;
    if (!ours && schemaObjects(db) > 0)
        notATableFile(db.path());
    if (ours)
        requireKnownFormat(db, db.path());
    return ours;
}

// Expects tonvale_meta to exist, so a new file goes through writeAll() first. ours is the answer
// isTableFile() gave before the write.
void finishWrite(sql::Database& db, bool ours, WriteResult& result,
                 std::optional<quint64> generation) {
    result.generation = generation.value_or(newGeneration());
    writeGeneration(db, result.generation);
    if (!ours)
        db.exec(
            QByteArray("PRAGMA application_id = " + QByteArray::number(applicationId)).constData());
}

} // namespace store::tablefile::format
