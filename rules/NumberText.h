#pragma once

#include <QString>
#include <QStringView>

// The texts in which sales records keep their numbers and grades. Amounts are stored as
// zero-filled digits with an implied number of decimals ("105" with one decimal is 10.5).
// All of these are plain functions of their arguments.

// Removes leading and trailing blanks and control characters (every character up to 32).
QString TrimmedText(QStringView text);

// True when the text holds nothing but blanks and control characters.
bool IsBlankText(QStringView text);

// The zero-filled number text of an amount typed as text: the digits with the decimal point
// removed, exactly `decimals` digits after where the point was (the fraction is cut, never
// rounded) and leading zeros up to `width` (a minimum: a longer result is not shortened).
// The decimal point is always "."; without a point the trimmed text is kept as it is.
// Throws store::Error ("'1a' is not a valid integer value") when the text before the first
// point is not a whole number.
QString ZeroFill(QStringView text, int width, int decimals);

// Whether every character of the text is a decimal digit 0 to 9 (true for an empty text).
// Inline: the readers of report files ask it of every numeric field.
inline bool AllDigits(QStringView text) {
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Whether an amount may be zero, or must be above it (a quantity).
enum class AmountSign { ZeroAllowed, Positive };

// The one checked conversion of an amount into its number field, wherever the amount enters
// (the sale entry, favourites, the command line and every report file reader): the text,
// trimmed, must be digits with at most one "." (empty counts as 0), its whole part must fit
// the width less the decimals, digits beyond the decimals must be zeros, and a positive
// amount must be above 0. The result is zero-filled to exactly `width` ("2.5" with 9 and 3
// gives "000002500"). Throws store::Error saying why otherwise ("\"100\" is more than 99.9",
// "\"0.0001\" has more than 3 decimals", "\"2,5\" is not a number", a NUL anywhere); nothing
// is cut or rounded: digits beyond the decimals pass only when they are zeros.
QString ZeroFillChecked(QStringView text, int width, int decimals,
                        AmountSign sign = AmountSign::ZeroAllowed);

// The largest amount a field of the width and implied decimals holds, as "999999.999".
QString LargestAmount(int width, int decimals);

// The text trimmed, then cut or filled with blanks on the right to exactly `width`
// characters (empty when width is 0 or less).
QString PadText(QStringView text, int width);

// The decimal text of a zero-filled number text with `decimals` implied decimals, for an edit
// field: "0105" with 2 gives "1.05". Zero, and text that is not a whole number, give "0".
QString ImpliedToDecimal(QStringView text, int decimals);

// The grade text of a product: the whole parts of the N, P and K texts joined by "-"
// ("10.5", ".5", "0" give "10-0-0"). Empty parts count as "0"; nothing else changes.
QString GradeText(QStringView n, QStringView p, QStringView k);
