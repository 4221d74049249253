#pragma once

#include <QString>
#include <optional>

// The sum of the fee amounts an AgXML tonnage report file carries (every ns1:Fee's
// ns1:MonetaryValue), read as a stream; nothing when the file cannot be read or a fee amount is
// not a number.
std::optional<double> FeeTotalOfFile(const QString& path);
