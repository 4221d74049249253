#pragma once

#include <QString>
#include <vector>

namespace store {

enum class FieldType { Text, Int32, Int16, Float, Boolean };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // maximum length in characters, for text fields
};

bool isNumeric(FieldType type);
// True when the stored fields begin with the table's, in order: the table was read before
// fields were added after its own (Table::addStoredFields). Such a table still reads and writes
// its fields by name, and what it writes leaves the others as they are.
bool fieldsStartWith(const std::vector<FieldDef>& stored, const std::vector<FieldDef>& table);
QString typeName(FieldType type);
// Throws store::Error for an unknown name.
FieldType typeFromName(const QString& name);

} // namespace store
