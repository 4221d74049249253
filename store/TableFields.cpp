// The table's fields and the indexes that order its views.
#include "store/Error.h"
#include "store/Record.h"
#include "store/Table.h"
#include "store/TableData.h"

#include <algorithm>
#include <string_view>

namespace store {
namespace {

// Splits at semicolons and drops blank parts: " Name; ;City" gives "Name" and "City". An empty
// string gives no names, which means table order.
QStringList splitFields(const QString& fields) {
    QStringList names;
    for (const QString& part : fields.split(u';', Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

} // namespace

// ---- fields

void Table::clearFieldDefs() {
    if (active())
        close();
    m_pendingDefs.clear();
    m_defsPending = true;
}

void Table::addFieldDef(const QString& name, FieldType type, int size) {
    m_pendingDefs.push_back({name, type, size});
    m_defsPending = true;
}

const std::vector<FieldDef>& Table::fields() const {
    return m_data->fields;
}

void Table::addDisplayField(const QString& name, DisplayHandler handler) {
    m_display.push_back({name, std::move(handler)});
    // Display fields are numbered after the stored ones, so the names must be looked up anew.
    rebuildLookup();
}

int Table::fieldCount() const {
    return int(m_data->fields.size() + m_display.size());
}

// Stored fields come first, then display fields: with 3 stored fields, index 4 is m_display[1]. An
// index outside both gives an empty name.
QString Table::fieldName(int index) const {
    const int stored = int(m_data->fields.size());
    if (index >= 0 && index < stored)
        return m_data->fields[size_t(index)].name;
    if (index >= stored && index < fieldCount())
        return m_display[size_t(index - stored)].name;
    return {};
}

int Table::fieldIndex(QStringView name) const {
    return m_lookup.find(name);
}

int Table::requireField(QStringView name) const {
    const int index = m_lookup.find(name);
    if (index < 0)
        throw Error(QStringLiteral("%1: Field '%2' not found").arg(m_name, name.toString()));
    return index;
}

// Tests only the lower bound, so callers rule out negative indexes themselves.
bool Table::isDisplayField(int index) const {
    return index >= int(m_data->fields.size());
}

const FieldDef& Table::fieldDef(int index) const {
    // One definition stands for every display field, and for an index out of range, so the
    // returned reference stays valid.
    static const FieldDef displayDef{QString(), FieldType::Text, 0};
    if (index >= 0 && index < int(m_data->fields.size()))
        return m_data->fields[size_t(index)];
    return displayDef;
}

// Numbers the names in the order that fieldName() and displayText() count by; the three must
// agree.
void Table::rebuildLookup() {
    m_lookup.clear();
    int index = 0;
    for (const FieldDef& f : m_data->fields)
        m_lookup.add(f.name, index++);
    for (const DisplayField& d : m_display)
        m_lookup.add(d.name, index++);
}

QString Table::displayText(int index, const RowRef& row) const {
    // Negative for a stored field, which therefore gives an empty text.
    const int displayIndex = index - int(m_data->fields.size());
    if (displayIndex < 0 || displayIndex >= int(m_display.size()))
        return {};
    return m_display[size_t(displayIndex)].handler(row);
}

// ---- indexes

void Table::addIndex(const QString& name, const QString& fields) {
    m_indexes.push_back({name, fields});
}

// An empty name goes back to table order. Names match without regard to case, and the first match
// wins.
void Table::setIndexName(const QString& name) {
    if (name.isEmpty()) {
        setIndexFieldNames({});
        return;
    }
    for (const NamedIndex& index : m_indexes) {
        if (index.name.compare(name, Qt::CaseInsensitive) == 0) {
            setIndexFieldNames(index.fields);
            return;
        }
    }
    throw Error(QStringLiteral("%1: Index '%2' not found").arg(m_name, name));
}

void Table::setIndexFieldNames(const QString& fields) {
    m_indexFieldNames = fields;
    // On a closed table only the names are stored. On an open one the order must be settled before
    // the view is rebuilt from it, and the cursor then goes to the first row.
    if (active()) {
        resolveIndex();
        rebuildView();
        moveTo(0);
        notifyViewChanged();
    }
}

// Turns the index field names into field numbers and fills m_ordered with every row in that order,
// from a kept ordering if one still holds. Display fields are refused, since their values are not
// stored in the rows.
void Table::resolveIndex() {
    m_indexFields.clear();
    for (const QString& name : splitFields(m_indexFieldNames)) {
        const int index = fieldIndex(name);
        if (index < 0 || isDisplayField(index))
            throw Error(QStringLiteral("%1: Index field '%2' not found").arg(m_name, name));
        m_indexFields.push_back(index);
    }
    // The order worked out before holds while the rows have not changed since.
    if (const std::vector<Record*>* kept = m_data->ordering(m_indexFields)) {
        m_ordered = *kept;
        return;
    }
    m_ordered.clear();
    m_ordered.reserve(m_data->rows.size());
    for (const auto& row : m_data->rows)
        m_ordered.push_back(row.get());
    sortRows(m_ordered);
    keepOrder();
}

void Table::sortRows(std::vector<Record*>& rows) const {
    // Without index fields the rows stay as they came, in table order. The flat keys are tried
    // first; when they cannot be used, rows is still untouched and is sorted by comparing records.
    if (!m_indexFields.empty() && !sortByKeys(rows))
        std::sort(rows.begin(), rows.end(),
                  [this](const Record* a, const Record* b) { return orderLess(a, b); });
}

void Table::keepOrder() {
    // Shares the order with the other cursors only if it covers every row. Table order needs no
    // sorting and is not worth keeping, and during a bulk append the rows are still growing.
    if (!m_indexFields.empty() && m_data->bulkDepth == 0 && m_ordered.size() == m_data->rows.size())
        m_data->keepOrdering(m_indexFields, m_ordered);
}

// Rows appended in bulk are the last rows of the table order: sorted among themselves and
// merged with the rows already in order, rather than the whole table sorted again.
void Table::mergeAppendedRows() {
    const size_t total = m_data->rows.size();
    // More ordered rows than the table has means that rows went away, so the order is worked out
    // from the start.
    if (m_indexFields.empty() || m_ordered.size() > total) {
        resolveIndex();
        return;
    }
    std::vector<Record*> added;
    added.reserve(total - m_ordered.size());
    // The first m_ordered.size() rows of the table are taken to be those already ordered: with 100
    // ordered and 103 in all, rows 100 to 102 are the new ones.
    for (size_t i = m_ordered.size(); i < total; ++i)
        added.push_back(m_data->rows[i].get());
    sortRows(added);
    std::vector<Record*> merged;
    merged.reserve(total);
    // Both inputs must already be sorted by orderLess(), as sortRows() leaves them.
    std::merge(m_ordered.begin(), m_ordered.end(), added.begin(), added.end(),
               std::back_inserter(merged),
               [this](const Record* a, const Record* b) { return orderLess(a, b); });
    m_ordered.swap(merged);
    keepOrder();
}

// Sorts a large table on text fields by one flat key per row: each index field's bytes
// followed by a zero byte, then the row's seq. The keys sit side by side in memory, which
// makes the sort several times quicker than comparing the rows themselves. Gives up (false)
// where that key would not order as orderLess() does.
bool Table::sortByKeys(std::vector<Record*>& rows) const {
    for (int field : m_indexFields) {
        if (m_data->fields[size_t(field)].type != FieldType::Text)
            return false;
    }
    struct Key {
        // Offsets rather than pointers, since the buffer may move while it grows.
        quint32 offset;
        quint32 length;
        Record* row;
    };
    std::string buffer;
    // A rough size per row to save reallocations; longer keys still fit, as the buffer grows.
    buffer.reserve(rows.size() * 48);
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (Record* row : rows) {
        const size_t offset = buffer.size();
        for (int field : m_indexFields) {
            const QByteArrayView v = row->raw(field);
            // A zero byte inside a value could not be told from the one that ends a field.
            if (v.contains('\0'))
                return false;
            buffer.append(v.data(), size_t(v.size()));
            // The zero sorts below every byte a value may hold, so a shorter value comes before a
            // longer one that begins with it: "a" then "bc" sorts before "ab" then "c", though the
            // letters run together are the same.
            buffer.push_back('\0');
        }
        // The highest byte goes first, so that comparing bytes compares the numbers: 255 ends in
        // 00 ff and 256 in 01 00, which puts 255 first. Rows with equal fields thus stay in table
        // order.
        for (int shift = 56; shift >= 0; shift -= 8)
            buffer.push_back(char((row->seq >> shift) & 0xff));
        keys.push_back({quint32(offset), quint32(buffer.size() - offset), row});
    }
    // Taken only now that the buffer has stopped growing.
    const char* base = buffer.data();
    // string_view compares bytes as unsigned, so UTF-8 letters beyond ASCII sort after the ASCII
    // ones. As each seq is different, no two keys are equal.
    std::sort(keys.begin(), keys.end(), [base](const Key& a, const Key& b) {
        return std::string_view(base + a.offset, a.length) <
               std::string_view(base + b.offset, b.length);
    });
    // rows is written only here, after every key could be built, so giving up earlier leaves the
    // caller's list whole.
    for (size_t i = 0; i < keys.size(); ++i)
        rows[i] = keys[i].row;
    return true;
}

} // namespace store
