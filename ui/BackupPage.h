#pragma once

#include "rules/ReportSelection.h"
#include "ui/Page.h"

#include <optional>

class ImportSalesDialog;
class QComboBox;
class QPushButton;
class QTabWidget;

// "Fertilizer Tonnage Report Backups": list the report files of one kind or open one from any
// folder, show it, import it. Beside the chosen file it keeps the last printed report and the
// last exported document, each in a view of its own. Below them the "Database" group
// (DatabasePanel) says where the dealer's tables are kept and changes it.
class BackupPage : public Page {
    Q_OBJECT
public:
    explicit BackupPage(TMainForm& form);

    // What the Orders page shows here: the printed report, the text of a document exported.
    // Each goes to its own view and to Memo2, the box that shows the text last written.
    void showPrintedReport(const QString& text);
    void showExportedDocument(const QString& text);

    // Listing the report files of one kind.
    void ImportAsciiClick();
    void btnImportCSVClick();
    void ImportXMLClick();
    // Choosing the selected file: the phone when the list's pop-up closes, the tablet when
    // the list loses the focus or "Show" is pressed.
    void cbImportXMLClosePopup();
    void cbImportXMLExit();
    void btnShowClick();
    // Choosing a report file in any folder through the file dialog, which opens in the folder
    // of the file opened last (at first the user folder).
    void btnOpenFileClick();
    // Imports the chosen file; a file selected in the list but not yet shown is chosen first.
    void btnImportClick();
    void btnClearImportClick();
    // Opens "Import Sales", the import of an export of the dealer's invoicing system.
    void btnImportSalesClick();

private:
    QPushButton* ImportAscii;
    QPushButton* btnImportCSV;
    QPushButton* ImportXML;
    QPushButton* btnOpenFile;    // a report file from any folder
    QPushButton* btnImportSales; // sales from the invoicing system
    QComboBox* cbImportXML;
    QComboBox* cbFileNames; // never visible: the base name of each listed file
    QPushButton* btnImport;
    QPushButton* btnClearImport;
    QPushButton* btnShow; // tablet only
    QPlainTextEdit* Memo2;
    QTabWidget* ReportViews; // the chosen file, the printed report, the exported document
    QPlainTextEdit* PrintedReport;
    QPlainTextEdit* ExportedDocument;

    // The file chosen in the panel: "Import" reads it once, and only a new choice after an
    // import or "Clear" gives it another file. Report exports and the report selection
    // set RptFileName too, so that name alone cannot say what the user chose here.
    struct ChosenFile {
        QString listedName; // its name in the list, as listed
        QString baseName;   // the name RptFileName takes
        ReportFileKind kind;
        QString path;
    };

    void connectHandlers();
    void listReportFiles(ReportFileKind kind);
    void chooseSelectedFile();
    // Shows the file and makes it the chosen one; on failure says why and empties the lists.
    void chooseFile(const ChosenFile& file);
    // Whether the list shows a file entry other than the one chosen.
    bool otherFileSelected() const;

    std::optional<ChosenFile> m_chosen;
    ImportSalesDialog* m_importSales = nullptr; // made when first opened
    QString m_openFolder;                       // where the file dialog opens
};
