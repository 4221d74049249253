#pragma once

#include "ui/Page.h"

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
};
