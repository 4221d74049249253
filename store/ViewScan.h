#pragma once

#include "store/FieldDef.h"
#include "store/Record.h"
#include "store/RowRef.h"

#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

namespace store {

class Table;
class TableBackend;
class TableView;

// One walk over the rows of a cursor's view, in order, without moving the cursor (see
// Table::forEachShownRow()): over the rows the table holds, or, for a table that has not read
// its file's rows, straight from its storage in the view's order, keeping none of them longer
// than the walk. The rows are given as rows of table.
class ViewScan {
public:
    using Visit = std::function<void(const RowRef&)>;
    // fields: those to be read (none: every field); runsOnly: one row for every run of rows
    // next to each other that agree on them; alongside: a second walk, on a thread of its own.
    ViewScan(const Table& table, const TableView& view, const std::vector<int>& fields,
             bool runsOnly, const Visit& visit, const Visit* alongside,
             const std::function<void(qsizetype)>& counted);
    ViewScan(const ViewScan&) = delete;
    ViewScan& operator=(const ViewScan&) = delete;

    // Walks the rows the view shows.
    void overView();
    // Walks the rows of storage, whose fields are defs, as the view would show them. False,
    // having visited nothing, when they cannot be put in the view's order by their bytes.
    bool overStorage(TableBackend& storage, const std::vector<FieldDef>& defs);

private:
    void visitShown(const RowRef& row);

    const Table& m_table;
    const TableView& m_view;
    const std::vector<int>& m_fields;
    bool m_runsOnly;
    const Visit& m_visit;
    const Visit* m_alongside;
    const std::function<void(qsizetype)>& m_counted;
    // A run's first row is kept as a copy, which shares its bytes: they stay while the walk
    // lasts.
    std::optional<Record> m_runStart;
    Visit m_shown; // visitShown()
};

} // namespace store
