#pragma once

#include "data/SalesRecord.h"

#include <QString>
#include <vector>

class TuData;

namespace store {
class Table;
}

// What the ledger keeps to undo the dealer's last deletion or change of sales: the sales as
// they were, so that undo() stores them so again, in one write. One change is kept, the last.
class SaleUndo {
public:
    // Deletes the rows at these positions of the table's view (1-based, any order) and writes
    // the table in one write, keeping the sales for undo(). A write that fails takes the
    // deletion back, keeps nothing new and throws store::Error. `what` names the change for
    // the Undo command ("deletion of 3 sales").
    void deleteSales(TuData& data, store::Table& sales, std::vector<int> positions,
                     const QString& what);
    // Before a sale of the table's current row is changed: keeps it as it is, so that undo()
    // puts it back. The caller writes the change.
    void aboutToChange(const store::Table& sales, const QString& what);

    bool canUndo() const { return m_kind != Kind::None; }
    // "deletion of the sale of 2.5 tons of 10-10-10", empty when there is nothing to undo.
    QString what() const { return m_what; }
    // Stores the kept sales again as they were, in one write of the sales table: deleted ones
    // are appended, a changed one gets its texts back. Nothing is kept afterwards. Throws
    // store::Error, changing nothing and keeping the change, when it cannot.
    void undo(TuData& data);

private:
    enum class Kind { None, Deleted, Changed };
    Kind m_kind = Kind::None;
    QString m_what;
    std::vector<SalesRecord> m_sales;
    qint64 m_changedSeq = 0; // the changed sale's place in the table
};
