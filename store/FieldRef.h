#pragma once

#include <QString>
#include <QVariant>

namespace store {

class Table;
struct FieldDef;

// One field of a table's current row (or of the row being edited or inserted).
// Writing requires the table to be in edit or insert state.
class FieldRef {
public:
    FieldRef(Table* table, int index) : m_table(table), m_index(index) {}

    QString name() const;
    int index() const { return m_index; }

    QString text() const;
    int toInt() const;
    double toDouble() const;
    bool toBool() const;
    QVariant variant() const;
    bool isNull() const;

    void setText(const QString& value);
    void setInt(qint64 value);
    void setDouble(double value);
    void setBool(bool value);
    void setVariant(const QVariant& value);
    void clear();

private:
    Table* m_table;
    int m_index;
};

} // namespace store
