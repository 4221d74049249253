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
