#pragma once

#include "store/TableBackend.h"

#include <QString>
#include <memory>
#include <vector>

// Copies tables from where they are kept to another backend, all or nothing, whatever fails or
// is killed: every target must be empty, and no target holds a copy until every table is
// copied whole. Into a database the copy is one transaction. Into table files each table is
// written under a staging name beside its file and checked, and only then are the staged
// files renamed into place, after a note of the renames that are due: a copy cut short before
// the note leaves only staged files, which the next copy into the folder removes, and one cut
// short while renaming is finished by the next copy into the folder.
//
// A copy keeps its source's generation (see copyGeneration()), so that a copy run again after
// one that was killed once it had finished finds its tables there and answers as it would
// have; a target written since, or one that holds another table, is refused.
namespace store {

struct CopiedTable {
    QString name; // where the copy is, as the backend names it
    int rows = 0;
};

// Copies the tables of sources into the database at toUri, or, when toUri is empty, into the
// table files named by the sources' paths; in the database each table is named after its
// path as the backend names it (see PostgresTable::tableName()). Tables missing at the source
// are left out. Throws store::Error, having changed nothing, when a target is not empty or a
// copy fails.
std::vector<CopiedTable> copyTables(std::vector<std::unique_ptr<TableBackend>> sources,
                                    const QString& toUri);

// The two kinds of target, as copyTables() copies into them, and what both refuse.
std::vector<CopiedTable> copyIntoDatabase(std::vector<std::unique_ptr<TableBackend>> sources,
                                          const QString& uri);
std::vector<CopiedTable> copyIntoFiles(std::vector<std::unique_ptr<TableBackend>> sources);
// The generation a copy of a table of that generation has: the same, as a database keeps it.
quint64 copyGeneration(quint64 source);
// Whether the target, whose generation is target (0: blank), is to be copied into: true when it
// is blank, false when it is the copy of source already; throws otherwise.
bool copiesInto(quint64 target, TableBackend& source, const QString& where);
[[noreturn]] void refuseTargetThatHoldsATable(const QString& where);
// Throws unless the copy at where holds as many rows as its source held.
void checkCopiedRows(const QString& where, qint64 rows, size_t sourceRows, const QString& source);

} // namespace store
