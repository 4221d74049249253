/*
 * Keeps the rows of one table together with the record of what changed since the baseline. A
 * change passes through aboutToChange(), which saves the old text, and then markDirty(); append()
 * and take() do their own bookkeeping. From there clearChanges() accepts the changes as the new
 * baseline, or revert() undoes them from the saved texts. Rows stay sorted by seq, which lets them
 * be found by binary search, and rowsVersion goes up with row changes so that kept orderings go
 * stale by themselves.
 */
#include "store/TableData.h"

#include <algorithm>

namespace store {
namespace {

// Finds the first row whose seq is not below the given one, so rows must be in ascending seq. With
// seqs 1, 3 and 4, asking for 2 gives the row with 3, which is where 2 would be inserted.
auto seqPosition(std::vector<std::unique_ptr<Record>>& rows, quint64 seq) {
    return std::lower_bound(
        rows.begin(), rows.end(), seq,
        [](const std::unique_ptr<Record>& r, quint64 value) { return r->seq < value; });
}

// Overwrites the row in place, so pointers to it stay good. The assignment replaces the whole
// record, hence the row id and seq are put back after it. A text that cannot be unpacked leaves
// the row as it was.
void restoreText(Record& row, const QByteArray& packed) {
    std::optional<Record> original = Record::fromPacked(packed, row.fieldCount());
    if (!original)
        return;
    const qint64 rowId = row.rowId;
    const quint64 seq = row.seq;
    row = std::move(*original);
    row.rowId = rowId;
    row.seq = seq;
}

} // namespace

bool TableData::hasChanges() const {
    return structureChanged || !deletedRows.empty() || !dirtyRows.empty();
}

void TableData::replace(std::vector<FieldDef> newFields,
                        std::vector<std::unique_ptr<Record>> newRows) {
    fields = std::move(newFields);
    rows = std::move(newRows);
    ++rowsVersion;
    // The kept orders point at the rows just replaced.
    orderings.clear();
    // The last row has the highest seq, so numbering goes on from there.
    m_nextSeq = rows.empty() ? 1 : rows.back()->seq + 1;
    hasRows = true;
    deferred = false;
    deletedRows.clear();
    dirtyRows.clear();
    originals.clear();
    structureChanged = false;
}

void TableData::takeInFileRows(std::vector<std::unique_ptr<Record>> fileRows) {
    std::vector<std::unique_ptr<Record>> unwritten;
    for (auto& added : rows) {
        if (added->rowId == 0) {
            unwritten.push_back(std::move(added));
            continue;
        }
        auto copy = std::lower_bound(
            fileRows.begin(), fileRows.end(), added->rowId,
            [](const std::unique_ptr<Record>& r, qint64 value) { return r->rowId < value; });
        if (copy != fileRows.end() && (*copy)->rowId == added->rowId) {
            // The file's copy decides the position, which keeps the rows ascending once they are
            // put together.
            added->seq = (*copy)->seq;
            *copy = std::move(added);
        } else { // another program deleted it since
            // The row is destroyed when rows is assigned below, so its pointer must leave the
            // dirty list first.
            std::erase(dirtyRows, added.get());
        }
    }
    rows = std::move(fileRows);
    m_nextSeq = rows.empty() ? 1 : rows.back()->seq + 1;
    // If the file's rows end at seq 10, the unwritten ones become 11, 12 and so on, in their old
    // order.
    for (auto& added : unwritten) {
        added->seq = m_nextSeq++;
        rows.push_back(std::move(added));
    }
    deferred = false;
    ++rowsVersion;
    orderings.clear();
}

Record* TableData::append(std::unique_ptr<Record> row) {
    ++rowsVersion;
    row->seq = m_nextSeq++;
    row->rowId = 0;
    row->dirty = false;
    Record* added = row.get();
    rows.push_back(std::move(row));
    markDirty(added);
    return added;
}

void TableData::aboutToChange(Record* row) {
    ++rowsVersion;
    // Only the first text is kept: a row changed twice still has its baseline text here. A row
    // with id 0 has no text in the file to keep.
    if (row->rowId != 0 && !structureChanged)
        originals.try_emplace(row->rowId, row->packed().toByteArray());
}

void TableData::markDirty(Record* row) {
    if (!row->dirty) {
        row->dirty = true;
        dirtyRows.push_back(row);
    }
}

void TableData::take(Record* row) {
    auto it = seqPosition(rows, row->seq);
    // A row that is not in this table is ignored.
    if (it == rows.end() || it->get() != row)
        return;
    std::unique_ptr<Record> taken = std::move(*it);
    rows.erase(it);
    ++rowsVersion;
    if (taken->dirty)
        std::erase(dirtyRows, taken.get());
    taken->dirty = false;
    if (taken->rowId != 0 && !structureChanged) {
        // If the row was edited before, the text saved then stays; otherwise its present text is
        // the baseline.
        aboutToChange(taken.get());
        deletedRows.push_back(std::move(taken)); // kept for the write, or for a revert
    }
}

void TableData::clearChanges() {
    for (Record* row : dirtyRows)
        row->dirty = false;
    dirtyRows.clear();
    deletedRows.clear();
    originals.clear();
    structureChanged = false;
}

void TableData::revert() {
    ++rowsVersion;
    // From here dirtyRows may point at destroyed rows, so the loop below goes through rows and
    // looks at the flags instead.
    std::erase_if(rows, [](const std::unique_ptr<Record>& row) { return row->rowId == 0; });
    for (const auto& row : rows) {
        if (!row->dirty)
            continue;
        row->dirty = false;
        if (auto it = originals.find(row->rowId); it != originals.end())
            restoreText(*row, it->second);
    }
    for (auto& row : deletedRows) {
        if (auto it = originals.find(row->rowId); it != originals.end())
            restoreText(*row, it->second);
        const quint64 seq = row->seq;
        // The unchanged seq leads the row back to its old place.
        rows.insert(seqPosition(rows, seq), std::move(row));
    }
    dirtyRows.clear();
    deletedRows.clear();
    originals.clear();
    m_nextSeq = rows.empty() ? 1 : rows.back()->seq + 1;
}

const std::vector<Record*>* TableData::ordering(const std::vector<int>& byFields) const {
    for (const Ordering& kept : orderings) {
        if (kept.fields == byFields && kept.rowsVersion == rowsVersion &&
            kept.rows.size() == rows.size())
            return &kept.rows;
    }
    return nullptr;
}

void TableData::keepOrdering(const std::vector<int>& byFields, const std::vector<Record*>& order) {
    constexpr size_t kept = 3;
    auto same = std::find_if(orderings.begin(), orderings.end(),
                             [&](const Ordering& o) { return o.fields == byFields; });
    if (same == orderings.end()) {
        // Makes room by dropping the order that was added first, even if it was refreshed since:
        // with A, B and C kept, adding D drops A.
        if (orderings.size() >= kept)
            orderings.erase(orderings.begin());
        orderings.push_back({byFields, 0, {}});
        same = orderings.end() - 1;
    }
    same->rowsVersion = rowsVersion;
    same->rows = order;
}

Record* TableData::rowWithId(qint64 rowId) const {
    auto it = std::lower_bound(
        rows.begin(), rows.end(), rowId,
        [](const std::unique_ptr<Record>& r, qint64 value) { return r->rowId < value; });
    return it != rows.end() && (*it)->rowId == rowId ? it->get() : nullptr;
}

} // namespace store
