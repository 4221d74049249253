/*
 * Stores a table's records in PostgreSQL and notices writes by others through a generation number
 * in a catalogue row. Reads of rows load or check the fields first, inside the same read-only
 * transaction. Writers of rows make the catalogue, open a transaction, lock the table's row with
 * lockTable(), change the rows, store a new generation with finishWrite() and commit; an exception
 * on the way rolls the transaction back. Generation 0 stands for a table that does not exist yet.
 * The id in __row ties a stored row to Record::rowId and sets the reading order.
 */
#include "store/PostgresTable.h"

#include "store/Conflict.h"
#include "store/Error.h"
#include "store/Postgres.h"
#include "store/RecordColumns.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>

namespace store {
namespace {

// Rows sent by one INSERT when a table is written whole or appended to.
constexpr int rowsPerInsert = 200;
constexpr qint64 catalogueLock = 0x546f6e76; // "Tonv"

// 0 is drawn again because it stands for a table never written. The shift leaves at most 2^63 - 1,
// the largest bigint.
quint64 newGeneration() {
    quint64 g = 0;
    while (g == 0)
        g = QRandomGenerator::system()->generate64() >> 1; // fits a bigint
    return g;
}

QByteArray numberText(quint64 n) {
    return QByteArray::number(n);
}

bool catalogueExists(pg::Connection& c) {
    const pg::Result r = c.exec("SELECT to_regclass('tonvale_tables') IS NOT NULL");
    return r.value(0, 0) == "t";
}

// Made once per database, by whichever program writes first.
void makeCatalogue(pg::Connection& c) {
    if (catalogueExists(c))
        return;
    pg::Transaction tx(c);
    // Two programs may both have found no catalogue. The lock makes the second wait until the
    // first commits, and IF NOT EXISTS then lets it pass over the tables already made.
    c.exec("SELECT pg_advisory_xact_lock($1)", {QByteArray::number(catalogueLock)});
    c.exec("CREATE TABLE IF NOT EXISTS tonvale_tables(name text PRIMARY KEY, "
           "generation bigint NOT NULL DEFAULT 0)");
    // remove() relies on the cascade to take the field rows along with the table's row.
    c.exec("CREATE TABLE IF NOT EXISTS tonvale_fields(table_name text NOT NULL REFERENCES "
           "tonvale_tables(name) ON DELETE CASCADE, position integer NOT NULL, "
           "name text NOT NULL, type text NOT NULL, size integer NOT NULL, "
           "PRIMARY KEY(table_name, position))");
    tx.commit();
}

// The table's generation, 0 when it has none (missing, or never written).
quint64 readGeneration(pg::Connection& c, const QByteArray& table, bool lock = false) {
    const pg::Result r =
        c.exec(lock ? "SELECT generation FROM tonvale_tables WHERE name = $1 FOR UPDATE"
                    : "SELECT generation FROM tonvale_tables WHERE name = $1",
               {table});
    return r.rows() > 0 ? quint64(r.integer(0, 0)) : 0;
}

// The result is in position order, which is the order of the SQL columns and of the texts in a
// Record. where serves only to name the table when a stored type name is not known.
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

// The SQL of one table of the database: its quoted names.
struct Names {
    QByteArray table;                // quoted
    std::vector<QByteArray> columns; // quoted, one per field

    Names(pg::Connection& c, const QString& name, const std::vector<FieldDef>& fields)
        : table(c.identifier(name)) {
        for (const FieldDef& f : fields)
            columns.push_back(c.identifier(f.name));
    }
    QByteArray columnList() const {
        QByteArray list;
        for (const QByteArray& column : columns)
            list += (list.isEmpty() ? "" : ", ") + column;
        return list;
    }
    // Column 0 is __row and field i is column i + 1, which is why callers of recordAt() pass 1 as
    // first. Without fields the list is just __row.
    QByteArray select(const char* where) const {
        return "SELECT __row" + (columns.empty() ? QByteArray() : ", " + columnList()) + " FROM " +
               table + " " + where;
    }
};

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

// loaded.fields must be filled before the call, and names built from the same fields, since the
// field count decides how many columns are read. seq runs from 1 in __row order.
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

// Ids 3, 7 and 12 give {3,7,12}, which travels as a single parameter, so the statement text does
// not depend on how many ids there are. No ids give {}.
QByteArray idArray(const std::vector<qint64>& ids) {
    QByteArray text = "{";
    for (qint64 id : ids)
        text += (text.size() > 1 ? "," : "") + QByteArray::number(id);
    return text + "}";
}

// "($1, $2), ($3, $4)": the placeholders of rows rows of perRow values each.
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

// Builds the table afresh. The caller must hold the catalogue row inside a transaction:
// tonvale_fields refers to that row, and only a rollback can undo the drop. Rows get new ids 1, 2,
// 3 in the order given, whatever id they had; result pairs each record with its new id and the
// records keep their old one here.
void writeAll(pg::Connection& c, const QByteArray& table, const QString& tableName,
              const std::vector<FieldDef>& fields, const std::vector<std::unique_ptr<Record>>& rows,
              tablefile::WriteResult& result) {
    const Names names(c, tableName, fields);
    c.exec("DROP TABLE IF EXISTS " + names.table);
    // BY DEFAULT lets the inserts below set __row themselves; GENERATED ALWAYS would refuse that.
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
    // Ids given by hand do not move the identity sequence, so it is set here for later inserts.
    // After 450 rows setval(450, true) makes 451 next; an empty table uses setval(1, false), which
    // makes 1 next, as the sequence cannot be set to 0.
    c.exec("SELECT setval(pg_get_serial_sequence($1, '__row'), $2, $3)",
           {names.table, QByteArray::number(std::max<qint64>(rowId, 1)),
            rowId > 0 ? QByteArray("true") : QByteArray("false")});
    result.full = true;
}

// Compares the rows about to be changed or deleted with what the database holds now, so changes by
// others to different rows pass. It must run before applyChanges(), which would overwrite what is
// compared.
void checkForConflicts(pg::Connection& c, const Names& names, const QString& where, int fieldCount,
                       const tablefile::Changes& changes) {
    std::vector<qint64> ids;
    for (const auto& row : *changes.deleted)
        ids.push_back(row->rowId);
    for (const Record* row : *changes.dirty) {
        if (row->rowId != 0)
            ids.push_back(row->rowId);
    }
    // Ids without a remembered original cannot be compared; dropping them also keeps the at()
    // below to ids that are present.
    std::erase_if(ids, [&](qint64 id) { return !changes.originals->contains(id); });
    if (ids.empty())
        return;
    const pg::Result r = c.exec(names.select("WHERE __row = ANY($1::bigint[])"), {idArray(ids)});
    std::unordered_map<qint64, int> found;
    for (int i = 0; i < r.rows(); ++i)
        found.emplace(r.integer(i, 0), i);
    std::sort(ids.begin(), ids.end());
    for (qint64 id : ids) {
        const QByteArray& original = changes.originals->at(id);
        const auto at = found.find(id);
        if (at == found.end())
            conflict::row(where, id, original, fieldCount, true);
        if (recordAt(r, at->second, 1, fieldCount).packed() != QByteArrayView(original))
            conflict::row(where, id, original, fieldCount, false);
    }
}

void applyChanges(pg::Connection& c, const Names& names, int fieldCount,
                  const tablefile::Changes& changes, tablefile::WriteResult& result) {
    if (!changes.deleted->empty()) {
        std::vector<qint64> ids;
        for (const auto& row : *changes.deleted)
            ids.push_back(row->rowId);
        c.exec("DELETE FROM " + names.table + " WHERE __row = ANY($1::bigint[])", {idArray(ids)});
    }
    // Sorting a copy by seq makes new rows receive their ids in that order, and reading by __row
    // then keeps it.
    std::vector<Record*> dirty = *changes.dirty;
    std::sort(dirty.begin(), dirty.end(),
              [](const Record* a, const Record* b) { return a->seq < b->seq; });
    // Built once, so that the rows share one prepared UPDATE and one prepared INSERT. Two fields A
    // and B give SET "A" = $1, "B" = $2 WHERE __row = $3: the id comes after the texts because it
    // is pushed last.
    QByteArray update = "UPDATE " + names.table + " SET ";
    QByteArray insert = "INSERT INTO " + names.table + "(" + names.columnList() + ") VALUES(";
    for (int i = 0; i < fieldCount; ++i) {
        const QByteArray position = "$" + QByteArray::number(i + 1);
        update += (i == 0 ? "" : ", ") + names.columns[size_t(i)] + " = " + position;
        insert += (i == 0 ? "" : ", ") + position;
    }
    update += " WHERE __row = $" + QByteArray::number(fieldCount + 1);
    insert += ") RETURNING __row";
    // PostgreSQL has no INSERT with an empty column list, nor an UPDATE with nothing to set; the
    // loop therefore skips stored rows when there are no fields.
    if (fieldCount == 0)
        insert = "INSERT INTO " + names.table + " DEFAULT VALUES RETURNING __row";
    for (Record* row : dirty) {
        std::vector<QByteArray> params;
        params.reserve(size_t(fieldCount) + 1);
        appendTexts(params, *row, fieldCount);
        if (row->rowId != 0) {
            if (fieldCount == 0)
                continue;
            params.push_back(QByteArray::number(row->rowId));
            c.execPrepared(update, params);
        } else {
            const pg::Result r = c.execPrepared(insert, params);
            result.rowIds.emplace_back(row, r.integer(0, 0));
        }
    }
}

// Has to run in the transaction that changed the rows, so that others see the new rows and the new
// generation at the same moment.
void finishWrite(pg::Connection& c, const QByteArray& table, tablefile::WriteResult& result) {
    result.generation = newGeneration();
    c.exec("UPDATE tonvale_tables SET generation = $2 WHERE name = $1",
           {table, numberText(result.generation)});
}

// Locks the table's catalogue row, made when missing, and gives its generation.
quint64 lockTable(pg::Connection& c, const QByteArray& table) {
    // FOR UPDATE can lock only a row that exists, hence the insert first; an existing row keeps
    // its generation. If another writer holds the row, this waits until that transaction ends. A
    // result of 0 tells the caller to build the table.
    c.exec("INSERT INTO tonvale_tables(name) VALUES($1) ON CONFLICT DO NOTHING", {table});
    return readGeneration(c, table, true);
}

// Appends through prepared INSERTs of rowsPerInsert rows, in a transaction that holds the
// table's catalogue row (made before, see makeCatalogue()).
class DatabaseAppender : public tablefile::Appender {
public:
    // m_tx has begun before this body runs, so an exception here rolls back, a new catalogue row
    // included. A table of generation 0 is made empty; an existing one must have the same fields.
    // m_head leaves out __row, so the server numbers the appended rows.
    DatabaseAppender(pg::Connection& c, const QString& tableName, const QString& where,
                     const std::vector<FieldDef>& fields)
        : m_c(c), m_table(tableName.toUtf8()), m_fieldCount(int(fields.size())), m_tx(c) {
        tablefile::WriteResult created;
        if (lockTable(c, m_table) == 0)
            writeAll(c, m_table, tableName, fields, {}, created);
        else if (!sameFields(readFields(c, m_table, where), fields))
            conflict::fields(where);
        const Names names(c, tableName, fields);
        m_head = "INSERT INTO " + names.table +
                 (m_fieldCount == 0 ? QByteArray(" DEFAULT VALUES")
                                    : "(" + names.columnList() + ") VALUES ");
    }
    void append(const Record& row) override {
        appendTexts(m_params, row, m_fieldCount);
        if (++m_pending == rowsPerInsert)
            flush();
    }
    // Rows still pending are sent before the generation changes. An appender destroyed without
    // this call undoes even the batches already sent.
    quint64 commit() override {
        flush();
        tablefile::WriteResult result;
        finishWrite(m_c, m_table, result);
        m_tx.commit();
        return result.generation;
    }

private:
    void flush() {
        if (m_fieldCount == 0) {
            for (; m_pending > 0; --m_pending)
                m_c.exec(m_head);
            return;
        }
        if (m_pending == 0)
            return;
        // Full batches have the same text and share one prepared statement; a shorter last batch
        // gets its own. 450 rows prepare two statements, one for 200 rows and one for 50.
        m_c.execPrepared(m_head + placeholderRows(m_pending, m_fieldCount), m_params);
        m_params.clear();
        m_pending = 0;
    }

    // Owned by the PostgresTable, which must outlive the appender.
    pg::Connection& m_c;
    QByteArray m_table;
    int m_fieldCount;
    pg::Transaction m_tx;
    QByteArray m_head;
    std::vector<QByteArray> m_params; // the texts of the rows not yet sent
    int m_pending = 0;
};

} // namespace

PostgresTable::PostgresTable(const QString& uri, const QString& path)
    : m_uri(uri), m_path(path), m_table(tableName(path)) {}

// Defined here because the header only declares pg::Connection, and unique_ptr needs the full type
// to delete it.
PostgresTable::~PostgresTable() = default;

// Drops the folder and the last suffix: data/Parts.old.CDS becomes parts.old. Paths that differ
// only in folder, case or last suffix name the same table.
QString PostgresTable::tableName(const QString& path) {
    return QFileInfo(path).completeBaseName().toLower();
}

QString PostgresTable::where() const {
    return QStringLiteral("%1 in %2").arg(m_table, pg::displayName(m_uri));
}

// Connects at first use and again after a loss. Replacing the connection invalidates references
// given out before, so methods call this once, ahead of their transaction, and pass the reference
// on.
pg::Connection& PostgresTable::connection() {
    if (!m_connection || !m_connection->usable())
        m_connection = std::make_unique<pg::Connection>(m_uri);
    return *m_connection;
}

bool PostgresTable::exists() {
    return generation() != 0;
}

quint64 PostgresTable::generation() {
    pg::Connection& c = connection();
    if (!catalogueExists(c))
        return 0;
    return readGeneration(c, m_table.toUtf8());
}

tablefile::Loaded PostgresTable::readHeader(pg::Connection& c) {
    const QByteArray table = m_table.toUtf8();
    tablefile::Loaded loaded;
    if (catalogueExists(c))
        loaded.generation = readGeneration(c, table);
    if (loaded.generation == 0)
        throw Error(QStringLiteral("Cannot open \"%1\": the table does not exist").arg(where()));
    loaded.fields = readFields(c, table, where());
    return loaded;
}

void PostgresTable::requireFields(pg::Connection& c, const std::vector<FieldDef>& fields) {
    if (!sameFields(readHeader(c).fields, fields))
        conflict::fields(where());
}

tablefile::Loaded PostgresTable::read(bool withRows) {
    pg::Connection& c = connection();
    // Header and rows come from one snapshot, so the generation returned belongs to exactly these
    // rows.
    pg::Transaction tx(c, pg::Transaction::Kind::Read);
    tablefile::Loaded loaded = readHeader(c);
    if (withRows)
        readRows(c, Names(c, m_table, loaded.fields), loaded);
    tx.commit();
    return loaded;
}

void PostgresTable::scan(const std::vector<FieldDef>& fields, const std::vector<bool>& wanted,
                         int /*parts*/, const std::function<void(int, const Record&)>& visit) {
    pg::Connection& c = connection();
    pg::Transaction tx(c, pg::Transaction::Kind::Read);
    requireFields(c, fields);
    const columns::ColumnChoice read = columns::chooseColumns(fields, wanted, 1); // after __row
    // A cursor hands the rows over in batches, so that a large table is never held whole.
    c.exec("DECLARE tonvale_scan NO SCROLL CURSOR FOR " +
           Names(c, m_table, read.fields).select("ORDER BY __row"));
    std::vector<QByteArrayView> texts(fields.size());
    // Reused for each row, so visit must copy what it keeps.
    Record row;
    for (;;) {
        // 25000 rows arrive as 10000, 10000 and 5000, and a fourth, empty batch ends the loop. The
        // cursor exists only within this transaction, so commit() has to wait until then.
        const pg::Result batch = c.exec("FETCH 10000 FROM tonvale_scan");
        if (batch.rows() == 0)
            break;
        for (int r = 0; r < batch.rows(); ++r) {
            for (size_t i = 0; i < fields.size(); ++i)
                texts[i] =
                    read.columnOf[i] < 0 ? QByteArrayView() : batch.value(r, read.columnOf[i]);
            row.assign(texts);
            visit(0, row);
        }
    }
    tx.commit();
}

std::optional<Record> PostgresTable::findFirst(const std::vector<FieldDef>& fields,
                                               const std::vector<tablefile::FieldMatch>& matches) {
    pg::Connection& c = connection();
    pg::Transaction tx(c, pg::Transaction::Kind::Read);
    requireFields(c, fields);
    const Names names(c, m_table, fields);
    QByteArray where;
    std::vector<QByteArray> texts;
    // The parameter number is the size of texts after the push: two matches give WHERE first = $1
    // AND second = $2. No matches leave out the WHERE, and the first row of the table is found.
    for (const tablefile::FieldMatch& match : matches) {
        texts.push_back(match.text.toByteArray());
        where += (texts.size() == 1 ? "WHERE " : " AND ") + names.columns[size_t(match.field)] +
                 " = $" + QByteArray::number(qsizetype(texts.size()));
    }
    where += " ORDER BY __row LIMIT 1";
    const pg::Result result = c.exec(names.select(where.constData()), texts);
    std::optional<Record> found;
    if (result.rows() > 0)
        found = recordAt(result, 0, 1, int(fields.size()));
    tx.commit();
    return found;
}

tablefile::Loaded PostgresTable::load() {
    return read(true);
}

tablefile::Loaded PostgresTable::loadHeader() {
    return read(false);
}

tablefile::WriteResult PostgresTable::writeChanges(const std::vector<FieldDef>& fields,
                                                   const std::vector<std::unique_ptr<Record>>& rows,
                                                   const tablefile::Changes& changes) {
    pg::Connection& c = connection();
    // Comes before the transaction below, as it may open one of its own and PostgreSQL does not
    // nest them.
    makeCatalogue(c);
    const QByteArray table = m_table.toUtf8();
    tablefile::WriteResult result;
    pg::Transaction tx(c);
    const quint64 generation = lockTable(c, table);
    if (generation == 0) {
        writeAll(c, table, m_table, fields, rows, result);
    } else {
        if (!sameFields(readFields(c, table, where()), fields))
            conflict::fields(where());
        const Names names(c, m_table, fields);
        const int fieldCount = int(fields.size());
        // An unchanged generation shows that nobody wrote since the caller's base, so the
        // comparison is skipped. The locked catalogue row keeps other writers out until commit.
        const bool foreignWrite = generation != changes.baseGeneration;
        if (foreignWrite)
            checkForConflicts(c, names, where(), fieldCount, changes);
        applyChanges(c, names, fieldCount, changes, result);
        // Read after the changes are applied, so it holds the caller's rows and those of others.
        if (foreignWrite && changes.takeInOthers) {
            result.reloaded.emplace();
            result.reloaded->fields = fields;
            readRows(c, names, *result.reloaded);
        }
    }
    finishWrite(c, table, result);
    // The number exists only after finishWrite(), and the reloaded rows belong to it.
    if (result.reloaded)
        result.reloaded->generation = result.generation;
    tx.commit();
    return result;
}

std::unique_ptr<tablefile::Appender>
PostgresTable::beginAppend(const std::vector<FieldDef>& fields) {
    pg::Connection& c = connection();
    makeCatalogue(c);
    return std::make_unique<DatabaseAppender>(c, m_table, where(), fields);
}

tablefile::WriteResult PostgresTable::writeWhole(const std::vector<FieldDef>& fields,
                                                 const std::vector<std::unique_ptr<Record>>& rows,
                                                 std::optional<quint64> replaces) {
    pg::Connection& c = connection();
    makeCatalogue(c);
    const QByteArray table = m_table.toUtf8();
    tablefile::WriteResult result;
    pg::Transaction tx(c);
    const quint64 generation = lockTable(c, table);
    // With replaces 5 and a stored generation 9 this throws; a table never written, or a call
    // without replaces, goes ahead unchecked.
    if (generation != 0 && replaces && generation != *replaces)
        throw ConflictError(QStringLiteral("\"%1\" was written by another program since this "
                                           "table was made anew. Nothing was saved.")
                                .arg(where()));
    writeAll(c, table, m_table, fields, rows, result);
    finishWrite(c, table, result);
    tx.commit();
    return result;
}

void PostgresTable::remove() {
    pg::Connection& c = connection();
    if (!catalogueExists(c))
        return;
    pg::Transaction tx(c);
    // Deleting the catalogue row first waits for a writer that holds it, so the table is not
    // dropped in the midst of that write.
    c.exec("DELETE FROM tonvale_tables WHERE name = $1", {m_table.toUtf8()});
    c.exec("DROP TABLE IF EXISTS " + c.identifier(m_table));
    tx.commit();
}

} // namespace store
