/*
 * Holds one step of undo for the sales table. A deletion or a coming change stores copies of the
 * sales with a kind that tells undo() how to put them back, and each new one replaces the last.
 * What is kept is replaced or cleared only after a write has succeeded, except in aboutToChange(),
 * which runs before its caller writes.
 */
#include "ledger/SaleUndo.h"

#include "data/TuData.h"
#include "store/Error.h"
#include "store/Record.h"
#include "store/Table.h"
#include "store/TableScopes.h"

#include <algorithm>

void SaleUndo::deleteSales(TuData& data, store::Table& sales, std::vector<int> positions,
                           const QString& what) {
    // From the last to the first, so that each position still names its row.
    std::sort(positions.begin(), positions.end(), std::greater<>());
    std::vector<SalesRecord> kept;
    // Copied before any row goes. Positions count from 1 but rowAt() from 0, hence the minus one.
    // Positions 2, 5, 3 are read as 5, 3, 2 and then reversed, so that undo() appends the sales in
    // their table order.
    for (const int position : positions)
        kept.push_back(SalesRecordOf(sales.rowAt(position - 1)));
    std::reverse(kept.begin(), kept.end());
    {
        store::RevertUnlessCommitted unsaved(sales);
        for (const int position : positions) {
            sales.setRecNo(position);
            sales.remove();
        }
        data.saveDealerChanges(); // all of them in one write, or none
        unsaved.commit();
    }
    // Reached only after the commit, so a failed deletion leaves the earlier undo as it was.
    m_kind = Kind::Deleted;
    m_what = what;
    m_sales = std::move(kept);
}

void SaleUndo::aboutToChange(const store::Table& sales, const QString& what) {
    const store::RowRef row = sales.current();
    if (!row.isValid())
        return;
    m_kind = Kind::Changed;
    m_what = what;
    m_sales = {SalesRecordOf(row)};
    // The row is remembered by its seq and not by its position, which other changes or another
    // view can shift.
    m_changedSeq = qint64(row.record()->seq);
}

void SaleUndo::undo(TuData& data) {
    store::Table& sales = data.UFTRS;
    if (m_kind == Kind::Deleted) {
        AppendSalesRecords(sales, m_sales); // one write, all or nothing
    } else if (m_kind == Kind::Changed) {
        store::Table all;
        all.cloneCursor(sales);
        // Positions start at 1, so 0 means not found and also keeps the loop going.
        int at = 0;
        for (int i = 0; i < all.recordCount() && at == 0; ++i)
            if (qint64(all.rowAt(i).record()->seq) == m_changedSeq)
                at = i + 1;
        if (at == 0)
            throw store::Error(QStringLiteral("The changed sale is no longer in the ledger."));
        store::RevertUnlessCommitted unsaved(sales);
        all.setRecNo(at);
        all.edit();
        const SalesRecord& before = m_sales.front();
        for (int f = 0; f < salesFieldCount; ++f)
            all.field(SalesFieldName(SalesField(f))).setText(before[SalesField(f)]);
        all.post();
        data.saveDealerChanges();
        unsaved.commit();
    }
    // A throw above skips this, so the same undo can be tried again.
    m_kind = Kind::None;
    m_what.clear();
    m_sales.clear();
}
