#pragma once

#include <QLocale>
#include <QString>

// The locale for numbers and money: the user's, except that a bare "C" or "POSIX" system
// (as on a plain Linux machine) counts as United States English, the program's home.
QLocale dealerLocale();

// A number in the locale's general form: no digit grouping, no trailing zeros, "0" for zero.
QString generalNumberText(double value);
