#pragma once

#include "store/Filter.h"
#include "store/RowOrder.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace store {

class Record;
class TableData;

// What a cursor walks and where it stands: the rows of its order that belong to the master's
// current row (for a detail table) and that pass the filter (when it is on), and the current
// row among them. It only keeps the rows and the place: the table tells its users what moved.
class TableView {
public:
    RowOrder& order() { return m_order; }
    const RowOrder& order() const { return m_order; }

    // The filter: its text, and the filter parsed from it (bound to the fields while it is on).
    const QString& filterText() const { return m_filterText; }
    const Filter& filter() const { return m_filter; }
    bool filtered() const { return m_filtered; }
    void setFilter(const QString& text, Filter parsed);
    void setFilter(Filter parsed) { m_filter = std::move(parsed); }
    void setFiltered(bool on) { m_filtered = on; }

    // A detail's link to its master: only rows whose link field holds the key belong to it,
    // and none while there is no key.
    void setLinked(bool linked) { m_linked = linked; }
    bool linked() const { return m_linked; }
    const std::optional<QByteArray>& linkKey() const { return m_linkKey; }
    void setLinkKey(std::optional<QByteArray> key) { m_linkKey = std::move(key); }

    bool passes(const Record* row) const;
    // Makes the rows shown from the order, the link on linkField (-1: none) and the filter.
    void rebuild(const TableData& data, int linkField);
    // Shows no rows (a closed table).
    void clearRows();
    // Shows no rows and forgets the order and the place.
    void close();
    const std::vector<Record*>& rows() const { return m_rows; }
    // Changes whenever the rows shown do.
    quint64 version() const { return m_version; }

    // The place: the current row and its position, and whether a move went past an end.
    Record* current() const { return m_current; }
    int position() const { return m_pos; }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    // Stands on the row at position, or the nearest row; on none in an empty view.
    void moveTo(int position);
    void markEof() { m_eof = true; }
    void markBof() { m_bof = true; }
    void forgetCurrent() { m_current = nullptr; }
    // Makes row the current row once place() has put it among the rows shown.
    void makeCurrent(Record* row) { m_current = row; }
    // Stands on keep when it is still shown, else at fallback.
    void settle(Record* keep, int fallback);
    // The same, looking keep up row by row: the order may be new.
    void standOn(Record* keep, int fallback);

    // Changes made to the rows through any cursor.
    // A row added, or changed after aboutToChange() took it out, takes its place in the order,
    // and in the view when it passes; the place stays on its row.
    void place(Record* row);
    void aboutToChange(Record* row);
    void removed(Record* row);

    // The position of the first row shown whose fields hold the keys (the start of them, when
    // partial); -1 when there is none.
    int find(const std::vector<int>& fields, const std::vector<QByteArray>& keys,
             bool partial) const;
    // Whether the row holds every key in its field.
    static bool matches(const Record& row, const std::vector<int>& fields,
                        const std::vector<QByteArray>& keys, bool partial);

private:
    int findWithCache(int field, const QByteArray& key, bool partial) const;

    RowOrder m_order;
    QString m_filterText;
    Filter m_filter;
    bool m_filtered = false;
    bool m_linked = false;
    int m_linkField = -1;
    std::optional<QByteArray> m_linkKey;

    std::vector<Record*> m_rows;
    Record* m_current = nullptr;
    int m_pos = -1;
    bool m_eof = true;
    bool m_bof = true;
    quint64 m_version = 0;

    struct LocateCache {
        int field = -1;
        quint64 version = 0;
        std::vector<int> positions; // view positions ordered by the field's text
    };
    mutable LocateCache m_cache;
};

} // namespace store
