/*
 * Shows the periods to be filed in a table, and checks, prints or writes as a PDF the one chosen.
 * Choosing a row only sends periodChosen; the highlight and the buttons follow when showSelection
 * is called with the period's text, and the button handlers ask selectedPeriod afresh at each
 * click. What is due is kept in m_list between showings, so reportWritten and the Refresh button
 * drop what it holds before the list is shown again. A store::Error met while listing, checking,
 * printing or writing ends in a message box.
 */
#include "ui/DuePanel.h"

#include "data/TuData.h"
#include "filing/DuePeriods.h"
#include "filing/PeriodCheck.h"
#include "filing/PrintedReport.h"
#include "filing/ReplacedReport.h"
#include "ledger/ReportNames.h"
#include "print/ReportDocument.h"
#include "rules/Period.h"
#include "rules/ReportSelection.h"
#include "store/Error.h"
#include "ui/MainForm.h"
#include "ui/MessageBoxes.h"
#include "ui/Notices.h"
#include "ui/WindowState.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

DuePanel::DuePanel(TMainForm& form)
    : Page(form, QStringLiteral("DuePanel")), m_list(std::make_unique<::DueList>()) {
    today = [] { return QDate::currentDate(); };
    choosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };

    DueList = named(new QTableWidget(0, 7, this), "DueList");
    DueList->setHorizontalHeaderLabels({QStringLiteral("Period"), QStringLiteral("Due"),
                                        QStringLiteral("Sales"), QStringLiteral("Tons"),
                                        QStringLiteral("Fees"), QStringLiteral("Report"),
                                        QStringLiteral("Notes")});
    DueList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DueList->setSelectionBehavior(QAbstractItemView::SelectRows);
    DueList->setSelectionMode(QAbstractItemView::SingleSelection);
    DueList->verticalHeader()->setVisible(false);
    DueList->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DueList->verticalHeader()->setDefaultSectionSize(DueList->fontMetrics().height() + 6);
    // Room for 6 rows on a pad and 4 otherwise, with the header and 4 pixels to spare; further
    // rows scroll. A font 16 pixels high gives rows of 22, so 6 of them take 132.
    DueList->setFixedHeight(DueList->verticalHeader()->defaultSectionSize() * (isPad() ? 6 : 4) +
                            DueList->horizontalHeader()->sizeHint().height() + 4);

    const auto button = [this](const QString& text, const char* name) {
        return named(new QPushButton(text, this), name);
    };
    DueRefresh = button(QStringLiteral("Refresh"), "DueRefresh");
    CheckPeriod = button(QStringLiteral("Check"), "CheckPeriod");
    PrintReport = button(QStringLiteral("Print"), "PrintReport");
    PdfReport = button(QStringLiteral("PDF"), "PdfReport");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(caption(QStringLiteral("Due")));
    row->addStretch(1);
    for (QPushButton* b : {DueRefresh, CheckPeriod, PrintReport, PdfReport}) {
        // The phone is 342 wide: its buttons are no wider than their captions.
        if (!isPad())
            b->setMaximumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 28);
        row->addWidget(b);
    }
    layout->addLayout(row);
    layout->addWidget(DueList);

    connect(DueRefresh, &QPushButton::clicked, this, [this] {
        m_list->invalidateAll(); // report files another program wrote, too
        refresh();
    });
    // The row highlighted is the period chosen, by the mouse or the keys.
    connect(DueList, &QTableWidget::cellClicked, this, [this](int r, int) { DueListChosen(r); });
    // Follows the arrow keys, which send no cellClicked. The click handler above is still needed,
    // because a click on the row that is already current changes no row. A click on another row
    // reaches both, so periodChosen can come twice for one choice.
    connect(DueList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Rows highlighted or removed by code must not count as a choice of the dealer's.
                if (!m_showing && current.isValid())
                    DueListChosen(current.row());
            });
    CheckPeriod->setToolTip(QStringLiteral("List what the state would reject or question in the "
                                           "chosen period's report"));
    PrintReport->setToolTip(QStringLiteral("Print the chosen period's report on paper"));
    PdfReport->setToolTip(QStringLiteral("Write the chosen period's printed report as a PDF"));
    // Must follow the setToolTip calls: the first showSelection saves each button's tooltip as the
    // one to restore later.
    showSelection(QString());
    connect(CheckPeriod, &QPushButton::clicked, this, &DuePanel::CheckPeriodClick);
    connect(PrintReport, &QPushButton::clicked, this, &DuePanel::PrintReportClick);
    connect(PdfReport, &QPushButton::clicked, this, &DuePanel::PdfReportClick);
}

void DuePanel::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    refresh();
}

void DuePanel::showSelection(const QString& historyText) {
    m_shown = historyText;
    const bool chosen = !historyText.isEmpty();
    for (QPushButton* b : {CheckPeriod, PrintReport, PdfReport}) {
        // Saved only once, since by the next call the tooltip may be the one asking for a period.
        if (!b->property("ownTip").isValid())
            b->setProperty("ownTip", b->toolTip());
        b->setEnabled(chosen);
        b->setToolTip(chosen ? b->property("ownTip").toString() : choosePeriodFirst);
    }
    m_showing = true;
    const QList<QTableWidgetItem*> rows =
        chosen ? DueList->findItems(historyText, Qt::MatchExactly) : QList<QTableWidgetItem*>{};
    // The search covers the whole table, so a match counts only in column 0, where the period's
    // text stands. A period not listed leaves no row highlighted.
    if (!rows.isEmpty() && rows.first()->column() == 0)
        DueList->selectRow(rows.first()->row());
    else
        DueList->clearSelection();
    m_showing = false;
}

// Empties the table before asking for the periods, so an error leaves it empty instead of showing
// old rows. The highlight is lost with the rows, and showSelection puts it back from m_shown at
// the end.
void DuePanel::refresh() {
    m_showing = true;
    DueList->setRowCount(0);
    try {
        const std::vector<DuePeriod>& periods = m_list->update(data(), today());
        DueList->setRowCount(int(periods.size()));
        for (int r = 0; r < int(periods.size()); ++r) {
            const QStringList cells = DueCells(periods[size_t(r)]);
            for (int c = 0; c < int(cells.size()); ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                // Sales, Tons and Fees are numbers and line up on the right.
                if (c >= 2 && c <= 4)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                DueList->setItem(r, c, item);
            }
        }
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
    m_showing = false;
    showSelection(m_shown);
}

void DuePanel::reportWritten(const QString& historyText) {
    m_list->invalidate(historyText);
    // The period's file is read again beside its sales: for a large period that takes a
    // moment, which the window spends painting.
    try {
        const QDate day = today();
        // The work done here stays in m_list, so the update inside refresh finds it ready. The
        // lambda borrows day by reference, so runInBackground must not return before the work is
        // finished.
        form().runInBackground(QStringLiteral("Checking what is due ..."),
                               [&] { m_list->update(data(), day); });
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
    refresh();
}

// Defined here because the header only declares ::DueList, and unique_ptr needs the whole class to
// delete it.
DuePanel::~DuePanel() = default;

void DuePanel::DueListChosen(int row) {
    if (const QTableWidgetItem* item = DueList->item(row, 0))
        emit periodChosen(item->text());
}

std::optional<Period> DuePanel::requireSelectedPeriod() {
    // An unset selectedPeriod, an empty text and a text that PeriodOfText cannot turn into a
    // period all end in the same message and an empty result.
    const QString text = selectedPeriod ? selectedPeriod() : QString();
    std::optional<Period> period;
    if (!text.isEmpty())
        period = PeriodOfText(data(), text);
    if (!period)
        messages().inform(QStringLiteral("Choose a period in the list or the history first."));
    return period;
}

void DuePanel::CheckPeriodClick() {
    const std::optional<Period> period = requireSelectedPeriod();
    if (!period)
        return;
    const QString& text = period->historyText;
    try {
        // The :: is needed: inside the class, CheckPeriod is the button.
        const QStringList problems = ::CheckPeriod(data(), *period, today());
        messages().inform(problems.isEmpty()
                              ? ReadyToFileText(text)
                              : text + QStringLiteral(":\n") + problems.join(QLatin1Char('\n')));
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
}

void DuePanel::PrintReportClick() {
    const std::optional<Period> period = requireSelectedPeriod();
    if (!period)
        return;
    try {
        // Made before the printer is asked for, so a report that cannot be made fails without a
        // dialog. Cancelling the dialog prints nothing and gives no message.
        const PrintedReport report = MakePrintedReport(data(), *period, today());
        QPrinter printer;
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setDocName(report.title);
        if (!choosePrinter(printer))
            return;
        PaintPrintedReport(printer, report);
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
}

void DuePanel::PdfReportClick() {
    const std::optional<Period> period = requireSelectedPeriod();
    if (!period)
        return;
    try {
        const QString baseName = ReportFileBaseName(data(), *period);
        // Stands before the write, so that an error thrown here leaves the file at the path as it
        // was.
        RequireReplaceablePrintedReport(data(), *period);
        const QString path = PrintedReportPath(data(), *period);
        WritePrintedReportPdf(path, MakePrintedReport(data(), *period, today()));
        // Set only once the PDF is written; after an error the former name stays.
        state().RptFileName = baseName;
        messages().inform(QStringLiteral("The printed report is in ") + path);
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
}
