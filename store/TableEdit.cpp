// Changes to rows through the table's cursor, and what they make every cursor over the same
// rows show.
#include "store/Error.h"
#include "store/Record.h"
#include "store/Table.h"
#include "store/TableData.h"

namespace store {

// ---- row changes

void Table::append() {
    checkBrowseMode();
    m_edit.beginInsert(int(m_data->fields.size()));
    notifyState();
    notifyMoved();
}

void Table::edit() {
    requireActive();
    if (editing())
        return;
    ensureRows();
    if (!m_view.current()) {
        append();
        return;
    }
    m_edit.beginEdit(m_view.current());
    notifyState();
}

void Table::post() {
    if (!editing())
        return;
    const EditBuffer::Mode was = m_edit.mode();
    Record* target = m_edit.target();
    const Record posted = m_edit.finish();
    if (was == EditBuffer::Mode::Insert && m_data->bulkDepth > 0) {
        m_data->append(std::make_unique<Record>(posted));
    } else if (was == EditBuffer::Mode::Insert) {
        Record* added = m_data->append(std::make_unique<Record>(posted));
        // This cursor shows the new row when it passes its view.
        const std::vector<Table*> cursors = m_data->cursors;
        for (Table* cursor : cursors) {
            if (cursor == this && m_view.passes(added))
                m_view.makeCurrent(added);
            cursor->placeRow(added);
        }
    } else if (target) {
        const std::vector<Table*> cursors = m_data->cursors;
        for (Table* cursor : cursors)
            cursor->rowAboutToChange(target);
        m_data->aboutToChange(target);
        const quint64 seq = target->seq;
        const qint64 rowId = target->rowId;
        const bool dirty = target->dirty;
        *target = posted;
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
    m_edit.clear();
    notifyState();
    notifyMoved();
}

void Table::remove() {
    requireActive();
    if (state() == State::Insert) {
        cancel();
        return;
    }
    if (state() == State::Edit)
        cancel();
    ensureRows();
    Record* row = m_view.current();
    if (!row)
        throw Error(QStringLiteral("%1: Cannot delete from an empty view").arg(m_name));
    const std::vector<Table*> cursors = m_data->cursors;
    for (Table* cursor : cursors)
        cursor->rowRemoved(row);
    m_data->take(row);
}

void Table::writeValue(int index, const QByteArray& canonical) {
    if (!editing())
        throw Error(QStringLiteral("%1: Table is not in edit or insert mode").arg(m_name));
    if (index < 0 || isDisplayField(index))
        throw Error(
            QStringLiteral("%1: Field '%2' cannot be modified").arg(m_name, fieldName(index)));
    m_edit.set(index, canonical);
}

// ---- changes made through any cursor over the same rows

void Table::placeRow(Record* row) {
    if (!active())
        return;
    m_view.place(row);
    notifyViewChanged();
}

void Table::rowAboutToChange(Record* row) {
    if (active())
        m_view.aboutToChange(row);
}

void Table::rowRemoved(Record* row) {
    if (m_edit.target() == row)
        m_edit.clear();
    if (!active())
        return;
    m_view.removed(row);
    notifyViewChanged();
}

void Table::rowsAppendedInBulk() {
    if (!active())
        return;
    if (m_data->deferred) {
        // The views are made whole when the file's rows are read; sorting the new rows now
        // would be work (and memory) for a view that nobody may ever walk.
        notifyViewChanged();
        return;
    }
    // One sort of the new rows costs less than placing many rows one by one.
    m_view.order().mergeAppended(*m_data, m_fields, m_name);
    rebuildView();
    m_view.settle(m_view.current(), m_view.position());
    notifyViewChanged();
}

} // namespace store
