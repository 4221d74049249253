/*
 * Narrows a table's view with a filter expression and finds rows by the values of their fields.
 * Field names become indexes and values become stored-form keys, which are then compared as raw
 * bytes. A search either scans the table's file or walks the view in memory, where a large view
 * searched on one field goes through a sorted list of positions. That list is tied to the view's
 * version, so code that changes the view must raise the version. locate() and findFirst() move the
 * cursor and first end a pending edit, while the const searches leave the cursor alone.
 */
#include "store/Error.h"
#include "store/FieldValue.h"
#include "store/Record.h"
#include "store/RowRef.h"
#include "store/Table.h"
#include "store/TableBackend.h"
#include "store/TableData.h"

#include <algorithm>
#include <numeric>
#include <string_view>

namespace store {
namespace {

// Below this many rows a plain walk is as quick as keeping a sorted copy.
constexpr size_t cacheThreshold = 256;

std::string_view bytes(QByteArrayView v) {
    return std::string_view(v.data(), size_t(v.size()));
}

// An empty key with partial set matches any value, since every value starts with nothing.
bool matchesKey(QByteArrayView value, const QByteArray& key, bool partial) {
    if (partial)
        return value.startsWith(key);
    return value == QByteArrayView(key);
}

// Whether the row holds every key in its field.
bool matchesKeys(const Record& row, const std::vector<int>& fields,
                 const std::vector<QByteArray>& keys, bool partial) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!matchesKey(row.raw(fields[i]), keys[i], partial))
            return false;
    }
    return true;
}

} // namespace

// ---- filters

void Table::setFilter(const QString& expression) {
    // Parsing and binding work on a local filter, so an exception from either leaves the old
    // filter and its text in place. Binding waits while the table is inactive or unfiltered;
    // setFiltered() and bindFilter() start again from the text.
    Filter parsed = Filter::parse(expression);
    if (active() && m_filtered && !parsed.isEmpty())
        parsed.bind(m_data->fields, [this](QStringView n) { return fieldIndex(n); });
    m_filter = std::move(parsed);
    m_filterText = expression;
    if (active() && m_filtered) {
        checkBrowseMode();
        rebuildView();
        moveTo(0);
        notifyViewChanged();
    }
}

void Table::setFiltered(bool on) {
    if (m_filtered == on)
        return;
    if (active()) {
        // Posts a pending edit while the old setting still holds, before the view is rebuilt.
        checkBrowseMode();
        if (on) {
            // The stored filter may have been set while filtering was off and so never bound to
            // the fields. m_filtered changes only after binding has succeeded.
            Filter bound = Filter::parse(m_filterText);
            bound.bind(m_data->fields, [this](QStringView n) { return fieldIndex(n); });
            m_filter = std::move(bound);
        }
    }
    m_filtered = on;
    if (active()) {
        rebuildView();
        moveTo(0);
        notifyViewChanged();
    }
}

void Table::bindFilter() {
    m_filter = Filter::parse(m_filterText);
    if (m_filtered)
        m_filter.bind(m_data->fields, [this](QStringView n) { return fieldIndex(n); });
}

// Applies the filter text even when filtering is off, without narrowing the view: the cursor goes
// to the first match, or stays where it was if there is none.
bool Table::findFirst() {
    checkBrowseMode();
    ensureRows();
    Filter filter = Filter::parse(m_filterText);
    filter.bind(m_data->fields, [this](QStringView n) { return fieldIndex(n); });
    for (size_t i = 0; i < m_view.size(); ++i) {
        if (filter.matches(*m_view[i])) {
            moveTo(int(i));
            notifyMoved();
            return true;
        }
    }
    return false;
}

// ---- locate

bool Table::locate(const QString& field, const QString& value, LocateOptions options) {
    return locate(field, QStringList{value}, options);
}

bool Table::locate(const QString& fields, const QStringList& values, LocateOptions options) {
    // Must come before the search: posting an edit can move rows, and a position found earlier
    // could then belong to another row.
    checkBrowseMode();
    std::vector<int> indexes;
    std::vector<QByteArray> keys;
    if (!searchKeys(fields, values, indexes, keys))
        return false;
    const int pos = findPosition(indexes, keys, options.partialKey);
    if (pos < 0)
        return false;
    moveTo(pos);
    notifyMoved();
    return true;
}

bool Table::holdsRow(const QString& fields, const QStringList& values) const {
    std::vector<int> indexes;
    std::vector<QByteArray> keys;
    if (!active() || !searchKeys(fields, values, indexes, keys))
        return false;
    if (storageMatches(keys)) {
        std::vector<tablefile::FieldMatch> matches;
        for (size_t i = 0; i < indexes.size(); ++i)
            matches.push_back({indexes[i], keys[i]});
        return storage(m_data->baselinePath).findFirst(m_data->fields, matches).has_value();
    }
    return findPosition(indexes, keys, false) >= 0;
}

// A file scan knows nothing of the table's filter, so it may stand in for the view only while
// filtering is off.
bool Table::storageMatches(const std::vector<QByteArray>& keys) const {
    // An empty text is kept as no value, which an SQL comparison does not find.
    return !m_filtered && canScanFile() &&
           std::none_of(keys.begin(), keys.end(),
                        [](const QByteArray& key) { return key.isEmpty(); });
}

// Field names are split at semicolons, so "A; B" needs two values, and keys[i] belongs to
// indexes[i]. A wrong count or a display field throws, while a value its field cannot hold returns
// false, possibly with the lists partly filled.
bool Table::searchKeys(const QString& fields, const QStringList& values, std::vector<int>& indexes,
                       std::vector<QByteArray>& keys) const {
    const QStringList names = fields.split(u';', Qt::SkipEmptyParts);
    if (names.isEmpty() || names.size() != values.size())
        throw Error(QStringLiteral("%1: locate needs one value for each of the fields \"%2\"")
                        .arg(m_name, fields));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const int index = requireField(names[i].trimmed());
        if (isDisplayField(index))
            throw Error(
                QStringLiteral("%1: cannot locate on display field '%2'").arg(m_name, names[i]));
        const auto key = value::searchKey(fieldDef(index), values[i]);
        if (!key)
            return false; // a value the field cannot hold matches no row
        indexes.push_back(index);
        keys.push_back(*key);
    }
    return true;
}

QString Table::lookup(const QString& keyField, const QString& keyValue,
                      const QString& resultField) const {
    // The result field is resolved before the search, so a bad name shows up even when no row
    // matches.
    const int resultIndex = requireField(resultField);
    const std::optional<Record> row = findRow(keyField, keyValue);
    // The RowRef points into the local copy of the row, so it must not outlive this statement; the
    // returned text does.
    return row ? RowRef(this, &*row).text(resultIndex) : QString();
}

std::optional<Record> Table::findRow(const QString& field, const QString& value,
                                     LocateOptions options) const {
    // Unlike searchKeys(), a display field here gives no row instead of an error.
    const int index = requireField(field);
    if (!active() || isDisplayField(index))
        return std::nullopt;
    const auto key = value::searchKey(fieldDef(index), value);
    if (!key)
        return std::nullopt;
    // Rows of equal keys keep their file order, so the view's first match is the file's
    // first whenever the view is in file order or in the order of this field alone.
    if (!options.partialKey && storageMatches({*key}) &&
        (m_indexFields.empty() || m_indexFields == std::vector<int>{index}))
        return storage(m_data->baselinePath).findFirst(m_data->fields, {{index, *key}});
    const int pos = findPosition({index}, {*key}, options.partialKey);
    if (pos < 0)
        return std::nullopt;
    // Hands out a copy, so the caller's row does not depend on the view staying as it is.
    return *m_view[size_t(pos)];
}

std::vector<Record> Table::rowsHolding(const QString& fields, const QStringList& values) const {
    std::vector<int> indexes;
    std::vector<QByteArray> keys;
    std::vector<Record> found;
    if (!active() || !searchKeys(fields, values, indexes, keys))
        return found;
    ensureRows();
    // Walks the table's own rows rather than the view, so rows hidden by the filter or the master
    // link are found too.
    for (const std::unique_ptr<Record>& row : m_data->rows) {
        if (matchesKeys(*row, indexes, keys, false))
            found.push_back(*row);
    }
    return found;
}

// Returns the smallest matching view position, or -1. A view of 256 rows is still walked; from 257
// a search on one field uses the cache.
int Table::findPosition(const std::vector<int>& fields, const std::vector<QByteArray>& keys,
                        bool partial) const {
    ensureRows();
    if (fields.size() == 1 && m_view.size() > cacheThreshold)
        return findWithCache(fields.front(), keys.front(), partial);
    for (size_t pos = 0; pos < m_view.size(); ++pos) {
        if (matchesKeys(*m_view[pos], fields, keys, partial))
            return int(pos);
    }
    return -1;
}

// Keeps the view's positions ordered by one field's text, so that an exact or prefix
// search is two binary searches and a scan for the smallest position among the matches.
int Table::findWithCache(int field, const QByteArray& key, bool partial) const {
    // There is one cache for the table, so searches that alternate between two fields rebuild it
    // each time.
    if (m_cache.field != field || m_cache.version != m_viewVersion) {
        m_cache.positions.resize(m_view.size());
        // Starting from ascending positions and sorting stably keeps equal values in view order.
        // Values B, A, B, A give positions 1, 3, 0, 2, so the first entry for B is 0, its earliest
        // row in the view.
        std::iota(m_cache.positions.begin(), m_cache.positions.end(), 0);
        const auto less = [this, field](int a, int b) {
            return bytes(m_view[size_t(a)]->raw(field)) < bytes(m_view[size_t(b)]->raw(field));
        };
        // A view already in the field's order (the ZIP codes are stored ascending) needs no sort.
        if (!std::is_sorted(m_cache.positions.begin(), m_cache.positions.end(), less))
            std::stable_sort(m_cache.positions.begin(), m_cache.positions.end(), less);
        m_cache.field = field;
        m_cache.version = m_viewVersion;
    }
    const std::string_view k = bytes(key);
    const auto valueAt = [this, field](int pos) { return bytes(m_view[size_t(pos)]->raw(field)); };
    const auto& positions = m_cache.positions;
    auto first = std::lower_bound(positions.begin(), positions.end(), k,
                                  [&](int pos, std::string_view v) { return valueAt(pos) < v; });
    // Every value is below the key, and first must not be dereferenced.
    if (first == positions.end())
        return -1;
    if (!partial)
        return valueAt(*first) == k ? *first : -1;
    // Values are cut to the key's length before comparing, so the range ends at the first value
    // past the prefix. With key "12" over "11", "12", "123", "13", it holds "12" and "123".
    auto last = std::upper_bound(first, positions.end(), k, [&](std::string_view v, int pos) {
        return v < valueAt(pos).substr(0, v.size());
    });
    if (first == last)
        return -1;
    // Prefix matches are ordered by value, not by position. If the view holds "125" then "120",
    // the cache lists 1, 0, and key "12" must still return 0.
    return *std::min_element(first, last);
}

} // namespace store
