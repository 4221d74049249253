#pragma once

#include "store/FieldDef.h"
#include "store/Record.h"

#include <QString>
#include <memory>
#include <vector>

namespace store {

class Table;

// The rows of one table, shared by the table and its cloned cursors, with what changed since
// the rows were last loaded from or written to the table's file.
class TableData {
public:
    std::vector<FieldDef> fields;
    std::vector<std::unique_ptr<Record>> rows; // in table order (ascending seq)
    bool hasRows = false;                      // created or loaded: the table can be opened

    // The file the rows were last loaded from or written to, and its generation then.
    QString baselinePath;
    quint64 baselineGeneration = 0;
    std::vector<qint64> deletedRowIds;
    std::vector<Record*> dirtyRows;
    bool structureChanged = false;

    std::vector<Table*> cursors;
    int bulkDepth = 0; // rows appended while above 0 join the views when it returns to 0

    bool hasChanges() const;
    void replace(std::vector<FieldDef> newFields, std::vector<std::unique_ptr<Record>> newRows);
    Record* append(std::unique_ptr<Record> row);
    void markDirty(Record* row);
    std::unique_ptr<Record> take(Record* row);
    void clearChanges();

private:
    quint64 m_nextSeq = 1;
};

} // namespace store
