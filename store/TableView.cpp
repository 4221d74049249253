/*
 * Keeps the list of rows a cursor shows, narrowed by link key and filter, and the cursor's place
 * in it. rebuild() fills the list from the order's rows but leaves the cursor alone, so settle(),
 * standOn() or moveTo() must follow. An edit of one row is aboutToChange() before and place()
 * after; a deletion is removed(). These steps raise m_version, which tells the search cache that
 * its positions are stale. The rows are plain pointers owned by the table's data, so a row must
 * leave the view before it is destroyed.
 */
#include "store/TableView.h"

#include "store/Record.h"
#include "store/TableData.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <type_traits>

namespace store {
namespace {

// Below this many rows a plain walk is as quick as keeping a sorted copy.
constexpr size_t cacheThreshold = 256;

std::string_view bytes(QByteArrayView v) {
    return std::string_view(v.data(), size_t(v.size()));
}

bool matchesKey(QByteArrayView value, const QByteArray& key, bool partial) {
    if (partial)
        return value.startsWith(key);
    return value == QByteArrayView(key);
}

} // namespace

// Only stores the filter. m_filtered decides whether it applies, and the rows shown stay as they
// are until the next rebuild().
void TableView::setFilter(const QString& text, Filter parsed) {
    m_filter = std::move(parsed);
    m_filterText = text;
}

// A linked view without a key or link field shows nothing, rather than everything. The link value
// must equal the key byte for byte, and the filter is tested only after that.
bool TableView::passes(const Record* row) const {
    if (m_linked) {
        if (!m_linkKey || m_linkField < 0 || row->raw(m_linkField) != QByteArrayView(*m_linkKey))
            return false;
    }
    return !m_filtered || m_filter.matches(*row);
}

void TableView::rebuild(const TableData& data, int linkField) {
    clearRows();
    m_linkField = m_linked ? linkField : -1;
    if (m_linked && (!m_linkKey || m_linkField < 0))
        return;
    const std::vector<Record*>& ordered = m_order.rows();
    auto first = ordered.begin();
    auto last = ordered.end();
    // A detail ordered on its link field finds its rows by binary search.
    const std::vector<int>& orderFields = m_order.fields();
    // It is enough that the link field comes first in the order, since rows of equal link values
    // then stand together. Only the search range shrinks: passes() still tests each row in it.
    if (m_linkField >= 0 && !orderFields.empty() && orderFields.front() == m_linkField &&
        data.fields[size_t(m_linkField)].type == FieldType::Text) {
        const std::string_view key = bytes(*m_linkKey);
        const int field = m_linkField;
        auto range = std::equal_range(
            ordered.begin(), ordered.end(), key, [field](const auto& a, const auto& b) {
                // std::equal_range calls the comparison with the key on either side, so the
                // argument type tells which one is the row.
                if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::string_view>)
                    return a < bytes(b->raw(field));
                else
                    return bytes(a->raw(field)) < b;
            });
        first = range.first;
        last = range.second;
    }
    for (auto it = first; it != last; ++it) {
        if (passes(*it))
            m_rows.push_back(*it);
    }
}

void TableView::clearRows() {
    m_rows.clear();
    ++m_version;
}

void TableView::close() {
    clearRows();
    m_order.clear();
    m_current = nullptr;
    m_pos = -1;
    m_eof = m_bof = true;
}

// Out-of-range positions are clamped: among 10 rows, 12 becomes 9 and -1 becomes 0. In an empty
// view there is no current row, and both end flags are set.
void TableView::moveTo(int position) {
    if (m_rows.empty()) {
        m_pos = -1;
        m_current = nullptr;
        m_eof = m_bof = true;
        return;
    }
    m_pos = std::clamp(position, 0, int(m_rows.size()) - 1);
    m_current = m_rows[size_t(m_pos)];
    m_eof = m_bof = false;
}

// Finds the row through the order, so the view must be sorted by it. A null row, or one no longer
// shown, leads to the fallback position.
void TableView::settle(Record* keep, int fallback) {
    const int pos = keep ? m_order.positionOf(m_rows, keep) : -1;
    moveTo(pos >= 0 ? pos : fallback);
}

// Does the same by comparing pointers one by one, which is slower but does not rely on the order.
void TableView::standOn(Record* keep, int fallback) {
    const int pos = keep ? int(std::find(m_rows.begin(), m_rows.end(), keep) - m_rows.begin())
                         : int(m_rows.size());
    moveTo(pos < int(m_rows.size()) ? pos : fallback);
}

// A row that fails the filter or link still enters the order, so that a later rebuild() can find
// it. The cursor then returns to its row, whose position may have shifted.
void TableView::place(Record* row) {
    m_order.insert(row);
    if (passes(row))
        m_order.insert(m_rows, row);
    ++m_version;
    settle(m_current, m_pos);
}

// With the cursor at 5, taking out the row at 2 moves it to 4. m_current is left as it is even
// when it is this row, so that place() can find it again at its new position.
void TableView::aboutToChange(Record* row) {
    m_order.erase(row);
    const int pos = m_order.erase(m_rows, row);
    if (pos >= 0 && pos < m_pos)
        --m_pos;
    ++m_version;
}

// When the current row goes, the cursor takes the row that moved into its position, or the new
// last row if it was the last. Otherwise it stays on its own row.
void TableView::removed(Record* row) {
    m_order.erase(row);
    const int pos = m_order.erase(m_rows, row);
    ++m_version;
    if (m_current == row) {
        m_current = nullptr;
        moveTo(pos);
    } else {
        settle(m_current, pos >= 0 && pos < m_pos ? m_pos - 1 : m_pos);
    }
}

// ---- search

bool TableView::matches(const Record& row, const std::vector<int>& fields,
                        const std::vector<QByteArray>& keys, bool partial) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!matchesKey(row.raw(fields[i]), keys[i], partial))
            return false;
    }
    return true;
}

// A single field in more than 256 rows uses the cache; several fields, or fewer rows, are walked
// from the top. Both ways give the first match in view order, or -1.
int TableView::find(const std::vector<int>& fields, const std::vector<QByteArray>& keys,
                    bool partial) const {
    if (fields.size() == 1 && m_rows.size() > cacheThreshold)
        return findWithCache(fields.front(), keys.front(), partial);
    for (size_t pos = 0; pos < m_rows.size(); ++pos) {
        if (matches(*m_rows[pos], fields, keys, partial))
            return int(pos);
    }
    return -1;
}

// Keeps the view's positions ordered by one field's text, so that an exact or prefix
// search is two binary searches and a scan for the smallest position among the matches.
int TableView::findWithCache(int field, const QByteArray& key, bool partial) const {
    // The cache holds positions for one field at one version of the view. Searching on another
    // field, or after a change of the rows, builds it again.
    if (m_cache.field != field || m_cache.version != m_version) {
        m_cache.positions.resize(m_rows.size());
        std::iota(m_cache.positions.begin(), m_cache.positions.end(), 0);
        const auto less = [this, field](int a, int b) {
            return bytes(m_rows[size_t(a)]->raw(field)) < bytes(m_rows[size_t(b)]->raw(field));
        };
        // A view already in the field's order (the ZIP codes are stored ascending) needs no sort.
        if (!std::is_sorted(m_cache.positions.begin(), m_cache.positions.end(), less))
            std::stable_sort(m_cache.positions.begin(), m_cache.positions.end(), less);
        m_cache.field = field;
        m_cache.version = m_version;
    }
    const std::string_view k = bytes(key);
    const auto valueAt = [this, field](int pos) { return bytes(m_rows[size_t(pos)]->raw(field)); };
    const auto& positions = m_cache.positions;
    auto first = std::lower_bound(positions.begin(), positions.end(), k,
                                  [&](int pos, std::string_view v) { return valueAt(pos) < v; });
    if (first == positions.end())
        return -1;
    // Equal values keep ascending positions in the sort, so the first of them is already the
    // topmost row in the view.
    if (!partial)
        return valueAt(*first) == k ? *first : -1;
    // Each value is cut to the key's length before comparing. For "12" among "11", "120", "125"
    // and "13", the range holds "120" and "125". Different values need not stand in view order, so
    // if these are at positions 9 and 4, the result is 4.
    auto last = std::upper_bound(first, positions.end(), k, [&](std::string_view v, int pos) {
        return v < valueAt(pos).substr(0, v.size());
    });
    if (first == last)
        return -1;
    return *std::min_element(first, last);
}

} // namespace store
