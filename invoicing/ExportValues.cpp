/*
 * Turns the text of an export's columns into the values a sale takes: dates, tons, codes, yes or
 * no, ZIP codes. The readers of words share one path: the text is reduced to its letters and
 * digits and looked up in a list of words set between bars. Weights and quantities that need
 * converting share another: thousands separators are dropped and the text becomes a whole number
 * of millionths, so that the multiplication is exact. A word or date that is not recognised comes
 * back as no value, while an amount that cannot be read throws store::Error out of TonsOf().
 */
#include "invoicing/ExportValues.h"

#include "rules/NumberText.h"
#include "store/Error.h"

#include <QRegularExpression>

namespace {

// The amounts of a quantity and a weight as whole millionths.
constexpr int amountWidth = 18;
constexpr int amountDecimals = 6;
constexpr qint64 million = 1000000;

// ZeroFillChecked() gives a run of digits whose last six are the decimals, so "12.5" becomes
// 12500000. Eighteen digits stay within a qint64.
qint64 millionths(QStringView text, AmountSign sign) {
    return ZeroFillChecked(WithoutGrouping(text), amountWidth, amountDecimals, sign).toLongLong();
}

bool twoDigitYear(const QString& format) {
    return format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyyy"));
}

// The bars make the match one of a whole word: "ton" is sought as "|ton|", which does not occur in
// "|tons|". A text without letters or digits leaves just the two bars, and the size test turns it
// away.
bool among(QStringView text, const char* words) {
    const QString k = u'|' + SpellingKey(text) + u'|';
    return k.size() > 2 && QLatin1StringView(words).contains(k);
}

} // namespace

QString SpellingKey(QStringView text) {
    QString key;
    for (QChar c : text) {
        if (c.isLetterOrNumber())
            key.append(c.toLower());
    }
    return key;
}

QString DateFormatProblem(const QString& format) {
    // Letter case counts: "yyyy-mm-dd" is refused, since it holds no capital M for the month.
    if (!format.contains(u'd') || !format.contains(u'M') || !format.contains(QLatin1String("yy")))
        return QStringLiteral("must give the day (d), month (M) and year (yy or yyyy), as "
                              "\"yyyy-MM-dd\" or \"M/d/yyyy\"");
    return {};
}

std::optional<QDate> ReadExportDate(QStringView text, const QString& format) {
    QDate date = QDate::fromString(text.trimmed().toString(), format);
    if (!date.isValid())
        return std::nullopt;
    // QDate reads a two-digit year as one of the 1900s: "24" gives 1924, and the added century
    // makes it 2024.
    if (twoDigitYear(format) && date.year() < 2000)
        date = date.addYears(100);
    return date;
}

std::optional<QString> DateFormatReading(const QStringList& dates) {
    static const char* const formats[] = {"yyyy-MM-dd", "yyyy-M-d", "M/d/yyyy",    "M/d/yy",
                                          "yyyyMMdd",   "yyyy/M/d", "M-d-yyyy",    "d.M.yyyy",
                                          "d-MMM-yyyy", "d-MMM-yy", "MMM d, yyyy", "MMMM d, yyyy"};
    if (dates.isEmpty())
        return std::nullopt;
    for (const char* f : formats) {
        const QString format = QString::fromLatin1(f);
        // One date that does not fit rules a format out. When several fit, the order of the list
        // decides: "2024-03-05" suits the first two and gives "yyyy-MM-dd".
        if (std::all_of(dates.begin(), dates.end(),
                        [&](const QString& d) { return ReadExportDate(d, format).has_value(); }))
            return format;
    }
    return std::nullopt;
}

QString WithoutGrouping(QStringView text) {
    static const QRegularExpression grouped(QStringLiteral("^\\d{1,3}(,\\d{3})+(\\.\\d*)?$"));
    const QString trimmed = text.trimmed().toString();
    // The commas go only when the groups are complete: "12,34" keeps its comma, for the check of
    // the amount to refuse.
    if (!trimmed.contains(u',') || !grouped.match(trimmed).hasMatch())
        return trimmed;
    QString plain = trimmed;
    return plain.remove(u',');
}

QString PoundsProblem(const QString& pounds) {
    try {
        // Read the same way as in TonsOf(), so a weight accepted here is accepted there too.
        millionths(pounds, AmountSign::Positive);
    } catch (const store::Error& e) {
        return e.message();
    }
    return {};
}

TonsOfQuantity TonsOf(QStringView quantity, QuantityUnit unit, QStringView poundsPerUnit) {
    if (unit == QuantityUnit::Tons)
        return {WithoutGrouping(quantity), false};
    // Pounds per unit, in millionths.
    qint64 weight = million;
    if (unit == QuantityUnit::Hundredweight)
        weight = 100 * million;
    if (unit == QuantityUnit::Bags || unit == QuantityUnit::Gallons) {
        if (poundsPerUnit.trimmed().isEmpty())
            throw store::Error(unit == QuantityUnit::Bags
                                   ? QStringLiteral("a quantity in bags needs the bag's weight in "
                                                    "pounds, from the product or the mapping")
                                   : QStringLiteral("a quantity in gallons needs the pounds of a "
                                                    "gallon, from the product or the mapping"));
        try {
            weight = millionths(poundsPerUnit, AmountSign::Positive);
        } catch (const store::Error& e) {
            throw store::Error(QStringLiteral("pounds per unit: %1").arg(e.message()));
        }
    }
    // Both factors can have 18 digits and their product 36, more than 64 bits hold but within an
    // __int128.
    const qint64 amount = millionths(quantity, AmountSign::ZeroAllowed);
    // Thousandths of a ton: amount x weight / 10^12 pounds, a ton being 2,000 pounds.
    const __int128 exact = __int128(amount) * weight;
    // The product counts millionths of millionths of a pound, and 2 x 10^12 of them make the two
    // pounds of a thousandth of a ton. Adding half of that before dividing rounds halves up: 2,501
    // pounds are 1250.5 thousandths, become 1251 and are written "1.251"; the remainder marks them
    // as rounded.
    const __int128 per = __int128(2) * million * million;
    const __int128 thousandths = (exact + per / 2) / per;
    const auto whole = qint64(thousandths / 1000);
    const auto part = int(thousandths % 1000);
    return {QStringLiteral("%1.%2").arg(whole).arg(part, 3, 10, QLatin1Char('0')),
            exact % per != 0};
}

std::optional<QuantityUnit> UnitNamed(QStringView text) {
    if (among(text, "|t|tn|ton|tons|tonnage|"))
        return QuantityUnit::Tons;
    if (among(text, "|lb|lbs|pound|pounds|"))
        return QuantityUnit::Pounds;
    if (among(text, "|cwt|hundredweight|"))
        return QuantityUnit::Hundredweight;
    if (among(text, "|bag|bags|bg|bgs|sack|sacks|sk|"))
        return QuantityUnit::Bags;
    if (among(text, "|gal|gals|gallon|gallons|"))
        return QuantityUnit::Gallons;
    return std::nullopt;
}

std::optional<int> ContainerNamed(QStringView text) {
    // The codes of an export count from 1 and those of a sale from 0, so "2" gives 1, bulk.
    if (among(text, "|1|bag|bags|bagged|bg|sack|sacks|sk|"))
        return 0;
    if (among(text, "|2|bulk|blk|"))
        return 1;
    if (among(text, "|3|liquid|liq|liquids|"))
        return 2;
    return std::nullopt;
}

QString ContainerName(int container) {
    switch (container) {
    case 0:
        return QStringLiteral("bag");
    case 1:
        return QStringLiteral("bulk");
    default:
        return QStringLiteral("liquid");
    }
}

std::optional<int> UseNamed(QStringView text) {
    if (among(text, "|1|farm|ag|agricultural|"))
        return 0;
    if (among(text, "|2|nonfarm|nf|lawn|turf|garden|golf|nursery|specialty|"))
        return 1;
    return std::nullopt;
}

std::optional<bool> YesOrNo(QStringView text) {
    if (among(text, "|y|yes|true|1|t|x|taxable|"))
        return true;
    if (among(text, "|n|no|false|0|f|exempt|nontaxable|"))
        return false;
    return std::nullopt;
}

QString FiveDigitZip(QStringView text) {
    const QStringView zip = text.trimmed();
    if (zip.size() == 10 && zip[5] == u'-' && AllDigits(zip.left(5)) && AllDigits(zip.mid(6)))
        return zip.left(5).toString();
    if (zip.size() == 9 && AllDigits(zip))
        return zip.left(5).toString();
    return zip.toString();
}
