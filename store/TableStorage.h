#pragma once

#include "store/TableFile.h"

#include <QString>
#include <memory>

namespace store {

class TableBackend;
class TableData;

// Where one table's rows are kept and the transactions that read and write them: the table's
// file name, the backend that keeps its rows (its file, or for the dealer's own tables the
// database when one is set, see TableBackend.h) and what of the rows (see TableData) a read
// brings and a write sends. It changes the rows only as a write's outcome; what the cursors
// over them show is the table's to tell.
class TableStorage {
public:
    TableStorage();
    ~TableStorage();
    TableStorage(const TableStorage&) = delete;
    TableStorage& operator=(const TableStorage&) = delete;

    void setFileName(const QString& path) { m_fileName = path; }
    const QString& fileName() const { return m_fileName; }
    // The file name as found on disk (see files::resolve()); empty when there is none.
    QString path() const;
    void setDealerTable(bool dealerTable) { m_dealerTable = dealerTable; }
    bool dealerTable() const { return m_dealerTable; }
    void setScratch(bool scratch) { m_scratch = scratch; }
    // The fields, joined by ";", that no two stored rows may hold the same texts in.
    void setUniqueKey(const QString& fields) { m_uniqueKey = fields; }

    // The backend of the table named by path, kept for its connection to a database.
    TableBackend& backend(const QString& path) const;
    // True when the backend kept is that of the table named by path.
    bool reaches(const QString& path) const;
    // Drops the backend, so that the next one follows the database setting as it is then.
    void forget();
    bool blank() const;
    QString where() const;
    bool inDatabase() const;
    // The generation of the table's own file now; 0 without a file name.
    quint64 generationNow() const;

    // The rows that an open of the table reads, or nothing when the rows held (data) are still
    // the file's or hold changes kept while writes are held. Throws store::Error when the file
    // is missing and the rows held do not stand in for it.
    struct Read {
        tablefile::Loaded loaded;
        QString path;
        bool rowsDeferred = false; // only the fields and generation: the rows come when needed
    };
    std::optional<Read> readForOpen(const TableData& data) const;
    // The file's rows, its fields and generation alone when the rows can wait (see TableData).
    Read readDeferrable(const QString& path) const;
    Read readWhole(const QString& path) const;
    // Reads the rows of a table opened without them into data.
    void readDeferredRows(TableData& data) const;

    // Begins the next write of the table's own storage now, or ends one that no write ended
    // (see TableBackend::beginWrite()).
    void beginWrite() const;
    void abandonWrite() const;

    // True when close() is to write data.
    bool writesOnClose(const TableData& data) const;
    // True when a write of data to path sends only its changes, false when it writes every row
    // (which must all have been read).
    bool writesChangesOnly(const TableData& data, const QString& path) const;
    // Writes data to path, its own file, in one transaction; throws store::Error, or
    // ConflictError, having written nothing and changed nothing.
    tablefile::WriteResult write(const TableData& data, const QString& path) const;
    // Takes in the outcome of write(): data now stands for the file as written.
    static void wrote(TableData& data, const QString& path, const tablefile::WriteResult& result);
    // True when path is the table's own file.
    bool isOwnFile(const QString& path) const;
    // Writes every row of data to another file than its own.
    static void writeCopy(const TableData& data, const QString& path);

    // True when another program wrote the table's file since data was read or written, and
    // the rows may be read again: data holds no change of its own (or is a new, empty data set
    // of a file another program made) and has read its rows.
    bool othersWrote(const TableData& data) const;
    // True when rows may be appended straight to the storage of data (see StorageAppend).
    bool canAppend(const TableData& data) const;

private:
    // The unique key's fields among fields; throws store::Error for a name that is none.
    std::vector<int> uniqueKeyOf(const std::vector<FieldDef>& fields) const;

    QString m_fileName;
    QString m_uniqueKey;
    bool m_scratch = false;
    bool m_dealerTable = false;
    mutable std::unique_ptr<TableBackend> m_backend;
};

} // namespace store
