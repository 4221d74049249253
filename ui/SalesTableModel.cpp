/*
 * Adapts a store table to a Qt grid without copying its rows. Signals from the table lead to a
 * full model reset, after which the grid asks again for counts, headings and the cells it paints.
 * While unread rows are held back the row count is 0, but the columns remain, so the headings can
 * already be shown.
 */
#include "ui/SalesTableModel.h"

#include "store/Error.h"
#include "store/Table.h"

SalesTableModel::SalesTableModel(store::Table& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table) {
    connect(&m_table.controls(), &store::BoundControls::viewChanged, this, &SalesTableModel::reset);
    connect(&m_table.controls(), &store::BoundControls::stateChanged, this,
            &SalesTableModel::reset);
}

void SalesTableModel::reset() {
    // A reset skipped here is not remembered; the grid catches up at the next signal that arrives
    // with controls enabled.
    if (m_table.controlsDisabled())
        return;
    // A model reset makes views drop their selection, so the current row has to be selected again
    // from currentRow.
    beginResetModel();
    endResetModel();
}

void SalesTableModel::holdUnreadRows() {
    m_holdUnread = true;
    reset();
}

void SalesTableModel::releaseUnreadRows() {
    if (!m_holdUnread)
        return;
    m_holdUnread = false;
    reset();
}

bool SalesTableModel::showsNoRows() const {
    return !m_table.active() || (m_holdUnread && !m_table.rowsRead());
}

int SalesTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || showsNoRows())
        return 0;
    return m_table.recordCount();
}

int SalesTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_table.active())
        return 0;
    return m_table.fieldCount();
}

namespace {

// Digits with at most one decimal point: a number or a numeric code, shown right-aligned.
bool isNumberText(const QString& text) {
    // "12.5" and "01234" pass; "-5", "1,200" and "1.2.3" do not.
    if (text.isEmpty())
        return false;
    int points = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('.'))
            ++points;
        else if (!c.isDigit())
            return false;
    }
    return points <= 1 && text != QLatin1String(".");
}

} // namespace

QVariant SalesTableModel::data(const QModelIndex& index, int role) const {
    // The row is checked against the table as it is now, since the grid may still hold indexes
    // from before a skipped reset.
    if ((role != Qt::DisplayRole && role != Qt::TextAlignmentRole) || !index.isValid() ||
        showsNoRows() || index.row() >= m_table.recordCount() ||
        index.column() >= m_table.fieldCount())
        return {};
    try {
        const QString text = m_table.rowAt(index.row()).text(index.column());
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(isNumberText(text.trimmed())
                                           ? Qt::AlignRight | Qt::AlignVCenter
                                           : Qt::AlignLeft | Qt::AlignVCenter);
        return text;
    } catch (const store::Error&) {
        // An unreadable cell is left blank, because an exception must not travel through Qt's
        // painting code.
        return {};
    }
}

QVariant SalesTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (!m_table.active() || section >= m_table.fieldCount())
        return {};
    return m_table.fieldName(section);
}

int SalesTableModel::currentRow() const {
    // recNo counts from 1 and grid rows from 0: record 3 is row 2.
    return showsNoRows() ? -1 : m_table.recNo() - 1;
}
