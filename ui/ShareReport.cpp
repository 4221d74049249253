/*
 * Builds the mailto link that hands a report to the mail program, and the message that tells the
 * user how to attach the file by hand instead.
 */
#include "ui/ShareReport.h"

#include <QDir>
#include <QFileInfo>

namespace {

QByteArray encoded(const QString& text) {
    return QUrl::toPercentEncoding(text);
}

} // namespace

QUrl ReportMailUrl(const QString& subject, const QString& body) {
    QString lines = body;
    // Existing CR LF pairs are reduced to LF first; otherwise the next replacement would turn them
    // into CR CR LF.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // Each part is encoded before the join, so an "&" in the text becomes %26 and the only bare
    // one separates the two fields.
    url.setQuery(QString::fromLatin1("subject=" + encoded(subject) + "&body=" + encoded(lines)),
                 QUrl::StrictMode);
    return url;
}

QString ShareFallbackMessage(const QString& reportFile, const QString& userFolder) {
    const QString intro = QStringLiteral("No mail program answered.");
    if (reportFile.isEmpty())
        return intro + QStringLiteral(" The report files are written to the folder %1; write a "
                                      "report, then attach its file to a message by hand.")
                           .arg(QDir::toNativeSeparators(userFolder));
    const QFileInfo file(reportFile);
    // Both values go into one arg() call, so a "%2" inside a file name is not taken for a
    // placeholder.
    return intro + QStringLiteral(" Attach the report file %1 from the folder %2 to a message "
                                  "by hand.")
                       .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()));
}
