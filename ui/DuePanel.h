#pragma once

#include "rules/Period.h"
#include "ui/Page.h"

#include <QDate>
#include <functional>
#include <memory>
#include <optional>

class DueList;
class QPrinter;
class QPushButton;
class QTableWidget;

// What is due, at the top of the Orders page: every period the current store has to file,
// with its due date, sales, tons, fees and whether it was written; and the buttons that work
// on the period chosen for reporting: Check, Print and PDF.
class DuePanel : public Page {
    Q_OBJECT
public:
    explicit DuePanel(TMainForm& form);
    ~DuePanel() override;

    // The day the list is made for; replaceable so that tests fix it.
    std::function<QDate()> today;
    // Lets the dealer choose a printer; false when the dialog is cancelled. Replaceable so
    // that printing can be exercised without a dialog.
    std::function<bool(QPrinter&)> choosePrinter;
    // The history text of the period chosen for reporting; empty when none is.
    std::function<QString()> selectedPeriod;

    // Shows the list as it now is: only the periods whose sales changed since it was last
    // shown are worked out anew.
    void refresh();
    // A report of the period was written: its filing state is read anew.
    void reportWritten(const QString& historyText);
    // The period chosen for reporting (empty when none is): its row is highlighted, and Check,
    // Print and PDF work on it or are disabled saying why.
    void showSelection(const QString& historyText);

    // Handlers
    void DueListChosen(int row);
    void CheckPeriodClick();
    void PrintReportClick();
    void PdfReportClick();

signals:
    // A period of the list was chosen: select it for reporting.
    void periodChosen(const QString& historyText);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTableWidget* DueList;
    QPushButton* DueRefresh;
    QPushButton* CheckPeriod;
    QPushButton* PrintReport;
    QPushButton* PdfReport;

    std::optional<Period> requireSelectedPeriod();

    std::unique_ptr<::DueList> m_list; // what is due, kept between showings
    QString m_shown;                   // the period chosen for reporting
    bool m_showing = false;            // the list is being filled or highlighted from code
};
