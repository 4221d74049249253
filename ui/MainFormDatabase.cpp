// Moving the dealer's tables between the user folder's files and a database while the window
// is open.
#include "data/DatabaseChoice.h"
#include "data/TuData.h"
#include "store/Error.h"
#include "store/TableBackend.h"
#include "ui/MainForm.h"
#include "ui/MessageBoxes.h"
#include "ui/Notices.h"
#include "ui/ProductPage.h"
#include "ui/StartPage.h"

namespace {

QString placeName(const QString& uri) {
    return uri.isEmpty() ? userFolderFiles : store::databaseName(uri);
}

} // namespace

bool TMainForm::useDatabase(const QString& uri) {
    const QString target = uri.trimmed();
    SwitchCheck check;
    QString current;
    try {
        check = CheckDatabaseSwitch(m_data, target);
        current = CurrentDatabase(m_data).uri;
    } catch (const store::Error& e) {
        m_messages.error(e.message());
        return false;
    }
    if (target == current) {
        m_messages.inform(TablesAlreadyThereNotice(placeName(target)));
        return false;
    }
    if (!settleUnsavedWork(&UnsavedWorkBeforeMoveQuestion))
        return false;
    const bool copy = check.canCopyTables &&
                      m_messages.confirm(CopyTablesQuestion(placeName(target), placeName(current)));
    try {
        SwitchDatabase(m_data, target, copy);
    } catch (const store::Error& e) {
        m_messages.error(e.message());
        return false;
    }
    // The window shows the tables from their new place as it would after a start there.
    m_start->showFirstTimeSetup(m_data.FirstTime);
    useFirstStore();
    FillStoreList();
    m_data.Firm.first();
    m_product->ResetEntry();
    showDatabase();
    showNotice(TablesMovedNotice(placeName(target)));
    return true;
}
