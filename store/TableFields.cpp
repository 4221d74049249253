/*
 * Numbers a cursor's fields in one sequence, stored fields first and display fields after them.
 * Lookups by name use an index built from both lists, so rebuild() must run after the stored
 * fields change.
 */
#include "store/TableFields.h"

namespace store {

void TableFields::attach(const std::vector<FieldDef>* stored) {
    m_stored = stored;
    rebuild();
}

QString TableFields::name(int index) const {
    const int stored = int(m_stored->size());
    if (index >= 0 && index < stored)
        return (*m_stored)[size_t(index)].name;
    if (index >= stored && index < count())
        return m_display[size_t(index - stored)].name;
    return {};
}

const FieldDef& TableFields::def(int index) const {
    // Static, since callers receive a reference that must outlive this call.
    static const FieldDef displayDef{QString(), FieldType::Text, 0};
    if (index >= 0 && index < int(m_stored->size()))
        return (*m_stored)[size_t(index)];
    return displayDef;
}

QString TableFields::displayText(int index, const RowRef& row) const {
    // With 5 stored fields, index 6 gives 1, the second display field; a stored field's index
    // turns negative and yields empty text.
    const int displayIndex = index - int(m_stored->size());
    if (displayIndex < 0 || displayIndex >= int(m_display.size()))
        return {};
    return m_display[size_t(displayIndex)].handler(row);
}

void TableFields::addDisplay(const QString& name, DisplayHandler handler) {
    m_display.push_back({name, std::move(handler)});
    rebuild();
}

void TableFields::rebuild() {
    m_lookup.clear();
    int index = 0;
    for (const FieldDef& f : *m_stored)
        m_lookup.add(f.name, index++);
    for (const DisplayField& d : m_display)
        m_lookup.add(d.name, index++);
}

void TableFields::clearDefs() {
    m_defs.clear();
    // Pending even while empty: pendingDefs() then gives an empty list, not nullptr.
    m_defsPending = true;
}

void TableFields::addDef(const QString& name, FieldType type, int size) {
    m_defs.push_back({name, type, size});
    m_defsPending = true;
}

} // namespace store
