/*
 * Lets callers name a table file in any case: exists(), remove() and rename() pass their paths
 * through resolve() and act on the file it finds. Only the last part of a path is matched this
 * way; the folder must exist as written.
 */
#include "store/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace store::files {

QString resolve(const QString& path) {
    // A table without a file names none; its folder would be the working folder.
    if (path.isEmpty())
        return path;
    const QFileInfo info(path);
    // A file of exactly this name wins over one that differs in case, and spares listing the
    // folder.
    if (info.exists())
        return path;
    const QDir dir = info.dir();
    if (!dir.exists())
        return path;
    const QString name = info.fileName();
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    // With "Firm.CDS" there, "FIRM.CDS" gives the path of "Firm.CDS"; among several such names the
    // first listed wins.
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return path;
}

bool exists(const QString& path) {
    return QFileInfo::exists(resolve(path));
}

bool remove(const QString& path, QString* reason) {
    QFile file(resolve(path));
    if (file.remove())
        return true;
    if (reason)
        *reason = file.errorString();
    return false;
}

bool rename(const QString& from, const QString& to, QString* reason) {
    QFile file(resolve(from));
    const QString target = resolve(to);
    if (QFileInfo::exists(target) && QFileInfo(target) != QFileInfo(file.fileName())) {
        if (reason)
            *reason = QStringLiteral("%1 already exists").arg(target);
        return false;
    }
    if (file.rename(target))
        return true;
    if (reason)
        *reason = file.errorString();
    return false;
}

} // namespace store::files
