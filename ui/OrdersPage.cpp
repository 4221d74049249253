#include "ui/OrdersPage.h"

#include "data/SalesColumns.h"
#include "rules/TonnageReport.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The grid's column headings: each field's title rather than its name.
class TitledSalesColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Relies on the source model giving the field name as its horizontal display heading. That
    // name is looked up in salesColumns and replaced by the title; a field not listed there keeps
    // its name.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        const QVariant name = QIdentityProxyModel::headerData(section, orientation, role);
        // Row headings and other roles, such as alignment or font, pass through untouched.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return name;
        for (const SalesColumn& column : salesColumns()) {
            if (column.field == name.toString())
                return column.title;
        }
        return name;
    }

    // The grade as the report prints it, "17-3-21.5", from the sale's N, P and K.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole && index.isValid() && sourceModel()) {
            const auto columnOf = [this](const char* field) {
                for (int c = 0; c < sourceModel()->columnCount(); ++c)
                    if (sourceModel()->headerData(c, Qt::Horizontal).toString() ==
                        QLatin1String(field))
                        return c;
                return -1;
            };
            if (m_grade < 0) {
                m_grade = columnOf("GRADE");
                m_n = columnOf("N");
                m_p = columnOf("P");
                m_k = columnOf("K");
            }
            if (index.column() == m_grade && m_n >= 0 && m_p >= 0 && m_k >= 0) {
                const auto text = [&](int column) {
                    return sourceModel()->index(index.row(), column).data().toString();
                };
                return ReportGradeText(text(m_n), text(m_p), text(m_k)).trimmed();
            }
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    mutable int m_grade = -1, m_n = -1, m_p = -1, m_k = -1;
};

// The sales grid. It shows the model the window binds under the fields' titles, and tells
// when that happens (the model is bound after the page is built, and each model brings a new
// selection model).
class SalesGrid : public QTableView {
public:
    using QTableView::QTableView;
    // Runs at the end of setModel. It may be left empty.
    std::function<void()> modelBound;

    void setModel(QAbstractItemModel* model) override {
        // A model that is already wrapped is not wrapped again, and null goes straight on to
        // unbind the view. The class has no Q_OBJECT macro, so the test is a dynamic_cast and not
        // a qobject_cast.
        if (model && !dynamic_cast<TitledSalesColumns*>(model)) {
            // The source model is the proxy's parent, so the proxy is deleted along with it and
            // the view need not own it.
            auto* titled = new TitledSalesColumns(model);
            titled->setSourceModel(model);
            model = titled;
        }
        // The base call comes first because it creates the new selection model that
        // followGridModel connects to.
        QTableView::setModel(model);
        if (modelBound)
            modelBound();
    }
};

} // namespace

OrdersPage::OrdersPage(TMainForm& form) : Page(form, QStringLiteral("OrdersPage")) {
    const auto button = [this](const QString& text, const char* name) {
        return named(new QPushButton(text, this), name);
    };
    UFTRSBOF = button(QStringLiteral("|<"), "UFTRSBOF");
    UFTRSPrior = button(QStringLiteral("<"), "UFTRSPrior");
    UFTRSNext = button(QStringLiteral(">"), "UFTRSNext");
    UFTRSEOF = button(QStringLiteral(">|"), "UFTRSEOF");
    UFTRSDEL = button(QStringLiteral("Del"), "UFTRSDEL");
    UFTRSRefreshCard = button(QStringLiteral("Card"), "UFTRSRefreshCard");
    ClearHistory = button(QStringLiteral("Clear History"), isPad() ? "Button5" : "btnClearHistory");
    GetHistory = button(QStringLiteral("Get History"), isPad() ? "Button4" : "btnGetHistory");
    TonnageReport = button(QStringLiteral("Rpt Std"), "TonnageReport");
    SaveXML = button(QStringLiteral("Rpt XML"), "SaveXML");
    btnCSV = button(QStringLiteral("Rpt CSV"), "btnCSV");
    btnShare = button(QStringLiteral("Share"), "btnShare");

    auto* views = new QWidget(this);
    auto* viewRow = new QHBoxLayout(views);
    viewRow->setContentsMargins(0, 0, 0, 0);
    if (isPad())
        viewRow->addWidget(caption(QStringLiteral("Show")));
    auto* group = new QButtonGroup(views);
    for (auto [radio, name, text] :
         {std::tuple{&R1, "R1", "State"}, std::tuple{&R2, "R2", "Required"},
          std::tuple{&R3, "R3", "Optional"}, std::tuple{&R4, "R4", "All"}}) {
        *radio = named(new QRadioButton(QString::fromLatin1(text), views), name);
        group->addButton(*radio);
        viewRow->addWidget(*radio);
    }
    R1->setChecked(true);

    cbReportOptions = named(new QComboBox(this), "cbReportOptions");
    cbReportOptions->addItem(QStringLiteral("No History Selected"));
    // A history text is 40 characters; the list may be narrower than that on a phone.
    cbReportOptions->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbReportOptions->setMinimumContentsLength(isPad() ? 40 : 12);
    cbReportOptions->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* grid = named(new SalesGrid(this), "UFTRSGrid");
    grid->modelBound = [this] { followGridModel(); };
    UFTRSGrid = grid;
    UFTRSGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    UFTRSGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    UFTRSGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    UFTRSGrid->verticalHeader()->setDefaultSectionSize(UFTRSGrid->fontMetrics().height() + 6);

    Memo1 = fixedPitchMemo("Memo1");
    Memo1->setPlainText(
        QStringLiteral("Col# >1234567890123456789012345678901234567890123456\n"
                       "      ========10========20========30========40========50========60\n"));
    Memo1->setFixedHeight(Memo1->fontMetrics().lineSpacing() * 4);
    Memo1->setVisible(false);

    ReportMemo = fixedPitchMemo("ReportMemo");
    ReportMemo->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    const auto row = [&](std::initializer_list<QWidget*> widgets) {
        auto* line = new QHBoxLayout;
        for (QWidget* w : widgets) {
            if (w)
                line->addWidget(w);
            else
                line->addStretch(); // a gap that keeps the two ends apart
        }
        layout->addLayout(line);
    };
    // "Clear History" deletes sales: it stands with the history it clears, at the far end
    // of its row and away from the report buttons.
    ClearHistory->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    ClearHistory->setToolTip(
        QStringLiteral("Delete the sales of the period chosen in the History list (asks first)"));
    if (isPad()) {
        row({UFTRSBOF, UFTRSPrior, UFTRSNext, UFTRSEOF, UFTRSDEL, UFTRSRefreshCard, nullptr,
             TonnageReport, btnCSV, SaveXML, btnShare});
        row({views, caption(QStringLiteral("History")), cbReportOptions, GetHistory, nullptr,
             ClearHistory});
    } else {
        // The phone is 342 wide: the navigation buttons are no wider than their captions and
        // the other buttons stand in short rows.
        for (QPushButton* b :
             {UFTRSBOF, UFTRSPrior, UFTRSNext, UFTRSEOF, UFTRSDEL, UFTRSRefreshCard})
            b->setMaximumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 32);
        row({views});
        row({UFTRSBOF, UFTRSPrior, UFTRSNext, UFTRSEOF, UFTRSDEL, UFTRSRefreshCard});
        // The list alone takes the row, so that a period's text shows whole; its first
        // entry, "No History Selected", names it.
        row({cbReportOptions});
        row({GetHistory, btnShare, nullptr, ClearHistory});
        row({TonnageReport, btnCSV, SaveXML});
    }
    layout->addWidget(Memo1);
    layout->addWidget(UFTRSGrid, 1);
    layout->addWidget(ReportMemo);
    addDuePanel(layout);

    connectHandlers();
}
