// Finding rows and walking the view: through the rows the table holds, or, where they have not
// been read, by asking the storage.
#include "store/Error.h"
#include "store/FieldValue.h"
#include "store/Record.h"
#include "store/RowRef.h"
#include "store/Table.h"
#include "store/TableBackend.h"
#include "store/TableData.h"
#include "store/ViewScan.h"

#include <algorithm>

namespace store {

// ---- locate

bool Table::locate(const QString& field, const QString& value, LocateOptions options) {
    // The value is passed on as one list entry, so semicolons in it do not split it. The field
    // text may therefore name only one field: "A;B" gives two names for one value, and
    // searchKeys() throws.
    return locate(field, QStringList{value}, options);
}

// The cursor moves, and listeners are told, only on a match; after a miss it stays on the row it
// had. The search needs a position among the rows held, so findPosition() reads deferred rows
// here, where holdsRow() may leave them unread.
bool Table::locate(const QString& fields, const QStringList& values, LocateOptions options) {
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

// Answers without moving the cursor, and only for whole values, not prefixes. A table that is not
// active gives false before the field names are looked at, so a wrong name throws only on an
// active one.
bool Table::holdsRow(const QString& fields, const QStringList& values) const {
    std::vector<int> indexes;
    std::vector<QByteArray> keys;
    if (!active() || !searchKeys(fields, values, indexes, keys))
        return false;
    // The storage is asked only for the existence of a row, which spares reading all of them.
    // Otherwise the view is searched, so a row hidden by the filter or the master link does not
    // count.
    if (storageMatches(keys)) {
        std::vector<tablefile::FieldMatch> matches;
        for (size_t i = 0; i < indexes.size(); ++i)
            matches.push_back({indexes[i], keys[i]});
        return m_storage.backend(m_data->baselinePath)
            .findFirst(m_data->fields, matches)
            .has_value();
    }
    return findPosition(indexes, keys, false) >= 0;
}

// The storage is given only fields and keys and knows nothing of the filter, so a filtered view
// must be searched in memory. One empty key among several is enough to rule the storage out.
bool Table::storageMatches(const std::vector<QByteArray>& keys) const {
    // An empty text is kept as no value, which an SQL comparison does not find.
    return !filtered() && canScanFile() &&
           std::none_of(keys.begin(), keys.end(),
                        [](const QByteArray& key) { return key.isEmpty(); });
}

// Fills two parallel lists: keys[i] is what the field indexes[i] must hold. "Code; Name" with the
// values "7" and "Ann" gives two pairs in that order. A wrong call throws, while a value that no
// row can hold returns false. On false the lists may already hold the earlier pairs and must not
// be used.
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

// The result field is resolved first, so an unknown name throws even when no row would match. An
// empty text means either that no row was found or that the row's field is empty.
QString Table::lookup(const QString& keyField, const QString& keyValue,
                      const QString& resultField) const {
    const int resultIndex = requireField(resultField);
    const std::optional<Record> row = findRow(keyField, keyValue);
    return row ? RowRef(this, &*row).text(resultIndex) : QString();
}

// Returns a copy of the row, so the caller's result does not depend on the table keeping it. A
// display field gives no row here, whereas searchKeys() throws for one.
std::optional<Record> Table::findRow(const QString& field, const QString& value,
                                     LocateOptions options) const {
    const int index = requireField(field);
    if (!active() || isDisplayField(index))
        return std::nullopt;
    const auto key = value::searchKey(fieldDef(index), value);
    if (!key)
        return std::nullopt;
    // Rows of equal keys keep their file order, so the view's first match is the file's
    // first whenever the view is in file order or in the order of this field alone.
    const std::vector<int>& order = m_view.order().fields();
    // A view ordered by Name shows another row first than the file does when two rows share a
    // Code, so such a search must go through the view. A prefix search goes there too, since the
    // storage is only given whole keys.
    if (!options.partialKey && storageMatches({*key}) &&
        (order.empty() || order == std::vector<int>{index}))
        return m_storage.backend(m_data->baselinePath).findFirst(m_data->fields, {{index, *key}});
    const int pos = findPosition({index}, {*key}, options.partialKey);
    if (pos < 0)
        return std::nullopt;
    return *m_view.rows()[size_t(pos)];
}

// Walks the table's own rows and not the view, so rows hidden by the filter or the master link are
// found as well. The copies come in the order of the table's rows, and no match gives an empty
// list.
std::vector<Record> Table::rowsHolding(const QString& fields, const QStringList& values) const {
    std::vector<int> indexes;
    std::vector<QByteArray> keys;
    std::vector<Record> found;
    if (!active() || !searchKeys(fields, values, indexes, keys))
        return found;
    ensureRows();
    for (const std::unique_ptr<Record>& row : m_data->rows) {
        if (TableView::matches(*row, indexes, keys, false))
            found.push_back(*row);
    }
    return found;
}

// Deferred rows must be read before the view is searched. The result is an index into
// m_view.rows(), or -1.
int Table::findPosition(const std::vector<int>& fields, const std::vector<QByteArray>& keys,
                        bool partial) const {
    ensureRows();
    return m_view.find(fields, keys, partial);
}

// ---- walks

void Table::forEachShownRow(const std::function<void(const RowRef&)>& visit,
                            const std::vector<int>& fields,
                            const std::function<void(qsizetype)>& counted) const {
    scanShown(fields, false, visit, nullptr, counted);
}

void Table::forEachShownRowTwice(const std::function<void(const RowRef&)>& visit,
                                 const std::function<void(const RowRef&)>& alongside,
                                 const std::vector<int>& fields,
                                 const std::function<void(qsizetype)>& counted) const {
    scanShown(fields, false, visit, &alongside, counted);
}

void Table::forEachShownRun(const std::vector<int>& fields,
                            const std::function<void(const RowRef&)>& visit) const {
    scanShown(fields, true, visit, nullptr);
}

// The file's rows can stand for the view while the table holds none of its own: nothing
// added, changed or removed here, and no master to follow.
bool Table::canScanFile() const {
    return active() && m_data->deferred && m_data->rows.empty() && !m_master &&
           !m_data->baselinePath.isEmpty() && m_view.order().byTextsOnly();
}

// The storage is tried first. When it cannot stand for the view, or overStorage() returns false,
// the rows are read and the same scan walks the view instead. ensureRows() must come before
// overView(), or a deferred table would have no rows to walk.
void Table::scanShown(const std::vector<int>& fields, bool runsOnly,
                      const std::function<void(const RowRef&)>& visit,
                      const std::function<void(const RowRef&)>* alongside,
                      const std::function<void(qsizetype)>& counted) const {
    ViewScan scan(*this, m_view, fields, runsOnly, visit, alongside, counted);
    if (canScanFile() && scan.overStorage(m_storage.backend(m_data->baselinePath), m_data->fields))
        return;
    ensureRows();
    scan.overView();
}

} // namespace store
