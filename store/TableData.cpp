#include "store/TableData.h"

#include <algorithm>

namespace store {

bool TableData::hasChanges() const {
    return structureChanged || !deletedRowIds.empty() || !dirtyRows.empty();
}

void TableData::replace(std::vector<FieldDef> newFields,
                        std::vector<std::unique_ptr<Record>> newRows) {
    fields = std::move(newFields);
    rows = std::move(newRows);
    m_nextSeq = rows.empty() ? 1 : rows.back()->seq + 1;
    hasRows = true;
    deletedRowIds.clear();
    dirtyRows.clear();
    structureChanged = false;
}

Record* TableData::append(std::unique_ptr<Record> row) {
    row->seq = m_nextSeq++;
    row->rowId = 0;
    row->dirty = false;
    Record* added = row.get();
    rows.push_back(std::move(row));
    markDirty(added);
    return added;
}

void TableData::markDirty(Record* row) {
    if (!row->dirty) {
        row->dirty = true;
        dirtyRows.push_back(row);
    }
}

std::unique_ptr<Record> TableData::take(Record* row) {
    auto it = std::lower_bound(
        rows.begin(), rows.end(), row->seq,
        [](const std::unique_ptr<Record>& r, quint64 seq) { return r->seq < seq; });
    if (it == rows.end() || it->get() != row)
        return nullptr;
    std::unique_ptr<Record> taken = std::move(*it);
    rows.erase(it);
    if (taken->dirty)
        std::erase(dirtyRows, taken.get());
    if (taken->rowId != 0)
        deletedRowIds.push_back(taken->rowId);
    return taken;
}

void TableData::clearChanges() {
    for (Record* row : dirtyRows)
        row->dirty = false;
    dirtyRows.clear();
    deletedRowIds.clear();
    structureChanged = false;
}

} // namespace store
