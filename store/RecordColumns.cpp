/*
 * Moves rows between packed records and SQLite columns, storing digit texts as integers where that
 * loses nothing. On the way in, bindValue() lets integerForm() decide between number and text; on
 * the way out, withTexts() turns each column back into a text and hands all of them to a callback
 * that packs them. integerForm() and integerText() must stay exact inverses, or a stored text
 * would come back changed. The views passed to the callback point into SQLite's memory or local
 * buffers, so they must be packed before it returns.
 */
#include "store/RecordColumns.h"

#include "store/Sqlite.h"

#include <array>
#include <charconv>
#include <sqlite3.h>

namespace store::columns {
namespace {

// Eighteen nines still fit in a qint64, whose largest value has nineteen digits, so integerForm()
// can add up digits without an overflow check.
constexpr qsizetype maxIntegerDigits = 18;

bool fixedWidth(const FieldDef& field) {
    return field.type == FieldType::Text && field.size > 0;
}

// Gives a number only when the field's width and the number alone are enough to rebuild the text.
// Signs, spaces and other characters leave it as text.
std::optional<qint64> integerForm(const FieldDef& field, QByteArrayView text) {
    if (text.isEmpty() || text.size() > maxIntegerDigits)
        return std::nullopt;
    // In a fixed width of 5, "00042" becomes 42 but "42" stays text, since it would come back
    // padded. Without a fixed width "42" and "0" qualify, and "042" does not, since its zero would
    // be lost.
    if (fixedWidth(field) ? text.size() != field.size : text.size() > 1 && text.front() == '0')
        return std::nullopt;
    qint64 value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Writes the text of an INTEGER column into out and returns its length.
int integerText(const FieldDef& field, qint64 value, char* out) {
    // The common case, digits that fit their fixed width, written straight in place.
    if (fixedWidth(field) && value >= 0 && field.size <= maxIntegerDigits) {
        qint64 left = value;
        // Fills from the right, so 42 in a width of 5 gives "00042". Something left over means
        // that the number is wider than the field, and the general path below then overwrites what
        // was written.
        for (int at = field.size - 1; at >= 0; --at) {
            out[at] = char('0' + left % 10);
            left /= 10;
        }
        if (left == 0)
            return field.size;
    }
    std::array<char, 24> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    const int length = int(end - digits.data());
    const int padding = fixedWidth(field) && value >= 0 ? std::max(0, field.size - length) : 0;
    std::fill(out, out + padding, '0');
    std::copy(digits.data(), end, out + padding);
    return padding + length;
}

} // namespace

QByteArray quotedName(const FieldDef& field) {
    QByteArray name = field.name.toUtf8();
    // A quote inside an SQL identifier is written twice, so that it does not end the name.
    name.replace('"', "\"\"");
    return '"' + name + '"';
}

QByteArray nameList(const std::vector<FieldDef>& fields) {
    QByteArray list;
    for (const FieldDef& field : fields) {
        if (!list.isEmpty())
            list += ", ";
        list += quotedName(field);
    }
    return list;
}

void bindValue(sql::Statement& statement, int position, const FieldDef& field,
               QByteArrayView text) {
    // An empty text is no number and is bound as an empty TEXT value, not as 0.
    if (const std::optional<qint64> number = integerForm(field, text))
        statement.bindInteger(position, *number);
    else
        statement.bindText(position, text);
}

void bind(sql::Statement& statement, int first, const std::vector<FieldDef>& fields,
          const Record& row) {
    for (size_t i = 0; i < fields.size(); ++i)
        bindValue(statement, first + int(i), fields[i], row.raw(int(i)));
}

namespace {

// Up to this many fields are read without heap allocation for views or number texts; wider tables
// use the vectors.
constexpr size_t inlineFields = 64;
constexpr int maxIntegerText = 24;

// Calls use(views) with the texts of the fields' columns; column(i) is the statement's column
// of field i, or -1 for a field not read, which reads empty.
template <class Column, class Use>
void withTexts(const sql::Statement& statement, const std::vector<FieldDef>& fields, Column column,
               Use use) {
    std::array<QByteArrayView, inlineFields> inlineViews;
    std::vector<QByteArrayView> moreViews;
    std::span<QByteArrayView> views(inlineViews.data(), fields.size());
    if (fields.size() > inlineFields) {
        moreViews.resize(fields.size());
        views = moreViews;
    }
    // Texts of INTEGER columns, made here; the views point into them.
    std::array<char, inlineFields * maxIntegerText> inlineMade;
    std::vector<char> moreMade;
    char* made = inlineMade.data();
    if (fields.size() > inlineFields) {
        // Sized in full before the loop: growing it later would move the characters that earlier
        // views point to.
        moreMade.resize(size_t(maxIntegerText) * fields.size());
        made = moreMade.data();
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        const int at = column(i);
        if (at < 0) {
            views[i] = {};
            continue;
        }
        // The type is asked before the text is fetched, because SQLite may convert the value on
        // fetching and its type is then undefined.
        switch (statement.columnType(at)) {
        case SQLITE_INTEGER: {
            char* out = made + i * maxIntegerText;
            views[i] =
                QByteArrayView(out, integerText(fields[i], statement.columnInteger(at), out));
            break;
        }
        case SQLITE_NULL:
            views[i] = {};
            break;
        default:
            // Points into SQLite's own memory, which holds only until the statement is stepped,
            // reset or finalized.
            views[i] = statement.columnText(at);
        }
    }
    use(std::span<const QByteArrayView>(views.data(), views.size()));
}

} // namespace

// Makes a new record, with its row id, order and dirty flag at their defaults; the caller fills
// those in.
Record read(const sql::Statement& statement, int first, const std::vector<FieldDef>& fields) {
    Record row;
    withTexts(
        statement, fields, [first](size_t i) { return first + int(i); },
        [&row](std::span<const QByteArrayView> texts) { row = Record(texts); });
    return row;
}

// With first 1 and wanted true, false, true, columnOf becomes 1, -1, 2: the columns are numbered
// by the fields chosen, not by their place in the table. Fields past the end of wanted count as
// not wanted.
ColumnChoice chooseColumns(const std::vector<FieldDef>& fields, const std::vector<bool>& wanted,
                           int first) {
    ColumnChoice choice;
    choice.columnOf.assign(fields.size(), -1);
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i < wanted.size() && wanted[i]) {
            choice.columnOf[i] = first + int(choice.fields.size());
            choice.fields.push_back(fields[i]);
        }
    }
    return choice;
}

// columnOf needs an entry for each of the fields, as chooseColumns() makes it. Only the texts of
// row are replaced; its row id, order and dirty flag keep their values.
void readInto(const sql::Statement& statement, const std::vector<int>& columnOf,
              const std::vector<FieldDef>& fields, Record& row) {
    withTexts(
        statement, fields, [&columnOf](size_t i) { return columnOf[i]; },
        [&row](std::span<const QByteArrayView> texts) { row.assign(texts); });
}

} // namespace store::columns
