/*
 * Locates the built reference tables and copies them, file by file, into a folder a test may
 * change.
 */
#include "tests/support/ReferenceTables.h"

#include <QDir>
#include <QFile>

QString BuiltSharedFolder() {
    return QStringLiteral(TONVALE_TEST_SHARE_DIR);
}

QString CopyReferenceTables(const QString& sharedParent, const QString& leaveOut, bool* copied) {
    const QString appPath = sharedParent + QStringLiteral("/Marrowby/TonvaleMobile/");
    bool ok = QDir().mkpath(appPath);
    const QDir built(BuiltSharedFolder() + QStringLiteral("/Marrowby/TonvaleMobile"));
    for (const QString& name : built.entryList(QDir::Files)) {
        // The copy comes before "&& ok", so one failure does not stop the others. QFile::copy does
        // not overwrite: a file already there makes the result false.
        if (name != leaveOut)
            ok = QFile::copy(built.filePath(name), appPath + name) && ok;
    }
    if (copied)
        *copied = ok;
    return appPath;
}
