/*
 * Tells where the dealer's tables are kept and switches them to another database or back to the
 * files, which an empty URI stands for. SwitchDatabase first repeats the refusals of
 * CheckDatabaseSwitch, then closes the tables, copies them if asked, keeps the new setting and
 * reopens. A failure on the way leads back to the former place.
 */
#include "data/DatabaseChoice.h"

#include "data/Migration.h"
#include "data/TuData.h"
#include "store/DatabaseSetting.h"
#include "store/Error.h"
#include "store/TableBackend.h"

namespace {

const QString environmentDecides =
    QStringLiteral("TONVALE_DATABASE is set, and it decides where the tables are kept (%1). "
                   "Change or unset it instead. Nothing was changed.");
const QString exampleDataFirst = QStringLiteral(
    "Example data is in place. Restore from Example Data first. Nothing was changed.");

QString shownName(const QString& uri) {
    return uri.isEmpty() ? QStringLiteral("the files in the user folder")
                         : store::databaseName(uri);
}

// Opens the tables where the folder's setting says; when that fails, goes back to before.
void reopenAt(TuData& data, const QString& before, const QString& uri) {
    try {
        data.reopenDealerTables();
    } catch (const store::Error& e) {
        QString message = e.message();
        try {
            // The setting must go back first, because reopening follows it.
            store::setFolderDatabaseSetting(data.UsrPath, before);
            data.reopenDealerTables();
        } catch (const store::Error& again) {
            // A second failure is added to the first, so that the user learns of both.
            message += QLatin1Char('\n') + again.message();
        }
        // This is thrown even when going back worked, since the switch itself did not happen.
        throw store::Error(QStringLiteral("The tables could not be opened in %1: %2")
                               .arg(shownName(uri), message));
    }
}

} // namespace

DatabaseInUse CurrentDatabase(const TuData& data) {
    const QString uri = store::databaseSetting(data.UsrPath);
    return {uri, uri.isEmpty() ? QString() : store::databaseName(uri),
            store::databaseFromEnvironment()};
}

SwitchCheck CheckDatabaseSwitch(const TuData& data, const QString& uri) {
    const QString target = uri.trimmed();
    if (store::databaseFromEnvironment())
        throw store::Error(environmentDecides.arg(CurrentDatabase(data).name));
    if (const std::optional<QString> problem = store::databaseSettingProblem(target))
        throw store::Error(store::WithNothingSaved(*problem));
    if (data.ExampleData)
        throw store::Error(exampleDataFirst);
    const QString current = store::databaseSetting(data.UsrPath);
    SwitchCheck check;
    // An unchanged target returns here, before any connection is tried.
    if (target == current)
        return check;
    // Connects to the target database once: one that cannot be reached is never kept.
    check.canCopyTables =
        !HoldsDealerTables(data.UsrPath, target) && HoldsDealerTables(data.UsrPath, current);
    return check;
}

std::vector<store::CopiedTable> SwitchDatabase(TuData& data, const QString& uri, bool copyTables) {
    const QString target = uri.trimmed();
    // The result is dropped: the call is made for what it throws, so a caller that skipped the
    // check is still refused.
    CheckDatabaseSwitch(data, target);
    const QString before = store::folderDatabaseSetting(data.UsrPath);
    data.closeDealerTables();
    std::vector<store::CopiedTable> copied;
    try {
        if (copyTables)
            copied = CopyDealerTables(data.UsrPath, before, target);
        store::setFolderDatabaseSetting(data.UsrPath, target);
    } catch (const store::Error&) {
        // The tables were closed above, so they are opened again before the error goes on.
        for (store::Table* table : data.dealerTables())
            table->open();
        throw;
    }
    reopenAt(data, before, target);
    return copied;
}
