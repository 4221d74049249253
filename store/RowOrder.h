#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace store {

class Record;
class TableData;
class TableFields;

// The order of a cursor's view: the indexes declared on its table, the fields of the one in
// use, and every row of the table in that order (ascending, case-sensitive, ties in table
// order), or in table order when no index is in use.
class RowOrder {
public:
    void addIndex(const QString& name, const QString& fields); // fields joined by ";"
    // The fields of the declared index of that name (without regard to case).
    std::optional<QString> indexFields(const QString& name) const;
    void setFieldNames(const QString& fields) { m_fieldNames = fields; }
    const QString& fieldNames() const { return m_fieldNames; }

    // Works out the fields named and every row of data in their order; an order worked out
    // before, by any cursor, serves while the rows have not changed since. Throws store::Error
    // naming the table when a field is missing or a display field.
    void resolve(TableData& data, const TableFields& fields, const QString& table);
    // Rows appended in bulk, the last rows of data's table order, take their places.
    void mergeAppended(TableData& data, const TableFields& fields, const QString& table);
    // Leaves the order in data for the next cursor or open, where it holds every row.
    void keep(TableData& data) const;
    void clear() { m_rows.clear(); }

    const std::vector<int>& fields() const { return m_fields; }
    // True when every field of the order is a text field.
    bool byTextsOnly() const { return m_textsOnly; }
    const std::vector<Record*>& rows() const { return m_rows; }

    bool less(const Record* a, const Record* b) const;
    // The position of row in rows, which are in this order; -1 when it is not there.
    int positionOf(const std::vector<Record*>& rows, const Record* row) const;
    // Puts row into rows, after the rows it ties with; gives its position.
    int insert(std::vector<Record*>& rows, Record* row) const;
    // Takes row out of rows; gives the position it had, or -1.
    int erase(std::vector<Record*>& rows, const Record* row) const;
    // The same for every row of the table.
    void insert(Record* row) { insert(m_rows, row); }
    void erase(const Record* row) { erase(m_rows, row); }

private:
    struct NamedIndex {
        QString name;
        QString fields;
    };
    void sort(std::vector<Record*>& rows) const;
    bool sortByKeys(std::vector<Record*>& rows) const;

    std::vector<NamedIndex> m_indexes;
    QString m_fieldNames;
    std::vector<int> m_fields;
    std::vector<char> m_isText; // for each of m_fields
    bool m_textsOnly = true;
    std::vector<Record*> m_rows;
};

} // namespace store
