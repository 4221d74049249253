/*
 * Picks the kind of target for a copy of tables, and holds the rules by which a target is judged:
 * blank, already the copy, or refused.
 */
#include "store/Migration.h"

#include "store/Error.h"

#include <limits>

namespace store {

std::vector<CopiedTable> copyTables(std::vector<std::unique_ptr<TableBackend>> sources,
                                    const QString& toUri) {
    return toUri.isEmpty() ? copyIntoFiles(std::move(sources))
                           : copyIntoDatabase(std::move(sources), toUri);
}

quint64 copyGeneration(quint64 source) {
    // The top bit is dropped so that the number fits a signed 64-bit integer. Since 0 means a
    // blank target, a source at 0 or 2^63 gives 1; one at 2^63 + 5 gives 5.
    const quint64 kept = source & quint64(std::numeric_limits<qint64>::max());
    return kept == 0 ? 1 : kept;
}

bool copiesInto(quint64 target, TableBackend& source, const QString& where) {
    if (target == 0)
        return true;
    // A target at 7 passes as the copy of a source at 7, but is refused once the source is at 8.
    if (source.isBlank() || target != copyGeneration(source.generation()))
        refuseTargetThatHoldsATable(where);
    return false;
}

void refuseTargetThatHoldsATable(const QString& where) {
    throw Error(QStringLiteral("\"%1\" already holds a table: tables are copied only where there "
                               "are none.")
                    .arg(where));
}

void checkCopiedRows(const QString& where, qint64 rows, size_t sourceRows, const QString& source) {
    if (rows != qint64(sourceRows))
        throw Error(QStringLiteral("\"%1\" holds %2 rows after the copy of %3 rows of \"%4\".")
                        .arg(where)
                        .arg(rows)
                        .arg(sourceRows)
                        .arg(source));
}

} // namespace store
