#pragma once

#include "store/Migration.h"

#include <QString>
#include <vector>

// Moving the dealer's own tables (sales, firms, favourite grades) between a user folder and
// a database, all or nothing (see store::copyTables()). The target must hold none of them.

// From the table files in usrPath into the database at uri.
std::vector<store::CopiedTable> MigrateToDatabase(const QString& usrPath, const QString& uri);
// From the database at uri into table files in folder, which is made when missing.
std::vector<store::CopiedTable> MigrateToFolder(const QString& uri, const QString& folder);
// From where the database at fromUri keeps them to the database at toUri, within usrPath;
// an empty URI is the table files in usrPath.
std::vector<store::CopiedTable> CopyDealerTables(const QString& usrPath, const QString& fromUri,
                                                 const QString& toUri);
// True when any of the dealer's tables is kept at uri (empty: the table files in usrPath).
// Reaching a database connects to it: throws store::Error when it cannot be reached.
bool HoldsDealerTables(const QString& usrPath, const QString& uri);
