/*
 * Passes rows directly to an appender of the table's storage backend, without adding them to the
 * table's memory. The constructor begins the append, append() may follow many times, and commit()
 * ends it once: it releases the appender, so neither call may come after it.
 */
#include "store/StorageAppend.h"

#include "store/Error.h"
#include "store/Table.h"
#include "store/TableBackend.h"
#include "store/TableData.h"
#include "store/TableFile.h"

namespace store {

StorageAppend::StorageAppend(Table& table) : m_table(table) {
    if (!table.canAppendToStorage())
        throw Error(QStringLiteral("%1: rows can be appended to the storage only while none are "
                                   "read")
                        .arg(table.name()));
    const TableData& data = *table.m_data;
    m_appender = table.m_storage.backend(data.baselinePath).beginAppend(data.fields);
}

// Defined here because the header only declares Appender, and unique_ptr needs the whole type to
// destroy it.
StorageAppend::~StorageAppend() = default;

void StorageAppend::append(const Record& row) {
    m_appender->append(row);
}

void StorageAppend::commit() {
    // The generation the commit returns becomes the baseline in the data shared by all cursors
    // over these rows. If the commit throws, the baseline stays as it was.
    m_table.m_data->baselineGeneration = m_appender->commit();
    m_appender.reset();
}

} // namespace store
