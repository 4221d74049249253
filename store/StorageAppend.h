#pragma once

#include "store/Table.h"

#include <memory>

namespace store {

namespace tablefile {
class Appender;
}

// Rows appended straight to a table's storage in one transaction, none of them kept: how a
// large import reaches a table that has not read its rows (canAppendToStorage()). Nothing is
// written unless commit() is called; the table reads the rows when it next needs them.
class StorageAppend {
public:
    explicit StorageAppend(Table& table);
    ~StorageAppend();
    StorageAppend(const StorageAppend&) = delete;
    StorageAppend& operator=(const StorageAppend&) = delete;

    // row holds the texts of the table's stored fields.
    void append(const Record& row);
    void commit();

private:
    Table& m_table;
    std::unique_ptr<tablefile::Appender> m_appender;
};

} // namespace store
