#pragma once

#include "data/DataFolders.h"
#include "data/FirmRoutines.h"
#include "store/Table.h"

#include <QString>
#include <QStringList>
#include <array>

// When the material lists and the states' rules are opened: the window shows them from the
// start; a command of the command line that never uses them does not read them at all.
enum class ReferenceOpening { AtStart, AtFirstUse };

// The data module: owns every table of the program for the whole run.
class TuData {
public:
    // Runs the start-up sequence (DataModuleCreate). Throws store::Error naming the file when
    // a reference table cannot be opened, or the user folder cannot be made; with AtFirstUse,
    // the material lists and the rules throw so at their first use instead.
    explicit TuData(const DataFolders& folders,
                    ReferenceOpening opening = ReferenceOpening::AtStart);
    // Closes every table, writing each one that changed; failures are lost here, so the
    // program calls closeAll() first to report them.
    ~TuData();
    TuData(const TuData&) = delete;
    TuData& operator=(const TuData&) = delete;

    QString AppPath;
    QString UsrPath;
    bool FirstTime = false;
    bool ExampleData = false;

    store::Table States{QStringLiteral("States")};
    store::Table cStates{QStringLiteral("cStates")};
    store::Table Counties{QStringLiteral("Counties")};
    store::Table cCounties{QStringLiteral("cCounties")};
    store::Table ZipCodes{QStringLiteral("ZipCodes")};
    // The material lists and the states' reporting rules with their sources
    // (rules/StateRule.h), each open once it is reached here.
    store::Table& FertDef() { return opened(m_fertDef); }
    const store::Table& FertDef() const { return opened(m_fertDef); }
    store::Table& AgProduct() { return opened(m_agProduct); }
    const store::Table& AgProduct() const { return opened(m_agProduct); }
    store::Table& Rules() { return opened(m_rules); }
    const store::Table& Rules() const { return opened(m_rules); }
    store::Table UFTRS{QStringLiteral("UFTRS")};
    store::Table Grades{QStringLiteral("Grades")};
    store::Table Firm{QStringLiteral("Firm")};
    store::Table Report{QStringLiteral("Report")};

    // The current store, the current firm view and the routines that work on firms.
    FirmRoutines firms{*this};

    void CreateUFTRS();
    void CreateGrades();
    void CreateFirm();
    void CreateReport();

    // The dealer's own tables: sales, favourite grades, firms.
    std::array<store::Table*, 3> dealerTables();
    // Writes each of them that holds a change not yet written and is not being edited, each in
    // one transaction, so that the change reaches the ledger when it is made. A write that
    // fails takes that table's changes back and throws store::Error.
    void saveDealerChanges();
    // Writes the states table, the dealer's own rates and rules, to the user folder's states
    // file now (the installed one stays the defaults). Throws store::Error when it cannot.
    void saveStates();
    // Closes them, writing those that changed; when a write fails, throws store::Error with
    // every one of them open again as before.
    void closeDealerTables();
    // Opens them where the database setting of the user folder now says, after
    // closeDealerTables(), making each one empty that is missing there; FirstTime then says
    // whether the firm table was made.
    void reopenDealerTables();

    // Closes every table (the dealer's first), writing those that changed. Returns the
    // message of each write that failed; such a table stays open with its rows. Sets
    // *outcomeUnknown when a write may or may not have been saved (store::OutcomeUnknown).
    QStringList closeAll(bool* outcomeUnknown = nullptr);
    // Takes back every change not yet written and closes every table, writing nothing: what
    // a failed operation leaves behind is never saved by a later close.
    void closeWithoutSaving();

    // Display text of the sales table's display-only fields.
    QString UFTRSCountyNameGetText(const store::RowRef& row) const;
    QString UFTRSCountyKeyGetText(const store::RowRef& row) const;
    QString UFTRSFertCode2GetText(const store::RowRef& row) const;
    QString UFTRSTonsGetText(const store::RowRef& row) const;
    QString UFTRSBagGetText(const store::RowRef& row) const;
    QString UFTRSBulkGetText(const store::RowRef& row) const;
    QString UFTRSLiqGetText(const store::RowRef& row) const;
    QString UFTRSFarmGetText(const store::RowRef& row) const;
    QString UFTRSNonFarmGetText(const store::RowRef& row) const;

private:
    // Opened at the first use when the opening is AtFirstUse: a use through a const data
    // module opens them too, as a table reads its rows at their first need.
    mutable store::Table m_fertDef{QStringLiteral("FertDef")};
    mutable store::Table m_agProduct{QStringLiteral("AgProduct")};
    mutable store::Table m_rules{QStringLiteral("Rules")};
    ReferenceOpening m_opening = ReferenceOpening::AtStart;

    store::Table& opened(store::Table& table) const;
    void DataModuleCreate(const DataFolders& folders);
    void openDealerTables();
    void declareSalesTable();
    void openReference(store::Table& table, const QString& file);
    // A changed states table is written to the user folder, never over the installed one.
    void keepStatesInUserFolder();
    // Every table, the dealer's first.
    std::array<store::Table*, 12> tablesInClosingOrder();
    void createUserTable(store::Table& table, const QString& file,
                         const std::vector<store::FieldDef>& fields);
};
