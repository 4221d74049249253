#pragma once

#include <QDateTime>
#include <QString>

// A zero-filled number text with `decimals` implied decimals as the plain decimal text an
// AgXML report carries: "0150" with 2 gives "1.50", "005" with 1 gives ".5", "100" with 1
// gives "10", an empty or blank text gives "0".
QString AgXMLDecimal(const QString& text, int decimals);

// The material code as a report carries it: at most two leading zeros removed while more
// than one character is left ("001" gives "1", "000" gives "0", "100" stays "100").
QString AgXMLProductCode(const QString& fertCode);

// A date and time in the report's form with its offset from UTC:
// 2015-10-05T14:30:15.123-05:00, or ...Z when the offset is zero.
QString AgXMLDateTime(const QDateTime& dateTime);
// The local date and time now, in that form.
QString AgXMLNow();

// An amount as a report's decimal text: at most 15 significant digits, no exponent, no digit
// grouping, "." as the decimal point whatever the user's locale ("0.3" for 0.1 + 0.2).
QString AgXMLNumber(double value);
