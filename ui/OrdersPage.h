#pragma once

#include "rules/Period.h"
#include "ui/Page.h"

#include <functional>
#include <optional>
#include <vector>

class DuePanel;
class QComboBox;
class QVBoxLayout;
class QPushButton;
class QRadioButton;
class QTableView;
class QAbstractItemModel;
class QUrl;

// The record listing, the report history and the report buttons.
class OrdersPage : public Page {
    Q_OBJECT
public:
    explicit OrdersPage(TMainForm& form);

    // The column views of the record listing.
    enum RecordView { StateView = 0, RequiredView = 1, OptionalView = 2, AllView = 3 };

    // The grid shows the sales through this model.
    void showSales(QAbstractItemModel* sales);

    // Sets the window's Optional flag and which grid columns show.
    void ShowRecordView(int view);

    // Handlers
    void RecordViewClick(int view); // R1Click ... R4Click
    void UFTRSRefreshCardClick();
    void UFTRSDELClick(); // asks first, naming the sale; Edit > Undo brings it back
    // File > Print: the printed report of the period chosen, or what to choose first.
    void printChosenPeriod();
    void ClearHistoryClick(); // btnClearHistoryClick, Button5Click
    void cbReportOptionsClick();
    void cbReportOptionsClosePopup(int index);
    void TonnageReportClick();
    void btnCSVClick();
    void SaveXMLClick();
    void btnShareClick();
    void DuePeriodChosen(const QString& historyText); // selects it as a history entry
    // Works out what is due before the page is first shown (after the sales are read).
    void prepareDueList();

signals:
    // The printed report of "Rpt Std" or "Rpt CSV", and the text of a document "Rpt XML" wrote.
    void reportPrinted(const QString& text);
    void documentExported(const QString& text);

private:
    QTableView* UFTRSGrid;
    QRadioButton *R1, *R2, *R3, *R4;
    QPushButton *UFTRSBOF, *UFTRSPrior, *UFTRSNext, *UFTRSEOF, *UFTRSDEL;
    QPushButton* UFTRSRefreshCard;
    QPushButton* ClearHistory; // btnClearHistory (phone), Button5 (tablet)
    QPlainTextEdit* Memo1;     // the ruler box
    QComboBox* cbReportOptions;
    QPushButton* GetHistory; // btnGetHistory (phone), Button4 (tablet)
    QPushButton* TonnageReport;
    QPushButton* SaveXML;
    QPushButton* btnCSV;
    QPushButton* btnShare;
    QPlainTextEdit* ReportMemo; // hidden: the last report's text
    DuePanel* Due;              // what is due, above everything else

    void connectHandlers();
    // The grid column at a position of the listing's column order; -1 when the grid has none.
    int gridColumnAt(int position) const;
    void followGridModel();
    void arrangeGridColumns();
    void selectCurrentRecord();
    void gridRowChosen(int row);
    void showReportText(const QStringList& reportLines);
    void addDuePanel(QVBoxLayout* layout);
    // Shows the period in the grid, as a history entry chosen: the sales table filtered to its
    // sales, its store the current store and cStates on its state.
    void showPeriod(const Period& period);
    // Whether the sales table shows the period last selected (perhaps one without sales).
    bool periodSelected() const;
    // The report buttons work on the period selected, or are disabled saying why.
    void updateReportButtons();
    // Empties the history list without choosing anything.
    void clearHistoryList();
    // False, after saying what to choose, when no report period is selected.
    bool periodToReport();
    void reportWritten(const QString& path);
    // "the sale of 2.5 tons of 10-10-10 in Lauderdale County, AL (INV-8)"
    QString currentSaleName() const;

    std::vector<bool> m_columnShown;  // by position in the listing's column order
    bool m_selecting = false;         // the grid is being moved to the current record
    std::optional<Period> m_selected; // the report period last selected
    QString m_writtenPath;            // the report file written last
    QString m_reportTips[3];          // the report buttons' own tooltips
};
