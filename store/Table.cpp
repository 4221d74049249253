/*
 * Runs a table's life cycle: opening, reading rows late, writing, undoing, and sharing rows among
 * cursors. Rows and their change records sit in one TableData that clones share, while view,
 * position and edit state belong to each cursor, so whatever replaces rows must also put each
 * cursor back in place. A generation number recorded at reading or writing tells whether the file
 * has changed since. Opening normally takes in just the header, and ensureRows() fetches the rows
 * later. Closing writes the changes, as a difference where the baseline still applies and
 * otherwise as a whole.
 */
#include "store/Table.h"

#include "store/Conflict.h"
#include "store/EditBuffer.h"
#include "store/Error.h"
#include "store/FileNames.h"
#include "store/Record.h"
#include "store/TableBackend.h"
#include "store/TableData.h"
#include "store/TableFile.h"

#include <QFileInfo>
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace store {
namespace {

bool samePath(const QString& a, const QString& b) {
    // An empty path matches nothing, not even another empty one, so a data set created in memory
    // is not taken for one read from a file.
    if (a.isEmpty() || b.isEmpty())
        return false;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

Table::Table(const QString& name, QObject* parent)
    : QObject(parent), m_name(name), m_data(std::make_shared<TableData>()) {
    m_data->cursors.push_back(this);
}

Table::~Table() {
    clearMasterSource();
    // Details keep a plain pointer to their master, which must be cleared before this object is
    // gone.
    for (Table* detail : m_details) {
        detail->m_master = nullptr;
        detail->m_linkKey.reset();
    }
    detachData();
}

// Takes this cursor off the shared list; the rows themselves live on while another cursor holds
// them.
void Table::detachData() {
    if (m_data)
        std::erase(m_data->cursors, this);
}

// ---- files and lifecycle

void Table::setFileName(const QString& path) {
    m_fileName = path;
}

TableBackend& Table::storage(const QString& path) const {
    // Keeps one backend, for the path last asked for. Asking for another path replaces it, so a
    // returned reference should not be kept across such a call.
    if (!m_storage || m_storage->path() != path)
        m_storage = openBackend(path, m_dealerTable);
    return *m_storage;
}

bool Table::storedBlank() const {
    return m_fileName.isEmpty() || storage(files::resolve(m_fileName)).isBlank();
}

QString Table::storageName() const {
    return m_fileName.isEmpty() ? QString() : storage(files::resolve(m_fileName)).where();
}

bool Table::inDatabase() const {
    return !m_fileName.isEmpty() && storage(files::resolve(m_fileName)).inDatabase();
}

void Table::forgetStorage() {
    if (active())
        throw Error(
            QStringLiteral("%1: close the table before it changes where its rows are").arg(m_name));
    m_storage.reset();
    TableData& data = *m_data;
    data.replace(data.fields, {});
    // Makes the next open read from the storage instead of reusing what is in memory.
    data.hasRows = false;
    data.baselinePath.clear();
    data.baselineGeneration = 0;
    data.replacedGeneration = 0;
    for (Table* cursor : data.cursors)
        cursor->rowsReset();
}

void Table::createDataSet() {
    if (active())
        close();
    std::vector<FieldDef> defs = m_defsPending ? m_pendingDefs : m_data->fields;
    m_data->replace(std::move(defs), {});
    m_data->baselinePath.clear();
    m_data->baselineGeneration = 0;
    m_data->structureChanged = true;
    // Remembers which state of the file this new data set is meant to replace, so that
    // writeOwnFile() can pass it on when it writes the whole table.
    m_data->replacedGeneration =
        m_fileName.isEmpty() ? 0 : storage(files::resolve(m_fileName)).generation();
    m_defsPending = false;
    for (Table* cursor : m_data->cursors)
        cursor->rowsReset();
    activate();
}

// Reuses the rows in memory when they hold unwritten changes or still match the file, and
// otherwise takes them from the file. A table without a file name can open only on rows it already
// has.
void Table::open() {
    if (active())
        return;
    if (!m_fileName.isEmpty()) {
        const QString path = files::resolve(m_fileName);
        const bool fromThisFile = samePath(m_data->baselinePath, path);
        if (storage(path).exists()) {
            // Changes kept while writes are held stay until they are written.
            const bool keep = m_data->hasRows && fromThisFile && m_data->hasChanges();
            // Generation 0 means that no state is known, so it does not count as a match.
            const bool upToDate = m_data->hasRows && fromThisFile &&
                                  m_data->baselineGeneration != 0 &&
                                  storage(path).generation() == m_data->baselineGeneration;
            if (!keep && !upToDate)
                deferFrom(path);
        } else if (!m_data->hasRows || fromThisFile) {
            // A missing file is an error when there are no rows to show or when the rows came from
            // that very file. Rows from a created data set open without it, and closing then
            // writes the file.
            throw Error(QStringLiteral("Cannot open \"%1\": the file does not exist")
                            .arg(storage(path).where()));
        }
    } else if (!m_data->hasRows) {
        throw Error(
            QStringLiteral("%1: the table has neither a file nor a created data set").arg(m_name));
    }
    activate();
}

void Table::loadFrom(const QString& path) {
    tablefile::Loaded loaded = storage(path).load();
    // The file's own fields take the place of definitions set but not yet used.
    m_defsPending = false;
    adoptRows(std::move(loaded.fields), std::move(loaded.rows), path, loaded.generation);
}

// Opens the file's rows without reading them; they are read when first needed.
void Table::deferFrom(const QString& path) {
    if (m_scratch) { // written whole, so read whole
        loadFrom(path);
        return;
    }
    tablefile::Loaded header = storage(path).loadHeader();
    // Without a generation a later read could not be checked against this header, so the rows are
    // read now.
    if (header.generation == 0) {
        loadFrom(path);
        return;
    }
    m_defsPending = false;
    adoptRows(std::move(header.fields), {}, path, header.generation, true);
}

void Table::ensureRows() const {
    if (m_data->deferred)
        const_cast<Table*>(this)->readDeferredRows();
    if (m_linkPending) {
        // The master's reading may already have moved this detail and cleared the flag, hence the
        // second test.
        m_master->ensureRows(); // which moves its details
        if (m_linkPending)
            const_cast<Table*>(this)->masterMoved(true);
    }
}

// Reading the rows changes no cursor's place as its users see it: a cursor on a row added
// here stays on it, any other stands on the first row of its view, as after open.
void Table::readDeferredRows() {
    TableData& data = *m_data;
    tablefile::Loaded loaded = storage(data.baselinePath).load();
    // The header was read earlier, and the file may have been rewritten since. Rows with another
    // number of fields would not fit the definitions in use, so this is handled as a conflict.
    if (loaded.fields.size() != data.fields.size())
        conflict::fields(storage(data.baselinePath).where());
    data.takeInFileRows(std::move(loaded.rows));
    data.baselineGeneration = loaded.generation;
    // Walks a copy, so the loop is unaffected if the shared list changes while cursors and details
    // are being moved.
    const std::vector<Table*> cursors = data.cursors;
    for (Table* cursor : cursors) {
        if (!cursor->active())
            continue;
        cursor->resolveIndex();
        cursor->rebuildView();
        cursor->settleAfterChange(cursor->m_current, 0);
        for (Table* detail : cursor->m_details)
            detail->masterMoved();
    }
}

// Replaces the rows by those read from the file; every cursor stays on its row (found by its
// row id) where it is still there.
void Table::adoptRows(std::vector<FieldDef> fields, std::vector<std::unique_ptr<Record>> rows,
                      const QString& path, quint64 generation, bool rowsDeferred) {
    struct Place {
        Table* cursor;
        qint64 current;
        qint64 edited;
        int position;
    };
    std::vector<Place> places;
    // Row ids are noted instead of pointers because replace() below discards the records. An id of
    // 0 stands for no row, or for one not yet written.
    for (Table* cursor : m_data->cursors)
        places.push_back({cursor, cursor->m_current ? cursor->m_current->rowId : 0,
                          cursor->m_editTarget ? cursor->m_editTarget->rowId : 0, cursor->m_pos});
    m_data->replace(std::move(fields), std::move(rows));
    m_data->deferred = rowsDeferred; // before the cursors tell anyone, who may read the rows
    m_data->baselinePath = path;
    m_data->baselineGeneration = generation;
    for (const Place& place : places)
        place.cursor->rowsReloaded(place.current, place.edited, place.position);
}

// The view depends on the lookup, the index and the filter, so these come first. State and view
// are announced at the end, when listeners can already read a complete table.
void Table::activate() {
    rebuildLookup();
    resolveIndex();
    bindFilter();
    m_state = State::Browse;
    rebuildView();
    m_current = nullptr;
    moveTo(0);
    notifyState();
    notifyViewChanged();
}

void Table::close() {
    if (!active())
        return;
    // An edit still open is dropped, not posted; a caller who wants it kept must post it first.
    if (editing())
        cancel();
    // While writes are held the changes stay in memory, and open() finds them there again. A
    // cursor without a file name, such as a clone, writes nothing on closing.
    if (!m_fileName.isEmpty() && m_data->writesHeld == 0) {
        const QString path = files::resolve(m_fileName);
        // A missing file is written even without changes, so that a newly created empty table gets
        // its file.
        if (m_data->hasChanges() || !storage(path).exists())
            writeOwnFile(path); // a failed write throws and leaves the table open
    }
    keepOrder(); // for the next open while the rows stay as they are
    m_state = State::Inactive;
    m_view.clear();
    m_ordered.clear();
    m_current = nullptr;
    m_pos = -1;
    m_eof = m_bof = true;
    ++m_viewVersion;
    notifyState();
    notifyViewChanged();
}

void Table::writeOwnFile(const QString& path) {
    TableData& data = *m_data;
    // Only changes can be sent when they are relative to a known state of this same file with the
    // same fields. Anything else needs the whole table, or the special case below.
    const bool incremental = samePath(data.baselinePath, path) && !data.structureChanged &&
                             data.baselineGeneration != 0 && !m_scratch;
    if (!incremental)
        ensureRows(); // the whole table is written
    // A table made anew because its file was missing adds its rows to the file when another
    // program has made the file meanwhile.
    const bool madeForMissingFile = data.structureChanged && data.replacedGeneration == 0 &&
                                    data.baselinePath.isEmpty() && !m_scratch;
    tablefile::WriteResult result;
    try {
        if (incremental || madeForMissingFile) {
            // A baseline of 0 tells the backend that the changes are not based on an earlier state
            // of the file.
            const tablefile::Changes changes{incremental ? data.baselineGeneration : 0,
                                             &data.deletedRows, &data.dirtyRows, &data.originals,
                                             !data.deferred};
            result = storage(path).writeChanges(data.fields, data.rows, changes);
        } else {
            // Set only when a new structure replaces the old file: a data set created over
            // generation 7 passes 7. Otherwise it stays empty and names no state to be replaced.
            std::optional<quint64> replaces;
            if (data.structureChanged && !m_scratch)
                replaces = data.replacedGeneration;
            result = storage(path).writeWhole(data.fields, data.rows, replaces);
        }
    } catch (const ConflictError&) {
        // After a conflict the changes made here are given up and the file's current rows are
        // loaded, so the table shows what is really stored when the caller gets the exception.
        revertChanges();
        try {
            if (storage(path).exists())
                loadFrom(path);
        } catch (const Error&) {
            // The conflict is what the user must hear of; the next open reads the file.
        }
        throw;
    } catch (const Error& e) {
        // The changes are also undone after other failures, so memory again agrees with the last
        // known state, as the message then says.
        revertChanges();
        throw Error(WithNothingSaved(e.message()));
    }
    // New rows receive their ids before anything else, since 0 marks a row as never written:
    // revertChanges() would treat it as an added one, and adoptRows() below could not find a
    // cursor's place by it.
    for (const auto& [row, rowId] : result.rowIds)
        row->rowId = rowId;
    data.clearChanges();
    data.baselinePath = path;
    data.baselineGeneration = result.generation;
    data.replacedGeneration = 0;
    // The backend may return the rows as they now stand in the file; these replace the ones in
    // memory.
    if (result.reloaded)
        adoptRows(std::move(result.reloaded->fields), std::move(result.reloaded->rows), path,
                  result.generation);
}

// Returns the shared rows to the baseline for all cursors at once. Open edits are cancelled first,
// and each active cursor then rebuilds its view and looks for its old row, or failing that its old
// position.
void Table::revertChanges() {
    if (!m_data->hasChanges())
        return;
    struct Place {
        Table* cursor;
        Record* current;
        int position;
    };
    std::vector<Place> places;
    for (Table* cursor : m_data->cursors) {
        if (cursor->editing())
            cursor->cancel();
        places.push_back({cursor, cursor->m_current, cursor->m_pos});
    }
    // Rows added since the baseline go; the cursors on them fall back to their position.
    for (Place& place : places) {
        // Tested before revert(), while the added records still exist and their ids can be read.
        if (place.current && place.current->rowId == 0)
            place.current = nullptr;
    }
    m_data->revert();
    for (const Place& place : places) {
        Table* cursor = place.cursor;
        if (!cursor->active())
            continue;
        cursor->resolveIndex();
        cursor->rebuildView();
        cursor->m_current = nullptr;
        cursor->settleAfterChange(place.current, place.position);
        cursor->notifyViewChanged();
    }
}

// Loads the file again if it has changed, and returns true only when it did so. It declines while
// there are changes to lose or while any cursor sharing the rows is being edited.
bool Table::refresh() {
    // A table made anew because its file was missing takes in the file another program made,
    // as long as nothing was added to it.
    const bool emptyAndNew = m_data->structureChanged && m_data->rows.empty() &&
                             m_data->replacedGeneration == 0 && !m_scratch;
    if (!active() || m_fileName.isEmpty() || (m_data->hasChanges() && !emptyAndNew))
        return false;
    for (const Table* cursor : m_data->cursors) {
        if (cursor->editing())
            return false;
    }
    const QString path = files::resolve(m_fileName);
    if ((!emptyAndNew && !samePath(m_data->baselinePath, path)) || !storage(path).exists())
        return false;
    if (m_data->deferred)
        return false; // the rows are read as they are when first needed
    const quint64 generation = storage(path).generation();
    // An unknown generation gives no evidence of a change, and an equal one means that the rows
    // are current.
    if (generation == 0 || generation == m_data->baselineGeneration)
        return false;
    loadFrom(path);
    return true;
}

void Table::holdWrites() {
    ++m_data->writesHeld;
}

// Holds are counted, so each needs its own release. Releasing writes nothing itself; the changes
// go out at the next close or save.
void Table::releaseWrites() {
    if (m_data->writesHeld > 0)
        --m_data->writesHeld;
}

void Table::saveToFile(const QString& path) {
    const QString target = files::resolve(path.isEmpty() ? m_fileName : path);
    if (target.isEmpty())
        throw Error(QStringLiteral("%1: no file name to save to").arg(m_name));
    if (!m_data->hasRows)
        throw Error(QStringLiteral("%1: the table has no data to save").arg(m_name));
    // The open edit is posted here, unlike in close(), so the saved file includes it.
    if (editing())
        post();
    // Saving to the table's own file also settles its changes and baseline. Any other path
    // receives a plain copy, and the table still counts its changes as unwritten.
    if (!m_fileName.isEmpty() && samePath(target, files::resolve(m_fileName))) {
        writeOwnFile(target);
    } else {
        ensureRows();
        tablefile::writeWhole(target, m_data->fields, m_data->rows);
    }
}

bool Table::hasChanges() const {
    return m_data->hasChanges();
}

bool Table::rowsRead() const {
    return !m_data->deferred;
}

// Reads the rows ahead of need and tells the active cursors' listeners, which readDeferredRows()
// does not do itself.
void Table::readRows() {
    if (!m_data->deferred)
        return;
    readDeferredRows();
    const std::vector<Table*> cursors = m_data->cursors;
    for (Table* cursor : cursors) {
        if (cursor->active())
            cursor->notifyViewChanged();
    }
}

void Table::requireActive() const {
    if (!active())
        throw Error(
            QStringLiteral("%1: Cannot perform this operation on a closed table").arg(m_name));
}

// ---- clones

void Table::cloneCursor(Table& source) {
    if (active())
        close();
    clearMasterSource();
    // Leaves the old shared list before m_data is replaced; afterwards that list could no longer
    // be reached and would keep a pointer to this cursor.
    detachData();
    m_data = source.m_data;
    m_data->cursors.push_back(this);
    // Without a file name the clone does not write the shared rows when it closes; that is left to
    // the table that has the file.
    m_fileName.clear();
    m_dealerTable = source.m_dealerTable; // reads the shared rows where the source does
    m_indexFieldNames.clear();
    m_filterText.clear();
    m_filter = Filter();
    m_filtered = false;
    m_defsPending = false;
    rebuildLookup();
    if (source.active())
        activate();
}

// ---- bound controls

void Table::disableControls() {
    ++m_disabled;
}

void Table::enableControls() {
    if (m_disabled == 0)
        return;
    // Calls nest, and only the last one lets signals through again. Both are then sent once,
    // whatever happened in between.
    if (--m_disabled == 0) {
        m_pendingView = m_pendingMove = false;
        emit viewChanged();
        emit currentChanged();
    }
}

void Table::notifyState() {
    emit stateChanged();
}

void Table::notifyViewChanged() {
    if (m_disabled > 0)
        m_pendingView = true;
    else
        emit viewChanged();
    // A changed view can put another row under the cursor, so a move is announced as well.
    notifyMoved();
}

void Table::notifyMoved() {
    if (m_disabled > 0)
        m_pendingMove = true;
    else
        emit currentChanged();
    // Details follow their master even while controls are disabled, because they hold data that
    // code may read, not just a display.
    for (Table* detail : m_details)
        detail->masterMoved();
}

void refilter(Table& table, const QString& filter, bool on) {
    // Closing first writes unsaved changes and drops an open edit. The filter is then set on a
    // closed table, and open() binds it and builds the view with it.
    table.close();
    table.setFilter(filter);
    table.setFiltered(on);
    table.open();
}

} // namespace store
