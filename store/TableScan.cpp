// Walking a view without keeping its rows: a table that has not read its file reads the rows
// it shows straight from the file, in its order, and lets them go.
#include "store/Record.h"
#include "store/Table.h"
#include "store/TableBackend.h"
#include "store/TableData.h"
#include "store/TableFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace store {
namespace {

bool agree(const Record& a, const Record& b, const std::vector<int>& fields) {
    return std::all_of(fields.begin(), fields.end(),
                       [&](int field) { return a.raw(field) == b.raw(field); });
}

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// The rows a scan keeps until the scan is over and they can be given in order, each under
// the id of its key (its index fields' bytes). A row is kept as the packed texts of the fields
// read only, in blocks filled one after the other, so that keeping a million rows makes a few
// dozen allocations and copies each row once.
class OrderedRows {
public:
    explicit OrderedRows(const std::vector<int>& fieldsRead) : m_fieldsRead(fieldsRead) {}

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
    std::pair<quint32, bool> keyId() {
        const auto known = m_ids.find(std::string_view(m_key));
        if (known != m_ids.end())
            return {known->second, false};
        const quint32 id = quint32(m_keys.size());
        const auto added = m_ids.emplace(m_key, id).first;
        m_keys.push_back(added->first);
        return {id, true};
    }
    void keep(quint32 keyId, const Record& row) {
        m_texts.clear();
        for (int field : m_fieldsRead)
            m_texts.push_back(row.raw(field));
        m_narrow.assign(m_texts);
        const QByteArrayView packed = m_narrow.packed();
        const size_t size = size_t(packed.size());
        if (m_blocks.empty() || m_used + size > blockSize) {
            m_blocks.emplace_back(
                new char[std::max(blockSize, size)]); // left unset: filled as kept
            m_used = 0;
        }
        char* at = m_blocks.back().get() + m_used;
        std::memcpy(at, packed.data(), size);
        m_used += size;
        m_rows.push_back({keyId, quint32(size), at});
    }
    // Calls visit with every row kept, ordered by key and, among equal keys, as kept: a
    // counting sort over the keys' ranks.
    template <class Visit> void visitInOrder(int fieldCount, Visit visit) const {
        std::vector<quint32> byKey(m_keys.size());
        for (quint32 id = 0; id < byKey.size(); ++id)
            byKey[id] = id;
        std::sort(byKey.begin(), byKey.end(),
                  [this](quint32 a, quint32 b) { return m_keys[a] < m_keys[b]; });
        std::vector<size_t> start(m_keys.size() + 1, 0);
        std::vector<quint32> rank(m_keys.size());
        for (quint32 r = 0; r < byKey.size(); ++r)
            rank[byKey[r]] = r;
        for (const Kept& row : m_rows)
            ++start[rank[row.key] + 1];
        for (size_t r = 1; r < start.size(); ++r)
            start[r] += start[r - 1];
        std::vector<const Kept*> ordered(m_rows.size());
        for (const Kept& row : m_rows)
            ordered[start[rank[row.key]]++] = &row;
        std::vector<QByteArrayView> texts(static_cast<size_t>(fieldCount));
        Record full;
        // In key order the rows lie scattered over the blocks: asking early for those a few
        // steps ahead lets their memory arrive while the current one is worked on.
        constexpr size_t ahead = 8;
        constexpr size_t cacheLine = 64;
        for (size_t at = 0; at < ordered.size(); ++at) {
            if (at + ahead < ordered.size()) {
                const Kept* next = ordered[at + ahead];
                for (size_t line = 0; line < next->size; line += cacheLine)
                    __builtin_prefetch(next->bytes + line);
            }
            const Kept* row = ordered[at];
            const Record narrow = Record::borrowed(QByteArrayView(row->bytes, row->size));
            for (size_t i = 0; i < m_fieldsRead.size(); ++i)
                texts[size_t(m_fieldsRead[i])] = narrow.raw(int(i));
            full.assign(texts);
            visit(full);
        }
    }

private:
    static constexpr size_t blockSize = size_t(4) << 20;
    struct Kept {
        quint32 key;
        quint32 size;
        const char* bytes;
    };
    const std::vector<int>& m_fieldsRead;
    std::string m_key;
    std::unordered_map<std::string, quint32, KeyHash, std::equal_to<>> m_ids;
    std::vector<std::string_view> m_keys;
    std::vector<QByteArrayView> m_texts;
    Record m_narrow;
    std::vector<Kept> m_rows;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_used = 0;
};

} // namespace

void Table::forEachShownRow(const std::function<void(const RowRef&)>& visit,
                            const std::vector<int>& fields) const {
    scanShown(fields, false, visit);
}

void Table::forEachShownRun(const std::vector<int>& fields,
                            const std::function<void(const RowRef&)>& visit) const {
    scanShown(fields, true, visit);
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
                      const std::function<void(const RowRef&)>& visit) const {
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
    if (canScanFile() && scanFile(fields, runsOnly, visitShown))
        return;
    ensureRows();
    constexpr size_t ahead = 8;
    constexpr qsizetype cacheLine = 64;
    for (size_t i = 0; i < m_view.size(); ++i) {
        // The rows of a view lie scattered in memory: asking early for those a few steps
        // ahead lets their memory arrive while the current one is worked on.
        if (i + 2 * ahead < m_view.size())
            __builtin_prefetch(m_view[i + 2 * ahead]);
        if (i + ahead < m_view.size()) {
            const QByteArrayView packed = m_view[i + ahead]->packed();
            for (qsizetype at = 0; at < packed.size(); at += cacheLine)
                __builtin_prefetch(packed.data() + at);
        }
        visitShown(RowRef(this, m_view[i]));
    }
}

// Visits every row of the view (the caller keeps one row of each run); runsOnly tells that
// only the runs matter, so that fewer rows need be kept. False, having visited nothing, when the
// file's rows cannot be put in the view's order by their bytes; the caller then reads them into the
// table.
bool Table::scanFile(const std::vector<int>& fields, bool runsOnly,
                     const std::function<void(const RowRef&)>& visit) const {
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
    std::vector<int> fieldsRead;
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (wanted[i])
            fieldsRead.push_back(int(i));
    }
    const int fieldCount = int(defs.size());

    const auto visitRow = [&](const Record& row) { visit(RowRef(this, &row)); };

    if (m_indexFields.empty()) {
        storage(m_data->baselinePath).scan(defs, wanted, [&](const Record& row) {
            if (passes(&row))
                visitRow(row);
        });
        return true;
    }

    // Runs of fields that the order keeps together need only the first row of each key.
    const bool firstOfKeyOnly =
        runsOnly && std::all_of(fields.begin(), fields.end(), [this](int field) {
            return std::find(m_indexFields.begin(), m_indexFields.end(), field) !=
                   m_indexFields.end();
        });
    OrderedRows kept(fieldsRead);
    bool orderable = true;
    storage(m_data->baselinePath).scan(defs, wanted, [&](const Record& row) {
        if (!orderable || !passes(&row))
            return;
        if (!kept.makeKey(row, orderFields)) {
            orderable = false;
            return;
        }
        const auto [id, isNew] = kept.keyId();
        if (isNew || !firstOfKeyOnly)
            kept.keep(id, row);
    });
    if (!orderable)
        return false;
    kept.visitInOrder(fieldCount, visitRow);
    return true;
}

} // namespace store
