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
};

// The ZIP search: moves the ZIP code table to its first row (in stored order) whose ZIP
// begins with the typed text, so that the county and state views follow it, and moves
// cStates to that row's state. Nothing moves and nothing is returned when no ZIP code
// begins with the text (or it is empty).
std::optional<ZipPlace> FindZipCode(TuData& data, const QString& typed);
