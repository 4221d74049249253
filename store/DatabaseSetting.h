#pragma once

#include <QString>
#include <optional>

// Which database a user folder's dealer tables (sales, firms, favourite grades) are kept in.
// Two places name it: the environment variable TONVALE_DATABASE, for scripts and tests, and
// the folder's own settings file, which the window changes. Both hold a libpq connection URI
// ("postgresql://clerk@dbhost:5432/tonvale?sslmode=require"); empty means the folder's table
// files. The password never goes into either: libpq finds it in ~/.pgpass, a service file or
// PGPASSWORD.
namespace store {

// The settings file of a user folder (QSettings, IniFormat): "Tonvale.ini" in it. It also
// keeps what the window remembers between runs.
QString folderSettingsPath(const QString& folder);

// The database of the dealer tables in folder: TONVALE_DATABASE when set (it wins, so that a
// script decides for itself), else the folder's setting, else empty (the files). Throws
// store::Error naming the settings file when the folder's setting is not a usable URI.
QString databaseSetting(const QString& folder);
// True when TONVALE_DATABASE is set; the folder's setting then has no effect.
bool databaseFromEnvironment();
// The folder's own setting, whatever TONVALE_DATABASE says; empty when none is kept.
QString folderDatabaseSetting(const QString& folder);

// Why uri cannot be kept as a folder's setting, or nothing when it can (empty is the files).
// The reason never repeats the text given, which may hold a password.
std::optional<QString> databaseSettingProblem(const QString& uri);
// Keeps uri (trimmed) as the folder's setting; empty removes it. Throws store::Error, having
// saved nothing, when databaseSettingProblem() refuses it or the file cannot be written.
void setFolderDatabaseSetting(const QString& folder, const QString& uri);

} // namespace store
