/*
 * Copies the dealer's tables between a user folder and a database by opening a backend for each
 * source table and handing them all to store::copyTables in one call. An empty URI stands for
 * table files throughout, as source and as target.
 */
#include "data/Migration.h"

#include "data/TableDefs.h"
#include "store/Error.h"
#include "store/FileNames.h"

#include <QDir>

namespace {

// Copying and the check for existing tables share this list, so a table added here is covered by
// both.
const QStringList& dealerFiles() {
    static const QStringList files{tables::salesFile, tables::firmFile, tables::gradesFile};
    return files;
}

QString inFolder(const QString& folder, const QString& file) {
    return QDir(folder).filePath(file);
}

// The backend of the dealer table at path: in the database at uri, or its file when empty.
std::unique_ptr<store::TableBackend> backendAt(const QString& uri, const QString& path) {
    return uri.isEmpty() ? store::openFileBackend(path) : store::openDatabaseBackend(uri, path);
}

} // namespace

std::vector<store::CopiedTable> MigrateToDatabase(const QString& usrPath, const QString& uri) {
    return CopyDealerTables(usrPath, {}, uri);
}

std::vector<store::CopiedTable> MigrateToFolder(const QString& uri, const QString& folder) {
    if (!QDir().mkpath(folder))
        throw store::Error(QStringLiteral("Cannot create the folder \"%1\"").arg(folder));
    // Even tables in a database are opened by a file path, here the one each will have in the
    // target folder.
    std::vector<std::unique_ptr<store::TableBackend>> sources;
    for (const QString& file : dealerFiles())
        sources.push_back(
            store::openDatabaseBackend(uri, store::files::resolve(inFolder(folder, file))));
    return store::copyTables(std::move(sources), {});
}

std::vector<store::CopiedTable> CopyDealerTables(const QString& usrPath, const QString& fromUri,
                                                 const QString& toUri) {
    std::vector<std::unique_ptr<store::TableBackend>> sources;
    for (const QString& file : dealerFiles())
        sources.push_back(backendAt(fromUri, store::files::resolve(inFolder(usrPath, file))));
    return store::copyTables(std::move(sources), toUri);
}

bool HoldsDealerTables(const QString& usrPath, const QString& uri) {
    for (const QString& file : dealerFiles()) {
        // Stops at the first table that is not blank; false means that all of them were opened and
        // found blank.
        if (!backendAt(uri, store::files::resolve(inFolder(usrPath, file)))->isBlank())
            return true;
    }
    return false;
}
