#pragma once

#include <QString>

struct Period;

// The window's own words: what the status line says after an action, and the questions asked
// before something is deleted or lost. Each text is written here once.

// "Saved 2.5 tons of 10-10-10 sold in Lauderdale County, AL." (tons as "1 ton", "2.5 tons")
QString SaleSavedNotice(const QString& tons, const QString& grade, const QString& place);
// "Report written to /home/dealer/.../AL0116123456.txt" (the path in the platform's form).
QString ReportWrittenNotice(const QString& path);
// "Writing the report of 0S1001 in AL  Jul 1, 2015 - Jul 31, 2015 ..."
QString ReportBeingWrittenNotice(const QString& historyText);
// "the sale of 2.5 tons of 10-10-10 in Lauderdale County, AL (INV-8)"; quantity as stored.
QString SaleName(const QString& quantity, const QString& grade, const QString& county,
                 const QString& state, const QString& reference);
// "Delete the sale of ...? Edit > Undo brings it back."
QString DeleteSaleQuestion(const QString& saleName);
// "Deleted the sale of ... (Edit > Undo brings it back)"
QString SaleDeletedNotice(const QString& saleName);
// "Undone: deletion of 3 sales"
QString UndoneNotice(const QString& what);
// "1 sale", "3 sales"
QString SalesCountText(int count);
// Open Folder when no program opens folders: "No file manager opened the folder /home/...;
// open it by hand."
QString NoFileManagerNotice(const QString& folder);
// "3 sales deleted"
QString SalesDeletedNotice(int count);
// "2 sales appended from AL0116123456.txt"
QString SalesAppendedNotice(int count, const QString& fileName);

// What the sale entry says of a value that is not a number: "N must be a number, like 10".
QString MustBeANumberNotice(const QString& field, const QString& example);
extern const QString tonsMustBeANumber; // "Tons must be a number, like 12.5"

// What a report button says when there is no period to report.
extern const QString choosePeriodFirst;

// "Delete the 3 sales of AL, Jul 1, 2015 - Jul 31, 2015? This cannot be undone." The
// period is named by its history text ("0S1001 in AL  Jul 1, 2015 - Jul 31, 2015").
QString ClearHistoryQuestion(int count, const Period& period);
extern const QString createExampleQuestion;
extern const QString restoreExampleQuestion;
// A firm of the firm table: a store goes with everything of its store ID.
QString DeleteFirmQuestion(const QString& firmName, const QString& firmId);
QString DeleteStoreQuestion(const QString& storeName, const QString& storeId);
// Escape in the sale entry with a sale typed: "Save the sale being entered before clearing it?"
QString UnsavedSaleBeforeClearingQuestion();
// Before closing the window; `what` lists the unsaved work ("the sale being entered").
QString UnsavedWorkQuestion(const QString& what);
// The same before the dealer's tables move to another place.
QString UnsavedWorkBeforeMoveQuestion(const QString& what);

// Moving the dealer's tables between the user folder's files and a database; `where` names
// the place for the dealer ("postgresql://clerk@dbhost:5432/tonvale", or the files).
extern const QString userFolderFiles; // "the files in the user folder"
// "The sales, firms and favourite grades are now kept in ..."
QString TablesMovedNotice(const QString& where);
// "There are no sales, firms or favourite grades in ... yet. Copy them from ...?"
QString CopyTablesQuestion(const QString& target, const QString& source);
// "The sales, firms and favourite grades are already kept in ..."
QString TablesAlreadyThereNotice(const QString& where);
