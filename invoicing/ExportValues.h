#pragma once

#include "invoicing/SalesMapping.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The values of an export's columns as invoicing systems write them, turned into what a sale
// takes. Each reads its value and says what is wrong with it; the sale's own values (ZIP code,
// nutrients, tons, codes) are then checked by the ledger alone.

// The letters and digits of a text in lower case: how a heading or a word of an export is
// compared ("Inv. #" is "inv", "Non-farm" is "nonfarm").
QString SpellingKey(QStringView text);

// Empty for a date format QDate can read days, months and years with, else why not.
QString DateFormatProblem(const QString& format);
// The date of a text in the format; a format with a two-digit year ("yy") reads 2000 to 2099.
// Nothing when the text is not a date of that form.
std::optional<QDate> ReadExportDate(QStringView text, const QString& format);
// The first of the common formats (ISO, US with slashes, ...) that reads every date; nothing
// when none does or there are none.
std::optional<QString> DateFormatReading(const QStringList& dates);

// An amount with thousands separators in their places ("1,234.5") without them; any other
// text as it is.
QString WithoutGrouping(QStringView text);

// Empty for a weight in pounds (a bag's, a gallon's) above 0 with up to 6 decimals, else why
// not.
QString PoundsProblem(const QString& pounds);

// A quantity in its unit as tons with the three decimals the sales table keeps. Tons are given
// to the ledger as written (without thousands separators), so that the one check of a
// quantity refuses what does not fit; pounds, hundredweight, bags and gallons (the last two
// times `poundsPerUnit`) are turned into tons exactly and rounded to the nearest thousandth of
// a ton (2 pounds), halves up. Throws store::Error when the quantity or the weight is not an
// amount, or a bag or gallon has no weight.
struct TonsOfQuantity {
    QString tons;
    bool rounded = false; // the exact tons had more than three decimals
};
TonsOfQuantity TonsOf(QStringView quantity, QuantityUnit unit, QStringView poundsPerUnit);

// The unit of a name or an abbreviation invoices use ("TN", "lbs", "CWT", "bg", "GAL"),
// letter case ignored; nothing for another text.
std::optional<QuantityUnit> UnitNamed(QStringView text);

// 0 bag, 1 bulk, 2 liquid, as the sale takes them, for the words and codes exports give
// ("Bag", "BAGGED", "Bulk", "Liquid", "1", "2", "3"); nothing for another text.
std::optional<int> ContainerNamed(QStringView text);
// "bag", "bulk", "liquid"
QString ContainerName(int container);
// 0 farm, 1 non-farm ("Farm", "Non-farm", "1", "2", "lawn", "turf", "garden").
std::optional<int> UseNamed(QStringView text);
// Yes or no, as exports write it ("Y", "yes", "true", "1", "taxable"; "N", "no", "exempt").
std::optional<bool> YesOrNo(QStringView text);

// The five-digit ZIP code of a ZIP+4 code ("40507-1234" and "405071234" give "40507"); any
// other text as it is, for the ledger to check.
QString FiveDigitZip(QStringView text);
