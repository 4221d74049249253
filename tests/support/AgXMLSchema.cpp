#include "tests/support/AgXMLSchema.h"

#include <QFileInfo>
#include <QProcess>

QString AgXMLSchemaPath() {
    return QStringLiteral(TONVALE_AGXML_SCHEMA);
}

bool AgXMLSchemaAvailable() {
    return QFileInfo::exists(AgXMLSchemaPath());
}

QString AgXMLSchemaErrors(const QString& file) {
    QProcess xmllint;
    xmllint.setProcessChannelMode(QProcess::MergedChannels);
    xmllint.start(QStringLiteral("xmllint"),
                  {QStringLiteral("--noout"), QStringLiteral("--schema"), AgXMLSchemaPath(), file});
    if (!xmllint.waitForStarted())
        return QStringLiteral("xmllint cannot be started; install libxml2-utils");
    if (!xmllint.waitForFinished(120000))
        return QStringLiteral("xmllint did not finish");
    const QString output = QString::fromLocal8Bit(xmllint.readAll());
    if (xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0)
        return {};
    return QStringLiteral("exit code %1: %2").arg(QString::number(xmllint.exitCode()), output);
}
