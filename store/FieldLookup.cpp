/*
 * Keeps names with their hashes in a plain list and searches it from the front, so the first of
 * two equal names wins.
 */
#include "store/FieldLookup.h"

namespace store {

size_t FieldLookup::hashOf(QStringView name) {
    size_t h = 14695981039346656037ull;
    for (QChar c : name) {
        // Folding the case first gives "Zip" and "ZIP" one hash; find relies on this.
        h ^= c.toCaseFolded().unicode();
        h *= 1099511628211ull;
    }
    return h;
}

void FieldLookup::clear() {
    m_entries.clear();
}

void FieldLookup::add(const QString& name, int index) {
    m_entries.push_back({hashOf(name), name, index});
}

int FieldLookup::find(QStringView name) const {
    const size_t h = hashOf(name);
    for (const Entry& e : m_entries) {
        if (e.hash == h && name.compare(e.name, Qt::CaseInsensitive) == 0)
            return e.index;
    }
    return -1;
}

} // namespace store
