#pragma once

#include "store/Table.h"

// Calls visit(row) for every row of the current view of a table, in order, without moving the
// cursor (see store::Table::forEachShownRow).
template <class Visit> void ForEachViewRow(const store::Table& table, Visit&& visit) {
    table.forEachShownRow([&visit](const store::RowRef& row) { visit(row); });
}
