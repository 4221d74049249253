#include "store/EditBuffer.h"
#include "store/Error.h"
#include "store/FieldValue.h"
#include "store/Record.h"
#include "store/Table.h"
#include "store/TableData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace store {
namespace {

std::string_view bytes(QByteArrayView v) {
    return std::string_view(v.data(), size_t(v.size()));
}

double numberOrLowest(QByteArrayView raw) {
    if (raw.isEmpty())
        return -std::numeric_limits<double>::infinity();
    const auto v = value::parseNumber(QString::fromUtf8(raw));
    return v ? *v : -std::numeric_limits<double>::infinity();
}

} // namespace

// ---- order and view

bool Table::orderLess(const Record* a, const Record* b) const {
    for (int field : m_indexFields) {
        const QByteArrayView x = a->raw(field);
        const QByteArrayView y = b->raw(field);
        if (m_data->fields[size_t(field)].type == FieldType::Text) {
            const int c = bytes(x).compare(bytes(y));
            if (c != 0)
                return c < 0;
        } else if (x != y) {
            const double p = numberOrLowest(x);
            const double q = numberOrLowest(y);
            if (p != q)
                return p < q;
        }
    }
    return a->seq < b->seq;
}

bool Table::passes(const Record* row) const {
    if (m_master) {
        if (!m_linkKey)
            return false;
        const int field = fieldIndex(m_detailField);
        if (field < 0 || row->raw(field) != QByteArrayView(*m_linkKey))
            return false;
    }
    return !m_filtered || m_filter.matches(*row);
}

void Table::rebuildView() {
    m_view.clear();
    ++m_viewVersion;
    if (!active())
        return;
    const int linkField = m_master ? fieldIndex(m_detailField) : -1;
    if (m_master && (!m_linkKey || linkField < 0))
        return;
    auto first = m_ordered.begin();
    auto last = m_ordered.end();
    // A detail ordered on its link field finds its rows by binary search.
    if (linkField >= 0 && !m_indexFields.empty() && m_indexFields.front() == linkField &&
        m_data->fields[size_t(linkField)].type == FieldType::Text) {
        const std::string_view key = bytes(*m_linkKey);
        auto range = std::equal_range(
            m_ordered.begin(), m_ordered.end(), key, [linkField](const auto& a, const auto& b) {
                if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::string_view>)
                    return a < bytes(b->raw(linkField));
                else
                    return bytes(a->raw(linkField)) < b;
            });
        first = range.first;
        last = range.second;
    }
    for (auto it = first; it != last; ++it) {
        if (passes(*it))
            m_view.push_back(*it);
    }
}

int Table::positionOf(const std::vector<Record*>& rows, const Record* row) const {
    auto it =
        std::lower_bound(rows.begin(), rows.end(), row,
                         [this](const Record* a, const Record* b) { return orderLess(a, b); });
    if (it != rows.end() && *it == row)
        return int(it - rows.begin());
    // Not found by order (a row whose key changed unseen): search plainly.
    auto plain = std::find(rows.begin(), rows.end(), row);
    return plain == rows.end() ? -1 : int(plain - rows.begin());
}

int Table::insertSorted(std::vector<Record*>& rows, Record* row) {
    auto it =
        std::upper_bound(rows.begin(), rows.end(), row,
                         [this](const Record* a, const Record* b) { return orderLess(a, b); });
    return int(rows.insert(it, row) - rows.begin());
}

int Table::eraseSorted(std::vector<Record*>& rows, const Record* row) {
    const int pos = positionOf(rows, row);
    if (pos >= 0)
        rows.erase(rows.begin() + pos);
    return pos;
}

// ---- cursor

void Table::moveTo(int position) {
    if (m_view.empty()) {
        m_pos = -1;
        m_current = nullptr;
        m_eof = m_bof = true;
        return;
    }
    m_pos = std::clamp(position, 0, int(m_view.size()) - 1);
    m_current = m_view[size_t(m_pos)];
    m_eof = m_bof = false;
}

void Table::checkBrowseMode() {
    requireActive();
    if (editing())
        post();
}

void Table::first() {
    // A table that has not read its file's rows and shows none added here need not read them
    // to stand on its first row: once they are read, every cursor without a row stands there.
    if (!(m_data->deferred && m_view.empty()))
        ensureRows();
    checkBrowseMode();
    moveTo(0);
    m_bof = true;
    notifyMoved();
}

void Table::last() {
    ensureRows();
    checkBrowseMode();
    moveTo(int(m_view.size()) - 1);
    m_eof = true;
    notifyMoved();
}

void Table::next() {
    ensureRows();
    checkBrowseMode();
    if (m_pos + 1 < int(m_view.size())) {
        moveTo(m_pos + 1);
        notifyMoved();
    } else {
        m_eof = true;
    }
}

void Table::prior() {
    ensureRows();
    checkBrowseMode();
    if (m_pos > 0) {
        moveTo(m_pos - 1);
        notifyMoved();
    } else {
        m_bof = true;
    }
}

bool Table::eof() const {
    ensureRows();
    return m_eof;
}

bool Table::bof() const {
    ensureRows();
    return m_bof;
}

bool Table::isEmpty() const {
    ensureRows();
    return m_view.empty();
}

int Table::recordCount() const {
    ensureRows();
    return int(m_view.size());
}

int Table::recNo() const {
    ensureRows();
    return m_pos + 1;
}

void Table::setRecNo(int recNo) {
    ensureRows();
    checkBrowseMode();
    moveTo(recNo - 1);
    notifyMoved();
}

const Record* Table::currentRecord() const {
    if (m_buffer)
        return &m_buffer->record();
    if (!m_current) // a row added here is current without the file's rows
        ensureRows();
    return m_current;
}

RowRef Table::current() const {
    return RowRef(this, currentRecord());
}

RowRef Table::rowAt(int viewIndex) const {
    ensureRows();
    if (viewIndex < 0 || viewIndex >= int(m_view.size()))
        return RowRef(this, nullptr);
    return RowRef(this, m_view[size_t(viewIndex)]);
}

// Puts the cursor back on keep when it is still in the view, else at fallback.
void Table::settleAfterChange(Record* keep, int fallback) {
    const int pos = keep ? positionOf(m_view, keep) : -1;
    moveTo(pos >= 0 ? pos : fallback);
}

// ---- changes made through any cursor over the same rows

// A row added, or changed after rowAboutToChange() took it out, takes its place in the order,
// and in the view when it passes.
void Table::placeRow(Record* row) {
    if (!active())
        return;
    insertSorted(m_ordered, row);
    if (passes(row))
        insertSorted(m_view, row);
    ++m_viewVersion;
    settleAfterChange(m_current, m_pos);
    notifyViewChanged();
}

void Table::rowAboutToChange(Record* row) {
    if (!active())
        return;
    eraseSorted(m_ordered, row);
    const int pos = eraseSorted(m_view, row);
    if (pos >= 0 && pos < m_pos)
        --m_pos;
    ++m_viewVersion;
}

void Table::rowRemoved(Record* row) {
    if (m_editTarget == row) {
        m_buffer.reset();
        m_editTarget = nullptr;
        if (m_state == State::Edit)
            m_state = State::Browse;
    }
    if (!active())
        return;
    eraseSorted(m_ordered, row);
    const int pos = eraseSorted(m_view, row);
    ++m_viewVersion;
    if (m_current == row) {
        m_current = nullptr;
        moveTo(pos);
    } else {
        settleAfterChange(m_current, pos >= 0 && pos < m_pos ? m_pos - 1 : m_pos);
    }
    notifyViewChanged();
}

void Table::rowsReset() {
    rebuildLookup();
    if (!active())
        return;
    m_buffer.reset();
    m_editTarget = nullptr;
    m_state = State::Browse;
    resolveIndex();
    bindFilter();
    rebuildView();
    moveTo(0);
    notifyViewChanged();
}

void Table::rowsReloaded(qint64 currentRowId, qint64 editRowId, int fallback) {
    rebuildLookup();
    m_current = nullptr;
    if (m_editTarget) {
        m_editTarget = editRowId != 0 ? m_data->rowWithId(editRowId) : nullptr;
        if (!m_editTarget) {
            m_buffer.reset();
            m_state = active() ? State::Browse : State::Inactive;
        }
    }
    if (!active())
        return;
    resolveIndex();
    bindFilter();
    rebuildView();
    Record* keep = currentRowId != 0 ? m_data->rowWithId(currentRowId) : nullptr;
    const int pos = keep ? int(std::find(m_view.begin(), m_view.end(), keep) - m_view.begin())
                         : int(m_view.size());
    moveTo(pos < int(m_view.size()) ? pos : fallback);
    notifyState();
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
    mergeAppendedRows();
    rebuildView();
    settleAfterChange(m_current, m_pos);
    notifyViewChanged();
}

// ---- master-detail

void Table::setMasterSource(Table* master, const QString& masterField, const QString& detailField) {
    clearMasterSource();
    if (!master)
        return;
    m_master = master;
    m_masterField = masterField;
    m_detailField = detailField;
    master->m_details.push_back(this);
    masterMoved(true);
}

void Table::clearMasterSource() {
    if (!m_master)
        return;
    std::erase(m_master->m_details, this);
    m_master = nullptr;
    m_linkKey.reset();
    m_linkPending = false;
    if (active()) {
        rebuildView();
        moveTo(0);
        notifyViewChanged();
    }
}

std::optional<QByteArray> Table::masterKey() const {
    if (!m_master || !m_master->active())
        return std::nullopt;
    const Record* row = m_master->currentRecord();
    const int field = m_master->fieldIndex(m_masterField);
    if (!row || field < 0 || m_master->isDisplayField(field))
        return std::nullopt;
    return row->raw(field).toByteArray();
}

void Table::masterMoved(bool force) {
    // A master that has not read its rows stands on none yet: its details wait for it to read
    // them until one of them is looked at, rather than reading it now.
    const bool masterUnread = m_master && m_master->active() && m_master->m_data->deferred &&
                              !m_master->m_current && !m_master->m_buffer;
    if (masterUnread) {
        const bool wasPending = m_linkPending;
        m_linkPending = true;
        if (wasPending && !force)
            return;
        m_linkKey.reset();
        if (active()) {
            if (editing())
                cancel();
            rebuildView();
            moveTo(0);
            notifyViewChanged();
        }
        return;
    }
    m_linkPending = false;
    std::optional<QByteArray> key = masterKey();
    if (!force && key == m_linkKey)
        return;
    m_linkKey = std::move(key);
    if (!active())
        return;
    if (editing())
        cancel();
    rebuildView();
    moveTo(0);
    notifyViewChanged();
}

} // namespace store
