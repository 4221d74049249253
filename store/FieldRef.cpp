/*
 * Passes reads and writes of one field on to its table and holds no value itself, so the same
 * object follows the table to another current row. Writes first turn the value into stored bytes
 * by the field's definition, then hand them to writeValue.
 */
#include "store/FieldRef.h"

#include "store/FieldValue.h"
#include "store/Table.h"

namespace store {

QString FieldRef::name() const {
    return m_table->fieldName(m_index);
}

QString FieldRef::text() const {
    return m_table->current().text(m_index);
}

int FieldRef::toInt() const {
    return m_table->current().toInt(name());
}

double FieldRef::toDouble() const {
    return m_table->current().toDouble(name());
}

bool FieldRef::toBool() const {
    return m_table->current().toBool(name());
}

QVariant FieldRef::variant() const {
    return m_table->current().variant(name());
}

bool FieldRef::isNull() const {
    // Null means no stored bytes, so an empty text is null too, but a text of blanks is not.
    return m_table->current().raw(m_index).isEmpty();
}

void FieldRef::setText(const QString& value) {
    // The conversion runs before writeValue is called, so a value that does not fit throws and
    // leaves the row unchanged.
    m_table->writeValue(m_index, value::fromText(m_table->fieldDef(m_index), value));
}

void FieldRef::setInt(qint64 value) {
    m_table->writeValue(m_index, value::fromInteger(m_table->fieldDef(m_index), value));
}

void FieldRef::setDouble(double value) {
    m_table->writeValue(m_index, value::fromNumber(m_table->fieldDef(m_index), value));
}

void FieldRef::setBool(bool value) {
    m_table->writeValue(m_index, value::fromBoolean(m_table->fieldDef(m_index), value));
}

void FieldRef::setVariant(const QVariant& value) {
    // An invalid or null variant becomes empty bytes, the same as clear().
    m_table->writeValue(m_index, value::fromVariant(m_table->fieldDef(m_index), value));
}

void FieldRef::clear() {
    m_table->writeValue(m_index, {});
}

} // namespace store
