/*
 * Loads, scans and writes one table in PostgreSQL. Reads of fields or rows go through reading(),
 * which joins a write already begun or else opens a read transaction of its own. Writes take their
 * transaction from writeTransaction(); those completed here then lock the table, learn its
 * generation, where 0 stands for a table that does not exist, and commit last, so that an
 * exception on the way leaves the write uncommitted. beginWrite() takes the lock early and parks
 * the transaction in m_begun, from which the next write takes it or abandonWrite() drops it.
 */
#include "store/PostgresTable.h"

#include "store/Conflict.h"
#include "store/Error.h"
#include "store/Postgres.h"
#include "store/PostgresCatalogue.h"
#include "store/RecordColumns.h"

#include <QFileInfo>
#include <algorithm>

namespace store {

using namespace pgtable;

namespace {

// Fetches the current state of the stored rows this write deletes or changes and compares each
// with its original. It has to run before applyChanges(), which overwrites the very rows compared
// here.
void checkForConflicts(pg::Connection& c, const Names& names, const QString& where, int fieldCount,
                       const tablefile::Changes& changes) {
    std::vector<qint64> ids;
    for (const auto& row : *changes.deleted)
        ids.push_back(row->rowId);
    // A row with id 0 has never been stored, so nobody else can have changed it.
    for (const Record* row : *changes.dirty) {
        if (row->rowId != 0)
            ids.push_back(row->rowId);
    }
    // Without an original there is nothing to compare a row with, so its id drops out.
    std::erase_if(ids, [&](qint64 id) { return !changes.originals->contains(id); });
    if (ids.empty())
        return;
    const pg::Result r = c.exec(names.select("WHERE __row = ANY($1::bigint[])"), {idArray(ids)});
    std::unordered_map<qint64, int> found;
    for (int i = 0; i < r.rows(); ++i)
        found.emplace(r.integer(i, 0), i);
    // In ascending order the conflict reported first is the one with the lowest row id, whatever
    // order the changes came in.
    std::sort(ids.begin(), ids.end());
    for (qint64 id : ids) {
        const QByteArray& original = changes.originals->at(id);
        const auto at = found.find(id);
        // This relies on conflict::row() not returning: at is the end iterator here, and the
        // comparison below reads through it.
        if (at == found.end())
            conflict::row(where, id, original, fieldCount, true);
        // Column 0 of the result is __row, so the fields start at column 1.
        if (recordAt(r, at->second, 1, fieldCount).packed() != QByteArrayView(original))
            conflict::row(where, id, original, fieldCount, false);
    }
}

// Deletes in one statement, then updates or inserts the dirty rows one by one. The ids of inserted
// rows go into result.rowIds beside their records; the records themselves are not touched here.
void applyChanges(pg::Connection& c, const Names& names, int fieldCount,
                  const tablefile::Changes& changes, tablefile::WriteResult& result) {
    if (!changes.deleted->empty()) {
        std::vector<qint64> ids;
        for (const auto& row : *changes.deleted)
            ids.push_back(row->rowId);
        c.exec("DELETE FROM " + names.table + " WHERE __row = ANY($1::bigint[])", {idArray(ids)});
    }
    // The pointers are copied because the caller's list must keep its order. Working in seq order
    // lets ids handed out in ascending order follow the table's own order, which scan() and
    // findFirst() read back by __row.
    std::vector<Record*> dirty = *changes.dirty;
    std::sort(dirty.begin(), dirty.end(),
              [](const Record* a, const Record* b) { return a->seq < b->seq; });
    // With two columns a and b the texts become "UPDATE t SET a = $1, b = $2 WHERE __row = $3" and
    // "INSERT INTO t(a, b) VALUES($1, $2) RETURNING __row". Both take the field texts in the same
    // positions, so one parameter list serves either; an update only adds the row id at the end.
    QByteArray update = "UPDATE " + names.table + " SET ";
    QByteArray insert = "INSERT INTO " + names.table + "(" + names.columnList() + ") VALUES(";
    for (int i = 0; i < fieldCount; ++i) {
        const QByteArray position = "$" + QByteArray::number(i + 1);
        update += (i == 0 ? "" : ", ") + names.columns[size_t(i)] + " = " + position;
        insert += (i == 0 ? "" : ", ") + position;
    }
    update += " WHERE __row = $" + QByteArray::number(fieldCount + 1);
    insert += ") RETURNING __row";
    // SQL has no empty VALUES list, so a table without fields needs this form to get a row at all.
    if (fieldCount == 0)
        insert = "INSERT INTO " + names.table + " DEFAULT VALUES RETURNING __row";
    for (Record* row : dirty) {
        std::vector<QByteArray> params;
        params.reserve(size_t(fieldCount) + 1);
        appendTexts(params, *row, fieldCount);
        if (row->rowId != 0) {
            // An UPDATE with nothing to set is not valid SQL, and such a row has nothing to
            // change.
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
// No two rows of the table hold the key of a row whose key this write makes new.
void checkUniqueKey(pg::Connection& c, const Names& names, const QString& where,
                    const std::vector<FieldDef>& fields, const tablefile::Changes& changes) {
    // Runs after applyChanges(), so the count below includes the row itself: 1 means that the key
    // is free, 2 that another row holds it too.
    const std::vector<const Record*> rows = conflict::rowsWithNewKeys(changes);
    if (rows.empty())
        return;
    // For a unique key of fields 0 and 2 this ends in "WHERE a = $1 AND c = $2", and the key texts
    // below are pushed in that same order.
    QByteArray sql = "SELECT count(*) FROM " + names.table;
    for (size_t i = 0; i < changes.uniqueKey.size(); ++i)
        sql += (i == 0 ? " WHERE " : " AND ") + names.columns[size_t(changes.uniqueKey[i])] +
               " = $" + QByteArray::number(i + 1);
    for (const Record* row : rows) {
        std::vector<QByteArray> key;
        for (int field : changes.uniqueKey)
            key.push_back(row->raw(field).toByteArray());
        if (c.execPrepared(sql, key).integer(0, 0) > 1)
            conflict::keyTaken(where, fields, changes.uniqueKey, *row);
    }
}

} // namespace

PostgresTable::PostgresTable(const QString& uri, const QString& path)
    : m_uri(uri), m_path(path), m_table(tableName(path)) {}

PostgresTable::~PostgresTable() = default;

// Only the last suffix is cut off and the directory does not count: "x/UFTRS.CDS" and
// "y/uftrs.dat" both name the table uftrs.
QString PostgresTable::tableName(const QString& path) {
    return QFileInfo(path).completeBaseName().toLower();
}

QString PostgresTable::where() const {
    return QStringLiteral("%1 in %2").arg(m_table, pg::displayName(m_uri));
}

// A connection that broke during a begun write is kept, because m_begun still refers to it; the
// write then fails rather than going on elsewhere without its lock.
pg::Connection& PostgresTable::connection() {
    if (!m_begun && (!m_connection || !m_connection->usable()))
        m_connection = std::make_unique<pg::Connection>(m_uri);
    return *m_connection;
}

void PostgresTable::beginWrite() {
    if (m_begun)
        return;
    pg::Connection& c = connection();
    // The catalogue is made before the transaction starts, so abandoning the write does not undo
    // it.
    makeCatalogue(c);
    auto tx = std::make_unique<pg::Transaction>(c);
    lockTable(c, m_table.toUtf8());
    // Set only once the lock is held: if lockTable() throws, the local transaction ends and no
    // write counts as begun.
    m_begun = std::move(tx);
}

void PostgresTable::abandonWrite() {
    m_begun.reset();
}

// Moving m_begun out empties it, so a begun write serves one operation, whether that succeeds or
// throws. From then on connection() may replace the connection, which is why callers fetch c once,
// beforehand.
std::unique_ptr<pg::Transaction> PostgresTable::writeTransaction(pg::Connection& c) {
    if (m_begun)
        return std::move(m_begun);
    makeCatalogue(c);
    return std::make_unique<pg::Transaction>(c);
}

// The return type is deduced, so this definition must stand above its callers. Within a begun
// write nothing is committed here, since that would release the lock.
template <class Read> auto PostgresTable::reading(Read read) {
    pg::Connection& c = connection();
    if (m_begun)
        return read(c);
    pg::Transaction tx(c, pg::Transaction::Kind::Read);
    auto result = read(c);
    tx.commit();
    return result;
}

bool PostgresTable::exists() {
    return generation() != 0;
}

quint64 PostgresTable::generation() {
    pg::Connection& c = connection();
    // Asked first because a query on a catalogue that does not exist would be an error, not a
    // generation of 0.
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
    if (!fieldsStartWith(readHeader(c).fields, fields))
        conflict::fields(where());
}

tablefile::Loaded PostgresTable::read(bool withRows) {
    return reading([&](pg::Connection& c) {
        tablefile::Loaded loaded = readHeader(c);
        if (withRows)
            readRows(c, Names(c, m_table, loaded.fields), loaded);
        return loaded;
    });
}

namespace {

// The scan's cursor, closed when the scan ends: a write begun goes on after it.
struct ScanCursor {
    // PostgreSQL allows such a cursor only inside a transaction, which reading() provides. The
    // name is fixed, so a second scan cannot be open on the same connection, and visit must not
    // start one.
    ScanCursor(pg::Connection& on, const QByteArray& select) : c(on) {
        c.exec("DECLARE tonvale_scan NO SCROLL CURSOR FOR " + select);
    }
    // An exception must not leave a destructor, as that would end the program.
    ~ScanCursor() {
        try {
            if (c.usable())
                c.exec("CLOSE tonvale_scan");
        } catch (const Error&) {
            // A transaction that failed has no cursor left to close.
        }
    }
    ScanCursor(const ScanCursor&) = delete;
    ScanCursor& operator=(const ScanCursor&) = delete;
    pg::Connection& c;
};

} // namespace

void PostgresTable::scan(const std::vector<FieldDef>& fields, const std::vector<bool>& wanted,
                         int /*parts*/, const std::function<void(int, const Record&)>& visit) {
    reading([&](pg::Connection& c) {
        requireFields(c, fields);
        // With fields A, B, C and only A and C wanted, columnOf is 1, -1, 2. B still gets its
        // place in texts, as an empty text, so field numbers stay those of the whole table.
        const columns::ColumnChoice read = columns::chooseColumns(fields, wanted, 1); // after __row
        // A cursor hands the rows over in batches, so that a large table is never held whole.
        const ScanCursor cursor(c, Names(c, m_table, read.fields).select("ORDER BY __row"));
        std::vector<QByteArrayView> texts(fields.size());
        Record row;
        for (;;) {
            const pg::Result batch = c.exec("FETCH 10000 FROM tonvale_scan");
            // The end shows only as an empty batch: 25,000 rows take fetches of 10,000, 10,000,
            // 5,000 and 0.
            if (batch.rows() == 0)
                break;
            for (int r = 0; r < batch.rows(); ++r) {
                for (size_t i = 0; i < fields.size(); ++i)
                    texts[i] =
                        read.columnOf[i] < 0 ? QByteArrayView() : batch.value(r, read.columnOf[i]);
                // The texts point into batch, so they are packed into row before the batch goes.
                // The same row is filled again each time, so visit must copy what it wants to
                // keep.
                row.assign(texts);
                visit(0, row);
            }
        }
        // reading() stores the result in a variable, so the function has to return some value.
        return true;
    });
}

std::optional<Record> PostgresTable::findFirst(const std::vector<FieldDef>& fields,
                                               const std::vector<tablefile::FieldMatch>& matches) {
    return reading([&](pg::Connection& c) {
        requireFields(c, fields);
        const Names names(c, m_table, fields);
        QByteArray where;
        std::vector<QByteArray> texts;
        // Each text is pushed first, so the size of texts is its parameter number. Matches on
        // fields 0 and 3 give "WHERE a = $1 AND d = $2"; with no matches the first row of the
        // table is found.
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
        return found;
    });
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
    const std::unique_ptr<pg::Transaction> tx = writeTransaction(c);
    const QByteArray table = m_table.toUtf8();
    tablefile::WriteResult result;
    const quint64 generation = lockTable(c, table);
    // The table does not exist yet, so all rows are written, not just the changes.
    if (generation == 0) {
        writeAll(c, table, m_table, fields, rows, result);
    } else {
        std::vector<FieldDef> stored = readFields(c, table, where());
        if (requireColumns(c, m_table, where(), stored, fields))
            stored = fields;
        const Names names(c, m_table, fields);
        const int fieldCount = int(fields.size());
        // A base generation of 7 against a locked one of 9 means that others have written since.
        // The lock keeps further writers out, so what is checked now still holds at the commit.
        const bool foreignWrite = generation != changes.baseGeneration;
        if (foreignWrite)
            checkForConflicts(c, names, where(), fieldCount, changes);
        applyChanges(c, names, fieldCount, changes, result);
        checkUniqueKey(c, names, where(), fields, changes);
        // Read after the changes are applied, so the reloaded rows contain this write as well as
        // those of others.
        if (foreignWrite && changes.takeInOthers) {
            result.reloaded.emplace();
            result.reloaded->fields = stored; // with those added since, if any
            readRows(c, Names(c, m_table, stored), *result.reloaded);
        }
    }
    finishWrite(c, table, result);
    // The new generation is known only after finishWrite().
    if (result.reloaded)
        result.reloaded->generation = result.generation;
    tx->commit();
    return result;
}

std::unique_ptr<tablefile::Appender>
PostgresTable::beginAppend(const std::vector<FieldDef>& fields) {
    pg::Connection& c = connection();
    std::unique_ptr<pg::Transaction> tx = writeTransaction(c);
    // The appender takes over the transaction, but the connection under it stays owned here, so
    // this object must outlive the appender.
    return pgtable::beginAppend(c, m_table, where(), fields, std::move(tx));
}

quint64 PostgresTable::addFields(const std::vector<FieldDef>& fields,
                                 const std::vector<FieldDef>& added) {
    pg::Connection& c = connection();
    const std::unique_ptr<pg::Transaction> tx = writeTransaction(c);
    const QByteArray table = m_table.toUtf8();
    const quint64 generation = lockTable(c, table);
    if (generation == 0)
        conflict::fields(where());
    const std::vector<FieldDef> stored = readFields(c, table, where());
    std::vector<FieldDef> all = fields;
    all.insert(all.end(), added.begin(), added.end());
    // Another program may have added them first: then nothing is written.
    if (!sameFields(stored, all) && !sameFields(stored, fields))
        conflict::fields(where());
    tablefile::WriteResult result;
    // Stays the answer when the columns were already there: at generation 5 the call then returns
    // 5 and finishWrite() is not run.
    result.generation = generation;
    if (requireColumns(c, m_table, where(), stored, all))
        finishWrite(c, table, result);
    tx->commit();
    return result.generation;
}

tablefile::WriteResult PostgresTable::writeWhole(const std::vector<FieldDef>& fields,
                                                 const std::vector<std::unique_ptr<Record>>& rows,
                                                 std::optional<quint64> replaces) {
    pg::Connection& c = connection();
    const std::unique_ptr<pg::Transaction> tx = writeTransaction(c);
    const QByteArray table = m_table.toUtf8();
    tablefile::WriteResult result;
    const quint64 generation = lockTable(c, table);
    // With replaces 4 a table at generation 5 is refused, while a missing table is simply written.
    // Without replaces whatever is there gets replaced.
    if (generation != 0 && replaces && generation != *replaces)
        conflict::writtenSinceMadeAnew(where());
    writeAll(c, table, m_table, fields, rows, result);
    finishWrite(c, table, result);
    tx->commit();
    return result;
}

} // namespace store
