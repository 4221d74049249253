#pragma once

#include "store/Record.h"
#include "store/Table.h"

// Calls visit(row) for every row of the current view of a table, in order, without moving the
// cursor. The rows of a view lie scattered in memory; asking early for the rows a few steps
// ahead lets their memory arrive while the current one is worked on.
template <class Visit> void ForEachViewRow(const store::Table& table, Visit&& visit) {
    constexpr int ahead = 8;
    constexpr qsizetype cacheLine = 64;
    const int count = table.recordCount();
    for (int i = 0; i < count; ++i) {
        if (i + 2 * ahead < count)
            __builtin_prefetch(table.rowAt(i + 2 * ahead).record());
        if (i + ahead < count) {
            const QByteArrayView packed = table.rowAt(i + ahead).record()->packed();
            for (qsizetype at = 0; at < packed.size(); at += cacheLine)
                __builtin_prefetch(packed.data() + at);
        }
        visit(table.rowAt(i));
    }
}
