// The Orders page's part in filing: the due list above everything else, whose periods are
// selected for reporting as history entries are.
#include "data/TuData.h"
#include "rules/PeriodSales.h"
#include "ui/DuePanel.h"
#include "ui/OrdersPage.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

void OrdersPage::addDuePanel(QVBoxLayout* layout) {
    Due = new DuePanel(form());
    Due->setParent(this);
    layout->insertWidget(0, Due);
    Due->selectedPeriod = [this] {
        return periodSelected() ? cbReportOptions->currentText() : QString();
    };
    connect(Due, &DuePanel::periodChosen, this, &OrdersPage::DuePeriodChosen);
}

void OrdersPage::prepareDueList() {
    Due->refresh();
}

void OrdersPage::DuePeriodChosen(const QString& historyText) {
    int index = cbReportOptions->findText(historyText);
    if (index < 0) {
        cbReportOptions->addItem(historyText);
        index = cbReportOptions->count() - 1;
    }
    cbReportOptions->setCurrentIndex(index);
    cbReportOptionsClosePopup(index);
}

bool OrdersPage::periodSelected() const {
    const store::Table& sales = data().UFTRS;
    return m_selected && sales.filtered() && sales.filter() == PeriodSalesFilter(*m_selected);
}
