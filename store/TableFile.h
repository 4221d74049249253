#pragma once

#include "store/FieldDef.h"
#include "store/Record.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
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
// The fields and generation of the file, without its rows.
Loaded loadHeader(const QString& path);
// Reads the file's rows one at a time in row id order without keeping them. A row given to
// visit holds the texts of the fields marked in wanted, the others read empty, and lives until
// visit returns. Throws like load(), and ConflictError when the file holds other fields.
// The rows are split into at most `parts` runs of row ids that are read at the same time, each
// on a thread of its own, over the file as it was when the read began: visit(part, row) is
// called on the part's thread, with the rows of a part in row id order and the rows of each
// part after those of the parts before it. A small table is read in one part.
void scan(const QString& path, const std::vector<FieldDef>& fields, const std::vector<bool>& wanted,
          int parts, const std::function<void(int, const Record&)>& visit);
// A field and the text it is to hold exactly.
struct FieldMatch {
    int field;
    QByteArrayView text;
};
// The first row in row id order whose fields hold exactly the texts of matches, found by the
// file rather than by reading every row. Throws like scan().
std::optional<Record> findFirst(const QString& path, const std::vector<FieldDef>& fields,
                                const std::vector<FieldMatch>& matches);
// A write transaction of a table file begun ahead of the write it is for (beginWrite()).
class WriteTransaction;
struct EndWrite {
    void operator()(WriteTransaction* write) const;
};
using BegunWrite = std::unique_ptr<WriteTransaction, EndWrite>;
// Begins a write of the file now: from here no other program can write it until the write
// given it (writeChanges(), writeWhole(), addFields() or beginAppend()'s appender) ends, so
// that what this program reads of the file meanwhile, on connections of its own, is still
// what the file holds when it writes. Dropped unused, it writes nothing; a file it made
// because it was missing goes again. Waits for another program's write as a write does, then
// throws LockedError.
BegunWrite beginWrite(const QString& path);

// Rows appended to a table in one write transaction as they come, none of them kept: a
// large import. Nothing is written unless commit() is called; destroyed before, it rolls back.
// The table's storage is locked for writing from the start to the end.
class Appender {
public:
    virtual ~Appender() = default;
    // row holds the texts of the table's fields.
    virtual void append(const Record& row) = 0;
    // Ends the write; gives the table's new generation.
    virtual quint64 commit() = 0;
};
// Begins appending to the file, made when it is missing or blank, within the write begun when
// one is given. Throws like writeChanges().
std::unique_ptr<Appender> beginAppend(const QString& path, const std::vector<FieldDef>& fields,
                                      BegunWrite begun = {});
// The generation of the file, or 0 when it is missing or not a table file. Throws
// LockedError when another program keeps it locked past the wait.
quint64 generation(const QString& path);
// True when the file is missing or is a database without any table yet, as a crash during
// the very first write of a table leaves it. Such a file is made anew rather than opened.
// Throws LockedError like generation().
bool isBlank(const QString& path);

// What isBlank() tells of the file and, for a table file, what loadHeader() reads of it, with
// its rows as load() reads them when withRows is set: read at once, in one transaction. Nothing
// is loaded when the file is blank or cannot be read as a table file (opening it reports why).
// Throws LockedError like isBlank().
struct Peek {
    bool blank = false;
    std::optional<Loaded> loaded;
};
Peek peek(const QString& path, bool withRows);

// What a table changed since it read or wrote the file at baseGeneration.
struct Changes {
    quint64 baseGeneration = 0;
    const std::vector<std::unique_ptr<Record>>* deleted = nullptr; // rows of the file removed
    const std::vector<Record*>* dirty = nullptr;                   // rows added or changed
    // The packed texts, at the base generation, of the rows changed or deleted since.
    const std::unordered_map<qint64, QByteArray>* originals = nullptr;
    // Read the file's rows back after the write when another program wrote it since; a table
    // that has not read the file's rows yet has no use for them.
    bool takeInOthers = true;
    // Fields that no two rows may hold the same texts in (none: no such key). A row this write
    // adds, or changes in one of them, that another row holds the same key as refuses the whole
    // write (KeyTakenError).
    std::vector<int> uniqueKey;
};

struct WriteResult {
    quint64 generation = 0;
    bool full = false;
    std::vector<std::pair<Record*, qint64>> rowIds; // row ids given to rows by this write
    // Every row of the file after the write, read in the same transaction, when another
    // program had written the file since the base generation.
    std::optional<Loaded> reloaded;
};

// Writes only the changes. While the file still has the base generation they are written as
// they are. When another program wrote the file since, each changed or deleted row is first
// checked against the file: a row that was changed or deleted there too refuses the whole
// write (ConflictError naming the row), and so does a key taken twice (see
// Changes::uniqueKey); otherwise the changes are applied to the file as it
// is now and the result carries the file's rows. A file that is missing or holds no table
// yet is written whole; a file of other fields is a conflict. Each write here is made within
// the write begun when one is given (beginWrite()), and ends it.
WriteResult writeChanges(const QString& path, const std::vector<FieldDef>& fields,
                         const std::vector<std::unique_ptr<Record>>& rows, const Changes& changes,
                         BegunWrite begun = {});

// Adds the fields added after the file's fields, in one write: every row holds an empty text
// in them. The file must hold fields, or fields and added already (another program added them
// first), which writes nothing; other fields are a ConflictError. Gives the file's generation.
quint64 addFields(const QString& path, const std::vector<FieldDef>& fields,
                  const std::vector<FieldDef>& added, BegunWrite begun = {});

// Writes the whole table in place of the file's rows. With replaces set, the file must be
// missing, hold no table yet or still have that generation; another generation means
// another program wrote it since, a ConflictError. The file gets a new generation, or the one
// given (a copy keeps its source's, see copyTables()).
WriteResult writeWhole(const QString& path, const std::vector<FieldDef>& fields,
                       const std::vector<std::unique_ptr<Record>>& rows,
                       std::optional<quint64> replaces = std::nullopt,
                       std::optional<quint64> generation = std::nullopt, BegunWrite begun = {});

// Lets findFirst() reach the rows holding a value of these fields through an index of the file
// instead of reading every row: for the large tables that are searched and never written, the
// reference tables. A whole write of the file drops it.
void indexFields(const QString& path, const std::vector<FieldDef>& fields,
                 const std::vector<int>& indexed);

} // namespace store::tablefile
