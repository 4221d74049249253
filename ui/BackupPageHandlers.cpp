// What the Backup page does: list the report files of one kind, show the chosen one and
// import it for the current store.
#include "data/TuData.h"
#include "reports/ReportImport.h"
#include "store/ControlsDisabled.h"
#include "store/Error.h"
#include "store/FileNames.h"
#include "ui/BackupPage.h"
#include "ui/EventHooks.h"
#include "ui/MainForm.h"
#include "ui/MessageBoxes.h"
#include "ui/StartPage.h"
#include "ui/WindowState.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString clearedPanelEntry = QStringLiteral("***Import Std or AgXML Report First***");
const QString chooseFileFirst = QStringLiteral("Choose a report file first");

QString appendedText(int count, const QString& fileName) {
    return QStringLiteral("%1 %2 appended from %3")
        .arg(QString::number(count), count == 1 ? QStringLiteral("sale") : QStringLiteral("sales"),
             fileName);
}

} // namespace

void BackupPage::connectHandlers() {
    connect(ImportAscii, &QPushButton::clicked, this, &BackupPage::ImportAsciiClick);
    connect(btnImportCSV, &QPushButton::clicked, this, &BackupPage::btnImportCSVClick);
    connect(ImportXML, &QPushButton::clicked, this, &BackupPage::ImportXMLClick);
    connect(btnImport, &QPushButton::clicked, this, &BackupPage::btnImportClick);
    connect(btnClearImport, &QPushButton::clicked, this, &BackupPage::btnClearImportClick);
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
    state().ReportFileKind = int(kind);
    const std::vector<ListedReportFile> files = ListReportFiles(data(), kind);
    if (!files.empty()) {
        cbImportXML->clear();
        cbFileNames->clear();
        for (const ListedReportFile& file : files) {
            cbFileNames->addItem(file.baseName);
            cbImportXML->addItem(file.description);
        }
    }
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
    if (index < 0 || cbImportXML->currentText().startsWith(QLatin1Char('*')) ||
        index >= cbFileNames->count())
        return;
    const ChosenFile file{SafeReportBaseName(cbFileNames->itemText(index)),
                          ReportFileKind(state().ReportFileKind)};
    state().RptFileName = file.baseName;
    m_chosen.reset();
    cbFileNames->clear();
    cbImportXML->clear();
    Memo2->clear();
    try {
        Memo2->setPlainText(ReportFileText(chosenFilePath(file), file.kind));
        m_chosen = file;
    } catch (const store::Error& e) {
        messages().error(e.message());
    }
}

QString BackupPage::chosenFilePath(const ChosenFile& file) const {
    return store::files::resolve(ReportFilePath(data(), file.baseName, file.kind));
}

void BackupPage::btnImportClick() {
    if (!m_chosen) {
        messages().inform(chooseFileFirst);
        return;
    }
    const ChosenFile file = *m_chosen;
    m_chosen.reset();
    const QString fallbackState = form().start()->FIPS->text().left(2);
    const QString fileName = file.baseName + ReportFileExtension(file.kind);
    btnImport->setCursor(Qt::WaitCursor);
    std::optional<int> appended;
    QString failure;
    {
        const store::ControlsDisabled suspended(data().UFTRS);
        try {
            appended = ImportReportFile(data(), chosenFilePath(file), file.kind, fallbackState);
        } catch (const store::Error& e) {
            failure = e.message();
        }
    }
    btnImport->unsetCursor();
    Memo2->clear();
    cbImportXML->clear();
    if (appended)
        messages().inform(appendedText(*appended, fileName));
    else
        messages().error(QStringLiteral("Nothing was imported from %1. %2").arg(fileName, failure));
}

void BackupPage::btnClearImportClick() {
    btnImport->unsetCursor();
    m_chosen.reset();
    Memo2->clear();
    cbImportXML->clear();
    cbImportXML->addItem(clearedPanelEntry);
    cbImportXML->setCurrentIndex(0);
}
