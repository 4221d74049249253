/*
 * Reads one row's fields as text, number, boolean or variant. Names are resolved to a position by
 * the table, which also tells stored fields from display fields: the former are converted from the
 * record's raw bytes, the latter from the text that the table works out for this row. The
 * reference owns neither table nor record, so both must outlive it.
 */
#include "store/RowRef.h"

#include "store/FieldValue.h"
#include "store/Record.h"
#include "store/Table.h"

namespace store {

QString RowRef::text(QStringView field) const {
    return text(m_table->requireField(field));
}

QString RowRef::text(int field) const {
    if (!m_record)
        return {};
    if (m_table->isDisplayField(field))
        return m_table->displayText(field, *this);
    return value::toText(m_table->fieldDef(field), m_record->raw(field));
}

int RowRef::toInt(QStringView field) const {
    const int index = m_table->requireField(field);
    // A display field's value comes from its displayed text, converted with a default field
    // definition because its own describes no stored bytes.
    if (m_table->isDisplayField(index))
        return int(value::toInteger({}, text(index).toUtf8()));
    return int(value::toInteger(m_table->fieldDef(index), raw(index)));
}

double RowRef::toDouble(QStringView field) const {
    const int index = m_table->requireField(field);
    if (m_table->isDisplayField(index))
        return value::toNumber({}, text(index).toUtf8());
    return value::toNumber(m_table->fieldDef(index), raw(index));
}

bool RowRef::toBool(QStringView field) const {
    const int index = m_table->requireField(field);
    if (m_table->isDisplayField(index))
        return value::toBoolean({}, text(index).toUtf8());
    return value::toBoolean(m_table->fieldDef(index), raw(index));
}

QVariant RowRef::variant(QStringView field) const {
    const int index = m_table->requireField(field);
    // Without a record the variant is invalid, which callers can tell from an empty text.
    if (!m_record)
        return {};
    if (m_table->isDisplayField(index))
        return text(index);
    return value::toVariant(m_table->fieldDef(index), raw(index));
}

} // namespace store
