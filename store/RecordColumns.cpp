#include "store/RecordColumns.h"

#include "store/Sqlite.h"

#include <array>
#include <charconv>
#include <sqlite3.h>

namespace store::columns {
namespace {

constexpr qsizetype maxIntegerDigits = 18;

bool fixedWidth(const FieldDef& field) {
    return field.type == FieldType::Text && field.size > 0;
}

std::optional<qint64> integerForm(const FieldDef& field, QByteArrayView text) {
    if (text.isEmpty() || text.size() > maxIntegerDigits)
        return std::nullopt;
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

void bind(sql::Statement& statement, int first, const std::vector<FieldDef>& fields,
          const Record& row) {
    for (size_t i = 0; i < fields.size(); ++i) {
        const QByteArrayView text = row.raw(int(i));
        if (const std::optional<qint64> number = integerForm(fields[i], text))
            statement.bindInteger(first + int(i), *number);
        else
            statement.bindText(first + int(i), text);
    }
}

Record read(const sql::Statement& statement, int first, const std::vector<FieldDef>& fields) {
    constexpr size_t inlineFields = 64;
    constexpr int maxIntegerText = 24;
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
        moreMade.resize(size_t(maxIntegerText) * fields.size());
        made = moreMade.data();
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        const int column = first + int(i);
        switch (statement.columnType(column)) {
        case SQLITE_INTEGER: {
            char* out = made + i * maxIntegerText;
            views[i] =
                QByteArrayView(out, integerText(fields[i], statement.columnInteger(column), out));
            break;
        }
        case SQLITE_NULL:
            views[i] = {};
            break;
        default:
            views[i] = statement.columnText(column);
        }
    }
    return Record(std::span<const QByteArrayView>(views.data(), views.size()));
}

} // namespace store::columns
