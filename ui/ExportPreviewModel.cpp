/*
 * Turns the results of an export's lines into rows of text for a grid. Rows gather in m_adding,
 * unseen by the view, until addingDone swaps them in with a single model reset; without that call
 * the grid goes on showing the former rows. Each row is text made ready in add, so painting works
 * nothing out.
 */
#include "ui/ExportPreviewModel.h"

#include <QBrush>
#include <QColor>

void ExportPreviewModel::clear() {
    beginResetModel();
    m_rows.clear();
    // Drops a half-gathered preview too, so its rows cannot turn up in the next one.
    m_adding.clear();
    endResetModel();
}

void ExportPreviewModel::add(const ExportLineResult& line) {
    QStringList problems;
    for (const ExportLineResult::Problem& p : line.problems)
        problems.append(p.column.isEmpty() ? p.reason : p.column + QStringLiteral(": ") + p.reason);
    QString tons = line.tons;
    // The figure as given follows the tons: tons "1.25" given as "2500 lb" and rounded shows "1.25
    // (2500 lb, rounded)".
    if (!line.given.isEmpty())
        tons += QStringLiteral(" (%1%2)").arg(line.given, line.rounded ? QStringLiteral(", rounded")
                                                                       : QString());
    m_adding.push_back({line.line, line.kind, line.reference, line.product, tons, line.grade,
                        line.place, line.period, problems.join(QStringLiteral("; ")), line.text()});
}

void ExportPreviewModel::addingDone() {
    beginResetModel();
    m_rows = std::move(m_adding);
    // A moved-from vector has no promised content, so it is emptied outright for the next preview.
    m_adding = {};
    endResetModel();
}

QString ExportPreviewModel::lineText(int row) const {
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)].text : QString();
}

int ExportPreviewModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ExportPreviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count;
}

QString ExportPreviewModel::resultText(ExportLineResult::Kind kind) {
    switch (kind) {
    case ExportLineResult::Kind::Sale:
        return QStringLiteral("Sale");
    case ExportLineResult::Kind::NotFertilizer:
        return QStringLiteral("Not fertilizer");
    case ExportLineResult::Kind::AlreadyImported:
        return QStringLiteral("Already imported");
    case ExportLineResult::Kind::Refused:
        break;
    }
    // Also the answer for a kind outside the enum.
    return QStringLiteral("Refused");
}

QVariant ExportPreviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const Row& row = m_rows[size_t(index.row())];
    if (role == Qt::ForegroundRole && row.kind == ExportLineResult::Kind::Refused)
        return QBrush(QColor(0xB0, 0x00, 0x20));
    if (role == Qt::ToolTipRole)
        return row.text;
    if (role == Qt::TextAlignmentRole && (index.column() == Line || index.column() == Tons))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Line:
        return row.line;
    case Result:
        return resultText(row.kind);
    case Reference:
        return row.reference;
    case Product:
        return row.product;
    case Tons:
        return row.tons;
    case Grade:
        return row.grade;
    case Place:
        return row.place;
    case Period:
        return row.period;
    case Problem:
        return row.problem;
    default:
        return {};
    }
}

QVariant ExportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Must keep the order of the Column enum, which indexes it; the Reference column is headed
    // "Invoice".
    static const char* const captions[Count] = {"Line",  "Result", "Invoice", "Product", "Tons",
                                                "Grade", "Place",  "Period",  "Problem"};
    return section >= 0 && section < Count ? QString::fromLatin1(captions[section]) : QVariant();
}
