#include "ui/MainForm.h"

#include "data/TuData.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

TMainForm::TMainForm(TuData& dataModule, Arrangement arrangement, QWidget* parent)
    : QMainWindow(parent), m_data(dataModule), m_arrangement(arrangement) {
    setWindowTitle(QStringLiteral("Tonvale Beta 1.7"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabControl1"));
    m_tabs->setTabPosition(QTabWidget::South);
    setCentralWidget(m_tabs);
    const QStringList captions =
        arrangement == Arrangement::Phone
            ? QStringList{QStringLiteral("Start"),  QStringLiteral("Product"),
                          QStringLiteral("Orders"), QStringLiteral("Backup"),
                          QStringLiteral("Firms"),  QStringLiteral("State")}
            : QStringList{QStringLiteral("Start"), QStringLiteral("Orders"),
                          QStringLiteral("Report"), QStringLiteral("Firms")};
    for (const QString& caption : captions)
        m_tabs->addTab(placeholderPage(caption), caption);
    if (arrangement == Arrangement::Phone)
        resize(342, 600);
    else
        resize(1024, 680);
}

QWidget* TMainForm::placeholderPage(const QString& caption) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(QStringLiteral("%1\n\n%2 sales, %3 ZIP codes, %4 states")
                                 .arg(caption)
                                 .arg(m_data.UFTRS.recordCount())
                                 .arg(m_data.ZipCodes.recordCount())
                                 .arg(m_data.cStates.recordCount()));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
    return page;
}

TPhoneForm::TPhoneForm(TuData& dataModule, QWidget* parent)
    : TMainForm(dataModule, Arrangement::Phone, parent) {
    setObjectName(QStringLiteral("PhoneForm"));
}

TPadForm::TPadForm(TuData& dataModule, QWidget* parent)
    : TMainForm(dataModule, Arrangement::Pad, parent) {
    setObjectName(QStringLiteral("PadForm"));
}

bool wantsPadLayout(const QStringList& arguments) {
    return arguments.size() > 1 && arguments.at(1) == QLatin1String("Pad");
}
