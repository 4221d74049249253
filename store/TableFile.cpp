#include "store/TableFile.h"

#include "store/Conflict.h"
#include "store/Error.h"
#include "store/RecordColumns.h"
#include "store/Sqlite.h"
#include "store/TableFileFormat.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <thread>

// Reading a table file: whole, its header alone, in parts at once, or one row found by the file.
namespace store::tablefile {

using namespace format;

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
        if (!fieldsStartWith(header.fields, fields))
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
    } catch (const LockedError&) {
        throw; // the wait is over: waiting again would double it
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
    } catch (const LockedError&) {
        throw; // the wait is over: waiting again would double it
    } catch (const Error&) {
        return false; // unreadable: opening it reports why
    }
}

Peek peek(const QString& path, bool withRows) {
    if (!QFileInfo(path).isFile())
        return {true, std::nullopt};
    try {
        sql::Database db(path, sql::Database::Mode::Read);
        sql::Transaction read(db, false); // also rolls back a write cut short
        Peek peeked;
        peeked.blank = schemaObjects(db) == 0;
        if (!peeked.blank && pragmaValue(db, "application_id") == applicationId) {
            requireKnownFormat(db, path);
            Loaded loaded;
            loaded.fields = readFields(db);
            loaded.generation = readGeneration(db);
            if (withRows)
                readRows(db, loaded);
            peeked.loaded = std::move(loaded);
        }
        read.commit();
        return peeked;
    } catch (const LockedError&) {
        throw; // the wait is over: waiting again would double it
    } catch (const Error&) {
        return {}; // unreadable: opening it reports why
    }
}

} // namespace store::tablefile
