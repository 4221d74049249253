#include "ui/BackupPage.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

BackupPage::BackupPage(TMainForm& form) : Page(form, QStringLiteral("BackupPage")) {
    auto* layout = new QVBoxLayout(this);
    auto* title = caption(QStringLiteral("Fertilizer Tonnage Report Backups"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addWidget(caption(isPad() ? QStringLiteral("Import STD, CSV or XML Reports from backup")
                                      : QStringLiteral("Import  Reports from backup")));

    ImportAscii = named(new QPushButton(QStringLiteral("STD"), this), "ImportAscii");
    btnImportCSV = named(new QPushButton(QStringLiteral("CSV"), this), "btnImportCSV");
    ImportXML = named(new QPushButton(QStringLiteral("XML"), this), "ImportXML");
    btnShow = named(new QPushButton(QStringLiteral("Show"), this), "btnShow");
    btnShow->setVisible(isPad());
    auto* kinds = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(ImportAscii), static_cast<QWidget*>(btnImportCSV),
                       static_cast<QWidget*>(ImportXML), static_cast<QWidget*>(btnShow)})
        kinds->addWidget(w);
    layout->addLayout(kinds);

    cbImportXML = named(new QComboBox(this), "cbImportXML");
    cbImportXML->addItem(QStringLiteral("***Import STD, CSV or XML Report First***"));
    cbFileNames = named(new QComboBox(this), "cbFileNames");
    if (isPad())
        cbFileNames->addItem(QStringLiteral("***Import Std or AgXML Report First***"));
    cbFileNames->setVisible(false);
    layout->addWidget(cbImportXML);

    btnImport = named(new QPushButton(QStringLiteral("Import"), this), "btnImport");
    btnClearImport = named(new QPushButton(QStringLiteral("Clear"), this), "btnClearImport");
    auto* actions = new QHBoxLayout;
    actions->addWidget(btnImport);
    actions->addWidget(btnClearImport);
    layout->addLayout(actions);

    Memo2 = fixedPitchMemo("Memo2");
    layout->addWidget(Memo2, 1);

    connectHandlers();
}
