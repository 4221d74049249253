/*
 * Carries a cursor through editing: append() or edit() opens a buffer, writeValue() fills it, and
 * post() or cancel() ends it. The shared rows are not touched until post(), which is why cancel()
 * only has to drop the buffer. Changes to a row are announced to the cursors sharing the data, so
 * that each can update its own view. Bulk appends skip this row by row and tell the cursors once
 * at the end.
 */
#include "store/EditBuffer.h"
#include "store/Error.h"
#include "store/Record.h"
#include "store/Table.h"
#include "store/TableData.h"
#include "store/TableScopes.h"

namespace store {

void Table::append() {
    checkBrowseMode();
    m_buffer = std::make_unique<EditBuffer>(int(m_data->fields.size()));
    m_editTarget = nullptr;
    m_state = State::Insert;
    notifyState();
    notifyMoved();
}

void Table::edit() {
    requireActive();
    if (editing())
        return;
    ensureRows();
    // With no current row there is nothing to edit, so a new row is begun instead.
    if (!m_current) {
        append();
        return;
    }
    m_buffer = std::make_unique<EditBuffer>(*m_current);
    m_editTarget = m_current;
    m_state = State::Edit;
    notifyState();
}

void Table::post() {
    if (!editing())
        return;
    // The buffer and the editing state are taken away first, so the cursors called below already
    // find this one in Browse.
    std::unique_ptr<EditBuffer> buffer = std::move(m_buffer);
    Record* target = m_editTarget;
    const State was = m_state;
    m_editTarget = nullptr;
    m_state = State::Browse;
    // In bulk the row only joins the table; the cursors hear of it from endBulkAppend().
    if (was == State::Insert && m_data->bulkDepth > 0) {
        m_data->append(std::make_unique<Record>(buffer->record()));
    } else if (was == State::Insert) {
        Record* added = m_data->append(std::make_unique<Record>(buffer->record()));
        // This cursor shows the new row when it passes its view.
        const std::vector<Table*> cursors = m_data->cursors;
        for (Table* cursor : cursors) {
            if (cursor == this && passes(added))
                m_current = added;
            cursor->placeRow(added);
        }
    } else if (target) {
        const std::vector<Table*> cursors = m_data->cursors;
        // Cursors are told while the row still holds its old values, then placed again once it has
        // the new ones.
        for (Table* cursor : cursors)
            cursor->rowAboutToChange(target);
        m_data->aboutToChange(target);
        // Assigning the buffer's record overwrites these too. They belong to the row in the table,
        // and the dirty flag must keep agreeing with the dirty list, or markDirty() would list the
        // row twice or not at all.
        const quint64 seq = target->seq;
        const qint64 rowId = target->rowId;
        const bool dirty = target->dirty;
        *target = buffer->record();
        target->seq = seq;
        target->rowId = rowId;
        target->dirty = dirty;
        m_data->markDirty(target);
        for (Table* cursor : cursors)
            cursor->placeRow(target);
    }
    notifyState();
}

void Table::beginBulkAppend() {
    ++m_data->bulkDepth;
}

void Table::endBulkAppend() {
    // Bulk appends nest, and the count is shared by all cursors of the data: after two begins, the
    // first end goes from 2 to 1 and returns, the second reaches 0 and updates the views. An end
    // without a begin does nothing.
    if (m_data->bulkDepth == 0 || --m_data->bulkDepth > 0)
        return;
    const std::vector<Table*> cursors = m_data->cursors;
    for (Table* cursor : cursors)
        cursor->rowsAppendedInBulk();
}

void Table::cancel() {
    if (!editing())
        return;
    m_buffer.reset();
    m_editTarget = nullptr;
    m_state = State::Browse;
    notifyState();
    notifyMoved();
}

void Table::remove() {
    requireActive();
    // A row being inserted is not in the table yet, so dropping its buffer is all there is to
    // remove.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    ensureRows();
    Record* row = m_current;
    if (!row)
        throw Error(QStringLiteral("%1: Cannot delete from an empty view").arg(m_name));
    const std::vector<Table*> cursors = m_data->cursors;
    // The cursors must let go of the row before take(), which destroys a row that was never
    // written.
    for (Table* cursor : cursors)
        cursor->rowRemoved(row);
    m_data->take(row);
}

void Table::writeValue(int index, const QByteArray& canonical) {
    if (!editing())
        throw Error(QStringLiteral("%1: Table is not in edit or insert mode").arg(m_name));
    // Display fields are computed by their handlers and have no place in the buffer.
    if (index < 0 || isDisplayField(index))
        throw Error(
            QStringLiteral("%1: Field '%2' cannot be modified").arg(m_name, fieldName(index)));
    m_buffer->set(index, canonical);
}

} // namespace store

namespace store {

FieldRef Table::field(QStringView name) {
    return FieldRef(this, requireField(name));
}

} // namespace store
