#pragma once

#include <QString>

namespace store {

enum class FieldType { Text, Int32, Int16, Float, Boolean };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // maximum length in characters, for text fields
};

bool isNumeric(FieldType type);
QString typeName(FieldType type);
// Throws store::Error for an unknown name.
FieldType typeFromName(const QString& name);

} // namespace store
