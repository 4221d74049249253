#pragma once

#include "store/TableBackend.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// Copies tables from one backend to another, all or nothing: every target must be empty, and
// when a copy fails or a target then holds another number of rows than its source, every
// table copied so far is deleted again.
namespace store {

struct CopiedTable {
    QString name; // where the copy is, as the backend names it
    int rows = 0;
};

// One table: where it comes from and where it goes.
struct TableCopy {
    std::unique_ptr<TableBackend> from;
    std::unique_ptr<TableBackend> to;
};

// Tables missing at the source are left out. Throws store::Error, having changed nothing,
// when a target is not empty or a copy fails.
std::vector<CopiedTable> copyTables(std::vector<TableCopy> copies);

} // namespace store
