/*
 * Asks for a report file through Qt's static open dialog, which blocks until it is answered.
 */
#include "ui/FileDialogs.h"

#include <QFileDialog>

QString WidgetFileDialogs::openReportFile(const QString& folder) {
    return QFileDialog::getOpenFileName(
        m_parent, QStringLiteral("Open a Report File"), folder,
        QStringLiteral("Report files (*.txt *.csv *.xml *.TXT *.CSV *.XML);;All files (*)"));
}
