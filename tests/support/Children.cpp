/*
 * Words the error for a failed control lookup, logs it and then throws it, so that the text
 * reaches the log even where a caller catches the exception.
 */
#include "tests/support/Children.h"

#include <QDebug>
#include <QFileInfo>
#include <stdexcept>

void FailChildLookup(const QObject* parent, const QString& name, const char* typeName,
                     qsizetype count, const std::source_location& where) {
    const QString owner = parent
                              ? QString::fromLatin1(parent->metaObject()->className()) +
                                    QStringLiteral(" \"") + parent->objectName() + QLatin1Char('"')
                              : QStringLiteral("no parent");
    // A count of 0 gives "no QTimer", a count of 2 gives "2 QTimers".
    const QString found = count == 0
                              ? QStringLiteral("no %1").arg(QLatin1String(typeName))
                              : QStringLiteral("%1 %2s").arg(count).arg(QLatin1String(typeName));
    // The source file is cut to its bare name, without folders.
    const QString message =
        QStringLiteral("%1 named \"%2\" in %3 (looked up at %4:%5)")
            .arg(found, name, owner, QFileInfo(QString::fromUtf8(where.file_name())).fileName())
            .arg(where.line());
    qCritical().noquote() << message;
    throw std::runtime_error(message.toStdString());
}
