/*
 * Works out the two data folders from the environment, falling back to the installation and the
 * user's documents, then adds the same subfolder to both.
 */
#include "data/DataFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// cleanPath resolves the ".." of the default shared path and drops a final slash, so the slash is
// added afterwards.
QString productFolder(const QString& parent) {
    return QDir::cleanPath(QDir(parent).absolutePath() +
                           QStringLiteral("/Marrowby/TonvaleMobile")) +
           QLatin1Char('/');
}

} // namespace

DataFolders DataFolders::under(const QString& sharedParent, const QString& userParent) {
    return {productFolder(sharedParent), productFolder(userParent)};
}

DataFolders DataFolders::fromEnvironment(const QString& programDir) {
    QString shared = qEnvironmentVariable("TONVALE_SHARED_DOCUMENTS");
    if (shared.isEmpty())
        shared = programDir + QStringLiteral("/../share");
    QString user = qEnvironmentVariable("TONVALE_USER_DOCUMENTS");
    if (user.isEmpty())
        user = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return under(shared, user);
}
