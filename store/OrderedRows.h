#pragma once

#include "store/KeyIds.h"
#include "store/LargePages.h"
#include "store/Record.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace store {

// The rows a scan keeps until the scan is over and they can be given in order, each under
// the id of its key (its index fields' bytes). A row is kept as its packed texts, behind the
// rows of its key read before it, in runs carved from large blocks: keeping a million rows
// makes a few dozen allocations and copies each row once, and the rows are then visited where
// they lie, in order, each key's rows one after the other in memory. A part starts a cache
// line of its own, as the threads of the parts write to theirs for every row.
class alignas(64) OrderedRows {
public:
    // A run of rows of one key, kept one after the other behind this header.
    struct Run {
        Run* next;
        quint32 used;
        quint32 capacity;
        char* bytes() { return reinterpret_cast<char*>(this + 1); }
        const char* bytes() const { return reinterpret_cast<const char*>(this + 1); }
    };
    // False when the key cannot be told by its bytes (a text holding a zero byte).
    bool makeKey(const Record& row, const std::vector<int>& indexFields) {
        m_key.clear();
        for (int field : indexFields) {
            const QByteArrayView text = row.raw(field);
            if (text.contains('\0'))
                return false;
            m_key.append(text.data(), size_t(text.size()));
            m_key.push_back('\0');
        }
        return true;
    }
    // The id of the key made last, and whether it is new.
    std::pair<quint32, bool> keyId() { return m_ids.idOf(m_key); }
    // Keeps the row's first fieldsKept fields: those after them read empty, as they would.
    void keep(quint32 keyId, const Record& row, int fieldsKept) {
        const size_t size = size_t(row.packedSizeOfFirst(fieldsKept));
        if (keyId == m_chains.size())
            m_chains.emplace_back();
        Chain& chain = m_chains[keyId];
        if (!chain.last || chain.last->used + size > chain.last->capacity) {
            // A key's first run holds its first row alone, and each run after it twice as much
            // as the one before, up to a page: a key of one row takes no more room than the
            // row, and a key of many rows lies in runs of a page.
            const size_t capacity =
                chain.last ? std::max(size, std::min(2 * size_t(chain.last->capacity), maxRun))
                           : size;
            Run* run = newRun(capacity);
            (chain.last ? chain.last->next : chain.first) = run;
            chain.last = run;
        }
        row.packFirst(fieldsKept, chain.last->bytes() + chain.last->used);
        chain.last->used += quint32(size);
        ++m_rowCount;
    }

    // Calls visit with every row kept in the parts, ordered by key and, among equal keys, by
    // part and then as kept, until stop is set. firstRuns gives the runs to start from.
    template <class Visit>
    static void visitInOrder(const std::vector<const Run*>& firstRuns,
                             const std::atomic<bool>& stop, const Visit& visit) {
        for (const Run* first : firstRuns) {
            for (const Run* run = first; run; run = run->next) {
                if (run->next)
                    __builtin_prefetch(run->next);
                const char* bytes = run->bytes();
                for (quint32 at = 0; at < run->used;) {
                    if (stop.load(std::memory_order_relaxed))
                        return;
                    const Record row =
                        Record::borrowedFrom(QByteArrayView(bytes + at, run->used - at));
                    at += quint32(row.packed().size());
                    visit(row);
                }
            }
        }
    }

    // The first runs of every key of the parts, in the order visitInOrder takes them, and
    // the number of rows they hold.
    static std::vector<const Run*> firstRunsInOrder(const std::vector<OrderedRows>& parts,
                                                    size_t& rowCount) {
        struct KeyOfPart {
            std::string_view key;
            const Run* first;
        };
        std::vector<KeyOfPart> keys;
        rowCount = 0;
        for (const OrderedRows& part : parts) {
            for (quint32 id = 0; id < part.m_ids.size(); ++id)
                keys.push_back({part.m_ids.keyOf(id), part.m_chains[id].first});
            rowCount += part.m_rowCount;
        }
        // Stable: equal keys stay in the order of their parts.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const KeyOfPart& a, const KeyOfPart& b) { return a.key < b.key; });
        std::vector<const Run*> runs;
        runs.reserve(keys.size());
        for (const KeyOfPart& key : keys)
            runs.push_back(key.first);
        return runs;
    }

private:
    static constexpr size_t blockSize = size_t(4) << 20;
    static constexpr size_t maxRun = 4096 - sizeof(Run);
    struct Chain {
        Run* first = nullptr;
        Run* last = nullptr;
    };
    Run* newRun(size_t capacity) {
        const size_t size =
            (sizeof(Run) + capacity + alignof(Run) - 1) / alignof(Run) * alignof(Run);
        if (m_blocks.empty() || m_used + size > m_blocks.back().size) {
            m_blocks.emplace_back(std::max(blockSize, size));
            m_used = 0;
        }
        Run* run = new (m_blocks.back().bytes.get() + m_used) Run{nullptr, 0, quint32(capacity)};
        m_used += size;
        return run;
    }
    // Memory for rows, in large pages where the system gives them.
    struct Block {
        explicit Block(size_t bytesWanted)
            : bytes(static_cast<char*>(allocateLargePages(bytesWanted))), size(bytesWanted) {}
        struct Free {
            void operator()(char* p) const { std::free(p); }
        };
        std::unique_ptr<char, Free> bytes; // left unset: filled as kept
        size_t size;
    };
    std::string m_key;
    KeyIds m_ids;
    std::vector<Chain> m_chains; // by key id
    size_t m_rowCount = 0;
    std::vector<Block> m_blocks;
    size_t m_used = 0;
};

} // namespace store
