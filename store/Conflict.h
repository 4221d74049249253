#pragma once

#include "store/FieldDef.h"
#include "store/TableFile.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The conflicts a write of a table's changes refuses, worded once for every backend. where
// names the table file or the database table.
namespace store::conflict {

// A row that this write changes or deletes was changed or deleted by another program since
// it was read; original is its packed text then.
[[noreturn]] void row(const QString& where, qint64 rowId, const QByteArray& original,
                      int fieldCount, bool deleted);
// The table was written anew with other fields since it was read.
[[noreturn]] void fields(const QString& where);
// The rows of changes whose key (changes.uniqueKey) is new to the storage: the rows added, and
// the rows changed in a field of the key.
std::vector<const Record*> rowsWithNewKeys(const tablefile::Changes& changes);
// Throws the KeyTakenError of row, whose key (of fields) another row of the storage holds.
[[noreturn]] void keyTaken(const QString& where, const std::vector<FieldDef>& fields,
                           const std::vector<int>& key, const Record& row);
// Throws the ConflictError of a table made anew whose storage another program wrote since.
[[noreturn]] void writtenSinceMadeAnew(const QString& where);

} // namespace store::conflict
