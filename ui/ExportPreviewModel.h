#pragma once

#include "invoicing/SalesExportImport.h"

#include <QAbstractTableModel>
#include <vector>

// The lines of an export as its import would take them, for the preview grid: one row per
// line with its sale (tons, grade, place, period) or why it is passed over or refused.
class ExportPreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Line, Result, Reference, Product, Tons, Grade, Place, Period, Problem, Count };

    using QAbstractTableModel::QAbstractTableModel;

    // Empties the grid, and fills it again line by line.
    void clear();
    void add(const ExportLineResult& line);
    void addingDone();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // "Sale", "Not fertilizer", "Already imported", "Refused"
    static QString resultText(ExportLineResult::Kind kind);
    // What became of the line of a row, whole: "Line 5: refused: column \"ZIP\": ...".
    QString lineText(int row) const;

private:
    // What a row shows: the line's result less what a grid does not show, so that a preview
    // of many lines stays small.
    struct Row {
        int line;
        ExportLineResult::Kind kind;
        QString reference, product, tons, grade, place, period, problem, text;
    };
    std::vector<Row> m_rows;
    std::vector<Row> m_adding; // the rows of a preview under way
};
