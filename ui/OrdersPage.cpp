#include "ui/OrdersPage.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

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
    TonnageReport =
        button(isPad() ? QStringLiteral("Rpt STD") : QStringLiteral("Rpt Std"), "TonnageReport");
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

    UFTRSGrid = named(new QTableView(this), "UFTRSGrid");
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
    ReportMemo2 = fixedPitchMemo("ReportMemo2");
    ReportMemo2->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    const auto row = [&](std::initializer_list<QWidget*> widgets) {
        auto* line = new QHBoxLayout;
        for (QWidget* w : widgets)
            line->addWidget(w);
        layout->addLayout(line);
    };
    if (isPad()) {
        row({UFTRSBOF, UFTRSPrior, UFTRSNext, UFTRSEOF, UFTRSDEL, UFTRSRefreshCard, ClearHistory,
             TonnageReport, btnCSV, SaveXML, btnShare});
        row({views, caption(QStringLiteral("History")), cbReportOptions, GetHistory});
    } else {
        row({views});
        row({UFTRSBOF, UFTRSPrior, UFTRSNext, UFTRSEOF, UFTRSDEL, UFTRSRefreshCard});
        row({caption(QStringLiteral("History")), cbReportOptions});
        row({GetHistory, ClearHistory});
        row({TonnageReport, SaveXML, btnCSV, btnShare});
    }
    layout->addWidget(Memo1);
    layout->addWidget(UFTRSGrid, 1);
    layout->addWidget(ReportMemo);
    layout->addWidget(ReportMemo2);
}
