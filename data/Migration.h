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
