#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Shipper IDs and licence numbers: six decimal digits, as in every report file's name and
// in the fixed-width records ("004711").

// Whether the text is six decimal digits.
bool IsShipperId(QStringView text);

// A typed shipper ID or licence number: one to six digits, zero-filled to six ("4711" gives
// "004711"); nothing for any other text.
std::optional<QString> ShipperIdOfTyped(const QString& typed);

// The six-digit shipper ID of a typed one: 1 to 6 digits, zero-filled to six ("4711" gives
// "004711"). Throws store::Error naming the field otherwise ("Shipper ID: \"12-345\" is not
// 1 to 6 digits").
QString CheckedShipperID(QStringView text);

// The shipper ID typed for the first store: empty (the licence number is not known yet) or
// CheckedShipperID.
QString CheckedSetupShipperID(QStringView text);
