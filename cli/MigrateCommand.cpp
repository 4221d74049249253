// Moving the dealer's tables between the user folder and a database.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "data/DataFolders.h"
#include "data/Migration.h"
#include "store/DatabaseSetting.h"
#include "store/TableBackend.h"

// The form of --to sets the direction. A database URI copies the tables of the user folder into
// that database; any other text is taken as a folder, filled from the database already set.
// Refusals for a password or a missing setting come before any copying starts.
void MigrateCommand(const DataFolders& folders, const QStringList& arguments, QTextStream& out) {
    const CommandArguments args(arguments, {QStringLiteral("to")}, {});
    args.allowPositional(0);
    const QString target = args.required(QStringLiteral("to"));
    std::vector<store::CopiedTable> copied;
    if (store::isDatabaseUri(target)) {
        // A command line is visible to every user of the machine.
        if (store::databaseUriHasPassword(target))
            throw RefusedInput(QStringLiteral("--to: give the password in ~/.pgpass, a service "
                                              "file or PGPASSWORD, not on the command line."));
        copied = MigrateToDatabase(folders.usrPath, target);
    } else {
        // The source is never named on the command line; it comes from the setting looked up for
        // the current user folder.
        const QString source = store::databaseSetting(folders.usrPath);
        if (source.isEmpty())
            throw RefusedInput(QStringLiteral("No database is set (TONVALE_DATABASE or the "
                                              "folder's setting) to copy the tables from."));
        copied = MigrateToFolder(source, target);
    }
    for (const store::CopiedTable& table : copied)
        out << table.name << '\t' << table.rows << '\n';
}
