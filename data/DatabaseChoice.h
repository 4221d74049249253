#pragma once

#include "store/Migration.h"

#include <QString>
#include <vector>

class TuData;

// Choosing, while the program runs, where the dealer's own tables of the user folder are
// kept: the folder's table files or a PostgreSQL database (see store/DatabaseSetting.h). The
// window shows the choice and changes it through these; TONVALE_DATABASE, when set, decides
// instead and the choice cannot be changed.

// Where the tables are kept now.
struct DatabaseInUse {
    QString uri;          // the database, empty for the folder's files
    QString name;         // the database as the dealer may see it (never with the password)
    bool fromEnvironment; // TONVALE_DATABASE names it
};
DatabaseInUse CurrentDatabase(const TuData& data);

// What a switch to uri would find, having connected to the database once.
struct SwitchCheck {
    // The target holds none of the dealer's tables yet while the current place holds some:
    // they can be copied there (all or nothing) as the switch happens.
    bool canCopyTables = false;
};

// Checks a switch to uri (empty: the folder's files) without changing anything. Throws
// store::Error with the text to show when uri is refused (a password in it, not a URI), when
// TONVALE_DATABASE decides, when example data is in place, or when the database cannot be
// reached.
SwitchCheck CheckDatabaseSwitch(const TuData& data, const QString& uri);

// Switches to uri: closes the dealer's tables, writing what changed; copies them to uri when
// copyTables is true; keeps uri as the folder's setting; opens the tables there (each one
// missing there is made empty, and TuData::FirstTime says whether the firm table was). Returns
// what was copied. Unsaved edits must be saved or dropped first (closing drops them). Throws
// store::Error after a failure with the tables open where they were and the setting unchanged.
std::vector<store::CopiedTable> SwitchDatabase(TuData& data, const QString& uri, bool copyTables);
