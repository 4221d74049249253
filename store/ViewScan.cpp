#include "store/ViewScan.h"

#include "store/OrderedRows.h"
#include "store/TableBackend.h"
#include "store/TableView.h"

#include <algorithm>
#include <atomic>
#include <exception>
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

ViewScan::ViewScan(const Table& table, const TableView& view, const std::vector<int>& fields,
                   bool runsOnly, const Visit& visit, const Visit* alongside,
                   const std::function<void(qsizetype)>& counted)
    : m_table(table), m_view(view), m_fields(fields), m_runsOnly(runsOnly), m_visit(visit),
      m_alongside(alongside), m_counted(counted),
      m_shown([this](const RowRef& row) { visitShown(row); }) {}

void ViewScan::visitShown(const RowRef& row) {
    if (m_runsOnly) {
        if (m_runStart && agree(*m_runStart, *row.record(), m_fields))
            return;
        m_runStart = *row.record();
    }
    m_visit(row);
}

void ViewScan::overView() {
    const std::vector<Record*>& rows = m_view.rows();
    if (m_counted)
        m_counted(qsizetype(rows.size()));
    // The rows of a view lie scattered in memory, and so do their packed texts.
    constexpr size_t ahead = 8;
    const size_t count = rows.size();
    walkRows(
        [&](const RowVisit& v, const std::atomic<bool>& stop) {
            for (size_t at = 0; at < count && !stop.load(std::memory_order_relaxed); ++at) {
                if (at + 2 * ahead < count)
                    __builtin_prefetch(rows[at + 2 * ahead]);
                if (at + ahead < count)
                    prefetch(rows[at + ahead]->packed());
                v(RowRef(&m_table, rows[at]));
            }
        },
        m_shown, m_alongside);
}

// runsOnly tells that only the runs matter, so that fewer rows need be kept.
bool ViewScan::overStorage(TableBackend& storage, const std::vector<FieldDef>& defs) {
    const std::vector<int>& indexFields = m_view.order().fields();
    std::vector<bool> wanted(defs.size(), m_fields.empty());
    for (int field : m_fields)
        wanted[size_t(field)] = true;
    // Runs of the first index fields, in any order of naming, are told by those fields
    // alone: the rest of the order need not be read.
    std::vector<int> orderFields = indexFields;
    if (m_runsOnly && !m_fields.empty() && m_fields.size() <= orderFields.size() &&
        std::is_permutation(m_fields.begin(), m_fields.end(), orderFields.begin(),
                            orderFields.begin() + qsizetype(m_fields.size())))
        orderFields.resize(m_fields.size());
    for (int field : orderFields)
        wanted[size_t(field)] = true;
    if (m_view.filtered()) {
        for (int field : m_view.filter().fieldIndexes())
            wanted[size_t(field)] = true;
    }

    if (indexFields.empty()) {
        // Rows in the file's order are let go as read: both walks take each in turn.
        storage.scan(defs, wanted, 1, [&](int, const Record& row) {
            if (!m_view.passes(&row))
                return;
            m_shown(RowRef(&m_table, &row));
            if (m_alongside)
                (*m_alongside)(RowRef(&m_table, &row));
        });
        return true;
    }

    // Runs of fields that the order keeps together need only the first row of each key.
    const bool firstOfKeyOnly =
        m_runsOnly && std::all_of(m_fields.begin(), m_fields.end(), [&](int field) {
            return std::find(indexFields.begin(), indexFields.end(), field) != indexFields.end();
        });
    // Rows are kept up to their last field read: the rest read empty without it.
    const int fieldsKept =
        int(std::find(wanted.rbegin(), wanted.rend(), true).base() - wanted.begin());
    const int parts = scanParts();
    std::vector<OrderedRows> kept(static_cast<size_t>(parts));
    // A flag per part, each set by its part's thread only.
    std::vector<char> orderable(static_cast<size_t>(parts), 1);
    storage.scan(defs, wanted, parts, [&](int part, const Record& row) {
        OrderedRows& rows = kept[size_t(part)];
        if (!orderable[size_t(part)] || !m_view.passes(&row))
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
    if (m_counted)
        m_counted(qsizetype(rowCount));
    walkRows(
        [&](const RowVisit& v, const std::atomic<bool>& stop) {
            OrderedRows::visitInOrder(firstRuns, stop,
                                      [&](const Record& row) { v(RowRef(&m_table, &row)); });
        },
        m_shown, m_alongside);
    return true;
}

} // namespace store
