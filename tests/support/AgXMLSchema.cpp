/*
 * Judges an AgXML file twice, with the program's own schema check in this process and with xmllint
 * as a child process, and turns a difference between the two verdicts into an error of its own.
 */
#include "tests/support/AgXMLSchema.h"

#include "agxml/SchemaCheck.h"
#include "store/Error.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

QString PublishedAgXMLSchemaPath() {
    return QStringLiteral(TONVALE_AGXML_SCHEMA);
}

bool PublishedAgXMLSchemaAvailable() {
    return QFileInfo::exists(PublishedAgXMLSchemaPath());
}

QString PublishedAgXMLSchemaErrors(const QString& file) {
    QProcess xmllint;
    // xmllint's messages on standard error then come back from readAll() together with its
    // standard output.
    xmllint.setProcessChannelMode(QProcess::MergedChannels);
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                              PublishedAgXMLSchemaPath(), file});
    if (!xmllint.waitForStarted())
        return QStringLiteral("xmllint cannot be started; install libxml2-utils");
    if (!xmllint.waitForFinished(120000))
        return QStringLiteral("xmllint did not finish");
    const QString output = QString::fromLocal8Bit(xmllint.readAll());
    // The exit code counts only after a normal exit, so a crashed xmllint is reported whatever its
    // code reads.
    if (xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0)
        return {};
    return QStringLiteral("exit code %1: %2").arg(QString::number(xmllint.exitCode()), output);
}

QString AgXMLSchemaErrors(const QString& file) {
    QStringList errors;
    try {
        for (const SchemaProblem& problem : SchemaProblemsOfFile(file))
            errors.append(problem.text());
    } catch (const store::Error& e) {
        errors.append(e.message());
    }
    if (PublishedAgXMLSchemaAvailable()) {
        const QString published = PublishedAgXMLSchemaErrors(file);
        // Only the verdicts are compared, not the wording. When xmllint cannot run, its text
        // counts as "invalid", so a file the program accepts then gives an error here.
        if (published.isEmpty() != errors.isEmpty())
            errors.append(QStringLiteral("The published schema disagrees: %1")
                              .arg(published.isEmpty() ? QStringLiteral("valid") : published));
    }
    return errors.join(u'\n');
}
