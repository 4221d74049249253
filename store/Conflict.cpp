#include "store/Conflict.h"

#include "store/Error.h"
#include "store/Record.h"

#include <QStringList>
#include <optional>

namespace store::conflict {
namespace {

// A few texts of the row, enough for the user to recognise it.
QString rowSummary(const QByteArray& packed, int fieldCount) {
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

void writtenSinceMadeAnew(const QString& where) {
    throw ConflictError(WithNothingSaved(QStringLiteral("\"%1\" was written by another program "
                                                        "since this table was made anew.")
                                             .arg(where)));
}

} // namespace store::conflict
