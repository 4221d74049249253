/*
 * Keeps the rows of a table sorted by the fields of an index. resolve() turns the field names into
 * field numbers and builds m_rows, taking over an order kept in the TableData where there is one;
 * mergeAppended() extends that order after a bulk append, and both leave the result in the
 * TableData through keep(). less() defines the order, and the sort, the merge and the binary
 * searches depend on it, so sortByKeys(), which compares flat keys instead, has to agree with it
 * exactly. The rows are pointers to records that the TableData owns.
 */
#include "store/RowOrder.h"

#include "store/Error.h"
#include "store/FieldValue.h"
#include "store/Record.h"
#include "store/TableData.h"
#include "store/TableFields.h"

#include <QStringList>
#include <algorithm>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

namespace store {
namespace {

// A string_view compares its bytes as unsigned, so UTF-8 texts sort by code point: "Z" comes
// before "a", and "é" after both.
std::string_view bytes(QByteArrayView v) {
    return std::string_view(v.data(), size_t(v.size()));
}

// Empty and unreadable numbers both count as minus infinity, so they come before the finite
// numbers and tie with each other.
double numberOrLowest(QByteArrayView raw) {
    if (raw.isEmpty())
        return -std::numeric_limits<double>::infinity();
    const auto v = value::parseNumber(QString::fromUtf8(raw));
    return v ? *v : -std::numeric_limits<double>::infinity();
}

// "A; B;;" gives A and B: blanks around names and empty parts are dropped.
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

void RowOrder::addIndex(const QString& name, const QString& fields) {
    m_indexes.push_back({name, fields});
}

// Where two indexes share a name, the one added first is found.
std::optional<QString> RowOrder::indexFields(const QString& name) const {
    for (const NamedIndex& index : m_indexes) {
        if (index.name.compare(name, Qt::CaseInsensitive) == 0)
            return index.fields;
    }
    return std::nullopt;
}

void RowOrder::resolve(TableData& data, const TableFields& fields, const QString& table) {
    m_fields.clear();
    m_isText.clear();
    m_textsOnly = true;
    for (const QString& name : splitFields(m_fieldNames)) {
        const int index = fields.find(name);
        // After this throw m_fields holds only the fields found so far while m_rows is still the
        // old order, so a resolve() must succeed before the order is used again.
        if (index < 0 || fields.isDisplay(index))
            throw Error(QStringLiteral("%1: Index field '%2' not found").arg(table, name));
        const bool text = fields.def(index).type == FieldType::Text;
        m_fields.push_back(index);
        m_isText.push_back(char(text));
        m_textsOnly = m_textsOnly && text;
    }
    // The order worked out before holds while the rows have not changed since.
    if (const std::vector<Record*>* kept = data.ordering(m_fields)) {
        m_rows = *kept;
        return;
    }
    m_rows.clear();
    m_rows.reserve(data.rows.size());
    // data.rows is in seq order, so without index fields this copy is already the result and
    // sort() leaves it alone.
    for (const auto& row : data.rows)
        m_rows.push_back(row.get());
    sort(m_rows);
    keep(data);
}

void RowOrder::keep(TableData& data) const {
    // Table order needs no keeping, as data.rows is that order. An order that lacks some rows, or
    // one made during a bulk change, must not be handed to the next cursor.
    if (!m_fields.empty() && data.bulkDepth == 0 && m_rows.size() == data.rows.size())
        data.keepOrdering(m_fields, m_rows);
}

// Rows appended in bulk are the last rows of the table order: sorted among themselves and
// merged with the rows already in order, rather than the whole table sorted again.
void RowOrder::mergeAppended(TableData& data, const TableFields& fields, const QString& table) {
    const size_t total = data.rows.size();
    // The size of m_rows tells which rows are new: with 1,000 in order and 1,003 in all, rows 1000
    // to 1002 are the added ones. More rows in order than in the table means that some have gone,
    // so everything is worked out afresh.
    if (m_fields.empty() || m_rows.size() > total) {
        resolve(data, fields, table);
        return;
    }
    std::vector<Record*> added;
    added.reserve(total - m_rows.size());
    for (size_t i = m_rows.size(); i < total; ++i)
        added.push_back(data.rows[i].get());
    sort(added);
    std::vector<Record*> merged;
    merged.reserve(total);
    std::merge(m_rows.begin(), m_rows.end(), added.begin(), added.end(), std::back_inserter(merged),
               [this](const Record* a, const Record* b) { return less(a, b); });
    m_rows.swap(merged);
    keep(data);
}

bool RowOrder::less(const Record* a, const Record* b) const {
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const QByteArrayView x = a->raw(m_fields[i]);
        const QByteArrayView y = b->raw(m_fields[i]);
        if (m_isText[i]) {
            const int c = bytes(x).compare(bytes(y));
            // Only a difference decides; equal texts pass on to the next field.
            if (c != 0)
                return c < 0;
        } else if (x != y) {
            // Unequal texts can still be equal numbers, such as "1" and "1.0", and these also pass
            // on to the next field.
            const double p = numberOrLowest(x);
            const double q = numberOrLowest(y);
            if (p != q)
                return p < q;
        }
    }
    // Distinct seq values leave no two rows equal, which is what lets positionOf() land on the
    // very row it looks for.
    return a->seq < b->seq;
}

int RowOrder::positionOf(const std::vector<Record*>& rows, const Record* row) const {
    auto it = std::lower_bound(rows.begin(), rows.end(), row,
                               [this](const Record* a, const Record* b) { return less(a, b); });
    if (it != rows.end() && *it == row)
        return int(it - rows.begin());
    // Not found by order (a row whose key changed unseen): search plainly.
    auto plain = std::find(rows.begin(), rows.end(), row);
    return plain == rows.end() ? -1 : int(plain - rows.begin());
}

int RowOrder::insert(std::vector<Record*>& rows, Record* row) const {
    auto it = std::upper_bound(rows.begin(), rows.end(), row,
                               [this](const Record* a, const Record* b) { return less(a, b); });
    return int(rows.insert(it, row) - rows.begin());
}

int RowOrder::erase(std::vector<Record*>& rows, const Record* row) const {
    const int pos = positionOf(rows, row);
    if (pos >= 0)
        rows.erase(rows.begin() + pos);
    return pos;
}

void RowOrder::sort(std::vector<Record*>& rows) const {
    if (!m_fields.empty() && !sortByKeys(rows))
        std::sort(rows.begin(), rows.end(),
                  [this](const Record* a, const Record* b) { return less(a, b); });
}

// Sorts a large table on text fields by one flat key per row: each index field's bytes
// followed by a zero byte, then the row's seq. The keys sit side by side in memory, which
// makes the sort several times quicker than comparing the rows themselves. Gives up (false)
// where that key would not order as less() does.
bool RowOrder::sortByKeys(std::vector<Record*>& rows) const {
    // Numbers do not sort by their bytes ("10" would come before "9"), so one number field rules
    // the flat keys out.
    if (!m_textsOnly)
        return false;
    struct Key {
        // Offsets rather than pointers, because the buffer may move as it grows; base is taken
        // only after the last append.
        quint32 offset;
        quint32 length;
        Record* row;
    };
    std::string buffer;
    buffer.reserve(rows.size() * 48);
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (Record* row : rows) {
        const size_t offset = buffer.size();
        for (int field : m_fields) {
            const QByteArrayView v = row->raw(field);
            // The zero byte marks the end of a field: it puts "AB" before "ABC" and keeps "A",
            // "BC" apart from "AB", "C". A zero within a text would blur that. rows is still
            // untouched here, so sort() can fall back on less().
            if (v.contains('\0'))
                return false;
            buffer.append(v.data(), size_t(v.size()));
            buffer.push_back('\0');
        }
        // The highest byte goes first, so that byte order is number order: 255 ends in 0, 255 and
        // 256 in 1, 0.
        for (int shift = 56; shift >= 0; shift -= 8)
            buffer.push_back(char((row->seq >> shift) & 0xff));
        keys.push_back({quint32(offset), quint32(buffer.size() - offset), row});
    }
    const char* base = buffer.data();
    std::sort(keys.begin(), keys.end(), [base](const Key& a, const Key& b) {
        return std::string_view(base + a.offset, a.length) <
               std::string_view(base + b.offset, b.length);
    });
    for (size_t i = 0; i < keys.size(); ++i)
        rows[i] = keys[i].row;
    return true;
}

} // namespace store
