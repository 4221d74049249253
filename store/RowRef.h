#pragma once

#include "store/Record.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>

namespace store {

class Table;

// Read access to one row of a table by field name (without regard to case) or position,
// including the table's display fields.
class RowRef {
public:
    RowRef() = default;
    RowRef(const Table* table, const Record* record) : m_table(table), m_record(record) {}

    bool isValid() const { return m_record != nullptr; }
    const Record* record() const { return m_record; }
    const Table* table() const { return m_table; }

    QString text(QStringView field) const;
    QString text(int field) const;
    int toInt(QStringView field) const;
    double toDouble(QStringView field) const;
    bool toBool(QStringView field) const;
    QVariant variant(QStringView field) const;
    // Stored fields only.
    QByteArrayView raw(int field) const {
        return m_record ? m_record->raw(field) : QByteArrayView();
    }

private:
    const Table* m_table = nullptr;
    const Record* m_record = nullptr;
};

} // namespace store
