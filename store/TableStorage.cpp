/*
 * Decides from the state a TableData carries whether a table's rows are read, kept or written, and
 * hands the work to one backend opened on first use. An open goes through readForOpen(), which may
 * bring only the fields and a generation; readDeferredRows() then brings the rows. A write is
 * write() followed by wrote(), which records the path and generation written as the new baseline.
 * Later calls compare that baseline with the backend to tell whether the rows are current and
 * whether sending changes is enough. A generation of 0 is never taken as proof that they are
 * current.
 */
#include "store/TableStorage.h"

#include "store/Conflict.h"
#include "store/Error.h"
#include "store/FileNames.h"
#include "store/TableBackend.h"
#include "store/TableData.h"

#include <QFileInfo>
#include <algorithm>

namespace store {
namespace {

// An empty name stands for no file, so two empty names are not the same path. Relative and
// absolute names of one file match, but symbolic links are not followed.
bool samePath(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

// Both are defined here because the header only declares TableBackend, and std::unique_ptr needs
// the complete type to delete it.
TableStorage::TableStorage() = default;
TableStorage::~TableStorage() = default;

QString TableStorage::path() const {
    return m_fileName.isEmpty() ? QString() : files::resolve(m_fileName);
}

// Only one backend is kept. Asking for another path replaces it, so a reference returned earlier
// is valid only until such a call or forget().
TableBackend& TableStorage::backend(const QString& path) const {
    if (!m_backend || m_backend->path() != path)
        m_backend = openBackend(path, m_dealerTable);
    return *m_backend;
}

bool TableStorage::reaches(const QString& path) const {
    return m_backend && m_backend->path() == path;
}

void TableStorage::forget() {
    m_backend.reset();
}

bool TableStorage::blank() const {
    return m_fileName.isEmpty() || backend(path()).isBlank();
}

QString TableStorage::where() const {
    return m_fileName.isEmpty() ? QString() : backend(path()).where();
}

bool TableStorage::inDatabase() const {
    return !m_fileName.isEmpty() && backend(path()).inDatabase();
}

quint64 TableStorage::generationNow() const {
    return m_fileName.isEmpty() ? 0 : backend(path()).generation();
}

// When the file is missing, rows held from elsewhere stand in for it and nothing is read; having
// no rows, or rows that came from this very file, is an error. When it exists, rows read at
// generation 7 are kept while the backend still reports 7 and read again once it reports 8, unless
// they carry changes.
std::optional<TableStorage::Read> TableStorage::readForOpen(const TableData& data) const {
    const QString file = path();
    const bool fromThisFile = samePath(data.baselinePath, file);
    if (!backend(file).exists()) {
        if (!data.hasRows || fromThisFile)
            throw Error(QStringLiteral("Cannot open \"%1\": the file does not exist")
                            .arg(backend(file).where()));
        return std::nullopt;
    }
    // Changes kept while writes are held stay until they are written.
    const bool keep = data.hasRows && fromThisFile && data.hasChanges();
    const bool upToDate = data.hasRows && fromThisFile && data.baselineGeneration != 0 &&
                          backend(file).generation() == data.baselineGeneration;
    if (keep || upToDate)
        return std::nullopt;
    return readDeferrable(file);
}

// Opens the file's rows without reading them; they are read when first needed.
TableStorage::Read TableStorage::readDeferrable(const QString& path) const {
    if (m_scratch) // written whole, so read whole
        return readWhole(path);
    // Without a generation there is nothing to compare a later read with, so the rows are read at
    // once.
    tablefile::Loaded header = backend(path).loadHeader();
    if (header.generation == 0)
        return readWhole(path);
    return {std::move(header), path, true};
}

TableStorage::Read TableStorage::readWhole(const QString& path) const {
    return {backend(path).load(), path, false};
}

// The fields loaded must begin with those already held, so that field indexes in use since the
// open still mean the same fields. The check comes before data is touched, and the generation
// recorded is that of this read, not of the earlier header.
void TableStorage::readDeferredRows(TableData& data) const {
    TableBackend& from = backend(data.baselinePath);
    tablefile::Loaded loaded = from.load();
    if (!fieldsStartWith(loaded.fields, data.fields))
        conflict::fields(from.where());
    data.fields = std::move(loaded.fields); // with those added since it was opened, if any
    data.takeInFileRows(std::move(loaded.rows));
    data.baselineGeneration = loaded.generation;
}

// Gives indexes in the order the key names them, ignoring case: "Code; Name" over the fields Name,
// Code gives 1, 0. An empty key gives an empty list.
std::vector<int> TableStorage::uniqueKeyOf(const std::vector<FieldDef>& fields) const {
    std::vector<int> key;
    for (const QString& part : m_uniqueKey.split(u';', Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        const auto field = std::find_if(fields.begin(), fields.end(), [&](const FieldDef& f) {
            return f.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (field == fields.end())
            throw Error(QStringLiteral("\"%1\": the key field '%2' is not a field of the table")
                            .arg(m_fileName, name));
        key.push_back(int(field - fields.begin()));
    }
    return key;
}

void TableStorage::beginWrite() const {
    if (m_fileName.isEmpty())
        throw Error(QStringLiteral("A table without a file has no write to begin."));
    backend(path()).beginWrite();
}

// Asks only the backend already kept. With none there is no write to end, and opening one just for
// that is avoided.
void TableStorage::abandonWrite() const {
    if (m_backend)
        m_backend->abandonWrite();
}

// A missing file is written even without changes, so that closing a new table creates it. Held
// writes hold that back too.
bool TableStorage::writesOnClose(const TableData& data) const {
    return !m_fileName.isEmpty() && data.writesHeld == 0 &&
           (data.hasChanges() || !backend(path()).exists());
}

bool TableStorage::writesChangesOnly(const TableData& data, const QString& path) const {
    return samePath(data.baselinePath, path) && !data.structureChanged &&
           data.baselineGeneration != 0 && !m_scratch;
}

// Takes one of two routes: changes against the baseline, or every row. The Changes struct points
// into data, so data must stay unaltered until the call returns.
tablefile::WriteResult TableStorage::write(const TableData& data, const QString& path) const {
    const bool incremental = writesChangesOnly(data, path);
    // A table made anew because its file was missing adds its rows to the file when another
    // program has made the file meanwhile.
    const bool madeForMissingFile = data.structureChanged && data.replacedGeneration == 0 &&
                                    data.baselinePath.isEmpty() && !m_scratch;
    // For a file that was missing, generation 0 is sent in place of a baseline, since none of its
    // rows were ever read.
    if (incremental || madeForMissingFile) {
        const tablefile::Changes changes{incremental ? data.baselineGeneration : 0,
                                         &data.deletedRows,
                                         &data.dirtyRows,
                                         &data.originals,
                                         !data.deferred,
                                         uniqueKeyOf(data.fields)};
        return backend(path).writeChanges(data.fields, data.rows, changes);
    }
    std::optional<quint64> replaces;
    if (data.structureChanged && !m_scratch)
        replaces = data.replacedGeneration;
    return backend(path).writeWhole(data.fields, data.rows, replaces);
}

// Called only after write() has returned, since it drops the record of what was changed. The row
// ids go into the Record objects themselves. With path and generation set, the next write to the
// same path can send changes only.
void TableStorage::wrote(TableData& data, const QString& path,
                         const tablefile::WriteResult& result) {
    for (const auto& [row, rowId] : result.rowIds)
        row->rowId = rowId;
    data.clearChanges();
    data.baselinePath = path;
    data.baselineGeneration = result.generation;
    data.replacedGeneration = 0;
}

bool TableStorage::isOwnFile(const QString& path) const {
    return !m_fileName.isEmpty() && samePath(path, this->path());
}

// Leaves the kept backend and data's change marks alone, so changes still pending stay pending for
// the own file. Only the rows in memory are written, so deferred rows must be read first.
void TableStorage::writeCopy(const TableData& data, const QString& path) {
    tablefile::writeWhole(path, data.fields, data.rows);
}

// With a baseline of 5, a backend generation of 5 or 0 gives false and 6 gives true. A new, empty
// table has no baseline path to compare, so that test is skipped for it.
bool TableStorage::othersWrote(const TableData& data) const {
    // A table made anew because its file was missing takes in the file another program made,
    // as long as nothing was added to it.
    const bool emptyAndNew =
        data.structureChanged && data.rows.empty() && data.replacedGeneration == 0 && !m_scratch;
    if (m_fileName.isEmpty() || (data.hasChanges() && !emptyAndNew))
        return false;
    const QString file = path();
    if ((!emptyAndNew && !samePath(data.baselinePath, file)) || !backend(file).exists())
        return false;
    if (data.deferred)
        return false; // the rows are read as they are when first needed
    const quint64 generation = backend(file).generation();
    return generation != 0 && generation != data.baselineGeneration;
}

// Requires that no rows are in memory: appended rows then need no merging, because the deferred
// read brings them with the rest.
bool TableStorage::canAppend(const TableData& data) const {
    return !m_scratch && data.deferred && data.rows.empty() && !data.hasChanges() &&
           !data.baselinePath.isEmpty() && data.writesHeld == 0 && data.bulkDepth == 0;
}

} // namespace store
