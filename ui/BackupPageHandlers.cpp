// What the Backup page does: list the report files of one kind, show the chosen one and
// import it for the current store.
#include "data/TuData.h"
#include "reports/ReportImport.h"
#include "store/ControlsDisabled.h"
#include "store/DatabaseSetting.h"
#include "store/Error.h"
#include "store/FileNames.h"
#include "ui/BackupPage.h"
#include "ui/EventHooks.h"
#include "ui/FileDialogs.h"
#include "ui/ImportSalesDialog.h"
#include "ui/MainForm.h"
#include "ui/MessageBoxes.h"
#include "ui/Notices.h"
#include "ui/StartPage.h"
#include "ui/WindowState.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>

namespace {

// Needs its leading asterisk, which keeps the entry from being taken for a file after "Clear".
const QString clearedPanelEntry = QStringLiteral("***Import Std or AgXML Report First***");
const QString chooseFileFirst = QStringLiteral("Choose a report file first");

const QString notAReportFile =
    QStringLiteral("Only report files can be imported: \"%1\" does not end in .txt, .csv or .xml.");

// The kind of a report file by its extension, letter case ignored.
std::optional<ReportFileKind> kindOfFile(const QString& path) {
    // The first kind whose extension ends the path wins, so "JUNE.CSV" counts as Csv. Only the
    // name is looked at, not the content.
    for (ReportFileKind kind : {ReportFileKind::Std, ReportFileKind::Csv, ReportFileKind::AgXml}) {
        if (path.endsWith(ReportFileExtension(kind), Qt::CaseInsensitive))
            return kind;
    }
    return std::nullopt;
}

} // namespace

void BackupPage::connectHandlers() {
    connect(ImportAscii, &QPushButton::clicked, this, &BackupPage::ImportAsciiClick);
    connect(btnImportCSV, &QPushButton::clicked, this, &BackupPage::btnImportCSVClick);
    connect(ImportXML, &QPushButton::clicked, this, &BackupPage::ImportXMLClick);
    connect(btnImport, &QPushButton::clicked, this, &BackupPage::btnImportClick);
    connect(btnClearImport, &QPushButton::clicked, this, &BackupPage::btnClearImportClick);
    connect(btnOpenFile, &QPushButton::clicked, this, &BackupPage::btnOpenFileClick);
    connect(btnImportSales, &QPushButton::clicked, this, &BackupPage::btnImportSalesClick);
    // The phone uses activated, which Qt sends for a choice by the user but not when code sets the
    // index, so filling the list chooses nothing by itself.
    if (isPad()) {
        hook::onFocusLeft(cbImportXML, [this] { cbImportXMLExit(); });
        connect(btnShow, &QPushButton::clicked, this, &BackupPage::btnShowClick);
    } else {
        connect(cbImportXML, &QComboBox::activated, this, &BackupPage::cbImportXMLClosePopup);
    }
}

void BackupPage::ImportAsciiClick() {
    listReportFiles(ReportFileKind::Std);
}

void BackupPage::btnImportCSVClick() {
    listReportFiles(ReportFileKind::Csv);
}

void BackupPage::ImportXMLClick() {
    listReportFiles(ReportFileKind::AgXml);
}

void BackupPage::listReportFiles(ReportFileKind kind) {
    // The kind is kept in the shared state because chooseSelectedFile needs it later to build the
    // path, and otherFileSelected compares against it.
    state().ReportFileKind = int(kind);
    const std::vector<ListedReportFile> files = ListReportFiles(data(), kind);
    if (!files.empty()) {
        cbImportXML->clear();
        cbFileNames->clear();
        // Both boxes are filled in one pass, so an index means the same file in each. Sorting or
        // filtering just one of them would show one file and import another.
        for (const ListedReportFile& file : files) {
            cbFileNames->addItem(file.baseName);
            cbImportXML->addItem(file.description);
        }
    }
    // The first file is now selected but not chosen. If the dealer presses "Import" straight away,
    // btnImportClick chooses it first.
    cbImportXML->setCurrentIndex(0);
}

void BackupPage::cbImportXMLClosePopup() {
    chooseSelectedFile();
}

void BackupPage::cbImportXMLExit() {
    chooseSelectedFile();
}

void BackupPage::btnShowClick() {
    chooseSelectedFile();
}

void BackupPage::chooseSelectedFile() {
    const int index = cbImportXML->currentIndex();
    // Nothing changes when the list has no selection, shows a prompt or has no base name at that
    // index.
    if (index < 0 || cbImportXML->currentText().startsWith(QLatin1Char('*')) ||
        index >= cbFileNames->count())
        return;
    const QString listed = cbFileNames->itemText(index);
    const QString baseName = SafeReportBaseName(listed);
    const ReportFileKind kind = ReportFileKind(state().ReportFileKind);
    // The listed name goes along with the safe one because otherFileSelected compares it with the
    // entry in cbFileNames, which SafeReportBaseName has not touched.
    chooseFile(
        {listed, baseName, kind, store::files::resolve(ReportFilePath(data(), baseName, kind))});
}

// The file passed in must not be a reference into m_chosen, which is emptied before the path is
// read.
void BackupPage::chooseFile(const ChosenFile& file) {
    state().RptFileName = file.baseName;
    m_chosen.reset();
    Memo2->clear();
    ReportViews->setCurrentWidget(Memo2);
    try {
        Memo2->setPlainText(ReportFileText(file.path, file.kind));
        // Set only once the text has been read. After a failed read it stays empty, so "Import"
        // cannot take a file that was never shown.
        m_chosen = file;
    } catch (const store::Error& e) {
        // Nothing is shown, so the list shows nothing as chosen either.
        cbFileNames->clear();
        cbImportXML->clear();
        messages().error(e.message());
    }
}

bool BackupPage::otherFileSelected() const {
    const int index = cbImportXML->currentIndex();
    if (index < 0 || cbImportXML->currentText().startsWith(QLatin1Char('*')) ||
        index >= cbFileNames->count())
        return false;
    // The kind counts as well as the name, since the same base name can exist as .txt and as .csv.
    // With "May" chosen as Std, "May" listed as Csv is another file.
    return !m_chosen || m_chosen->listedName != cbFileNames->itemText(index) ||
           int(m_chosen->kind) != state().ReportFileKind;
}

namespace {

// The folder a report file was last opened from, kept in the user folder's settings so that
// the next start of the program opens the dialog there again.
QSettings windowSettings(const TuData& data) {
    // Each call makes a short-lived QSettings object. Its destructor writes pending changes, so a
    // value set through it is saved when the statement ends.
    return QSettings(store::folderSettingsPath(data.UsrPath), QSettings::IniFormat);
}
const QString openFolderKey = QStringLiteral("Backup/OpenFolder");

} // namespace

void BackupPage::btnOpenFileClick() {
    // The settings are read only while no folder is known yet. A remembered folder that is gone,
    // such as one on a removed stick, gives way to the user folder.
    if (m_openFolder.isEmpty()) {
        const QString remembered = windowSettings(data()).value(openFolderKey).toString();
        m_openFolder =
            !remembered.isEmpty() && QDir(remembered).exists() ? remembered : data().UsrPath;
    }
    const QString path = form().fileDialogs().openReportFile(m_openFolder);
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    m_openFolder = info.absolutePath();
    // Saved before the extension is checked, so the folder is remembered even when the file is
    // refused. The refusal leaves the list and the chosen file as they were.
    windowSettings(data()).setValue(openFolderKey, m_openFolder);
    const std::optional<ReportFileKind> kind = kindOfFile(path);
    if (!kind) {
        messages().error(notAReportFile.arg(QDir::toNativeSeparators(path)));
        return;
    }
    state().ReportFileKind = int(*kind);
    // The list shows the file opened as its one entry.
    cbFileNames->clear();
    cbImportXML->clear();
    // Only the last extension is dropped: "June.2.csv" gives "June.2".
    const QString baseName = info.completeBaseName();
    cbFileNames->addItem(baseName);
    cbImportXML->addItem(QDir::toNativeSeparators(info.absoluteFilePath()));
    cbImportXML->setCurrentIndex(0);
    chooseFile({baseName, SafeReportBaseName(baseName), *kind, info.absoluteFilePath()});
}

void BackupPage::btnImportClick() {
    if (otherFileSelected())
        chooseSelectedFile();
    if (!m_chosen) {
        messages().inform(chooseFileFirst);
        return;
    }
    // The copy outlives the reset. Emptying m_chosen before the import means a second press finds
    // no choice, whether the first succeeded or failed, and the same file is not read twice.
    const ChosenFile file = *m_chosen;
    m_chosen.reset();
    const QString fileName = QFileInfo(file.path).fileName();
    btnImport->setCursor(Qt::WaitCursor);
    std::optional<int> appended;
    QString failure;
    {
        // Lives only for this block, so it is gone before the outcome is reported below.
        const store::ControlsDisabled suspended(data().UFTRS);
        try {
            // The inner try handles just the question about sales already in the ledger. A
            // store::Error from the second attempt, made with the flag set, leaves its handler and
            // is caught by the outer one.
            try {
                appended = ImportReportFile(data(), file.path, file.kind);
            } catch (const SalesInLedgerAlready& e) {
                // The same sales twice would double the period's tons and fees: only when the
                // dealer means it.
                if (!messages().confirmDespiteWarning(
                        QStringLiteral("%1 Import the file all the same?").arg(e.message())))
                    throw;
                appended = ImportReportFile(data(), file.path, file.kind, {true});
            }
        } catch (const store::Error& e) {
            failure = e.message();
        }
    }
    btnImport->unsetCursor();
    Memo2->clear();
    cbImportXML->clear();
    // Tests whether the import finished, not how many sales it added: a count of 0 still takes
    // this branch.
    if (appended) {
        const QString notice = SalesAppendedNotice(*appended, fileName);
        emit told(notice);
        messages().inform(notice);
    } else {
        messages().error(QStringLiteral("Nothing was imported from %1. %2").arg(fileName, failure));
    }
}

void BackupPage::btnImportSalesClick() {
    if (!m_importSales) {
        try {
            // If the constructor throws, m_importSales stays null and the next click tries again.
            m_importSales = new ImportSalesDialog(form());
        } catch (const store::Error& e) {
            messages().error(e.message()); // the product mapping cannot be read
            return;
        }
        // Connected only when the dialog is made. Doing it at each opening would pass every notice
        // on several times.
        connect(m_importSales, &ImportSalesDialog::told, this, &BackupPage::told);
    } else {
        try {
            m_importSales->reload();
        } catch (const store::Error& e) {
            messages().error(e.message());
            return;
        }
    }
    m_importSales->open();
}

void BackupPage::btnClearImportClick() {
    btnImport->unsetCursor();
    m_chosen.reset();
    Memo2->clear();
    cbImportXML->clear();
    // The prompt shields the base names still held in cbFileNames: index 0 would otherwise point
    // at the first of them.
    cbImportXML->addItem(clearedPanelEntry);
    cbImportXML->setCurrentIndex(0);
}

void BackupPage::showPrintedReport(const QString& text) {
    // The chosen file is left alone here, so "Import" still refers to it although Memo2 now shows
    // other text.
    Memo2->setPlainText(text);
    PrintedReport->setPlainText(text);
    ReportViews->setCurrentWidget(PrintedReport);
}

void BackupPage::showExportedDocument(const QString& text) {
    Memo2->setPlainText(text);
    ExportedDocument->setPlainText(text);
    ReportViews->setCurrentWidget(ExportedDocument);
}
