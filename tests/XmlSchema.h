#pragma once

#include <QProcess>
#include <QString>

// What xmllint says of a file checked against an XML schema: empty when it is valid.
inline QString SchemaProblems(const QString& schema, const QString& file) {
    QProcess xmllint;
    xmllint.setProcessChannelMode(QProcess::MergedChannels);
    xmllint.start(QStringLiteral("xmllint"),
                  {QStringLiteral("--noout"), QStringLiteral("--schema"), schema, file});
    if (!xmllint.waitForFinished(120000))
        return QStringLiteral("xmllint did not finish");
    const QString said = QString::fromUtf8(xmllint.readAll());
    return xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0
               ? QString()
               : QStringLiteral("xmllint: ") + said;
}
