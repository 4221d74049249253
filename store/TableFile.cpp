#include "store/TableFile.h"

#include "store/Conflict.h"
#include "store/Error.h"
#include "store/RecordColumns.h"
#include "store/Sqlite.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <string>
#include <thread>

namespace store::tablefile {
namespace {

constexpr int applicationId = 0x546f6e76; // "Tonv"
// Version 1 kept each row as one value of its packed texts; version 2 keeps each field in
// a column of its own. Version 1 files are read as they are and rewritten as version 2 by
// their next write.
constexpr int packedRowsVersion = 1;
constexpr int formatVersion = 2;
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

// A file of a newer format than this program's is neither read nor written: its rows may
// mean what this program cannot tell.
void requireKnownFormat(sql::Database& db, const QString& path) {
    const int version = pragmaValue(db, "user_version");
    if (version > formatVersion)
        throw Error(QStringLiteral("\"%1\" is a table file of format %2, newer than the format "
                                   "%3 this program reads and writes; it is left as it is.")
                        .arg(path, QString::number(version), QString::number(formatVersion)));
}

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

quint64 readGeneration(sql::Database& db) {
    sql::Statement st(db, "SELECT value FROM tonvale_meta WHERE key = 'generation'");
    return st.step() ? QString::fromUtf8(st.columnText(0)).toULongLong() : 0;
}

void writeGeneration(sql::Database& db, quint64 generation) {
    sql::Statement st(db, "INSERT OR REPLACE INTO tonvale_meta(key, value) "
                          "VALUES('generation', ?)");
    const QByteArray text = QByteArray::number(generation);
    st.bindText(1, text);
    st.step();
}

quint64 newGeneration() {
    quint64 g = 0;
    while (g == 0)
        g = QRandomGenerator::system()->generate64();
    return g;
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

void markFormat(sql::Database& db) {
    db.exec(QByteArray("PRAGMA user_version = " + QByteArray::number(formatVersion)).constData());
}

void createRecords(sql::Database& db, const char* table, const std::vector<FieldDef>& fields) {
    QByteArray sql = QByteArray("CREATE TABLE ") + table + "(__row INTEGER PRIMARY KEY";
    for (const FieldDef& field : fields)
        sql += ", " + columns::quotedName(field);
    db.exec((sql + ")").constData());
}

// An INSERT of rows rows at once into table.
QByteArray insertSql(const std::vector<FieldDef>& fields, bool withRowId,
                     const char* table = "records", size_t rows = 1) {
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

QByteArray updateSql(const std::vector<FieldDef>& fields) {
    QByteArray sql = "UPDATE records SET ";
    for (size_t i = 0; i < fields.size(); ++i)
        sql += (i == 0 ? "" : ", ") + columns::quotedName(fields[i]) + " = ?";
    return sql + " WHERE __row = ?";
}

QByteArray selectSql(const std::vector<FieldDef>& fields, const char* where) {
    return "SELECT __row, " + columns::nameList(fields) + " FROM records " + where;
}

void writeAll(sql::Database& db, const std::vector<FieldDef>& fields,
              const std::vector<std::unique_ptr<Record>>& rows, WriteResult& result) {
    db.exec("DROP TABLE IF EXISTS records");
    db.exec("DROP TABLE IF EXISTS tonvale_fields");
    db.exec("CREATE TABLE IF NOT EXISTS tonvale_meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    db.exec("CREATE TABLE tonvale_fields(position INTEGER PRIMARY KEY, name TEXT NOT NULL, "
            "type TEXT NOT NULL, size INTEGER NOT NULL)");
    {
        sql::Statement st(db, "INSERT INTO tonvale_fields VALUES(?, ?, ?, ?)");
        for (size_t i = 0; i < fields.size(); ++i) {
            const QByteArray name = fields[i].name.toUtf8();
            const QByteArray type = typeName(fields[i].type).toUtf8();
            st.bindInteger(1, qint64(i));
            st.bindText(2, name);
            st.bindText(3, type);
            st.bindInteger(4, fields[i].size);
            st.step();
            st.reset();
        }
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

// Rewrites the rows of a version 1 file as columns, keeping their row ids.
void convertToColumns(sql::Database& db, const std::vector<FieldDef>& fields) {
    createRecords(db, "records_columns", fields);
    {
        sql::Statement insert(db, insertSql(fields, true, "records_columns"));
        sql::Statement select(db, "SELECT __row, data FROM records ORDER BY __row");
        while (select.step()) {
            const std::optional<Record> row =
                Record::fromPacked(select.columnBlob(1), int(fields.size()));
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
    markFormat(db);
}

// The file's fields must be fields; a version-1 file is rewritten as columns first.
void requireColumnsOf(sql::Database& db, const QString& path, const std::vector<FieldDef>& fields) {
    if (!sameFields(readFields(db), fields))
        conflict::fields(path);
    if (pragmaValue(db, "user_version") == packedRowsVersion)
        convertToColumns(db, fields);
}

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
    std::vector<Record*> dirty = *changes.dirty;
    std::sort(dirty.begin(), dirty.end(),
              [](const Record* a, const Record* b) { return a->seq < b->seq; });
    std::unique_ptr<sql::Statement> update;
    std::unique_ptr<sql::Statement> insert;
    for (Record* row : dirty) {
        if (row->rowId != 0) {
            if (!update)
                update = std::make_unique<sql::Statement>(db, updateSql(fields));
            columns::bind(*update, 1, fields, *row);
            update->bindInteger(int(fields.size()) + 1, row->rowId);
            update->step();
            update->reset();
        } else {
            if (!insert)
                insert = std::make_unique<sql::Statement>(db, insertSql(fields, false));
            columns::bind(*insert, 1, fields, *row);
            insert->step();
            insert->reset();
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

// True for a table file; false for a file that holds nothing yet, which the write makes one.
// Another database is refused.
bool isTableFile(sql::Database& db) {
    const bool ours = pragmaValue(db, "application_id") == applicationId;
    if (!ours && schemaObjects(db) > 0)
        notATableFile(db.path());
    if (ours)
        requireKnownFormat(db, db.path());
    return ours;
}

void finishWrite(sql::Database& db, bool ours, WriteResult& result) {
    result.generation = newGeneration();
    writeGeneration(db, result.generation);
    if (!ours)
        db.exec(
            QByteArray("PRAGMA application_id = " + QByteArray::number(applicationId)).constData());
}

} // namespace

namespace {

// Reads the file's header in one read transaction and then, within it, calls readBody.
template <class Body> Loaded read(const QString& path, Body readBody) {
    if (!QFileInfo(path).isFile())
        throw Error(QStringLiteral("Cannot open \"%1\": the file does not exist").arg(path));
    sql::Database db(path, sql::Database::Mode::Read);
    Loaded loaded;
    try {
        sql::Transaction read(db, false);
        if (pragmaValue(db, "application_id") != applicationId)
            notATableFile(path);
        requireKnownFormat(db, path);
        loaded.fields = readFields(db);
        loaded.generation = readGeneration(db);
        readBody(db, loaded);
        read.commit();
    } catch (const Error& e) {
        if (e.message().contains(path))
            throw;
        throw Error(QStringLiteral("Cannot read \"%1\": %2").arg(path, e.message()));
    }
    return loaded;
}

// Reads the chosen columns of the rows whose ids lie from first to last into visit, in row id
// order; when stop is given, until it is set.
void scanColumns(sql::Database& db, const std::vector<FieldDef>& fields,
                 const columns::ColumnChoice& read, qint64 first, qint64 last,
                 const std::atomic<bool>* stop, const std::function<void(const Record&)>& visit) {
    sql::Statement st(db, "SELECT " + columns::nameList(read.fields) +
                              " FROM records WHERE __row BETWEEN ?1 AND ?2 ORDER BY __row");
    st.bindInteger(1, first);
    st.bindInteger(2, last);
    Record row;
    while ((!stop || !stop->load(std::memory_order_relaxed)) && st.step()) {
        columns::readInto(st, read.columnOf, fields, row);
        visit(row);
    }
}

void scanRows(sql::Database& db, const std::vector<FieldDef>& fields,
              const std::vector<bool>& wanted, const std::function<void(const Record&)>& visit) {
    const int fieldCount = int(fields.size());
    if (pragmaValue(db, "user_version") == packedRowsVersion) {
        forEachPackedRow(db, fieldCount, [&](Record&& row, qint64) { visit(row); });
        return;
    }
    const columns::ColumnChoice read = columns::chooseColumns(fields, wanted, 0);
    if (read.fields.empty()) {
        sql::Statement st(db, "SELECT __row FROM records ORDER BY __row");
        const Record empty(fieldCount);
        while (st.step())
            visit(empty);
        return;
    }
    scanColumns(db, fields, read, std::numeric_limits<qint64>::min(),
                std::numeric_limits<qint64>::max(), nullptr, visit);
}

// Calls readBody(db, header) within the read transaction of a file that holds fields.
template <class Body>
void readWithFields(const QString& path, const std::vector<FieldDef>& fields, Body readBody) {
    read(path, [&](sql::Database& db, const Loaded& header) {
        if (!sameFields(header.fields, fields))
            conflict::fields(path);
        readBody(db, header);
    });
}

} // namespace

namespace {

// Rows per part below which a table is read in one go: a thread and a connection cost more
// than they save.
constexpr qint64 minRowsPerPart = 20000;

// A second connection to a file, reading it as it was when the first began to read: while the
// first holds its read lock no writer can commit, so a connection that takes its own read lock
// now sees the same rows. One that would have to wait for the lock (a writer is about to
// commit) is not made: waiting there could hold the writer up until its busy timeout.
struct SnapshotReader {
    SnapshotReader(const QString& path, quint64 generation)
        : db(path, sql::Database::Mode::Read), transaction(db, false) {
        db.setBusyTimeout(0);
        if (readGeneration(db) != generation)
            throw Error(QStringLiteral("\"%1\" changed while it was read").arg(path));
        db.setBusyTimeout(sql::Database::defaultBusyTimeout);
    }
    sql::Database db;
    sql::Transaction transaction;
};

// Up to count more readers of the file at generation; fewer when one cannot be made.
std::vector<std::unique_ptr<SnapshotReader>> moreReaders(const QString& path, quint64 generation,
                                                         int count) {
    std::vector<std::unique_ptr<SnapshotReader>> readers;
    try {
        while (int(readers.size()) < count)
            readers.push_back(std::make_unique<SnapshotReader>(path, generation));
    } catch (const Error&) {
    }
    return readers;
}

} // namespace

void scan(const QString& path, const std::vector<FieldDef>& fields, const std::vector<bool>& wanted,
          int parts, const std::function<void(int, const Record&)>& visit) {
    readWithFields(path, fields, [&](sql::Database& db, const Loaded& header) {
        const auto inOneGo = [&] {
            scanRows(db, fields, wanted, [&](const Record& row) { visit(0, row); });
        };
        const columns::ColumnChoice read = columns::chooseColumns(fields, wanted, 0);
        // An SQLite built without threads cannot have two connections at work at once.
        if (parts < 2 || read.fields.empty() || !sql::threadsAllowed() ||
            pragmaValue(db, "user_version") == packedRowsVersion)
            return inOneGo();
        // Each of min() and max() alone is one step down the table's tree; asked for
        // together, they would read every row.
        sql::Statement bounds(db, "SELECT (SELECT min(__row) FROM records), "
                                  "(SELECT max(__row) FROM records)");
        bounds.step();
        const qint64 low = bounds.columnInteger(0);
        const qint64 span = bounds.columnInteger(1) - low + 1;
        parts = int(std::min<qint64>(parts, span / minRowsPerPart));
        const std::vector<std::unique_ptr<SnapshotReader>> readers =
            parts < 2 ? std::vector<std::unique_ptr<SnapshotReader>>()
                      : moreReaders(path, header.generation, parts - 1);
        if (readers.empty())
            return inOneGo();
        parts = int(readers.size()) + 1;
        std::atomic<bool> stop = false;
        std::vector<std::exception_ptr> errors(static_cast<size_t>(parts));
        const auto readPart = [&](int part, sql::Database& on) {
            try {
                scanColumns(on, fields, read, low + span * part / parts,
                            low + span * (part + 1) / parts - 1, &stop,
                            [&](const Record& row) { visit(part, row); });
            } catch (...) {
                errors[size_t(part)] = std::current_exception();
                stop = true;
            }
        };
        {
            std::vector<std::jthread> threads;
            for (int part = 1; part < parts; ++part)
                threads.emplace_back(readPart, part, std::ref(readers[size_t(part - 1)]->db));
            readPart(0, db);
        }
        for (const std::exception_ptr& error : errors) {
            if (error)
                std::rethrow_exception(error);
        }
    });
}

std::optional<Record> findFirst(const QString& path, const std::vector<FieldDef>& fields,
                                const std::vector<FieldMatch>& matches) {
    std::optional<Record> found;
    readWithFields(path, fields, [&](sql::Database& db, const Loaded&) {
        if (pragmaValue(db, "user_version") == packedRowsVersion) {
            scanRows(db, fields, {}, [&](const Record& row) {
                if (!found && std::all_of(matches.begin(), matches.end(), [&](const FieldMatch& m) {
                        return row.raw(m.field) == m.text;
                    }))
                    found = row;
            });
            return;
        }
        QByteArray where;
        for (size_t i = 0; i < matches.size(); ++i)
            where += (i == 0 ? " WHERE " : " AND ") +
                     columns::quotedName(fields[size_t(matches[i].field)]) + " = ?" +
                     QByteArray::number(i + 1);
        sql::Statement st(db, "SELECT " + columns::nameList(fields) + " FROM records" + where +
                                  " ORDER BY __row LIMIT 1");
        for (size_t i = 0; i < matches.size(); ++i)
            columns::bindValue(st, int(i) + 1, fields[size_t(matches[i].field)], matches[i].text);
        if (st.step())
            found = columns::read(st, 0, fields);
    });
    return found;
}

Loaded load(const QString& path) {
    return read(path, [](sql::Database& db, Loaded& loaded) { readRows(db, loaded); });
}

Loaded loadHeader(const QString& path) {
    return read(path, [](sql::Database&, const Loaded&) {});
}

quint64 generation(const QString& path) {
    if (!QFileInfo(path).isFile())
        return 0;
    try {
        sql::Database db(path, sql::Database::Mode::Read);
        sql::Transaction read(db, false);
        if (pragmaValue(db, "application_id") != applicationId)
            return 0;
        const quint64 g = readGeneration(db);
        read.commit();
        return g;
    } catch (const Error&) {
        return 0;
    }
}

bool isBlank(const QString& path) {
    if (!QFileInfo(path).isFile())
        return true;
    try {
        sql::Database db(path, sql::Database::Mode::Read);
        sql::Transaction read(db, false); // also rolls back a write cut short
        const bool blank = schemaObjects(db) == 0;
        read.commit();
        return blank;
    } catch (const Error&) {
        return false; // unreadable: opening it reports why
    }
}

WriteResult writeChanges(const QString& path, const std::vector<FieldDef>& fields,
                         const std::vector<std::unique_ptr<Record>>& rows, const Changes& changes) {
    sql::Database db(path, sql::Database::Mode::Write);
    WriteResult result;
    sql::Transaction tx(db);
    const bool ours = isTableFile(db);
    if (!ours) {
        writeAll(db, fields, rows, result);
    } else {
        requireColumnsOf(db, path, fields);
        const bool foreignWrite = readGeneration(db) != changes.baseGeneration;
        if (foreignWrite)
            checkForConflicts(db, fields, changes);
        applyChanges(db, fields, changes, result);
        if (foreignWrite && changes.takeInOthers) {
            result.reloaded.emplace();
            result.reloaded->fields = fields;
            readRows(db, *result.reloaded);
        }
    }
    finishWrite(db, ours, result);
    if (result.reloaded)
        result.reloaded->generation = result.generation;
    tx.commit();
    return result;
}

namespace {

// Pages written stay in memory until the commit rather than going to the file early, which
// would lock other programs out of reading it for the rest of the write. Set before the
// transaction begins: it does not change one under way.
sql::Database& keepingPagesTillCommit(sql::Database& db) {
    db.exec("PRAGMA cache_spill = OFF");
    return db;
}

// Inserts on a thread of its own while the caller reads and checks the next rows: an import
// takes about as long as the longer of the two rather than both. Rows are handed over in
// batches; an error of the inserting thread reaches the caller at its next append or commit.
class FileAppender : public Appender {
public:
    FileAppender(const QString& path, const std::vector<FieldDef>& fields)
        : m_fields(fields), m_db(path, sql::Database::Mode::Write),
          m_tx(keepingPagesTillCommit(m_db)) {
        m_ours = isTableFile(m_db);
        if (!m_ours) {
            WriteResult created;
            writeAll(m_db, fields, {}, created);
        } else {
            requireColumnsOf(m_db, path, fields);
        }
        m_insert = std::make_unique<sql::Statement>(
            m_db, insertSql(fields, false, "records", rowsPerInsert));
        m_inserter = std::thread([this] { insertBatches(); });
    }
    ~FileAppender() override {
        {
            const std::lock_guard lock(m_mutex);
            m_abandoned = true;
        }
        m_ready.notify_one();
        if (m_inserter.joinable())
            m_inserter.join();
        // then the transaction rolls back
    }
    void append(const Record& row) override {
        const QByteArrayView packed = row.packed();
        m_filling.bytes.append(packed.data(), size_t(packed.size()));
        m_filling.ends.push_back(m_filling.bytes.size());
        if (m_filling.ends.size() == rowsPerBatch)
            handOver();
    }
    quint64 commit() override {
        handOver();
        {
            const std::lock_guard lock(m_mutex);
            m_allHandedOver = true;
        }
        m_ready.notify_one();
        m_inserter.join();
        if (m_error)
            std::rethrow_exception(m_error);
        m_insert.reset();
        WriteResult result;
        finishWrite(m_db, m_ours, result);
        m_tx.commit();
        return result.generation;
    }

private:
    // Rows that one statement inserts: fewer statements to run for the same rows.
    static constexpr size_t rowsPerInsert = 16;
    static constexpr size_t rowsPerBatch = 64 * rowsPerInsert;
    static constexpr size_t batchesWaiting = 8; // at most, so that the memory stays small

    // The packed rows of a batch side by side: handing them over moves two buffers, and
    // memory is neither taken nor given back for each row by two threads.
    struct Batch {
        std::string bytes;
        std::vector<size_t> ends; // of each row in bytes

        Record row(size_t i) const {
            const size_t begin = i == 0 ? 0 : ends[i - 1];
            return Record::borrowed(
                QByteArrayView(bytes.data() + begin, qsizetype(ends[i] - begin)));
        }
        void clear() {
            bytes.clear();
            ends.clear();
        }
    };

    void handOver() {
        if (m_filling.ends.empty())
            return;
        std::unique_lock lock(m_mutex);
        m_space.wait(lock, [this] { return m_batches.size() < batchesWaiting || m_error; });
        if (m_error)
            std::rethrow_exception(m_error);
        m_batches.push_back(std::move(m_filling));
        if (!m_spare.empty()) { // its memory again
            m_filling = std::move(m_spare.back());
            m_spare.pop_back();
        }
        m_filling.clear();
        lock.unlock();
        m_ready.notify_one();
    }

    void insertBatches() {
        try {
            for (;;) {
                Batch batch;
                {
                    std::unique_lock lock(m_mutex);
                    m_ready.wait(lock, [this] {
                        return m_abandoned || !m_batches.empty() || m_allHandedOver;
                    });
                    if (m_abandoned || m_batches.empty())
                        return;
                    batch = std::move(m_batches.front());
                    m_batches.pop_front();
                }
                m_space.notify_one();
                insert(batch);
                const std::lock_guard lock(m_mutex);
                m_spare.push_back(std::move(batch));
            }
        } catch (...) {
            {
                const std::lock_guard lock(m_mutex);
                m_error = std::current_exception();
            }
            m_space.notify_one();
        }
    }

    void insert(const Batch& batch) {
        const size_t rows = batch.ends.size();
        size_t at = 0;
        for (; at + rowsPerInsert <= rows; at += rowsPerInsert)
            insertRows(*m_insert, batch, at, rowsPerInsert);
        if (at < rows) {
            sql::Statement rest(m_db, insertSql(m_fields, false, "records", rows - at));
            insertRows(rest, batch, at, rows - at);
        }
    }
    void insertRows(sql::Statement& insert, const Batch& batch, size_t first, size_t count) {
        const int fieldCount = int(m_fields.size());
        for (size_t i = 0; i < count; ++i)
            columns::bind(insert, 1 + int(i) * fieldCount, m_fields, batch.row(first + i));
        insert.step();
        insert.reset();
    }
    std::vector<FieldDef> m_fields;
    sql::Database m_db;
    sql::Transaction m_tx;
    bool m_ours = false;
    std::unique_ptr<sql::Statement> m_insert; // ends before the transaction
    Batch m_filling;                          // filled by the caller

    std::mutex m_mutex;              // guards what follows, shared with the inserting thread
    std::condition_variable m_ready; // a batch waits, or no more will come
    std::condition_variable m_space; // room for another batch, or the inserter failed
    std::deque<Batch> m_batches;
    std::vector<Batch> m_spare; // inserted, for the caller to fill again
    bool m_allHandedOver = false;
    bool m_abandoned = false;
    std::exception_ptr m_error;
    std::thread m_inserter; // started last, joined first
};

} // namespace

std::unique_ptr<Appender> beginAppend(const QString& path, const std::vector<FieldDef>& fields) {
    return std::make_unique<FileAppender>(path, fields);
}

WriteResult writeWhole(const QString& path, const std::vector<FieldDef>& fields,
                       const std::vector<std::unique_ptr<Record>>& rows,
                       std::optional<quint64> replaces) {
    sql::Database db(path, sql::Database::Mode::Write);
    WriteResult result;
    sql::Transaction tx(db);
    const bool ours = isTableFile(db);
    if (ours && replaces && readGeneration(db) != *replaces)
        throw ConflictError(QStringLiteral("\"%1\" was written by another program since this "
                                           "table was made anew. Nothing was saved.")
                                .arg(path));
    writeAll(db, fields, rows, result);
    finishWrite(db, ours, result);
    tx.commit();
    return result;
}

} // namespace store::tablefile
