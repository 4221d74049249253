#pragma once

#include "store/TableBackend.h"

namespace store {

namespace pg {
class Connection;
class Transaction;
} // namespace pg

// A dealer's table kept in a PostgreSQL database: one SQL table named after the table file
// ("UFTRS.CDS" is the table uftrs) with the row id __row and one text column per field, and
// a catalogue (tonvale_tables: each table's generation; tonvale_fields: its fields in order).
// Every write locks the table's catalogue row first, so that writers of one table take turns
// as writers of one file do; a write of another generation than the table's base checks the
// rows it changes against their originals, as tablefile::writeChanges() does.
class PostgresTable final : public TableBackend {
public:
    PostgresTable(const QString& uri, const QString& path);
    ~PostgresTable() override;

    QString path() const override { return m_path; }
    QString where() const override;
    bool inDatabase() const override { return true; }

    bool exists() override;
    bool isBlank() override { return !exists(); }
    tablefile::Loaded load() override;
    tablefile::Loaded loadHeader() override;
    quint64 generation() override;
    // Reads in one part, through a server-side cursor.
    void scan(const std::vector<FieldDef>& fields, const std::vector<bool>& wanted, int parts,
              const std::function<void(int, const Record&)>& visit) override;
    std::optional<Record> findFirst(const std::vector<FieldDef>& fields,
                                    const std::vector<tablefile::FieldMatch>& matches) override;
    // Begins a transaction that locks the table's catalogue row, as every write does.
    void beginWrite() override;
    void abandonWrite() override;
    tablefile::WriteResult writeChanges(const std::vector<FieldDef>& fields,
                                        const std::vector<std::unique_ptr<Record>>& rows,
                                        const tablefile::Changes& changes) override;
    std::unique_ptr<tablefile::Appender> beginAppend(const std::vector<FieldDef>& fields) override;
    quint64 addFields(const std::vector<FieldDef>& fields,
                      const std::vector<FieldDef>& added) override;
    tablefile::WriteResult writeWhole(const std::vector<FieldDef>& fields,
                                      const std::vector<std::unique_ptr<Record>>& rows,
                                      std::optional<quint64> replaces) override;

    // The SQL table name of the table file named by path.
    static QString tableName(const QString& path);

private:
    // The connection, made anew when the server went away; while a write is begun, the one it
    // was begun on.
    pg::Connection& connection();
    // The transaction of a write on c: the one begun, which the write ends, or a new one.
    std::unique_ptr<pg::Transaction> writeTransaction(pg::Connection& c);
    // Calls read(c) within the write begun, or else within a read transaction of its own.
    template <class Read> auto reading(Read read);
    // The generation and fields, within the caller's transaction; throws when missing.
    tablefile::Loaded readHeader(pg::Connection& c);
    // Throws ConflictError, within the caller's transaction, unless the table holds fields.
    void requireFields(pg::Connection& c, const std::vector<FieldDef>& fields);
    tablefile::Loaded read(bool withRows);

    QString m_uri;
    QString m_path;
    QString m_table;
    std::unique_ptr<pg::Connection> m_connection;
    std::unique_ptr<pg::Transaction> m_begun; // on m_connection, and ends before it
};

} // namespace store
