/*
 * Reads, checks and stores the database URI of a user folder, taking it from the environment or
 * from an ini file. databaseSetting() asks the environment first and falls back on the folder's
 * file, whose text it checks on each read, so a file changed by other means is checked too.
 * setFolderDatabaseSetting() runs the same check before it writes, so reading and writing share
 * one rule for what is usable.
 */
#include "store/DatabaseSetting.h"

#include "store/Error.h"
#include "store/TableBackend.h"

#include <QDir>
#include <QSettings>

namespace store {
namespace {

const QString settingsFileName = QStringLiteral("Tonvale.ini");
const QString databaseKey = QStringLiteral("Database/Uri");
const char* const environmentVariable = "TONVALE_DATABASE";

const QString notAUri = QStringLiteral("The database must be a PostgreSQL connection URI, such as "
                                       "postgresql://clerk@dbhost:5432/tonvale?sslmode=require.");
const QString carriesPassword =
    QStringLiteral("The database URI must not carry the password: put the password in "
                   "~/.pgpass (or a service file, or PGPASSWORD) instead.");

} // namespace

QString folderSettingsPath(const QString& folder) {
    return QDir(folder).filePath(settingsFileName);
}

bool databaseFromEnvironment() {
    // A variable holding only blanks counts as unset, so the folder's setting then applies.
    return !qEnvironmentVariable(environmentVariable).trimmed().isEmpty();
}

QString folderDatabaseSetting(const QString& folder) {
    const QSettings settings(folderSettingsPath(folder), QSettings::IniFormat);
    return settings.value(databaseKey).toString().trimmed();
}

QString databaseSetting(const QString& folder) {
    if (databaseFromEnvironment())
        return qEnvironmentVariable(environmentVariable).trimmed();
    const QString uri = folderDatabaseSetting(folder);
    if (const std::optional<QString> problem = databaseSettingProblem(uri))
        throw Error(QStringLiteral("The database setting in \"%1\" cannot be used. %2")
                        .arg(QDir::toNativeSeparators(folderSettingsPath(folder)), *problem));
    return uri;
}

std::optional<QString> databaseSettingProblem(const QString& uri) {
    const QString text = uri.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Text that isDatabaseUri() refuses and a URI whose databaseName() is empty get the same
    // message. Blank text has already returned above.
    if (!isDatabaseUri(text) || databaseName(text).isEmpty())
        return notAUri;
    if (databaseUriHasPassword(text))
        return carriesPassword;
    return std::nullopt;
}

void setFolderDatabaseSetting(const QString& folder, const QString& uri) {
    if (const std::optional<QString> problem = databaseSettingProblem(uri))
        throw Error(WithNothingSaved(*problem));
    QSettings settings(folderSettingsPath(folder), QSettings::IniFormat);
    if (uri.trimmed().isEmpty())
        settings.remove(databaseKey);
    else
        settings.setValue(databaseKey, uri.trimmed());
    // setValue() and remove() change the settings in memory; sync() writes them out, so a failed
    // write shows in status() only after it.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw Error(
            WithNothingSaved(QStringLiteral("Cannot write \"%1\".")
                                 .arg(QDir::toNativeSeparators(folderSettingsPath(folder)))));
}

} // namespace store
