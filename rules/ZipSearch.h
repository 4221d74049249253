#pragma once

#include <QString>
#include <optional>

class TuData;

// Where a ZIP code lies, as the Start page shows it after the ZIP search.
struct ZipPlace {
    QString zip;
    QString city;
    QString countyKey; // state and county number, "AL077"
    QString state;
    QString countyName; // only from LookUpZipCode
};

// The ZIP search: the place of the first ZIP code (in stored order) that begins with the
// typed text; cStates moves to its state, the ZIP code table's cursor stays. Nothing moves
// and nothing is returned when no ZIP code begins with the text (or it is empty).
std::optional<ZipPlace> FindZipCode(TuData& data, const QString& typed);

// The place of a ZIP code (exact match), found without moving any cursor: the Start page's
// ZIP code, county, state and period stay as they are. Nothing when the table has no such ZIP.
std::optional<ZipPlace> LookUpZipCode(TuData& data, const QString& zip);

// "Lauderdale County" (a name that says County already keeps it as it is; empty without one).
QString CountyText(const ZipPlace& place);
// "Lauderdale County, AL"
QString PlaceText(const ZipPlace& place);

// The length of a whole ZIP code, and the message for one the ZIP code table lacks:
// "ZIP code 99999 was not found".
inline constexpr int zipCodeLength = 5;
QString ZipCodeNotFound(const QString& zip);
