#pragma once

#include "store/Table.h"
#include "tests/QtPrinters.h"

#include <QStringList>
#include <initializer_list>
#include <utility>

namespace testing_tables {

using Values = std::initializer_list<std::pair<const char*, QString>>;

// A small table shaped like the firm table: text, integer, float and Boolean fields.
inline void defineFirmLike(store::Table& table) {
    table.addFieldDef(QStringLiteral("StoreID"), store::FieldType::Text, 6);
    table.addFieldDef(QStringLiteral("FirmType"), store::FieldType::Int32);
    table.addFieldDef(QStringLiteral("FirmName"), store::FieldType::Text, 30);
    table.addFieldDef(QStringLiteral("FERT_N"), store::FieldType::Float);
    table.addFieldDef(QStringLiteral("ByCounty"), store::FieldType::Boolean);
}

inline void addRow(store::Table& table, Values values) {
    table.append();
    for (const auto& [field, value] : values)
        table.field(QString::fromLatin1(field)).setText(value);
    table.post();
}

// The texts of one field over the whole view, leaving the cursor on the first row.
inline QStringList column(store::Table& table, const QString& field) {
    QStringList texts;
    for (int i = 0; i < table.recordCount(); ++i)
        texts << table.rowAt(i).text(field);
    return texts;
}

} // namespace testing_tables
