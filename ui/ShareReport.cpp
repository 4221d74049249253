#include "ui/ShareReport.h"

namespace {

QByteArray encoded(const QString& text) {
    return QUrl::toPercentEncoding(text);
}

} // namespace

QUrl ReportMailUrl(const QString& subject, const QString& body) {
    QString lines = body;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setQuery(QString::fromLatin1("subject=" + encoded(subject) + "&body=" + encoded(lines)),
                 QUrl::StrictMode);
    return url;
}

QString ShareFallbackMessage(const QString& userFolder) {
    return QStringLiteral("Not Implemented for Windows - Send email from ") + userFolder;
}
