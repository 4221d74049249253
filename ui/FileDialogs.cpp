/*
 * Asks for a file through Qt's QFileDialog, parented to the widget given at construction; the two
 * methods differ in title and name filters, and either returns an empty string when the dialog is
 * cancelled.
 */
#include "ui/FileDialogs.h"

#include <QFileDialog>

QString WidgetFileDialogs::openReportFile(const QString& folder) {
    return QFileDialog::getOpenFileName(
        m_parent, QStringLiteral("Open a Report File"), folder,
        QStringLiteral("Report files (*.txt *.csv *.xml *.TXT *.CSV *.XML);;All files (*)"));
}

QString WidgetFileDialogs::openSalesExport(const QString& folder) {
    return QFileDialog::getOpenFileName(
        m_parent, QStringLiteral("Open an Export of the Invoicing System"), folder,
        QStringLiteral("Delimited text (*.csv *.txt *.tsv *.tab *.CSV *.TXT *.TSV *.TAB);;"
                       "All files (*)"));
}
