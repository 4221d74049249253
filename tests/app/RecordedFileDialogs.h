#pragma once

#include "ui/FileDialogs.h"

#include <QStringList>

// Answers every file dialog with a set path (empty: cancelled) and records the folder each
// dialog opened in.
class RecordedFileDialogs : public FileDialogs {
public:
    QString openReportFile(const QString& folder) override {
        openedIn << folder;
        return answer;
    }
    QString openSalesExport(const QString& folder) override {
        openedIn << folder;
        return answer;
    }
    QStringList openedIn;
    QString answer;
};
