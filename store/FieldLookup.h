#pragma once

#include <QString>
#include <vector>

namespace store {

// Finds a field's position by name without regard to case, without allocating.
class FieldLookup {
public:
    void clear();
    void add(const QString& name, int index);
    int find(QStringView name) const; // -1 when absent

private:
    struct Entry {
        size_t hash;
        QString name;
        int index;
    };
    static size_t hashOf(QStringView name);
    std::vector<Entry> m_entries;
};

} // namespace store
