#pragma once

#include <QtGlobal>
#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace store {

// The ids of the keys met, in the order they were first met, found by their bytes: open
// addressing over slots that each hold a key's hash and id, so that finding one of a few
// thousand keys for every row touches a cache line or two.
class KeyIds {
public:
    // The id of the key, and whether it is new.
    std::pair<quint32, bool> idOf(std::string_view key) {
        if (2 * (size() + 1) > m_slots.size())
            grow();
        const quint32 hash = quint32(std::hash<std::string_view>{}(key));
        const size_t mask = m_slots.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot& slot = m_slots[at];
            if (slot.id == noId) {
                slot = {hash, quint32(size())};
                m_bytes.append(key);
                m_ends.push_back(m_bytes.size());
                return {slot.id, true};
            }
            if (slot.hash == hash && keyOf(slot.id) == key)
                return {slot.id, false};
        }
    }
    size_t size() const { return m_ends.size() - 1; }
    std::string_view keyOf(quint32 id) const {
        return std::string_view(m_bytes).substr(m_ends[id], m_ends[id + 1] - m_ends[id]);
    }

private:
    static constexpr quint32 noId = std::numeric_limits<quint32>::max();
    struct Slot {
        quint32 hash;
        quint32 id = noId;
    };
    void grow() {
        std::vector<Slot> wider(std::max<size_t>(1024, 2 * m_slots.size()));
        const size_t mask = wider.size() - 1;
        for (const Slot& slot : m_slots) {
            if (slot.id == noId)
                continue;
            size_t at = slot.hash & mask;
            while (wider[at].id != noId)
                at = (at + 1) & mask;
            wider[at] = slot;
        }
        m_slots = std::move(wider);
    }
    std::vector<Slot> m_slots;
    std::string m_bytes;                   // every key, one after the other
    std::vector<size_t> m_ends{size_t(0)}; // where each key's bytes end, after a 0 for the first
};

} // namespace store
