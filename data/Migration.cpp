#include "data/Migration.h"

#include "data/TableDefs.h"
#include "store/Error.h"
#include "store/FileNames.h"

#include <QDir>

namespace {

const QStringList& dealerFiles() {
    static const QStringList files{tables::salesFile, tables::firmFile, tables::gradesFile};
    return files;
}

QString inFolder(const QString& folder, const QString& file) {
    return QDir(folder).filePath(file);
}

} // namespace

std::vector<store::CopiedTable> MigrateToDatabase(const QString& usrPath, const QString& uri) {
    std::vector<store::TableCopy> copies;
    for (const QString& file : dealerFiles()) {
        const QString path = store::files::resolve(inFolder(usrPath, file));
        copies.push_back({store::openFileBackend(path), store::openDatabaseBackend(uri, path)});
    }
    return store::copyTables(std::move(copies));
}

std::vector<store::CopiedTable> MigrateToFolder(const QString& uri, const QString& folder) {
    if (!QDir().mkpath(folder))
        throw store::Error(QStringLiteral("Cannot create the folder \"%1\"").arg(folder));
    std::vector<store::TableCopy> copies;
    for (const QString& file : dealerFiles()) {
        const QString path = store::files::resolve(inFolder(folder, file));
        copies.push_back({store::openDatabaseBackend(uri, path), store::openFileBackend(path)});
    }
    return store::copyTables(std::move(copies));
}
