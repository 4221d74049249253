// The table's rows and their storage: opening, reading, writing and taking changes back, and
// keeping every cursor over the rows on its row meanwhile.
#include "store/Conflict.h"
#include "store/Error.h"
#include "store/FileNames.h"
#include "store/Record.h"
#include "store/Table.h"
#include "store/TableBackend.h"
#include "store/TableData.h"

#include <algorithm>

namespace store {

void Table::setFileName(const QString& path) {
    m_storage.setFileName(path);
}

bool Table::storedBlank() const {
    return m_storage.blank();
}

QString Table::storageName() const {
    return m_storage.where();
}

bool Table::inDatabase() const {
    return m_storage.inDatabase();
}

// The fields survive and the rows do not. With no baseline path and a generation of 0, nothing
// ties the data to its former storage. The cursors are told last, when the shared data is
// consistent again.
void Table::forgetStorage() {
    if (active())
        throw Error(
            QStringLiteral("%1: close the table before it changes where its rows are").arg(m_name));
    m_storage.forget();
    TableData& data = *m_data;
    data.replace(data.fields, {});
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
    const std::vector<FieldDef>* pending = m_fields.pendingDefs();
    // Copied, because replace overwrites the table's own fields and defsUsed is called on the
    // pending ones further down.
    std::vector<FieldDef> defs = pending ? *pending : m_data->fields;
    m_data->replace(std::move(defs), {});
    m_data->baselinePath.clear();
    m_data->baselineGeneration = 0;
    m_data->structureChanged = true;
    // Notes which generation of the storage the new data set is to replace, so that a write made
    // by someone else in between can be noticed.
    m_data->replacedGeneration = m_storage.generationNow();
    m_fields.defsUsed();
    for (Table* cursor : m_data->cursors)
        cursor->rowsReset();
    activate();
}

void Table::open() {
    if (active())
        return;
    if (!fileName().isEmpty()) {
        // When nothing is returned, the shared data is left as it stands and the cursor opens on
        // that.
        if (std::optional<TableStorage::Read> read = m_storage.readForOpen(*m_data))
            adopt(std::move(*read));
    } else if (!m_data->hasRows) {
        throw Error(
            QStringLiteral("%1: the table has neither a file nor a created data set").arg(m_name));
    }
    activate();
}

void Table::loadFrom(const QString& path) {
    adopt(m_storage.readWhole(path));
}

void Table::adopt(TableStorage::Read read) {
    m_fields.defsUsed();
    adoptRows(std::move(read.loaded.fields), std::move(read.loaded.rows), read.path,
              read.loaded.generation, read.rowsDeferred);
}

// Called before the rows are used, from const methods too, hence the casts. The master's own call
// may already move this table and clear m_linkPending, so the flag is tested again before moving
// it here.
void Table::ensureRows() const {
    if (m_data->deferred)
        const_cast<Table*>(this)->readDeferredRows();
    if (m_linkPending) {
        m_master->ensureRows(); // which moves its details
        if (m_linkPending)
            const_cast<Table*>(this)->masterMoved(true);
    }
}

// Reading the rows changes no cursor's place as its users see it: a cursor on a row added
// here stays on it, any other stands on the first row of its view, as after open.
void Table::readDeferredRows() {
    // Through the cursor whose storage reached the file already (the table a clone was made
    // of): it may hold the rows, read with the file's header.
    const TableStorage* storage = &m_storage;
    for (const Table* cursor : m_data->cursors) {
        if (cursor->m_storage.reaches(m_data->baselinePath)) {
            storage = &cursor->m_storage;
            break;
        }
    }
    storage->readDeferredRows(*m_data);
    // A copy is walked, so the list of cursors may change while details are moved.
    const std::vector<Table*> cursors = m_data->cursors;
    for (Table* cursor : cursors) {
        cursor->m_fields.rebuild();
        if (!cursor->active())
            continue;
        cursor->resolveIndex();
        cursor->rebuildView();
        // Keeps the current row if the view has one, and otherwise falls back to position 0.
        cursor->m_view.settle(cursor->m_view.current(), 0);
        for (Table* detail : cursor->m_details)
            detail->masterMoved();
    }
}

// Replaces the rows by those read from the file; every cursor stays on its row (found by its
// row id) where it is still there.
void Table::adoptRows(std::vector<FieldDef> fields, std::vector<std::unique_ptr<Record>> rows,
                      const QString& path, quint64 generation, bool rowsDeferred) {
    // Places are noted as row ids because replace discards the records that the pointers lead to.
    // An id of 0 stands for no row, or for one not yet stored, and such a cursor can only fall
    // back to its position.
    struct Place {
        Table* cursor;
        qint64 current;
        qint64 edited;
        int position;
    };
    std::vector<Place> places;
    for (Table* cursor : m_data->cursors) {
        const Record* current = cursor->m_view.current();
        const Record* edited = cursor->m_edit.target();
        places.push_back({cursor, current ? current->rowId : 0, edited ? edited->rowId : 0,
                          cursor->m_view.position()});
    }
    m_data->replace(std::move(fields), std::move(rows));
    m_data->deferred = rowsDeferred; // before the cursors tell anyone, who may read the rows
    m_data->baselinePath = path;
    m_data->baselineGeneration = generation;
    for (const Place& place : places)
        place.cursor->rowsReloaded(place.current, place.edited, place.position);
}

// For data that has nothing in common with the old: an edit under way is dropped and the cursor
// goes to the first row. A closed cursor only rebuilds its fields, since activate does the rest
// when it opens.
void Table::rowsReset() {
    m_fields.rebuild();
    if (!active())
        return;
    m_edit.clear();
    resolveIndex();
    bindFilter();
    rebuildView();
    moveTo(0);
    notifyViewChanged();
}

// The old current record is gone by now, so it is forgotten before anything can follow the
// pointer. An edit under way moves to the new record with the same id, or to null when there is
// none.
void Table::rowsReloaded(qint64 currentRowId, qint64 editRowId, int fallback) {
    m_fields.rebuild();
    m_view.forgetCurrent();
    if (m_edit.target())
        m_edit.retarget(editRowId != 0 ? m_data->rowWithId(editRowId) : nullptr);
    if (!active())
        return;
    resolveIndex();
    bindFilter();
    rebuildView();
    // If the row has gone, the cursor stands by its former position: one that was at position 4 is
    // given 4 as its fallback.
    m_view.standOn(currentRowId != 0 ? m_data->rowWithId(currentRowId) : nullptr, fallback);
    notifyState();
    notifyViewChanged();
}

void Table::activate() {
    m_fields.rebuild();
    // Index and filter are set up before rebuildView, which puts the rows in order and sifts them
    // by both.
    resolveIndex();
    bindFilter();
    m_open = true;
    m_edit.clear();
    rebuildView();
    m_view.forgetCurrent();
    moveTo(0);
    notifyState();
    notifyViewChanged();
}

void Table::close() {
    if (!active())
        return;
    // An edit not yet posted is dropped on close, whereas saveToFile posts it. This comes before
    // the write, so the half-made edit is not part of what is written.
    if (editing())
        cancel();
    if (m_storage.writesOnClose(*m_data))
        writeOwnFile(m_storage.path()); // a failed write throws and leaves the table open
    m_view.order().keep(*m_data);       // for the next open while the rows stay as they are
    m_open = false;
    m_view.close();
    notifyState();
    notifyViewChanged();
}

// Writes the table to its own storage and, if that fails, takes every unwritten change back before
// the exception goes on. The table is then never left holding changes that the user was told were
// not saved.
void Table::writeOwnFile(const QString& path) {
    TableData& data = *m_data;
    if (!m_storage.writesChangesOnly(data, path))
        ensureRows(); // the whole table is written
    tablefile::WriteResult result;
    try {
        result = m_storage.write(data, path);
    } catch (const ConflictError&) {
        revertChanges();
        try {
            // After a conflict the baseline is out of date, so the rows are read again as others
            // left them. A failure to read must not hide the conflict, which is rethrown below.
            if (m_storage.backend(path).exists())
                loadFrom(path);
        } catch (const Error&) {
            // The conflict is what the user must hear of; the next open reads the file.
        }
        throw;
    } catch (const OutcomeUnknown&) {
        // Whatever it was, the next read of the storage tells.
        revertChanges();
        // Passed on unchanged, without the message that nothing was saved, since that is not known
        // here.
        throw;
    } catch (const Error& e) {
        revertChanges();
        throw Error(WithNothingSaved(e.message()));
    }
    // The result's row ids point at the present records, so it must be taken in before adoptRows
    // replaces them. A cursor on a row just added can then be found again by its new id.
    TableStorage::wrote(data, path, result);
    if (result.reloaded)
        adoptRows(std::move(result.reloaded->fields), std::move(result.reloaded->rows), path,
                  result.generation);
}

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
        // Edits end first, on every cursor over the shared rows, so that none is left pointing at
        // a record which the revert takes away.
        if (cursor->editing())
            cursor->cancel();
        // The record itself is kept here, not its id as in adoptRows: the code counts on stored
        // rows keeping their records through the revert.
        places.push_back({cursor, cursor->m_view.current(), cursor->m_view.position()});
    }
    // Rows added since the baseline go; the cursors on them fall back to their position.
    for (Place& place : places) {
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
        cursor->m_view.forgetCurrent();
        cursor->m_view.settle(place.current, place.position);
        cursor->notifyViewChanged();
    }
}

bool Table::anyCursorEditing() const {
    return std::any_of(m_data->cursors.begin(), m_data->cursors.end(),
                       [](const Table* cursor) { return cursor->editing(); });
}

// True only if the rows were read anew. An edit on any cursor holds it off, not just one on this
// cursor, because the rows are shared.
bool Table::refresh() {
    if (!active() || anyCursorEditing() || !m_storage.othersWrote(*m_data))
        return false;
    loadFrom(m_storage.path());
    return true;
}

bool Table::canAddStoredFields() const {
    if (!active() || anyCursorEditing())
        return false;
    // A table made anew can take fields in memory alone while it has no rows that would lack them.
    // Otherwise the fields go to the file, and no change may be waiting, since the rows are read
    // again afterwards.
    const bool madeAnewAndEmpty = m_data->structureChanged && m_data->rows.empty();
    return madeAnewAndEmpty || (m_storage.isOwnFile(m_data->baselinePath) && !m_data->hasChanges());
}

void Table::addStoredFields(const std::vector<FieldDef>& added) {
    if (!canAddStoredFields())
        throw Error(QStringLiteral("%1: fields are added only to a table open on its file with "
                                   "every change written, or made anew and empty")
                        .arg(m_name));
    if (m_data->structureChanged) {
        // Its next write makes it whole, with the fields it has then.
        m_data->fields.insert(m_data->fields.end(), added.begin(), added.end());
        for (Table* cursor : m_data->cursors) {
            cursor->m_fields.rebuild();
            if (cursor->active())
                cursor->notifyViewChanged();
        }
        return;
    }
    const QString path = m_storage.path();
    try {
        m_storage.backend(path).addFields(m_data->fields, added);
    } catch (const ConflictError&) {
        // Rethrown as it is, so that callers can still tell a conflict from the plain error made
        // below.
        throw;
    } catch (const Error& e) {
        throw Error(WithNothingSaved(e.message()));
    }
    // A table whose rows were not yet read stays that way, and only one that held them reads them
    // all.
    adopt(m_data->deferred ? m_storage.readDeferrable(path) : m_storage.readWhole(path));
}

// Holds are counted, so they nest: after two holds, one release still leaves writes held. A
// release without a hold changes nothing.
void Table::holdWrites() {
    ++m_data->writesHeld;
}

void Table::releaseWrites() {
    if (m_data->writesHeld > 0)
        --m_data->writesHeld;
}

void Table::saveToFile(const QString& path) {
    const QString target = files::resolve(path.isEmpty() ? fileName() : path);
    if (target.isEmpty())
        throw Error(QStringLiteral("%1: no file name to save to").arg(m_name));
    if (!m_data->hasRows)
        throw Error(QStringLiteral("%1: the table has no data to save").arg(m_name));
    // Only this cursor's edit is posted, and an exception from post stops the save before anything
    // is written.
    if (editing())
        post();
    if (m_storage.isOwnFile(target)) {
        writeOwnFile(target);
    } else {
        // A copy in another place needs every row, so deferred ones are read first. Such a save
        // does not go through writeOwnFile, and a failure does not revert the table's changes.
        ensureRows();
        TableStorage::writeCopy(*m_data, target);
    }
}

bool Table::hasChanges() const {
    return m_data->hasChanges();
}

void Table::beginWrite() {
    m_storage.beginWrite();
}

void Table::abandonWrite() {
    m_storage.abandonWrite();
}

void Table::forEachStoredRow(const std::vector<int>& fields,
                             const std::function<void(const RowRef&)>& visit) const {
    requireActive();
    const TableData& data = *m_data;
    if (fileName().isEmpty())
        throw Error(QStringLiteral("%1: a table without a file has no stored rows").arg(m_name));
    TableBackend& storage = m_storage.backend(m_storage.path());
    // The rows in memory serve instead of a scan only if they have been read and the storage is
    // still at their generation. A baseline generation of 0 never qualifies.
    if (!data.deferred && data.baselineGeneration != 0 && m_storage.isOwnFile(data.baselinePath) &&
        storage.generation() == data.baselineGeneration) {
        for (const std::unique_ptr<Record>& row : data.rows)
            visit(RowRef(this, row.get()));
        return;
    }
    if (!storage.isBlank()) {
        // The storage need hold no more than the fields read: a field added here and not yet
        // written is never among them.
        const int last = fields.empty() ? int(data.fields.size()) - 1
                                        : *std::max_element(fields.begin(), fields.end());
        const std::vector<FieldDef> read(data.fields.begin(), data.fields.begin() + last + 1);
        std::vector<bool> wanted(read.size(), fields.empty());
        for (int field : fields)
            wanted[size_t(field)] = true;
        storage.scan(read, wanted, 1, [&](int, const Record& row) { visit(RowRef(this, &row)); });
    }
    // Rows added here have no id and are not in the storage, so they follow the scanned ones.
    // Changed rows with an id are left out, and the scan gives them as stored.
    for (const Record* row : data.dirtyRows) {
        if (row->rowId == 0)
            visit(RowRef(this, row));
    }
}

bool Table::rowsRead() const {
    return !m_data->deferred;
}

bool Table::canAppendToStorage() const {
    return active() && !editing() && m_storage.canAppend(*m_data);
}

// Unlike ensureRows, this also tells the open cursors that their view changed. The list is copied
// first, as those told may open or close cursors.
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

} // namespace store
