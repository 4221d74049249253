#pragma once

#include <QString>

class TuData;

// Example data for a new dealer to try the program with. Building it parks the dealer's own
// firm and sales files as "Firm2.CDS" and "UFTRS2.CDS" and fills fresh tables with two example
// stores; restoring puts the dealer's files back. The parked sales file is what tells a later
// start that example data is in place (TuData::ExampleData).
//
// Both throw store::Error with the text to show the dealer: exampleDataInPlaceMessage when
// example data is already in place (nothing is changed), exampleDataNeedsFilesMessage when
// the dealer's tables are in a database (nothing is changed), a message naming the file when a
// file cannot be deleted or renamed, or the table engine's message. A failed delete or rename
// leaves the files and tables as they were before it; the dealer's own files are never
// deleted.

inline const QString exampleDataInPlaceMessage =
    QStringLiteral("Example data is already in place. Restore from Example Data first.");

// What the command line answers to a command that would write while example data is in place.
inline const QString exampleDataRefusesWritesMessage =
    QStringLiteral("Example data is in place; restore the dealer's data in the window first");

// What both answer while the dealer's tables are kept in a database, whose tables have no
// files to park.
inline const QString exampleDataNeedsFilesMessage =
    QStringLiteral("Example data works on the tables in the user folder only; the dealer's "
                   "tables are kept in a database (%1). Nothing was changed.");

// Parks the dealer's files and builds two stores, 0S1001 in Georgia and 0S1002 in Alabama,
// each with licences in GA, FL and AL, five retail customers and one wholesale customer in
// each of those states. Afterwards 0S1001 is the current store, the firm table shows its
// retail customers and TuData::ExampleData is true. Favourite grades are left alone.
void BuildExampleData(TuData& data);

// Replaces the example firm and sales files by the parked ones, where they exist, and sets
// TuData::ExampleData to false. The firm table then shows every row; the sales table keeps
// its filter.
void RestoreFromExampleData(TuData& data);
