#pragma once

#include "store/FieldDef.h"
#include "store/Record.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

namespace store {

class Table;

// The rows of one table, shared by the table and its cloned cursors, with what changed since
// the rows were last loaded from or written to the table's file (the baseline). The baseline
// is kept for every changed or deleted row, so that the changes can be checked against what
// another program wrote meanwhile, and taken back when a write fails.
class TableData {
public:
    std::vector<FieldDef> fields;
    std::vector<std::unique_ptr<Record>> rows; // in table order (ascending seq)
    bool hasRows = false;                      // created or loaded: the table can be opened
    // The rows of the file at the baseline are not read yet: rows holds only the rows added
    // here since (written or not). Reading the file later puts them among its rows.
    bool deferred = false;

    // The file the rows were last loaded from or written to, and its generation then.
    QString baselinePath;
    quint64 baselineGeneration = 0;
    // Rows of the file removed since, with their texts at the baseline.
    std::vector<std::unique_ptr<Record>> deletedRows;
    // Rows added (row id 0) or changed since.
    std::vector<Record*> dirtyRows;
    // The packed texts at the baseline of rows of the file that were changed or deleted since.
    std::unordered_map<qint64, QByteArray> originals;
    bool structureChanged = false;
    // The generation of the file that a new data set is to replace (0: none); another
    // generation there means another program wrote the file since.
    quint64 replacedGeneration = 0;
    int writesHeld = 0;

    std::vector<Table*> cursors;
    int bulkDepth = 0; // rows appended while above 0 join the views when it returns to 0

    // Counts every change to the rows: an order worked out at one count holds while it stays.
    quint64 rowsVersion = 0;
    // Every row in the order of some index fields, as last worked out, for the next cursor
    // or the next open that needs that order while the rows have not changed.
    struct Ordering {
        std::vector<int> fields;
        quint64 rowsVersion = 0;
        std::vector<Record*> rows;
    };
    std::vector<Ordering> orderings;
    const std::vector<Record*>* ordering(const std::vector<int>& byFields) const;
    void keepOrdering(const std::vector<int>& byFields, const std::vector<Record*>& rows);

    bool hasChanges() const;
    void replace(std::vector<FieldDef> newFields, std::vector<std::unique_ptr<Record>> newRows);
    // Takes in the rows read from the file for a deferred table: rows added here and written
    // since stand in for their copies (so that pointers to them stay good); rows added and not
    // written yet follow the file's rows, still to be written.
    void takeInFileRows(std::vector<std::unique_ptr<Record>> fileRows);
    Record* append(std::unique_ptr<Record> row);
    // Call before a row's texts change, then markDirty() after.
    void aboutToChange(Record* row);
    void markDirty(Record* row);
    void take(Record* row);
    void clearChanges();
    // Takes every change since the baseline back: added rows go, changed and deleted rows
    // return with their texts at the baseline (a new data set is empty again).
    void revert();
    // The row of the file with this row id, or nullptr. Rows must be in row id order, as
    // they are right after a load.
    Record* rowWithId(qint64 rowId) const;

private:
    quint64 m_nextSeq = 1;
};

} // namespace store
