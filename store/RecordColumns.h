#pragma once

#include "store/FieldDef.h"
#include "store/Record.h"

#include <QByteArray>
#include <vector>

namespace store::sql {
class Statement;
}

// A row as the columns of a table file: one SQLite column per field. A text of digits that
// its field gives back exactly from the number (zero-filled to the width of a text field of
// fixed width, else without leading zeros) is kept as an INTEGER, which takes a byte or three
// where the text takes up to eighteen; any other text is kept as TEXT.
namespace store::columns {

// The field's name as an SQL identifier.
QByteArray quotedName(const FieldDef& field);
// "name1", "name2", ... for every field.
QByteArray nameList(const std::vector<FieldDef>& fields);

// Binds one field's text to position as the column keeps it. The text must outlive the step.
void bindValue(sql::Statement& statement, int position, const FieldDef& field, QByteArrayView text);
// Binds the row's texts to positions first, first + 1, ... The row must outlive the step.
void bind(sql::Statement& statement, int first, const std::vector<FieldDef>& fields,
          const Record& row);
// The row in the statement's columns first, first + 1, ...
Record read(const sql::Statement& statement, int first, const std::vector<FieldDef>& fields);
// The fields marked in wanted, as a statement selects them, and for each field of the table
// its column in that statement counted from first (-1: not read).
struct ColumnChoice {
    std::vector<FieldDef> fields;
    std::vector<int> columnOf;
};
ColumnChoice chooseColumns(const std::vector<FieldDef>& fields, const std::vector<bool>& wanted,
                           int first);

// Reads into row, reusing its memory, the fields whose column columnOf gives (-1: a field not
// read, which reads empty).
void readInto(const sql::Statement& statement, const std::vector<int>& columnOf,
              const std::vector<FieldDef>& fields, Record& row);

} // namespace store::columns
