// The handlers of the Orders page: the column views and the ruler box, moving in and deleting
// sales, the report history, the three report files and sharing.
#include "data/SalesColumns.h"
#include "data/TuData.h"
#include "filing/ReplacedReport.h"
#include "ledger/ReportNames.h"
#include "reports/AgXMLExport.h"
#include "reports/PeriodReport.h"
#include "reports/ReportFile.h"
#include "reports/ReportRun.h"
#include "rules/Period.h"
#include "rules/PeriodSales.h"
#include "rules/ReportSelection.h"
#include "rules/StateRules.h"
#include "rules/TonnageReport.h"
#include "store/Error.h"
#include "ui/CardLine.h"
#include "ui/DuePanel.h"
#include "ui/MainForm.h"
#include "ui/MessageBoxes.h"
#include "ui/Notices.h"
#include "ui/OrdersPage.h"
#include "ui/ShareReport.h"
#include "ui/StartPage.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>

namespace {

// The wait cursor for as long as it lives.
class BusyCursor {
public:
    // Qt keeps override cursors on a stack, so nested instances are fine as long as each push here
    // is matched by the pop in the destructor, which also runs when a store::Error leaves the
    // scope.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would pop the cursor a second time for a single push, so copying is ruled out.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Highest position in the order of salesColumns() that ShowRecordView addresses. Its show() helper
// also stops at the size of m_columnShown, so a shorter listing is not overrun.
constexpr int lastColumn = 45;

// Whether each view shows the ruler box, in the phone and the tablet arrangement.
constexpr bool rulerShownOnPhone[] = {false, true, false, false};
// Both tables are indexed by RecordView, so their order must follow that enum: entry 0 is
// StateView, where neither arrangement shows the ruler.
constexpr bool rulerShownOnPad[] = {false, true, true, true};

QString textOf(const QStringList& lines) {
    return lines.join(QLatin1Char('\n'));
}

// Failing to open throws store::Error, so that SaveXMLClick reports it through the same catch as
// an export that fails.
QString fileText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw store::Error(QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
    return QString::fromUtf8(file.readAll());
}

} // namespace

// Runs at the end of the constructor: the connections need the buttons, the list and the grid, and
// updateReportButtons also uses Due, which addDuePanel creates. It must run only once, since it
// appends to m_columnShown and a second connection would run each handler twice.
void OrdersPage::connectHandlers() {
    const std::pair<QRadioButton*, RecordView> views[] = {
        {R1, StateView}, {R2, RequiredView}, {R3, OptionalView}, {R4, AllView}};
    for (const auto& [radio, view] : views)
        connect(radio, &QRadioButton::toggled, this, [this, view](bool checked) {
            // Changing the view toggles two radio buttons, the one left and the one chosen. Only
            // the chosen one may act, or the view just left would be applied as well.
            if (checked)
                RecordViewClick(view);
        });

    // Each button is paired with the table method it calls, so one lambda serves all four. The
    // lambda moves only the table's cursor; the grid's selection follows through
    // selectCurrentRecord, connected to currentChanged below.
    const std::pair<QPushButton*, void (store::Table::*)()> moves[] = {
        {UFTRSBOF, &store::Table::first},
        {UFTRSPrior, &store::Table::prior},
        {UFTRSNext, &store::Table::next},
        {UFTRSEOF, &store::Table::last}};
    for (const auto& [button, move] : moves)
        connect(button, &QPushButton::clicked, this, [this, move] {
            store::Table& sales = data().UFTRS;
            if (!sales.active())
                return;
            try {
                (sales.*move)();
            } catch (const store::Error& e) {
                messages().error(e.message());
            }
        });
    connect(UFTRSDEL, &QPushButton::clicked, this, &OrdersPage::UFTRSDELClick);
    connect(UFTRSRefreshCard, &QPushButton::clicked, this, &OrdersPage::UFTRSRefreshCardClick);
    connect(ClearHistory, &QPushButton::clicked, this, &OrdersPage::ClearHistoryClick);
    connect(GetHistory, &QPushButton::clicked, this, &OrdersPage::cbReportOptionsClick);
    // The entry shown is the period chosen, whether the mouse or the keys brought it there.
    connect(cbReportOptions, &QComboBox::activated, this, &OrdersPage::cbReportOptionsClosePopup);
    // A mouse choice of another entry raises both activated and currentIndexChanged, while
    // choosing the same entry again raises only activated. The handler therefore has to bear being
    // called twice for one choice.
    connect(cbReportOptions, &QComboBox::currentIndexChanged, this,
            &OrdersPage::cbReportOptionsClosePopup);
    // The sales table can be filtered or unfiltered from outside the list, and the buttons depend
    // on that filter, so they are worked out again when the table reports a new state.
    connect(&data().UFTRS.controls(), &store::BoundControls::stateChanged, this,
            &OrdersPage::updateReportButtons);
    connect(TonnageReport, &QPushButton::clicked, this, &OrdersPage::TonnageReportClick);
    connect(btnCSV, &QPushButton::clicked, this, &OrdersPage::btnCSVClick);
    connect(SaveXML, &QPushButton::clicked, this, &OrdersPage::SaveXMLClick);
    connect(btnShare, &QPushButton::clicked, this, &OrdersPage::btnShareClick);
    connect(&data().UFTRS.controls(), &store::BoundControls::currentChanged, this,
            &OrdersPage::selectCurrentRecord);

    // One flag for each listed column, in listing order. This must be filled before
    // ShowRecordView, whose show() only writes to positions that exist.
    for (const SalesColumn& column : salesColumns())
        m_columnShown.push_back(!column.hidden);
    // R1 was checked before its signal was connected, so the opening view has to be applied by
    // hand.
    ShowRecordView(StateView);
}

// Column views

int OrdersPage::gridColumnAt(int position) const {
    // Translates a listing position to the table's field index, which is the grid's logical
    // column. The bound model may be missing or have fewer columns than the table has fields,
    // hence the check against columnCount().
    const std::vector<SalesColumn>& columns = salesColumns();
    if (position < 0 || position >= int(columns.size()))
        return -1;
    const int column = data().UFTRS.fieldIndex(columns[size_t(position)].field);
    const QAbstractItemModel* model = UFTRSGrid->model();
    return model && column < model->columnCount() ? column : -1;
}

// Positions here count along salesColumns(), not along the grid. The method first updates the
// flags in m_columnShown, then lets arrangeGridColumns carry them to the grid. The Optional flag
// set here is later handed to MakePeriodReport by TonnageReportClick, so the view chosen also
// affects the "Rpt Std" report.
void OrdersPage::ShowRecordView(int view) {
    state().Optional = false;
    const bool phone = !isPad();
    // Both ends are included: show(1, 9, true) marks nine columns.
    const auto show = [this](int first, int last, bool shown) {
        for (int position = first; position <= last && position < int(m_columnShown.size());
             ++position)
            m_columnShown[size_t(position)] = shown;
    };
    switch (view) {
    case StateView:
        show(1, 9, true);
        show(10, lastColumn, false);
        // The phone leaves out the first listed column in this view and in AllView.
        if (phone)
            show(0, 0, false);
        break;
    case RequiredView:
        show(0, 10, false);
        show(11, 25, true);
        break;
    case OptionalView:
        state().Optional = true;
        show(0, 10, false);
        show(11, 42, true);
        break;
    case AllView:
        show(0, lastColumn, true);
        if (phone)
            show(0, 0, false);
        break;
    default:
        // An unknown view leaves the columns as they are, though the Optional flag has already
        // been cleared.
        return;
    }
    // Moving and hiding columns one at a time would otherwise repaint the grid along the way.
    // Updates must be switched on again afterwards, or the grid would stay frozen.
    if (phone)
        UFTRSGrid->setUpdatesEnabled(false);
    arrangeGridColumns();
    if (phone)
        UFTRSGrid->setUpdatesEnabled(true);
}

// Applies the listing order and the m_columnShown flags to whatever model is bound. It can be
// repeated at will, and is called after a view change, a model reset and a history choice.
void OrdersPage::arrangeGridColumns() {
    QHeaderView* header = UFTRSGrid->horizontalHeader();
    for (int position = 0; position < int(m_columnShown.size()); ++position) {
        const int column = gridColumnAt(position);
        if (column < 0)
            continue;
        // moveSection takes visual positions, whereas setColumnHidden takes the logical column.
        // Going from left to right, each move fetches a column from where it now stands and leaves
        // the places already filled alone.
        header->moveSection(header->visualIndex(column), position);
        UFTRSGrid->setColumnHidden(column, !m_columnShown[size_t(position)]);
    }
}

void OrdersPage::RecordViewClick(int view) {
    BusyCursor busy;
    // The view indexes the ruler tables unchecked, so callers must pass a RecordView value, 0 to
    // 3.
    Memo1->setVisible(isPad() ? rulerShownOnPad[view] : rulerShownOnPhone[view]);
    ShowRecordView(view);
}

// The grid and the sales table's cursor

void OrdersPage::followGridModel() {
    // Called by SalesGrid::setModel through modelBound, once the new model is in place.
    QAbstractItemModel* model = UFTRSGrid->model();
    if (!model)
        return;
    // A reset drops the selection and may bring other columns, so both are set up again. The grid
    // connected to the model first, inside setModel, so it has already handled the reset when this
    // runs.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        arrangeGridColumns();
        selectCurrentRecord();
    });
    // Setting a model gives the grid a new selection model, so this connection has to be made
    // again for each one.
    connect(UFTRSGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // While selectCurrentRecord moves the grid, m_selecting is true and the change is
                // not sent back to the table. Only a row the dealer chose moves the table's
                // cursor.
                if (!m_selecting && current.isValid())
                    gridRowChosen(current.row());
            });
    arrangeGridColumns();
    selectCurrentRecord();
}

// Brings the grid to the table's current sale, the opposite direction to gridRowChosen. Nothing is
// done while the table's controls are disabled.
void OrdersPage::selectCurrentRecord() {
    const store::Table& sales = data().UFTRS;
    const QAbstractItemModel* model = UFTRSGrid->model();
    if (!model || sales.controlsDisabled())
        return;
    // A ledger not read yet (the window paints first) has no row to show.
    const int row = sales.active() && sales.rowsRead() ? sales.recNo() - 1 : -1;
    // Record numbers start at 1 and grid rows at 0, so record 5 is row 4. A row of -1, or one the
    // model does not have, clears the selection instead.
    m_selecting = true;
    if (row >= 0 && row < model->rowCount())
        UFTRSGrid->selectRow(row);
    else
        UFTRSGrid->clearSelection();
    m_selecting = false;
}

void OrdersPage::gridRowChosen(int row) {
    store::Table& sales = data().UFTRS;
    // If the table already stands on this record, setting it again would be a needless move: grid
    // row 4 against recNo() 5 returns here.
    if (!sales.active() || sales.recNo() == row + 1)
        return;
    try {
        sales.setRecNo(row + 1);
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
}

// Moving, deleting and the ruler box

void OrdersPage::UFTRSRefreshCardClick() {
    try {
        RefreshCardLine(Memo1, data().UFTRS);
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
}

QString OrdersPage::currentSaleName() const {
    // Needs a current sale and an open county table; UFTRSDELClick sees to both before calling.
    // The county is looked up by the state and county texts joined with nothing between them.
    const store::Table& sales = data().UFTRS;
    const store::RowRef row = sales.current();
    const QString county = data().cCounties.lookup(QStringLiteral("COUNTYKEY"),
                                                   row.text(u"STATE") + row.text(u"COUNTY"),
                                                   QStringLiteral("COUNTYNAME"));
    const QString grade = ReportGradeText(row.text(u"N"), row.text(u"P"), row.text(u"K"));
    return SaleName(row.text(u"QUANTITY"), grade, county, row.text(u"STATE"), row.text(u"REFNUM"));
}

void OrdersPage::UFTRSDELClick() {
    store::Table& sales = data().UFTRS;
    if (!sales.active() || sales.isEmpty())
        return;
    try {
        // The county table is opened only when needed, for the county name in the question.
        if (!data().cCounties.active())
            data().cCounties.open();
        // The name is taken while the sale is still current, because the question, the undo entry
        // and the notice after the deletion all use it.
        const QString sale = currentSaleName();
        if (!messages().confirmDeletion(DeleteSaleQuestion(sale)))
            return;
        form().undo().deleteSales(data(), sales, {sales.recNo()},
                                  QStringLiteral("Deletion of ") + sale);
        emit told(SaleDeletedNotice(sale));
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
    // Reached after a deletion and also after an error, but not when the dealer declines.
    form().undoChanged();
}

void OrdersPage::printChosenPeriod() {
    // Without a selected period, the tab looked up by its object name is brought to the front and
    // the status line says what to choose. Otherwise the due panel does the printing.
    if (!periodSelected()) {
        form().tabs()->setCurrentWidget(window()->findChild<QWidget*>(
            isPad() ? QStringLiteral("TabItem2") : QStringLiteral("TabItem4")));
        emit told(choosePeriodFirst);
        return;
    }
    Due->PrintReportClick();
}

void OrdersPage::ClearHistoryClick() {
    store::Table& sales = data().UFTRS;
    try {
        // Only a selected report period is deleted: the table may also be filtered by a
        // store, or by nothing at all after "Get History" without a choice.
        const bool periodShown = sales.active() && periodSelected();
        // With a period shown, its sales are deleted after a question, and an empty period just
        // empties the history list. In any other case nothing is deleted and only the filter is
        // lifted.
        if (periodShown && !sales.isEmpty()) {
            // From the current sale to the end of the period.
            const int from = sales.recNo();
            // Counted before the deletion, as the notice needs it afterwards. With the cursor on
            // sale 3 of 5 the count is 5 - 3 + 1 = 3, and positions 3, 4 and 5 are deleted; sales
            // 1 and 2 stay.
            const int count = sales.recordCount() - from + 1;
            if (!messages().confirmDeletion(ClearHistoryQuestion(count, *m_selected)))
                return;
            std::vector<int> positions;
            for (int position = from; position <= sales.recordCount(); ++position)
                positions.push_back(position);
            // All of them in one write, or none; Edit > Undo brings them back.
            form().undo().deleteSales(data(), sales, positions,
                                      QStringLiteral("Deletion of ") + SalesCountText(count));
            form().undoChanged();
            clearHistoryList();
            emit told(SalesDeletedNotice(count));
        } else if (periodShown) {
            clearHistoryList();
        }
        // Lifting the filter is also what ends the selection: m_selected keeps its value, but
        // periodSelected() is false once the table is unfiltered.
        if (sales.active())
            sales.setFiltered(false);
        updateReportButtons();
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
}

// The report history

void OrdersPage::cbReportOptionsClick() {
    store::Table& sales = data().UFTRS;
    try {
        // The button works as a switch on the table's filter, whoever set it: filtered, it shows
        // all sales and empties the list; unfiltered, it fills the list and selects its first
        // entry.
        if (sales.active() && sales.filtered()) {
            // A second click after a selection shows every sale again.
            clearHistoryList();
            sales.setFiltered(false);
            updateReportButtons();
            return;
        }
        BusyCursor busy;
        const QStringList history = ReportHistory(data());
        {
            // Refilling the list changes its current index, which would run
            // cbReportOptionsClosePopup in the middle of the filling. With signals blocked, the
            // handler has to be called directly once the list is complete.
            const QSignalBlocker filling(cbReportOptions);
            cbReportOptions->clear();
            cbReportOptions->addItems(history.isEmpty() ? QStringList{noHistorySelected} : history);
            cbReportOptions->setCurrentIndex(0);
        }
        if (history.isEmpty())
            sales.setFiltered(false);
        // The entry the list shows is the period chosen for reporting.
        cbReportOptionsClosePopup(0);
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
}

// Also called directly, by cbReportOptionsClick and DuePeriodChosen. When one choice arrives
// twice, the second call finds the period already shown and skips showPeriod, which would put the
// cursor back on the first sale.
void OrdersPage::cbReportOptionsClosePopup(int index) {
    // An index of -1 means the list has no current entry, as when it is empty.
    if (index < 0)
        return;
    try {
        const QString text = cbReportOptions->itemText(index);
        // A text that names no period ("No History Selected") changes nothing but the name.
        if (const std::optional<Period> period = PeriodOfText(data(), text)) {
            // Chosen again as it stands (the mouse on the entry the keys brought): no refilter.
            if (!(periodSelected() && m_selected->historyText == period->historyText))
                showPeriod(*period);
            state().RptFileName = ReportFileBaseName(data(), *period);
        } else {
            state().RptFileName = text;
        }
        arrangeGridColumns();
        updateReportButtons();
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
}

// Makes the period's store and state current and filters the sales to it. The reports and the
// deletion of a period rely on the selection made here, which periodSelected() checks against the
// table's actual filter.
void OrdersPage::showPeriod(const Period& period) {
    TuData& data = this->data();
    data.firms.CurrentStoreID = period.storeId;
    SelectState(data.cStates, period.state);
    // Set before the filter, so that if the table signals a change during refilter,
    // updateReportButtons compares the filter with the new period and not the previous one.
    m_selected = period;
    refilter(data.UFTRS, PeriodSalesFilter(period), true);
    data.UFTRS.first();
    updateReportButtons();
}

void OrdersPage::clearHistoryList() {
    // Keeps the emptying from being taken for a choice in the list. Neither the filter nor
    // m_selected is touched, so callers lift the filter and update the buttons themselves.
    const QSignalBlocker clearing(cbReportOptions);
    cbReportOptions->clear();
}

void OrdersPage::updateReportButtons() {
    const bool selected = periodSelected();
    // Without a history entry the tablet's XML export writes the Start page's period.
    const bool startPagePeriod = isPad() && cbReportOptions->count() == 0;
    for (const auto& [button, tip] :
         {std::pair{TonnageReport, &m_reportTips[0]}, std::pair{btnCSV, &m_reportTips[1]},
          std::pair{SaveXML, &m_reportTips[2]}}) {
        if (tip->isEmpty())
            *tip = button->toolTip();
        // The standard and CSV reports need a selected period. The XML button is also enabled on
        // the tablet while the history list is empty; a list holding only "No History Selected"
        // has one entry and does not count as empty.
        const bool enabled = selected || (button == SaveXML && startPagePeriod);
        button->setEnabled(enabled);
        button->setToolTip(enabled ? *tip : choosePeriodFirst);
    }
    // An empty text tells the due panel that no period is selected.
    Due->showSelection(selected ? m_selected->historyText : QString());
}

// The report files

void OrdersPage::showReportText(const QStringList& reportLines) {
    // The memo stays hidden, but its text is what btnShareClick puts into the mail.
    ReportMemo->setPlainText(textOf(reportLines));
    emit reportPrinted(textOf(reportLines));
}

bool OrdersPage::periodToReport() {
    // Asks the table anew on each click, so a filter changed since the choice counts as no
    // selection.
    if (periodSelected())
        return true;
    messages().inform(choosePeriodFirst);
    return false;
}

void OrdersPage::reportWritten(const QString& path) {
    // Kept for btnShareClick, which names this file when no mail program can be opened.
    m_writtenPath = path;
    // A report written changes what the due list says of its period.
    Due->reportWritten(m_selected ? m_selected->historyText : QString());
    emit fileWritten(ReportWrittenNotice(path), path);
}

void OrdersPage::TonnageReportClick() {
    if (!periodToReport())
        return;
    // Cleared first, so that a run that fails does not leave the previous report to be shared as
    // this one.
    ReportMemo->clear();
    try {
        TuData& data = this->data();
        TonnageReportOutput report;
        // The work captures report by reference and its result is read right after the call, so
        // this relies on runInBackground returning only when the work is done. The check on
        // replacing an existing file comes first, before any time is spent on the report.
        form().runInBackground(ReportBeingWrittenNotice(m_selected->historyText), [&] {
            RequireReplaceableReport(data, *m_selected, ReportFileKind::Std);
            report =
                MakePeriodReport(data, *m_selected, RecordFileFormat::FixedWidth, state().Optional);
        });
        // Shown before the file is written, so the text remains in the memo even if the writing
        // fails.
        showReportText(report.reportLines);
        // Named by the shipper ID of the period's state, in both layouts.
        state().RptFileName = ReportFileBaseName(data, *m_selected);
        const QString path = ReportFilePath(data, state().RptFileName, ReportFileKind::Std);
        form().runInBackground(ReportBeingWrittenNotice(m_selected->historyText),
                               [&] { WriteReportFileBytes(path, report.fileBytes); });
        reportWritten(path);
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
}

// Takes the same steps as TonnageReportClick, but with comma-separated records and without regard
// to the Optional flag.
void OrdersPage::btnCSVClick() {
    if (!periodToReport())
        return;
    state().ReportFileKind = int(ReportFileKind::Csv);
    ReportMemo->clear();
    try {
        TuData& data = this->data();
        TonnageReportOutput report;
        form().runInBackground(ReportBeingWrittenNotice(m_selected->historyText), [&] {
            RequireReplaceableReport(data, *m_selected, ReportFileKind::Csv);
            report = MakePeriodReport(data, *m_selected, RecordFileFormat::CommaSeparated, false);
        });
        showReportText(report.reportLines);
        state().RptFileName = ReportFileBaseName(data, *m_selected);
        const QString path = ReportFilePath(data, state().RptFileName, ReportFileKind::Csv);
        form().runInBackground(ReportBeingWrittenNotice(m_selected->historyText),
                               [&] { WriteReportFileBytes(path, report.fileBytes); });
        reportWritten(path);
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
}

void OrdersPage::SaveXMLClick() {
    TuData& data = this->data();
    const StartPage* start = form().start();
    try {
        AgXMLExportResult result;
        // The phone exports only the selected period, like the other two reports.
        if (!isPad()) {
            if (!periodToReport())
                return;
            state().ReportFileKind = int(ReportFileKind::AgXml);
            // A selected period without sales is exported as its zero-tonnage report.
            form().runInBackground(ReportBeingWrittenNotice(m_selected->historyText), [&] {
                RequireReplaceableReport(data, *m_selected, ReportFileKind::AgXml);
                result = ExportAgXML(data, *m_selected);
            });
        } else {
            // The tablet exports the period chosen in the history list (selecting it again),
            // else the state, period and year the Start page shows.
            std::optional<Period> period;
            // The current index is -1 when the list is empty, and only then is the Start page
            // consulted.
            if (cbReportOptions->currentIndex() >= 0) {
                period = PeriodOfText(data, cbReportOptions->currentText());
                if (!period) { // "No History Selected" names nothing to report
                    messages().inform(choosePeriodFirst);
                    return;
                }
                showPeriod(*period);
            } else {
                // The Start page's period is exported without showPeriod, so the grid and its
                // filter stay as they are.
                period = PeriodOf(data, data.firms.CurrentStoreID, data.States.text(u"STATEID"),
                                  start->fertYear(), start->reportingPeriod());
                if (!period) {
                    messages().inform(choosePeriodFirst);
                    return;
                }
            }
            form().runInBackground(ReportBeingWrittenNotice(period->historyText), [&] {
                RequireReplaceableReport(data, *period, ReportFileKind::AgXml);
                result = ExportAgXML(data, *period);
            });
        }
        state().RptFileName = result.baseName;
        // The export leaves its text in a file, so it is read back from there for whoever displays
        // it. ReportMemo is not changed by an XML export.
        emit documentExported(fileText(result.filePath));
        reportWritten(result.filePath);
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
}

// Sharing

void OrdersPage::btnShareClick() {
    // The mail carries the name last set in RptFileName and the text of the last standard or CSV
    // report, which may be empty.
    const QUrl mail = ReportMailUrl(state().RptFileName, ReportMemo->toPlainText());
    // openUrl may be unset, and is tested before the call. If it is unset or reports failure, the
    // dealer is told where the file is instead.
    if (!form().openUrl || !form().openUrl(mail))
        messages().inform(ShareFallbackMessage(m_writtenPath, data().UsrPath));
}

void OrdersPage::showSales(QAbstractItemModel* sales) {
    // SalesGrid overrides setModel, so this call also wraps the model to give it titled columns
    // and then runs followGridModel.
    UFTRSGrid->setModel(sales);
}
