/*
 * Opens, links, creates, saves and closes the program's tables. Construction declares indexes, the
 * firm key and the dealer flags, then opens the reference tables and after them the sales, grades
 * and firm tables, creating those whose storage is blank. States and Counties follow the current
 * ZIP code row, while cStates and cCounties are separate cursors on the same data. Changes are
 * written by the save methods or by an ordinary close; closeWithoutSaving drops them instead.
 */
#include "data/TuData.h"

#include "data/TableDefs.h"
#include "store/Error.h"
#include "store/FileNames.h"
#include "store/FileReplace.h"
#include "store/TableFile.h"
#include "store/TableScopes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

TuData::TuData(const DataFolders& folders, ReferenceOpening opening) : m_opening(opening) {
    declareSalesTable();
    Grades.addIndex(tables::gradesIndexName, tables::gradesIndexFields);
    Grades.setIndexName(tables::gradesIndexName);
    Report.setScratch(true);
    // The key and the dealer flags have to be in place before DataModuleCreate, which already asks
    // whether each dealer table's storage is blank.
    Firm.setUniqueKey(tables::firmKeyFields);
    // The dealer's own tables; kept in the database when one is set (store/DatabaseSetting.h).
    for (store::Table* table : dealerTables())
        table->setDealerTable(true);
    DataModuleCreate(folders);
}

TuData::~TuData() {
    // closeAll catches a store::Error from a table's close, so it does not leave the destructor,
    // where it would end the program.
    closeAll();
}

void TuData::declareSalesTable() {
    UFTRS.addIndex(tables::salesIndexName, tables::salesIndexFields);
    UFTRS.setIndexName(tables::salesIndexName);
    const auto add = [this](const char* name,
                            QString (TuData::*handler)(const store::RowRef&) const) {
        // The table keeps this inner function after add has returned, so it holds copies of
        // handler and this; the module cannot be copied, which keeps this tied to the right
        // tables.
        UFTRS.addDisplayField(QString::fromLatin1(name), [this, handler](const store::RowRef& row) {
            return (this->*handler)(row);
        });
    };
    add("CountyName", &TuData::UFTRSCountyNameGetText);
    add("CountyKey", &TuData::UFTRSCountyKeyGetText);
    add("FertCode2", &TuData::UFTRSFertCode2GetText);
    add("Tons", &TuData::UFTRSTonsGetText);
    add("Bag", &TuData::UFTRSBagGetText);
    add("Bulk", &TuData::UFTRSBulkGetText);
    add("Liq", &TuData::UFTRSLiqGetText);
    add("Farm", &TuData::UFTRSFarmGetText);
    add("NonFarm", &TuData::UFTRSNonFarmGetText);
}

void TuData::DataModuleCreate(const DataFolders& folders) {
    FirstTime = false;
    ExampleData = false;
    // File names are appended to both folders as they stand, so each folder must end with a
    // separator.
    AppPath = folders.appPath;
    UsrPath = folders.usrPath;
    // Without the user folder no sale could ever be saved: make it now.
    if (!QDir().mkpath(UsrPath))
        throw store::Error(QStringLiteral("Cannot create the folder \"%1\"").arg(UsrPath));
    // What a killed run was writing when it died goes at the next start.
    store::files::removeStaleTemporaries(UsrPath);

    // The dealer's own state rates and rules, once changed, are kept in the user folder; the
    // installed table stays the defaults for every user.
    const QString ownStates = UsrPath + tables::statesFile;
    if (store::tablefile::isBlank(store::files::resolve(ownStates))) {
        openReference(States, tables::statesFile);
    } else {
        States.setFileName(ownStates);
        States.open();
    }
    // Cloned before States gets its master below, so that cStates can be moved to any state
    // whatever the current ZIP code is.
    cStates.cloneCursor(States);
    openReference(Counties, tables::countiesFile);
    cCounties.cloneCursor(Counties);
    openReference(ZipCodes, tables::zipCodesFile);
    States.setIndexFieldNames(QStringLiteral("STATEID"));
    // A ZIP code row with ST "AL" brings States to the row whose STATEID is "AL"; Counties follows
    // CountyKey in the same way. The index set just before is on the field that is matched.
    States.setMasterSource(&ZipCodes, QStringLiteral("ST"), QStringLiteral("STATEID"));
    Counties.setIndexFieldNames(QStringLiteral("COUNTYKEY"));
    Counties.setMasterSource(&ZipCodes, QStringLiteral("CountyKey"), QStringLiteral("COUNTYKEY"));
    for (auto [table, file] : {std::pair{&m_fertDef, &tables::fertDefFile},
                               std::pair{&m_agProduct, &tables::agProductFile},
                               std::pair{&m_rules, &tables::rulesFile}}) {
        // The name is set even when opening is put off, so that opened() needs only to call
        // open().
        table->setFileName(AppPath + *file);
        if (m_opening == ReferenceOpening::AtStart)
            table->open();
    }

    openDealerTables();
    // The parked sales file is the only sign looked at for example data. The flag is worked out
    // here alone; reopenDealerTables leaves it as it was.
    ExampleData = store::files::exists(UsrPath + tables::parkedSalesFile);
}

void TuData::openDealerTables() {
    UFTRS.setFileName(UsrPath + tables::salesFile);
    if (!UFTRS.storedBlank())
        UFTRS.open();
    else
        CreateUFTRS();

    Grades.setFileName(UsrPath + tables::gradesFile);
    if (!Grades.storedBlank())
        Grades.open();
    else
        CreateGrades();

    Firm.setFileName(UsrPath + tables::firmFile);
    // Only the firm table decides this: a blank sales table beside a stored firm table does not
    // count as a first time.
    FirstTime = Firm.storedBlank();
    if (FirstTime)
        CreateFirm();
    Firm.open();
}

void TuData::closeDealerTables() {
    std::vector<store::Table*> closed;
    for (store::Table* table : dealerTables()) {
        try {
            table->close();
        } catch (const store::Error&) {
            // If Grades fails to close, UFTRS is opened again and Firm has not been touched yet,
            // so the caller finds all three open.
            for (store::Table* again : closed)
                again->open();
            throw;
        }
        closed.push_back(table);
    }
}

void TuData::reopenDealerTables() {
    for (store::Table* table : dealerTables()) {
        table->close();
        // Dropped before openDealerTables asks storedBlank, so that the answer comes from the
        // place the setting names now.
        table->forgetStorage();
    }
    openDealerTables();
}

store::Table& TuData::opened(store::Table& table) const {
    // With AtStart the table is returned as it is, even when it has been closed.
    if (m_opening == ReferenceOpening::AtFirstUse && !table.active())
        table.open();
    return table;
}

void TuData::openReference(store::Table& table, const QString& file) {
    table.setFileName(AppPath + file);
    table.open();
}

void TuData::createUserTable(store::Table& table, const QString& file,
                             const std::vector<store::FieldDef>& fields) {
    // addFieldDefs appends, so definitions left from an earlier creation would otherwise be
    // doubled.
    table.clearFieldDefs();
    table.setFileName(UsrPath + file);
    tables::addFieldDefs(table, fields);
    table.createDataSet();
}

void TuData::CreateUFTRS() {
    createUserTable(UFTRS, tables::salesFile, tables::salesFields());
}

void TuData::CreateGrades() {
    createUserTable(Grades, tables::gradesFile, tables::gradesFields());
}

void TuData::CreateFirm() {
    createUserTable(Firm, tables::firmFile, tables::firmFields());
}

void TuData::CreateReport() {
    createUserTable(Report, tables::reportFile, tables::reportFields());
}

void TuData::saveDealerChanges() {
    for (store::Table* table : dealerTables()) {
        // A table in edit state is passed over and keeps its changes for a later save. A failed
        // write ends the loop: if Grades fails, UFTRS is already written and Firm is not tried.
        if (table->active() && !table->editing() && table->hasChanges())
            table->saveToFile();
    }
}

std::array<store::Table*, 3> TuData::dealerTables() {
    return {&UFTRS, &Grades, &Firm};
}

std::array<store::Table*, 12> TuData::tablesInClosingOrder() {
    // Each clone stands before the table it was cloned from, and ZipCodes after States and
    // Counties, which it leads. A table added to the module belongs here too, or closeAll passes
    // it by.
    return {&UFTRS,     &Grades,   &Firm,     &Report,    &cStates,     &States,
            &cCounties, &Counties, &ZipCodes, &m_fertDef, &m_agProduct, &m_rules};
}

void TuData::closeWithoutSaving() {
    for (store::Table* table : tablesInClosingOrder()) {
        table->revertChanges();
        // Needs its name: an unnamed object would be gone before close() runs, and the hold with
        // it.
        const store::HeldWrites nothingWritten(*table);
        table->close();
    }
}

void TuData::saveStates() {
    if (!States.hasChanges())
        return;
    const QString before = States.fileName();
    keepStatesInUserFolder();
    try {
        States.saveToFile();
    } catch (const store::Error&) {
        // The file the table was read from, not the user folder's that the save did not make.
        States.setFileName(before);
        throw;
    }
}

void TuData::keepStatesInUserFolder() {
    const QString own = UsrPath + tables::statesFile;
    if (States.hasChanges() &&
        store::files::resolve(States.fileName()) != store::files::resolve(own))
        States.setFileName(own);
}

QStringList TuData::closeAll(bool* outcomeUnknown) {
    // Must come before the loop, since close() writes a changed table to the file name it has at
    // that moment.
    keepStatesInUserFolder();
    QStringList failures;
    for (store::Table* table : tablesInClosingOrder()) {
        try {
            table->close();
        } catch (const store::OutcomeUnknown& e) {
            failures << e.message();
            // Only ever set to true, so the caller has to start it at false. The loop goes on
            // after a failure, giving the remaining tables their chance to be written.
            if (outcomeUnknown)
                *outcomeUnknown = true;
        } catch (const store::Error& e) {
            failures << e.message();
        }
    }
    return failures;
}
