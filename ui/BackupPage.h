#pragma once

#include "rules/ReportSelection.h"
#include "ui/Page.h"

#include <optional>

class QComboBox;
class QPushButton;

// "Fertilizer Tonnage Report Backups": list the report files of one kind, show one, import it.
class BackupPage : public Page {
    Q_OBJECT
public:
    explicit BackupPage(TMainForm& form);

    QPushButton* ImportAscii;
    QPushButton* btnImportCSV;
    QPushButton* ImportXML;
    QComboBox* cbImportXML;
    QComboBox* cbFileNames; // never visible: the base name of each listed file
    QPushButton* btnImport;
    QPushButton* btnClearImport;
    QPushButton* btnShow; // tablet only
    QPlainTextEdit* Memo2;

    // Listing the report files of one kind.
    void ImportAsciiClick();
    void btnImportCSVClick();
    void ImportXMLClick();
    // Choosing the selected file: the phone when the list's pop-up closes, the tablet when
    // the list loses the focus or "Show" is pressed.
    void cbImportXMLClosePopup();
    void cbImportXMLExit();
    void btnShowClick();
    void btnImportClick();
    void btnClearImportClick();

private:
    // The file chosen in the panel: "Import" reads it once, and only a new choice after an
    // import or "Clear" gives it another file. Report exports and the report selection
    // set RptFileName too, so that name alone cannot say what the user chose here.
    struct ChosenFile {
        QString baseName;
        ReportFileKind kind;
    };

    void connectHandlers();
    void listReportFiles(ReportFileKind kind);
    void chooseSelectedFile();
    QString chosenFilePath(const ChosenFile& file) const;

    std::optional<ChosenFile> m_chosen;
};
