/*
 * Words and throws the errors for a table that another program changed while it was being edited
 * here, and picks the rows whose unique key needs checking. Apart from rowsWithNewKeys, the
 * functions offered here end in a throw, so nothing after a call to them runs. The messages name
 * the table and, where one row is at issue, enough of its texts to recognise it.
 */
#include "store/Conflict.h"

#include "store/Error.h"
#include "store/Record.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace store::conflict {
namespace {

// A few texts of the row, enough for the user to recognise it.
QString rowSummary(const QByteArray& packed, int fieldCount) {
    // An original that cannot be unpacked gives an empty summary, so the error is still thrown.
    // Blank fields are passed over and do not count towards the six.
    const std::optional<Record> row = Record::fromPacked(packed, fieldCount);
    QStringList texts;
    for (int i = 0; row && i < fieldCount && texts.size() < 6; ++i) {
        const QByteArrayView text = row->raw(i);
        if (!text.trimmed().isEmpty())
            texts << QString::fromUtf8(text).trimmed();
    }
    return texts.join(QStringLiteral(", "));
}

} // namespace

void row(const QString& where, qint64 rowId, const QByteArray& original, int fieldCount,
         bool deleted) {
    throw ConflictError(WithNothingSaved(
        QStringLiteral("Row %1 of \"%2\" (%3) was %4 by another program since it was read here, "
                       "and was changed here too. The table was read again.")
            .arg(QString::number(rowId), where, rowSummary(original, fieldCount),
                 deleted ? QStringLiteral("deleted") : QStringLiteral("changed"))));
}

void fields(const QString& where) {
    throw ConflictError(
        WithNothingSaved(QStringLiteral("\"%1\" was rewritten with other fields by another "
                                        "program since it was read here.")
                             .arg(where)));
}

std::vector<const Record*> rowsWithNewKeys(const tablefile::Changes& changes) {
    std::vector<const Record*> rows;
    if (changes.uniqueKey.empty())
        return rows;
    for (const Record* row : *changes.dirty) {
        // Row id 0 marks a row with no stored original to compare, so its key always counts as
        // new.
        if (row->rowId == 0) {
            rows.push_back(row);
            continue;
        }
        const auto original = changes.originals->find(row->rowId);
        if (original == changes.originals->end())
            continue;
        const std::optional<Record> before =
            Record::fromPacked(original->second, row->fieldCount());
        // An original that cannot be unpacked counts as changed, so its key is checked too. The
        // raw bytes are compared, so a difference in blanks alone also makes a key new.
        if (!before ||
            std::any_of(changes.uniqueKey.begin(), changes.uniqueKey.end(),
                        [&](int field) { return before->raw(field) != row->raw(field); }))
            rows.push_back(row);
    }
    return rows;
}

void keyTaken(const QString& where, const std::vector<FieldDef>& fields,
              const std::vector<int>& key, const Record& row) {
    QStringList values;
    for (int field : key)
        values << QStringLiteral("%1 %2").arg(fields[size_t(field)].name,
                                              QString::fromUtf8(row.raw(field)).trimmed());
    // The key needs at least one field, since takeLast requires a list that is not empty. Three
    // values read as "A 1, B 2 and C 3", a single one stands alone.
    const QString last = values.takeLast();
    const QString named = values.isEmpty()
                              ? last
                              : values.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    throw KeyTakenError(WithNothingSaved(
        QStringLiteral("\"%1\" holds another row with %2: another program may have added it "
                       "since it was read here. The table was read again.")
            .arg(where, named)));
}

void writtenSinceMadeAnew(const QString& where) {
    throw ConflictError(WithNothingSaved(QStringLiteral("\"%1\" was written by another program "
                                                        "since this table was made anew.")
                                             .arg(where)));
}

} // namespace store::conflict
