// Writing a table file: only a table's changes, checked against what others wrote since, or
// the whole table.
#include "store/Conflict.h"
#include "store/Error.h"
#include "store/RecordColumns.h"
#include "store/Sqlite.h"
#include "store/TableFile.h"
#include "store/TableFileFormat.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace store::tablefile {

namespace {

// Returns the database it was given so that the setting can be made inside the argument from which
// the transaction is built. With spilling off, SQLite holds changed pages in its cache until
// commit instead of writing some to the file early when the cache fills.
sql::Database& keepingPages(sql::Database& db, bool keepPages) {
    // Set before the transaction begins: it does not change one under way.
    if (keepPages)
        db.exec("PRAGMA cache_spill = OFF");
    return db;
}

} // namespace

// Whether the file exists must be asked before m_db opens it, since opening for writing can create
// it. Members are initialized in the order of their declaration, so m_made has to be declared
// ahead of m_db.
WriteTransaction::WriteTransaction(const QString& path, bool keepPages)
    : m_path(path), m_made(!QFileInfo::exists(path)), m_db(path, sql::Database::Mode::Write) {
    try {
        m_tx.emplace(keepingPages(m_db, keepPages));
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the file just made
        // is cleaned up here.
        m_tx.reset();
        removeIfMadeAndEmpty();
        throw;
    }
}

WriteTransaction::~WriteTransaction() {
    // An empty m_tx is the sign of a commit, and it must be read before the reset below makes it
    // empty in either case.
    const bool committed = !m_tx;
    m_tx.reset(); // rolls back what was not committed
    if (!committed)
        removeIfMadeAndEmpty();
}

// If the commit throws, m_tx stays set, and the destructor then treats the write as not committed.
void WriteTransaction::commit() {
    m_tx->commit();
    m_tx.reset();
}

// Called once the transaction is over. A file that was there before stays, even at a size of 0.
void WriteTransaction::removeIfMadeAndEmpty() {
    // A first write cut short (a full disk) leaves the empty file it began: the folder stays as
    // it was.
    if (m_made && QFileInfo(m_path).size() == 0)
        QFile::remove(m_path);
}

void EndWrite::operator()(WriteTransaction* write) const {
    delete write;
}

// Unlike the writes that open their own transaction below, this one keeps its pages in memory. It
// stays open until the caller hands it to one of them or drops it, which rolls it back.
BegunWrite beginWrite(const QString& path) {
    return BegunWrite(new WriteTransaction(path, true));
}

// Reads through the write's own connection, so the answer holds for the transaction under way. A
// file without the expected application id counts as generation 0.
quint64 generationWithin(WriteTransaction& write) {
    sql::Database& db = write.db();
    return format::pragmaValue(db, "application_id") == format::applicationId
               ? format::readGeneration(db)
               : 0;
}

// A write already begun is used as it is, and path and keepPages are then ignored: it must have
// been begun on the same path.
BegunWrite writeOf(const QString& path, BegunWrite begun, bool keepPages) {
    return begun ? std::move(begun) : BegunWrite(new WriteTransaction(path, keepPages));
}

using namespace format;

namespace {

void applyChanges(sql::Database& db, const std::vector<FieldDef>& fields, const Changes& changes,
                  WriteResult& result) {
    if (!changes.deleted->empty()) {
        sql::Statement del(db, "DELETE FROM records WHERE __row = ?");
        for (const auto& row : *changes.deleted) {
            del.bindInteger(1, row->rowId);
            del.step();
            del.reset();
        }
    }
    // Sorted in a copy, so the caller's list keeps its order. Added rows are thus inserted by seq:
    // rows with seq 7 and 3 go in as 3, then 7.
    std::vector<Record*> dirty = *changes.dirty;
    std::sort(dirty.begin(), dirty.end(),
              [](const Record* a, const Record* b) { return a->seq < b->seq; });
    std::unique_ptr<sql::Statement> update;
    std::unique_ptr<sql::Statement> insert;
    for (Record* row : dirty) {
        // A row id of 0 marks a row not yet stored. Each statement is prepared when the first row
        // needs it and then reused for the rest.
        if (row->rowId != 0) {
            if (!update)
                update = std::make_unique<sql::Statement>(db, updateSql(fields));
            columns::bind(*update, 1, fields, *row);
            // The row id follows the fields: with 3 fields they take parameters 1 to 3 and the id
            // takes 4.
            update->bindInteger(int(fields.size()) + 1, row->rowId);
            update->step();
            update->reset();
        } else {
            if (!insert)
                insert = std::make_unique<sql::Statement>(db, insertSql(fields, false));
            columns::bind(*insert, 1, fields, *row);
            insert->step();
            insert->reset();
            // The new id is handed back in the result and not set in the record here, because the
            // transaction can still be rolled back.
            result.rowIds.emplace_back(row, db.lastInsertRowId());
        }
    }
}

// Every row this write changes or deletes must still hold, in the file, its text at the base
// generation.
void checkForConflicts(sql::Database& db, const std::vector<FieldDef>& fields,
                       const Changes& changes) {
    const int fieldCount = int(fields.size());
    sql::Statement select(db, selectSql(fields, "WHERE __row = ?"));
    // A row without a kept original is passed over. The steps after each conflict call count on it
    // throwing: there would be no row to read after a failed step.
    const auto check = [&](qint64 rowId) {
        const auto original = changes.originals->find(rowId);
        if (original == changes.originals->end())
            return;
        select.bindInteger(1, rowId);
        if (!select.step())
            conflict::row(db.path(), rowId, original->second, fieldCount, true);
        if (columns::read(select, 1, fields).packed() != QByteArrayView(original->second))
            conflict::row(db.path(), rowId, original->second, fieldCount, false);
        select.reset();
    };
    for (const auto& row : *changes.deleted)
        check(row->rowId);
    for (const Record* row : *changes.dirty) {
        if (row->rowId != 0)
            check(row->rowId);
    }
}

// No two rows of the file hold the key of a row whose key this write makes new.
void checkUniqueKey(sql::Database& db, const std::vector<FieldDef>& fields,
                    const Changes& changes) {
    const std::vector<const Record*> rows = conflict::rowsWithNewKeys(changes);
    if (rows.empty())
        return;
    QByteArray where;
    // For a key of two fields this gives WHERE first IS ?1 AND second IS ?2, with the names
    // quoted. IS also matches null with null, which = would not.
    for (size_t i = 0; i < changes.uniqueKey.size(); ++i)
        where += (i == 0 ? " WHERE " : " AND ") +
                 columns::quotedName(fields[size_t(changes.uniqueKey[i])]) + " IS ?" +
                 QByteArray::number(i + 1);
    sql::Statement count(db, "SELECT count(*) FROM records" + where);
    for (const Record* row : rows) {
        for (size_t i = 0; i < changes.uniqueKey.size(); ++i) {
            const int field = changes.uniqueKey[i];
            columns::bindValue(count, int(i) + 1, fields[size_t(field)], row->raw(field));
        }
        count.step();
        // The changes are already in the file at this point, so the row counts itself: 1 means the
        // key is its own, 2 that another row holds it too.
        if (count.columnInteger(0) > 1)
            conflict::keyTaken(db.path(), fields, changes.uniqueKey, *row);
        count.reset();
    }
}

} // namespace

WriteResult writeChanges(const QString& path, const std::vector<FieldDef>& fields,
                         const std::vector<std::unique_ptr<Record>>& rows, const Changes& changes,
                         BegunWrite begun) {
    const BegunWrite write = writeOf(path, std::move(begun), false);
    sql::Database& db = write->db();
    WriteResult result;
    const bool ours = isTableFile(db);
    if (!ours) {
        writeAll(db, fields, rows, result);
    } else {
        requireColumnsOf(db, path, fields);
        // An equal generation means no one wrote since the baseline, and the comparison row by row
        // can be skipped.
        const bool foreignWrite = readGeneration(db) != changes.baseGeneration;
        if (foreignWrite)
            checkForConflicts(db, fields, changes);
        // The conflict check has to come before this, as afterwards the file would hold this
        // table's own values. The key check comes after, to see the final rows. An exception from
        // either leaves by way of the destructor, which rolls everything back.
        applyChanges(db, fields, changes, result);
        checkUniqueKey(db, fields, changes);
        if (foreignWrite && changes.takeInOthers) {
            result.reloaded.emplace();
            // Read after the changes are applied, so the reloaded rows hold both the others'
            // writes and this table's. Their generation is known only once finishWrite has run.
            result.reloaded->fields = readFields(db); // with those added since, if any
            readRows(db, *result.reloaded);
        }
    }
    finishWrite(db, ours, result);
    if (result.reloaded)
        result.reloaded->generation = result.generation;
    write->commit();
    return result;
}

quint64 addFields(const QString& path, const std::vector<FieldDef>& fields,
                  const std::vector<FieldDef>& added, BegunWrite begun) {
    const BegunWrite write = writeOf(path, std::move(begun), false);
    sql::Database& db = write->db();
    if (!isTableFile(db))
        conflict::fields(path);
    std::vector<FieldDef> all = fields;
    all.insert(all.end(), added.begin(), added.end());
    // Another program may have added them first: then nothing is written.
    if (!sameFields(readFields(db), all) && !sameFields(readFields(db), fields))
        conflict::fields(path);
    WriteResult result;
    // The write is finished only when requireColumnsOf reports that it changed the file. Otherwise
    // the generation already there is returned.
    if (requireColumnsOf(db, path, all))
        finishWrite(db, true, result);
    else
        result.generation = readGeneration(db);
    write->commit();
    return result.generation;
}

WriteResult writeWhole(const QString& path, const std::vector<FieldDef>& fields,
                       const std::vector<std::unique_ptr<Record>>& rows,
                       std::optional<quint64> replaces, std::optional<quint64> generation,
                       BegunWrite begun) {
    const BegunWrite write = writeOf(path, std::move(begun), false);
    sql::Database& db = write->db();
    WriteResult result;
    const bool ours = isTableFile(db);
    // Without a value in replaces the file is overwritten unchecked. With 5 in it, a file now at
    // generation 6 is refused.
    if (ours && replaces && readGeneration(db) != *replaces)
        conflict::writtenSinceMadeAnew(path);
    writeAll(db, fields, rows, result);
    finishWrite(db, ours, result, generation);
    write->commit();
    return result;
}

void indexFields(const QString& path, const std::vector<FieldDef>& fields,
                 const std::vector<int>& indexed) {
    sql::Database db(path, sql::Database::Mode::Write);
    sql::Transaction tx(db);
    if (!isTableFile(db) || !sameFields(readFields(db), fields))
        conflict::fields(path);
    for (int field : indexed) {
        const FieldDef& def = fields[size_t(field)];
        // An index is named by its field, so asking for the same field twice finds the first index
        // and does nothing. finishWrite is not called here, as the rows stay the same.
        const QByteArray sql = "CREATE INDEX IF NOT EXISTS " +
                               columns::quotedName(FieldDef{QStringLiteral("by ") + def.name}) +
                               " ON records(" + columns::quotedName(def) + ")";
        db.exec(sql.constData());
    }
    tx.commit();
}

} // namespace store::tablefile
