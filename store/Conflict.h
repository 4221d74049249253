#pragma once

#include <QByteArray>
#include <QString>

// The conflicts a write of a table's changes refuses, worded once for every backend. where
// names the table file or the database table.
namespace store::conflict {

// A row that this write changes or deletes was changed or deleted by another program since
// it was read; original is its packed text then.
[[noreturn]] void row(const QString& where, qint64 rowId, const QByteArray& original,
                      int fieldCount, bool deleted);
// The table was written anew with other fields since it was read.
[[noreturn]] void fields(const QString& where);
// Throws the ConflictError of a table made anew whose storage another program wrote since.
[[noreturn]] void writtenSinceMadeAnew(const QString& where);

} // namespace store::conflict
