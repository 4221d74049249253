#pragma once

#include "ui/Page.h"

class QComboBox;
class QPushButton;
class QRadioButton;
class QTableView;

// The record listing, the report history and the report buttons.
class OrdersPage : public Page {
    Q_OBJECT
public:
    explicit OrdersPage(TMainForm& form);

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
    QPlainTextEdit* ReportMemo;  // hidden: the last report's text
    QPlainTextEdit* ReportMemo2; // hidden: the last report's record lines
};
