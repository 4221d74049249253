/*
 * Adds rows to a database table inside one transaction. Creating the appender locks the table's
 * catalogue row and makes or widens the table; append() gathers the texts of rows and flush()
 * sends them in batches; commit() sends the rest, stamps a new generation and commits. An appender
 * destroyed without commit() takes its Transaction with it, which rolls the work back.
 */
#include "store/Conflict.h"
#include "store/PostgresCatalogue.h"

namespace store::pgtable {
namespace {

class DatabaseAppender : public tablefile::Appender {
public:
    DatabaseAppender(pg::Connection& c, const QString& tableName, const QString& where,
                     const std::vector<FieldDef>& fields, std::unique_ptr<pg::Transaction> tx)
        : m_c(c), m_table(tableName.toUtf8()), m_fieldCount(int(fields.size())),
          m_tx(std::move(tx)) {
        tablefile::WriteResult created;
        // Generation 0 means never written, so the table is made here without rows. Otherwise the
        // table may hold more fields than the caller knows; the INSERT names just the caller's
        // columns and the others take their default, the empty text.
        if (lockTable(c, m_table) == 0)
            writeAll(c, m_table, tableName, fields, {}, created);
        else
            requireColumns(c, tableName, where, readFields(c, m_table, where), fields);
        const Names names(c, tableName, fields);
        m_head = "INSERT INTO " + names.table +
                 (m_fieldCount == 0 ? QByteArray(" DEFAULT VALUES")
                                    : "(" + names.columnList() + ") VALUES ");
    }
    void append(const Record& row) override {
        appendTexts(m_params, row, m_fieldCount);
        if (++m_pending == rowsPerInsert)
            flush();
    }
    quint64 commit() override {
        flush();
        tablefile::WriteResult result;
        finishWrite(m_c, m_table, result);
        m_tx->commit();
        return result.generation;
    }

private:
    void flush() {
        // VALUES has no form for rows without columns, and DEFAULT VALUES adds a single row, so
        // these go one by one.
        if (m_fieldCount == 0) {
            for (; m_pending > 0; --m_pending)
                m_c.exec(m_head);
            return;
        }
        if (m_pending == 0)
            return;
        m_c.execPrepared(m_head + placeholderRows(m_pending, m_fieldCount), m_params);
        m_params.clear();
        m_pending = 0;
    }

    pg::Connection& m_c;
    QByteArray m_table;
    int m_fieldCount;
    std::unique_ptr<pg::Transaction> m_tx;
    QByteArray m_head;
    std::vector<QByteArray> m_params; // the texts of the rows not yet sent
    int m_pending = 0;
};

} // namespace

std::unique_ptr<tablefile::Appender> beginAppend(pg::Connection& c, const QString& tableName,
                                                 const QString& where,
                                                 const std::vector<FieldDef>& fields,
                                                 std::unique_ptr<pg::Transaction> tx) {
    return std::make_unique<DatabaseAppender>(c, tableName, where, fields, std::move(tx));
}

} // namespace store::pgtable
