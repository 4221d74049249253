#pragma once

#include <QAbstractTableModel>

namespace store {
class Table;
}

// The rows of a table's current view for a grid: every field, stored and display-only, as a
// column captioned with its name. Cells are read from the table when the grid paints them,
// so a view of any size costs nothing until it is shown.
class SalesTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SalesTableModel(store::Table& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The grid row of the table's current row; -1 when there is none.
    int currentRow() const;

    // While held, a table that has not read its file's rows yet shows none, so that a window
    // can paint before it reads a large ledger. Releasing reads them and shows them.
    void holdUnreadRows();
    void releaseUnreadRows();

private:
    void reset();
    bool showsNoRows() const;

    store::Table& m_table;
    bool m_holdUnread = false;
};
