/*
 * Holds one row's values between beginInsert() or beginEdit() and finish() or clear(). set()
 * changes m_values, and record() packs them when asked. Whatever changes m_values must set
 * m_stale, or record() would return the row packed before.
 */
#include "store/EditBuffer.h"

#include <span>

namespace store {

void EditBuffer::beginInsert(int fieldCount) {
    m_values.assign(size_t(fieldCount), QByteArray());
    m_stale = true;
    m_target = nullptr;
    m_mode = Mode::Insert;
}

void EditBuffer::beginEdit(Record* row) {
    m_values.clear();
    m_values.reserve(size_t(row->fieldCount()));
    for (int i = 0; i < row->fieldCount(); ++i)
        m_values.push_back(row->raw(i).toByteArray());
    m_stale = true;
    m_target = row;
    m_mode = Mode::Edit;
}

void EditBuffer::retarget(Record* row) {
    m_target = row;
    if (!row)
        clear();
}

void EditBuffer::set(int field, const QByteArray& value) {
    // An index outside the row is ignored, as is every index once clear() has emptied m_values.
    if (field >= 0 && size_t(field) < m_values.size()) {
        m_values[size_t(field)] = value;
        m_stale = true;
    }
}

const Record& EditBuffer::record() const {
    if (m_stale) {
        std::vector<QByteArrayView> views(m_values.begin(), m_values.end());
        m_packed = Record(std::span<const QByteArrayView>(views.data(), views.size()));
        m_stale = false;
    }
    return m_packed;
}

Record EditBuffer::finish() {
    // Copied before clear(), because record() returns a reference to m_packed, which clear()
    // resets.
    Record row = record();
    clear();
    return row;
}

void EditBuffer::clear() {
    m_mode = Mode::None;
    m_target = nullptr;
    m_values.clear();
    m_packed = Record();
    m_stale = true;
}

} // namespace store
