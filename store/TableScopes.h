#pragma once

#include "store/Table.h"

namespace store {

// Scopes over a table: what they set up is undone when they end, whatever ends them.

// Takes the table's unwritten changes back when it goes out of scope before commit(), so
// that an operation that fails half-way leaves nothing behind for a later close to write.
class RevertUnlessCommitted {
public:
    explicit RevertUnlessCommitted(Table& table) : m_table(table) {}
    ~RevertUnlessCommitted() {
        if (!m_committed)
            m_table.revertChanges();
    }
    RevertUnlessCommitted(const RevertUnlessCommitted&) = delete;
    RevertUnlessCommitted& operator=(const RevertUnlessCommitted&) = delete;
    void commit() { m_committed = true; }

private:
    Table& m_table;
    bool m_committed = false;
};

// Holds the table's writes for as long as it lives (see Table::holdWrites()).
class HeldWrites {
public:
    explicit HeldWrites(Table& table) : m_table(table) { m_table.holdWrites(); }
    ~HeldWrites() { m_table.releaseWrites(); }
    HeldWrites(const HeldWrites&) = delete;
    HeldWrites& operator=(const HeldWrites&) = delete;

private:
    Table& m_table;
};

// Begins the table's next write (see Table::beginWrite()) and, when it ends before a write
// was made, ends it writing nothing.
class WriteBegun {
public:
    explicit WriteBegun(Table& table) : m_table(table) { m_table.beginWrite(); }
    ~WriteBegun() { m_table.abandonWrite(); }
    WriteBegun(const WriteBegun&) = delete;
    WriteBegun& operator=(const WriteBegun&) = delete;

private:
    Table& m_table;
};

// Appends in bulk for as long as it lives (see Table::beginBulkAppend()).
class BulkAppend {
public:
    explicit BulkAppend(Table& table) : m_table(table) { m_table.beginBulkAppend(); }
    ~BulkAppend() { m_table.endBulkAppend(); }
    BulkAppend(const BulkAppend&) = delete;
    BulkAppend& operator=(const BulkAppend&) = delete;

private:
    Table& m_table;
};

} // namespace store
