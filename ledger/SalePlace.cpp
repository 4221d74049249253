/*
 * Finds a county's row among the rows of its state, by key when the dealer typed a number and
 * otherwise by name. Names are compared after the same shortening on both sides, so neither the
 * typed form nor the table's has to follow one style.
 */
#include "ledger/SalePlace.h"

#include "data/TuData.h"
#include "rules/NumberText.h"
#include "store/Record.h"
#include "store/RowRef.h"

namespace {

// The name without the word that names the kind of county, which exports write or leave out.
QString bareCountyName(const QString& name) {
    static const QString kinds[] = {QStringLiteral(" County"), QStringLiteral(" Parish"),
                                    QStringLiteral(" Borough"), QStringLiteral(" Census Area"),
                                    QStringLiteral(" Municipality")};
    const QString trimmed = name.trimmed();
    // At most one ending comes off, and the space before each kind keeps a name that merely ends
    // in the same letters whole.
    for (const QString& kind : kinds) {
        if (trimmed.endsWith(kind, Qt::CaseInsensitive))
            return trimmed.chopped(kind.size()).trimmed();
    }
    return trimmed;
}

} // namespace

std::optional<ZipPlace> CountyPlace(const TuData& data, const QString& state,
                                    const QString& county) {
    const QString stateId = state.trimmed().toUpper();
    const QString wanted = county.trimmed();
    if (stateId.isEmpty() || wanted.isEmpty() || !data.Counties.active())
        return std::nullopt;
    // Four or more digits are compared as a name, since a county's number in the key has three.
    const bool byNumber = wanted.size() <= 3 && AllDigits(wanted);
    // The key is the state followed by the padded number: "ga" and "67" give "GA067".
    const QString key = stateId + wanted.rightJustified(3, u'0');
    const QString name = bareCountyName(wanted);
    for (const store::Record& found :
         data.Counties.rowsHolding(QStringLiteral("STATEID"), {stateId})) {
        const store::RowRef row(&data.Counties, &found);
        const QString countyKey = row.text(u"COUNTYKEY");
        const QString countyName = row.text(u"COUNTYNAME");
        if (byNumber ? countyKey == key
                     : bareCountyName(countyName).compare(name, Qt::CaseInsensitive) == 0)
            return ZipPlace{{}, {}, countyKey, stateId, countyName};
    }
    return std::nullopt;
}

QString CountyNotFound(const QString& state, const QString& county) {
    return QStringLiteral("County %1 was not found in %2").arg(county, state);
}
