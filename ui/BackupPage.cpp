/*
 * Builds the backup page from top to bottom: the buttons that list or open report files, the list
 * itself, the import actions, three text views and the database group. The buttons get no
 * behaviour until connectHandlers runs at the end. Two combo boxes work as a pair: cbImportXML
 * shows an entry for each file, and cbFileNames holds that file's base name at the same index.
 */
#include "ui/BackupPage.h"

#include "ui/DatabasePanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

BackupPage::BackupPage(TMainForm& form) : Page(form, QStringLiteral("BackupPage")) {
    auto* layout = new QVBoxLayout(this);
    auto* title = caption(QStringLiteral("Fertilizer Tonnage Report Backups"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addWidget(caption(QStringLiteral("Import STD, CSV or XML Reports from backup")));

    ImportAscii = named(new QPushButton(QStringLiteral("STD"), this), "ImportAscii");
    btnImportCSV = named(new QPushButton(QStringLiteral("CSV"), this), "btnImportCSV");
    ImportXML = named(new QPushButton(QStringLiteral("XML"), this), "ImportXML");
    btnShow = named(new QPushButton(QStringLiteral("Show"), this), "btnShow");
    // The button is made on the phone too and only hidden there, so the pointer is valid on both.
    // The phone chooses a file as soon as an entry is picked.
    btnShow->setVisible(isPad());
    btnOpenFile = named(new QPushButton(QStringLiteral("Open File..."), this), "btnOpenFile");
    btnImportSales =
        named(new QPushButton(QStringLiteral("Import Sales..."), this), "btnImportSales");
    btnImportSales->setToolTip(
        QStringLiteral("Sales from an export of the invoicing system, through a saved mapping"));
    ImportAscii->setToolTip(QStringLiteral("List the fixed-width report files (.txt)"));
    btnImportCSV->setToolTip(QStringLiteral("List the comma-separated report files (.csv)"));
    ImportXML->setToolTip(QStringLiteral("List the AgXML report files (.xml)"));
    btnShow->setToolTip(QStringLiteral("Show the file selected in the list"));
    btnOpenFile->setToolTip(
        QStringLiteral("Open a report file from any folder, such as a USB stick"));
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(caption(QStringLiteral("List")));
    for (QWidget* w : {static_cast<QWidget*>(ImportAscii), static_cast<QWidget*>(btnImportCSV),
                       static_cast<QWidget*>(ImportXML), static_cast<QWidget*>(btnOpenFile)})
        kinds->addWidget(w);
    kinds->addStretch();
    layout->addLayout(kinds);

    cbImportXML = named(new QComboBox(this), "cbImportXML");
    // The leading asterisk marks a prompt, not a file: chooseSelectedFile and otherFileSelected
    // pass over an entry that starts with one.
    cbImportXML->addItem(QStringLiteral("***Import STD, CSV or XML Report First***"));
    cbFileNames = named(new QComboBox(this), "cbFileNames");
    // On the tablet this keeps index 0 a prompt in both boxes. On the phone cbFileNames starts
    // empty, so index 0 is also refused by the count check.
    if (isPad())
        cbFileNames->addItem(QStringLiteral("***Import Std or AgXML Report First***"));
    cbFileNames->setVisible(false);
    auto* chosen = new QHBoxLayout;
    chosen->addWidget(cbImportXML, 1);
    chosen->addWidget(btnShow);
    layout->addLayout(chosen);

    btnImport = named(new QPushButton(QStringLiteral("Import"), this), "btnImport");
    btnClearImport = named(new QPushButton(QStringLiteral("Clear"), this), "btnClearImport");
    btnImport->setToolTip(QStringLiteral("Add the sales of the file shown to the current store"));
    btnClearImport->setToolTip(QStringLiteral("Empty the list and the text below"));
    auto* actions = new QHBoxLayout;
    actions->addWidget(btnImport);
    actions->addWidget(btnClearImport);
    actions->addStretch();
    actions->addWidget(btnImportSales);
    layout->addLayout(actions);

    Memo2 = fixedPitchMemo("Memo2");
    PrintedReport = fixedPitchMemo("PrintedReport");
    ExportedDocument = fixedPitchMemo("ExportedDocument");
    ReportViews = named(new QTabWidget(this), "ReportViews");
    ReportViews->setDocumentMode(true);
    // The order of the tabs does not matter to the handlers, which switch views by widget and not
    // by index.
    ReportViews->addTab(Memo2, QStringLiteral("File"));
    ReportViews->addTab(PrintedReport, QStringLiteral("Printed Report"));
    ReportViews->addTab(ExportedDocument, QStringLiteral("AgXML Document"));
    // Stretch 1 gives the text views the spare height.
    layout->addWidget(ReportViews, 1);
    layout->addWidget(new DatabasePanel(form));

    // This must stay last: the button and list pointers have no value until the lines above set
    // them, and connecting reads them.
    connectHandlers();
}
