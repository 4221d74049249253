// Walking a view without keeping its rows: a table that has not read its file reads the rows
// it shows straight from the file, in its order, and lets them go.
#include "store/LargePages.h"
#include "store/Record.h"
#include "store/Table.h"
#include "store/TableBackend.h"
#include "store/TableData.h"
#include "store/TableFile.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace store {
namespace {

bool agree(const Record& a, const Record& b, const std::vector<int>& fields) {
    return std::all_of(fields.begin(), fields.end(),
                       [&](int field) { return a.raw(field) == b.raw(field); });
}

// Asks for the memory of bytes to be brought near before they are used: rows walked in an order
// other than the one they lie in would otherwise each wait for their memory.
void prefetch(QByteArrayView bytes) {
    constexpr qsizetype cacheLine = 64;
    for (qsizetype at = 0; at < bytes.size(); at += cacheLine)
        __builtin_prefetch(bytes.data() + at);
}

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

using RowVisit = std::function<void(const RowRef&)>;

// Calls walk(visit, stop), which visits rows in order until stop is set, and when alongside
// is given walk(*alongside, stop) on a thread of its own at the same time. An exception of
// either walk stops both and reaches the caller.
template <class Walk>
void walkRows(const Walk& walk, const RowVisit& visit, const RowVisit* alongside) {
    std::atomic<bool> stop = false;
    if (!alongside) {
        walk(visit, stop);
        return;
    }
    std::exception_ptr alongsideError;
    {
        const std::jthread other([&] {
            try {
                walk(*alongside, stop);
            } catch (...) {
                alongsideError = std::current_exception();
                stop = true;
            }
        });
        try {
            walk(visit, stop);
        } catch (...) {
            stop = true;
            throw;
        }
    }
    if (alongsideError)
        std::rethrow_exception(alongsideError);
}

// The parts a table's file is read in at the same time: one per processor, up to four.
int scanParts() {
    return std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
}

} // namespace

void Table::forEachShownRow(const std::function<void(const RowRef&)>& visit,
                            const std::vector<int>& fields,
                            const std::function<void(qsizetype)>& counted) const {
    scanShown(fields, false, visit, nullptr, counted);
}

void Table::forEachShownRowTwice(const std::function<void(const RowRef&)>& visit,
                                 const std::function<void(const RowRef&)>& alongside,
                                 const std::vector<int>& fields,
                                 const std::function<void(qsizetype)>& counted) const {
    scanShown(fields, false, visit, &alongside, counted);
}

void Table::forEachShownRun(const std::vector<int>& fields,
                            const std::function<void(const RowRef&)>& visit) const {
    scanShown(fields, true, visit, nullptr);
}

// The file's rows can stand for the view while the table holds none of its own: nothing
// added, changed or removed here, and no master to follow.
bool Table::canScanFile() const {
    if (!active() || !m_data->deferred || !m_data->rows.empty() || m_master ||
        m_data->baselinePath.isEmpty())
        return false;
    return std::all_of(m_indexFields.begin(), m_indexFields.end(), [this](int field) {
        return m_data->fields[size_t(field)].type == FieldType::Text;
    });
}

void Table::scanShown(const std::vector<int>& fields, bool runsOnly,
                      const std::function<void(const RowRef&)>& visit,
                      const std::function<void(const RowRef&)>* alongside,
                      const std::function<void(qsizetype)>& counted) const {
    // A run's first row is kept as a copy, which shares its bytes: they stay while the walk
    // lasts.
    std::optional<Record> runStart;
    const std::function<void(const RowRef&)> visitShown = [&](const RowRef& row) {
        if (runsOnly) {
            if (runStart && agree(*runStart, *row.record(), fields))
                return;
            runStart = *row.record();
        }
        visit(row);
    };
    if (canScanFile() && scanFile(fields, runsOnly, visitShown, alongside, counted))
        return;
    ensureRows();
    if (counted)
        counted(qsizetype(m_view.size()));
    // The rows of a view lie scattered in memory, and so do their packed texts.
    constexpr size_t ahead = 8;
    const size_t count = m_view.size();
    walkRows(
        [&](const RowVisit& v, const std::atomic<bool>& stop) {
            for (size_t at = 0; at < count && !stop.load(std::memory_order_relaxed); ++at) {
                if (at + 2 * ahead < count)
                    __builtin_prefetch(m_view[at + 2 * ahead]);
                if (at + ahead < count)
                    prefetch(m_view[at + ahead]->packed());
                v(RowRef(this, m_view[at]));
            }
        },
        visitShown, alongside);
}

// Visits every row of the view (the caller keeps one row of each run); runsOnly tells that
// only the runs matter, so that fewer rows need be kept. False, having visited nothing, when the
// file's rows cannot be put in the view's order by their bytes; the caller then reads them into the
// table.
bool Table::scanFile(const std::vector<int>& fields, bool runsOnly,
                     const std::function<void(const RowRef&)>& visit,
                     const std::function<void(const RowRef&)>* alongside,
                     const std::function<void(qsizetype)>& counted) const {
    const std::vector<FieldDef>& defs = m_data->fields;
    std::vector<bool> wanted(defs.size(), fields.empty());
    for (int field : fields)
        wanted[size_t(field)] = true;
    // Runs of the first index fields, in any order of naming, are told by those fields
    // alone: the rest of the order need not be read.
    std::vector<int> orderFields = m_indexFields;
    if (runsOnly && !fields.empty() && fields.size() <= orderFields.size() &&
        std::is_permutation(fields.begin(), fields.end(), orderFields.begin(),
                            orderFields.begin() + qsizetype(fields.size())))
        orderFields.resize(fields.size());
    for (int field : orderFields)
        wanted[size_t(field)] = true;
    if (m_filtered) {
        for (int field : m_filter.fieldIndexes())
            wanted[size_t(field)] = true;
    }

    if (m_indexFields.empty()) {
        // Rows in the file's order are let go as read: both walks take each in turn.
        storage(m_data->baselinePath).scan(defs, wanted, 1, [&](int, const Record& row) {
            if (!passes(&row))
                return;
            visit(RowRef(this, &row));
            if (alongside)
                (*alongside)(RowRef(this, &row));
        });
        return true;
    }

    // Runs of fields that the order keeps together need only the first row of each key.
    const bool firstOfKeyOnly =
        runsOnly && std::all_of(fields.begin(), fields.end(), [this](int field) {
            return std::find(m_indexFields.begin(), m_indexFields.end(), field) !=
                   m_indexFields.end();
        });
    // Rows are kept up to their last field read: the rest read empty without it.
    const int fieldsKept =
        int(std::find(wanted.rbegin(), wanted.rend(), true).base() - wanted.begin());
    const int parts = scanParts();
    std::vector<OrderedRows> kept(static_cast<size_t>(parts));
    // A flag per part, each set by its part's thread only.
    std::vector<char> orderable(static_cast<size_t>(parts), 1);
    storage(m_data->baselinePath).scan(defs, wanted, parts, [&](int part, const Record& row) {
        OrderedRows& rows = kept[size_t(part)];
        if (!orderable[size_t(part)] || !passes(&row))
            return;
        if (!rows.makeKey(row, orderFields)) {
            orderable[size_t(part)] = 0;
            return;
        }
        const auto [id, isNew] = rows.keyId();
        if (isNew || !firstOfKeyOnly)
            rows.keep(id, row, fieldsKept);
    });
    if (std::find(orderable.begin(), orderable.end(), 0) != orderable.end())
        return false;
    size_t rowCount = 0;
    const std::vector<const OrderedRows::Run*> firstRuns =
        OrderedRows::firstRunsInOrder(kept, rowCount);
    if (counted)
        counted(qsizetype(rowCount));
    walkRows(
        [&](const RowVisit& v, const std::atomic<bool>& stop) {
            OrderedRows::visitInOrder(firstRuns, stop,
                                      [&](const Record& row) { v(RowRef(this, &row)); });
        },
        visit, alongside);
    return true;
}

} // namespace store
