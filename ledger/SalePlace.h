#pragma once

#include "rules/ZipSearch.h"

#include <QString>
#include <optional>

class TuData;

// The place of a county of a state, read by value from the counties table: the county by its
// number ("67", "067") or by its name, letter case ignored, with or without a last word such
// as "County" or "Parish" ("Fayette", "FAYETTE COUNTY"). The place has no ZIP code or city.
// Nothing for a state or county the tables lack.
std::optional<ZipPlace> CountyPlace(const TuData& data, const QString& state,
                                    const QString& county);

// "County Fayette was not found in KY"
QString CountyNotFound(const QString& state, const QString& county);
