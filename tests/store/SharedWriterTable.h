#pragma once

#include "store/Table.h"

// The table that the shared-file programs write: a tag, a number and a text.
inline void defineSharedWriterTable(store::Table& table) {
    table.addFieldDef(QStringLiteral("TAG"), store::FieldType::Text, 10);
    table.addFieldDef(QStringLiteral("SEQ"), store::FieldType::Int32);
    table.addFieldDef(QStringLiteral("PAD"), store::FieldType::Text, 40);
}
