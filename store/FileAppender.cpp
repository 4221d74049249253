#include "store/Error.h"
#include "store/RecordColumns.h"
#include "store/Sqlite.h"
#include "store/TableFile.h"
#include "store/TableFileFormat.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

namespace store::tablefile {

using namespace format;

namespace {

// Inserts on a thread of its own while the caller reads and checks the next rows: an import
// takes about as long as the longer of the two rather than both. Rows are handed over in
// batches; an error of the inserting thread reaches the caller at its next append or commit.
class FileAppender : public Appender {
public:
    // The pages written stay in memory until the commit (see WriteTransaction), so that other
    // programs read the file as it was for as long as the append lasts.
    FileAppender(const QString& path, const std::vector<FieldDef>& fields, BegunWrite begun)
        : m_fields(fields), m_write(writeOf(path, std::move(begun), true)), m_db(m_write->db()) {
        m_ours = isTableFile(m_db);
        if (!m_ours) {
            WriteResult created;
            writeAll(m_db, fields, {}, created);
        } else {
            requireColumnsOf(m_db, path, fields);
        }
        m_insert = std::make_unique<sql::Statement>(
            m_db, insertSql(fields, false, "records", rowsPerInsert));
        m_inserter = std::thread([this] { insertBatches(); });
    }
    ~FileAppender() override {
        {
            const std::lock_guard lock(m_mutex);
            m_abandoned = true;
        }
        m_ready.notify_one();
        if (m_inserter.joinable())
            m_inserter.join();
        // then the transaction rolls back
    }
    void append(const Record& row) override {
        const QByteArrayView packed = row.packed();
        m_filling.bytes.append(packed.data(), size_t(packed.size()));
        m_filling.ends.push_back(m_filling.bytes.size());
        if (m_filling.ends.size() == rowsPerBatch)
            handOver();
    }
    quint64 commit() override {
        handOver();
        {
            const std::lock_guard lock(m_mutex);
            m_allHandedOver = true;
        }
        m_ready.notify_one();
        m_inserter.join();
        if (m_error)
            std::rethrow_exception(m_error);
        m_insert.reset();
        WriteResult result;
        finishWrite(m_db, m_ours, result);
        m_write->commit();
        return result.generation;
    }

private:
    // Rows that one statement inserts: fewer statements to run for the same rows.
    static constexpr size_t rowsPerInsert = 16;
    static constexpr size_t rowsPerBatch = 64 * rowsPerInsert;
    static constexpr size_t batchesWaiting = 8; // at most, so that the memory stays small

    // The packed rows of a batch side by side: handing them over moves two buffers, and
    // memory is neither taken nor given back for each row by two threads.
    struct Batch {
        std::string bytes;
        std::vector<size_t> ends; // of each row in bytes

        Record row(size_t i) const {
            const size_t begin = i == 0 ? 0 : ends[i - 1];
            return Record::borrowed(
                QByteArrayView(bytes.data() + begin, qsizetype(ends[i] - begin)));
        }
        void clear() {
            bytes.clear();
            ends.clear();
        }
    };

    void handOver() {
        if (m_filling.ends.empty())
            return;
        std::unique_lock lock(m_mutex);
        m_space.wait(lock, [this] { return m_batches.size() < batchesWaiting || m_error; });
        if (m_error)
            std::rethrow_exception(m_error);
        m_batches.push_back(std::move(m_filling));
        if (!m_spare.empty()) { // its memory again
            m_filling = std::move(m_spare.back());
            m_spare.pop_back();
        }
        m_filling.clear();
        lock.unlock();
        m_ready.notify_one();
    }

    void insertBatches() {
        try {
            for (;;) {
                Batch batch;
                {
                    std::unique_lock lock(m_mutex);
                    m_ready.wait(lock, [this] {
                        return m_abandoned || !m_batches.empty() || m_allHandedOver;
                    });
                    if (m_abandoned || m_batches.empty())
                        return;
                    batch = std::move(m_batches.front());
                    m_batches.pop_front();
                }
                m_space.notify_one();
                insert(batch);
                const std::lock_guard lock(m_mutex);
                m_spare.push_back(std::move(batch));
            }
        } catch (...) {
            {
                const std::lock_guard lock(m_mutex);
                m_error = std::current_exception();
            }
            m_space.notify_one();
        }
    }

    void insert(const Batch& batch) {
        const size_t rows = batch.ends.size();
        size_t at = 0;
        for (; at + rowsPerInsert <= rows; at += rowsPerInsert)
            insertRows(*m_insert, batch, at, rowsPerInsert);
        if (at < rows) {
            sql::Statement rest(m_db, insertSql(m_fields, false, "records", rows - at));
            insertRows(rest, batch, at, rows - at);
        }
    }
    void insertRows(sql::Statement& insert, const Batch& batch, size_t first, size_t count) {
        const int fieldCount = int(m_fields.size());
        for (size_t i = 0; i < count; ++i)
            columns::bind(insert, 1 + int(i) * fieldCount, m_fields, batch.row(first + i));
        insert.step();
        insert.reset();
    }
    std::vector<FieldDef> m_fields;
    BegunWrite m_write;
    sql::Database& m_db;
    bool m_ours = false;
    std::unique_ptr<sql::Statement> m_insert; // ends before the transaction
    Batch m_filling;                          // filled by the caller

    std::mutex m_mutex;              // guards what follows, shared with the inserting thread
    std::condition_variable m_ready; // a batch waits, or no more will come
    std::condition_variable m_space; // room for another batch, or the inserter failed
    std::deque<Batch> m_batches;
    std::vector<Batch> m_spare; // inserted, for the caller to fill again
    bool m_allHandedOver = false;
    bool m_abandoned = false;
    std::exception_ptr m_error;
    std::thread m_inserter; // started last, joined first
};

} // namespace

std::unique_ptr<Appender> beginAppend(const QString& path, const std::vector<FieldDef>& fields,
                                      BegunWrite begun) {
    return std::make_unique<FileAppender>(path, fields, std::move(begun));
}

} // namespace store::tablefile
