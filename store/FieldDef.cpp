/*
 * Compares field layouts and turns field types into names and back. typeFromName() searches with
 * typeName(), so the spellings stand in one place.
 */
#include "store/FieldDef.h"

#include "store/Error.h"

namespace store {

bool fieldsStartWith(const std::vector<FieldDef>& stored, const std::vector<FieldDef>& table) {
    // With three table fields and five stored, only the first three are compared; with two stored,
    // the answer is false at once.
    if (stored.size() < table.size())
        return false;
    for (size_t i = 0; i < table.size(); ++i) {
        if (stored[i].name != table[i].name || stored[i].type != table[i].type ||
            stored[i].size != table[i].size)
            return false;
    }
    return true;
}

bool isNumeric(FieldType type) {
    return type == FieldType::Int32 || type == FieldType::Int16 || type == FieldType::Float;
}

QString typeName(FieldType type) {
    switch (type) {
    case FieldType::Text:
        return QStringLiteral("text");
    case FieldType::Int32:
        return QStringLiteral("int32");
    case FieldType::Int16:
        return QStringLiteral("int16");
    case FieldType::Float:
        return QStringLiteral("float");
    case FieldType::Boolean:
        return QStringLiteral("boolean");
    }
    return {};
}

FieldType typeFromName(const QString& name) {
    // A new FieldType must join this list as well as the switch in typeName(), or its name would
    // throw below. Case counts: "Text" is unknown.
    for (FieldType t : {FieldType::Text, FieldType::Int32, FieldType::Int16, FieldType::Float,
                        FieldType::Boolean}) {
        if (typeName(t) == name)
            return t;
    }
    throw Error(QStringLiteral("Unknown field type \"%1\"").arg(name));
}

} // namespace store
