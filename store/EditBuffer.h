#pragma once

#include "store/Record.h"

#include <QByteArray>
#include <vector>

namespace store {

// The row being edited or inserted. Its values are kept apart and packed into a row only
// when the row is read or posted, so filling a row field by field costs one packing, not one
// per field.
class EditBuffer {
public:
    explicit EditBuffer(int fieldCount) : m_values(size_t(fieldCount)) {}
    explicit EditBuffer(const Record& from) {
        m_values.reserve(size_t(from.fieldCount()));
        for (int i = 0; i < from.fieldCount(); ++i)
            m_values.push_back(from.raw(i).toByteArray());
    }

    void set(int field, const QByteArray& value) {
        if (field >= 0 && size_t(field) < m_values.size()) {
            m_values[size_t(field)] = value;
            m_stale = true;
        }
    }

    const Record& record() const {
        if (m_stale) {
            std::vector<QByteArrayView> views(m_values.begin(), m_values.end());
            m_packed = Record(std::span<const QByteArrayView>(views.data(), views.size()));
            m_stale = false;
        }
        return m_packed;
    }

private:
    std::vector<QByteArray> m_values;
    mutable Record m_packed;
    mutable bool m_stale = true;
};

} // namespace store
