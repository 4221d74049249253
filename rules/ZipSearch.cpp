/*
 * Finds a ZIP code's place, either from the first characters typed or from a whole code, and words
 * it for display. Both searches read a found record through placeOf without moving the ZIP code
 * table's cursor, and give nothing when that table is closed. FindZipCode also selects the state
 * and leaves the county name empty, so CountyText has a name to show only for a place from
 * LookUpZipCode.
 */
#include "rules/ZipSearch.h"

#include "data/TuData.h"
#include "rules/StateRules.h"
#include "store/Record.h"
#include "store/RowRef.h"
#include "store/Table.h"

namespace {

// The place of a row of the ZIP code table; the county name is LookUpZipCode's.
ZipPlace placeOf(const store::Table& zips, const store::Record& found) {
    const store::RowRef row(&zips, &found);
    return {row.text(u"ZIP"), row.text(u"CITY"), row.text(u"CountyKey"), row.text(u"ST"), {}};
}

} // namespace

std::optional<ZipPlace> FindZipCode(TuData& data, const QString& typed) {
    const store::Table& zips = data.ZipCodes;
    if (typed.isEmpty() || !zips.active())
        return std::nullopt;
    // A whole code is its own first match: the file finds it without reading every code.
    store::LocateOptions match;
    // "356" matches the first code beginning with it; "35630" has to match in full.
    match.partialKey = typed.size() != zipCodeLength;
    const std::optional<store::Record> found = zips.findRow(QStringLiteral("ZIP"), typed, match);
    if (!found)
        return std::nullopt;
    const ZipPlace place = placeOf(zips, *found);
    // The result is not checked: when the states table lacks the state, its cursor stays where it
    // was and the place is still returned.
    SelectState(data.cStates, place.state);
    return place;
}

std::optional<ZipPlace> LookUpZipCode(TuData& data, const QString& zip) {
    const store::Table& zips = data.ZipCodes;
    if (zip.isEmpty() || !zips.active())
        return std::nullopt;
    const std::optional<store::Record> found = zips.findRow(QStringLiteral("ZIP"), zip);
    if (!found)
        return std::nullopt;
    ZipPlace place = placeOf(zips, *found);
    if (!data.cCounties.active())
        data.cCounties.open();
    place.countyName = data.cCounties.lookup(QStringLiteral("COUNTYKEY"), place.countyKey,
                                             QStringLiteral("COUNTYNAME"));
    return place;
}

QString CountyText(const ZipPlace& place) {
    QString county = place.countyName.trimmed();
    // Case is ignored, so "LAUDERDALE COUNTY" gets no second "County".
    if (!county.isEmpty() && !county.endsWith(QLatin1String("County"), Qt::CaseInsensitive))
        county += QStringLiteral(" County");
    return county;
}

QString PlaceText(const ZipPlace& place) {
    const QString county = CountyText(place);
    if (place.state.isEmpty())
        return county;
    return county.isEmpty() ? place.state : county + QStringLiteral(", ") + place.state;
}

QString ZipCodeNotFound(const QString& zip) {
    return QStringLiteral("ZIP code %1 was not found").arg(zip);
}
