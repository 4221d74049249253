#pragma once

#include <QString>

class QWidget;

// The file dialogs the window opens go through this, so tests can answer them.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // A report file (".txt", ".csv" or ".xml") to open from any folder, starting in `folder`;
    // empty when the dealer cancels.
    virtual QString openReportFile(const QString& folder) = 0;
    // An export of the invoicing system (any delimited text file) to import sales from.
    virtual QString openSalesExport(const QString& folder) = 0;
};

// The platform's own file dialog.
class WidgetFileDialogs : public FileDialogs {
public:
    explicit WidgetFileDialogs(QWidget* parent) : m_parent(parent) {}
    QString openReportFile(const QString& folder) override;
    QString openSalesExport(const QString& folder) override;

private:
    QWidget* m_parent;
};
