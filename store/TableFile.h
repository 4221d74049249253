#pragma once

#include "store/FieldDef.h"
#include "store/Record.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

// The table file: one SQLite database holding the field definitions, the rows in table order
// (each row one record of its packed field texts) and a generation number that changes with
// every write. Every write is one transaction, so
// a crash leaves the file as it was before the write or as it is after it.
namespace store::tablefile {

struct Loaded {
    std::vector<FieldDef> fields;
    std::vector<std::unique_ptr<Record>> rows;
    quint64 generation = 0;
};

// Throws store::Error naming the file when it is missing or unreadable.
Loaded load(const QString& path);
// The generation of the file, or 0 when it is missing or not a table file.
quint64 generation(const QString& path);
// True when the file is missing or is a database without any table yet, as a crash during
// the very first write of a table leaves it. Such a file is made anew rather than opened.
bool isBlank(const QString& path);

struct Changes {
    quint64 baseGeneration = 0;                   // the file's generation when the rows were loaded
    const std::vector<qint64>* deleted = nullptr; // row ids removed since
    const std::vector<Record*>* dirty = nullptr;  // rows added or changed since
};

struct WriteResult {
    quint64 generation = 0;
    bool full = false;
    std::vector<std::pair<Record*, qint64>> rowIds; // row ids given to rows by this write
};

// Writes the table. With changes, and when the file still has the base generation and the
// same fields, only the changes are written; otherwise the whole table is.
WriteResult write(const QString& path, const std::vector<FieldDef>& fields,
                  const std::vector<std::unique_ptr<Record>>& rows, const Changes* changes);

} // namespace store::tablefile
