#pragma once

#include "store/Record.h"

#include <QByteArray>
#include <vector>

namespace store {

// The row being edited or inserted through one cursor: which row of the table it edits (none
// for a row to be added) and its values so far. The values are kept apart and packed into a
// row only when the row is read or posted, so filling a row field by field costs one packing,
// not one per field.
class EditBuffer {
public:
    enum class Mode { None, Edit, Insert };

    Mode mode() const { return m_mode; }
    bool active() const { return m_mode != Mode::None; }
    // A new row of fieldCount empty values.
    void beginInsert(int fieldCount);
    // An edit of row, starting from its values.
    void beginEdit(Record* row);
    // The row edited; nullptr while inserting or when there is no edit.
    Record* target() const { return m_target; }
    // The row edited is now this one (read again; nullptr: gone, which ends the edit).
    void retarget(Record* row);

    void set(int field, const QByteArray& value);
    // The values as a row.
    const Record& record() const;
    // Ends the edit or insert; its row is what record() gave.
    Record finish();
    void clear();

private:
    Mode m_mode = Mode::None;
    Record* m_target = nullptr;
    std::vector<QByteArray> m_values;
    mutable Record m_packed;
    mutable bool m_stale = true;
};

} // namespace store
