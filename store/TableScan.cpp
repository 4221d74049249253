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
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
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
// the id of its key (its index fields' bytes). A row is kept as its packed texts, in blocks
// filled one after the other, so that keeping a million rows makes a few dozen allocations and
// copies each row once; it is visited where it lies.
class alignas(64) OrderedRows {
public:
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
        if (m_blocks.empty() || m_used + size > m_blocks.back().size) {
            m_blocks.emplace_back(std::max(blockSize, size));
            m_used = 0;
        }
        char* at = m_blocks.back().bytes.get() + m_used;
        row.packFirst(fieldsKept, at);
        m_used += size;
        m_rows.push_back({keyId, quint32(size), at});
    }

    struct Kept {
        quint32 key;
        quint32 size;
        const char* at;
        QByteArrayView bytes() const { return QByteArrayView(at, size); }
    };
    using KeptList = std::vector<Kept, LargePageAllocator<Kept>>;

    // Every row kept in the parts, ordered by key and, among equal keys, by part and then as
    // kept: a counting sort over the ranks of the keys of all parts.
    static KeptList inOrder(const std::vector<OrderedRows>& parts) {
        struct KeyOfPart {
            std::string_view key;
            size_t part;
            quint32 id;
        };
        std::vector<KeyOfPart> keys;
        std::vector<std::vector<quint32>> rank(parts.size());
        for (size_t part = 0; part < parts.size(); ++part) {
            const KeyIds& ids = parts[part].m_ids;
            rank[part].resize(ids.size());
            for (quint32 id = 0; id < ids.size(); ++id)
                keys.push_back({ids.keyOf(id), part, id});
        }
        std::sort(keys.begin(), keys.end(),
                  [](const KeyOfPart& a, const KeyOfPart& b) { return a.key < b.key; });
        quint32 ranks = 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (i == 0 || keys[i].key != keys[i - 1].key)
                ++ranks;
            rank[keys[i].part][keys[i].id] = ranks - 1;
        }
        std::vector<size_t> start(size_t(ranks) + 1, 0);
        size_t rowCount = 0;
        for (size_t part = 0; part < parts.size(); ++part) {
            for (const Kept& row : parts[part].m_rows)
                ++start[rank[part][row.key] + 1];
            rowCount += parts[part].m_rows.size();
        }
        for (size_t r = 1; r < start.size(); ++r)
            start[r] += start[r - 1];
        KeptList ordered(rowCount);
        for (size_t part = 0; part < parts.size(); ++part) {
            for (const Kept& row : parts[part].m_rows)
                ordered[start[rank[part][row.key]]++] = row;
        }
        return ordered;
    }

private:
    static constexpr size_t blockSize = size_t(4) << 20;
    // Memory for rows, in large pages where the system gives them: visited out of the order they
    // were kept in, rows on small pages would cost a page-table walk each.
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
    KeptList m_rows;
    std::vector<Block> m_blocks;
    size_t m_used = 0;
};

using RowVisit = std::function<void(const RowRef&)>;

// Calls visitAt(at, visit) for every at below count, in order, and when alongside is given
// visitAt(at, *alongside) in the same way on a thread of its own at the same time. An exception
// of either walk stops both and reaches the caller.
template <class VisitAt>
void walkRows(size_t count, const VisitAt& visitAt, const RowVisit& visit,
              const RowVisit* alongside) {
    std::atomic<bool> stop = false;
    const auto walk = [&](const RowVisit& v) {
        for (size_t at = 0; at < count && !stop.load(std::memory_order_relaxed); ++at)
            visitAt(at, v);
    };
    if (!alongside) {
        walk(visit);
        return;
    }
    std::exception_ptr alongsideError;
    {
        const std::jthread other([&] {
            try {
                walk(*alongside);
            } catch (...) {
                alongsideError = std::current_exception();
                stop = true;
            }
        });
        try {
            walk(visit);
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
        count,
        [&](size_t at, const RowVisit& v) {
            if (at + 2 * ahead < count)
                __builtin_prefetch(m_view[at + 2 * ahead]);
            if (at + ahead < count)
                prefetch(m_view[at + ahead]->packed());
            v(RowRef(this, m_view[at]));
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
    const OrderedRows::KeptList ordered = OrderedRows::inOrder(kept);
    if (counted)
        counted(qsizetype(ordered.size()));
    // In key order the rows lie scattered over the blocks.
    constexpr size_t ahead = 24;
    walkRows(
        ordered.size(),
        [&](size_t at, const RowVisit& v) {
            if (at + ahead < ordered.size())
                prefetch(ordered[at + ahead].bytes());
            const Record row = Record::borrowed(ordered[at].bytes());
            v(RowRef(this, &row));
        },
        visit, alongside);
    return true;
}

} // namespace store
