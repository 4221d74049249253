#pragma once

#include "store/FieldDef.h"
#include "store/FieldLookup.h"

#include <QString>
#include <functional>
#include <vector>

namespace store {

class RowRef;

// The fields of a table as one cursor names them: the stored fields of its rows, followed by
// its own display fields, whose text a handler computes for each row; names are found without
// regard to case. Also the definitions a new data set of the table is to be made with.
class TableFields {
public:
    using DisplayHandler = std::function<QString(const RowRef&)>;

    // stored: the fields of the rows, which change with them (see TableData).
    explicit TableFields(const std::vector<FieldDef>* stored) : m_stored(stored) {}
    // The cursor reads other rows now (a clone).
    void attach(const std::vector<FieldDef>* stored);

    const std::vector<FieldDef>& stored() const { return *m_stored; }
    int count() const { return int(m_stored->size() + m_display.size()); }
    QString name(int index) const;
    int find(QStringView name) const { return m_lookup.find(name); } // -1 when there is none
    bool isDisplay(int index) const { return index >= int(m_stored->size()); }
    // A display field's is a text field without a size.
    const FieldDef& def(int index) const;
    QString displayText(int index, const RowRef& row) const;
    void addDisplay(const QString& name, DisplayHandler handler);
    // Names the stored fields as they are now.
    void rebuild();

    // Definitions for the next data set made anew.
    void clearDefs();
    void addDef(const QString& name, FieldType type, int size);
    // The definitions given since the last data set was made or read, or nullptr when none.
    const std::vector<FieldDef>* pendingDefs() const { return m_defsPending ? &m_defs : nullptr; }
    void defsUsed() { m_defsPending = false; }

private:
    struct DisplayField {
        QString name;
        DisplayHandler handler;
    };
    const std::vector<FieldDef>* m_stored;
    std::vector<DisplayField> m_display;
    FieldLookup m_lookup;
    std::vector<FieldDef> m_defs;
    bool m_defsPending = false;
};

} // namespace store
