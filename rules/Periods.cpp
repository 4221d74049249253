/*
 * Converts between dates, period codes and fertilizer year texts without keeping any state of its
 * own. The common currency is a month offset, 0 to 11, from the first month of a reporting year:
 * offsetOfMonth turns a calendar month into it, spanOfPeriod turns a period code into a first and
 * last one, and monthOfOffset turns it back. inSecondYear then tells which of the two calendar
 * years an offset falls in, which settles the year digits. RulesOfStoredPeriod works the other way
 * round, trying first months until one reproduces what was stored.
 */
#include "rules/Periods.h"

#include <optional>

namespace {

// Both ends are inclusive, so a single month has first equal to last.
struct MonthSpan {
    int first = 0; // months counted from the first month of the reporting year, 0 to 11
    int last = 0;
};

// PeriodRangeText writes these names and MonthOfAbbrev matches them exactly, so a changed spelling
// alters both the texts written and the texts understood.
const char* const monthAbbrevs[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Each entry has two digits, which helps keep the range text at a fixed width.
const int lastDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Brings any integer into 0 to 11, negative ones too: 12 becomes 0 and -1 becomes 11. The second
// modulo is needed because % keeps the sign of a negative operand in C++.
int normalisedBegMonth(int begMonth) {
    return ((begMonth % 12) + 12) % 12;
}

// Months from the first month of the reporting year to the calendar month (1 to 12).
int offsetOfMonth(int begMonth, int month) {
    return (((month - 1 - normalisedBegMonth(begMonth)) % 12) + 12) % 12;
}

// Calendar month (1 to 12) of a month counted from the first month of the reporting year.
int monthOfOffset(int begMonth, int offset) {
    return (normalisedBegMonth(begMonth) + offset) % 12 + 1;
}

// Whether a month counted from the first month lies in the calendar year after the first.
bool inSecondYear(int begMonth, int offset) {
    return normalisedBegMonth(begMonth) + offset >= 12;
}

// Code 14 gives 3 * 1 = 3 to 5, which is October to December when the year starts in July. Code 20
// and other codes outside 1 to 19 give nothing, and callers must check for that.
std::optional<MonthSpan> spanOfPeriod(int period) {
    if (period >= 1 && period <= 12)
        return MonthSpan{period - 1, period - 1};
    if (period >= 13 && period <= 16)
        return MonthSpan{3 * (period - 13), 3 * (period - 13) + 2};
    if (period == 17)
        return MonthSpan{0, 5};
    if (period == 18)
        return MonthSpan{6, 11};
    if (period == 19)
        return MonthSpan{0, 11};
    return std::nullopt;
}

bool periodBelongsTo(int reportBy, int period) {
    switch (reportBy) {
    case ReportingRules::Monthly:
        return period >= 1 && period <= 12;
    case ReportingRules::Quarterly:
        return period >= 13 && period <= 16;
    case ReportingRules::SemiAnnual:
        return period == 17 || period == 18;
    case ReportingRules::Annual:
        return period == 19;
    default:
        return false;
    }
}

// The modulo wraps across a century instead of printing a sign: -1 gives "99", so a year that
// starts before yy 00 reads "9900".
QString twoDigits(int value) {
    return QStringLiteral("%1").arg(((value % 100) + 100) % 100, 2, 10, QLatin1Char('0'));
}

QString monthDigits(int month) {
    return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

} // namespace

// With begMonth 6, February 2016 has offset 7, and 6 + 7 >= 12 puts it in the second calendar
// year, so the first year is 2015 and the text "1516". The date must be valid, as its month and
// year are used unchecked.
QString FertYearOfDate(const QDate& date, int begMonth) {
    const int offset = offsetOfMonth(begMonth, date.month());
    const int firstYear = inSecondYear(begMonth, offset) ? date.year() - 1 : date.year();
    const int lastYear = inSecondYear(begMonth, 11) ? firstYear + 1 : firstYear;
    return twoDigits(firstYear) + twoDigits(lastYear);
}

QString PeriodOfMonth(const ReportingRules& rules, int month) {
    const int offset = offsetOfMonth(rules.begMonth, month);
    switch (rules.reportBy) {
    case ReportingRules::Monthly:
        return twoDigits(offset + 1);
    case ReportingRules::Quarterly:
        // Integer division groups the offsets in threes: February in a year from July has offset
        // 7, so 7 / 3 + 13 = 15.
        return QString::number(offset / 3 + 13);
    case ReportingRules::SemiAnnual:
        return offset < 6 ? QStringLiteral("17") : QStringLiteral("18");
    case ReportingRules::Annual:
        return QStringLiteral("19");
    default:
        return QStringLiteral("20");
    }
}

std::optional<int> FrequencyOfPeriod(int period) {
    for (const int frequency : {ReportingRules::Monthly, ReportingRules::Quarterly,
                                ReportingRules::SemiAnnual, ReportingRules::Annual}) {
        if (periodBelongsTo(frequency, period))
            return frequency;
    }
    return std::nullopt;
}

QList<int> PeriodCodesOf(int reportBy) {
    QList<int> codes;
    for (int code = 1; code <= 19; ++code) {
        if (periodBelongsTo(reportBy, code))
            codes.append(code);
    }
    return codes;
}

ReportingRules RulesOfStoredPeriod(const ReportingRules& now, int period, QStringView fertYear,
                                   const QDate& saleDate) {
    const std::optional<int> frequency = FrequencyOfPeriod(period);
    if (!frequency)
        return now;
    const bool calendarYear = fertYear.size() == 4 && fertYear.left(2) == fertYear.mid(2, 2);
    const auto fits = [&](int begMonth) {
        // Only a January start keeps all twelve months in one calendar year, so a text such as
        // "1616" leaves begMonth 0 as the sole candidate, and "1516" rules it out.
        if (calendarYear != !inSecondYear(begMonth, 11))
            return false;
        if (!saleDate.isValid())
            return true;
        const ReportingRules rules{*frequency, begMonth};
        // The date must give back both the stored year text and the code. A sale of October 5,
        // 2015 stored as "1516", period 1, fails for July, which gives period 4, and fits begMonth
        // 9.
        return FertYearOfDate(saleDate, begMonth) == fertYear &&
               PeriodOfDate(rules, saleDate).toInt() == period;
    };
    const int july = 6;
    for (const int begMonth : {normalisedBegMonth(now.begMonth), july}) {
        if (fits(begMonth))
            return {*frequency, begMonth};
    }
    for (int begMonth = 0; begMonth < 12; ++begMonth) {
        if (fits(begMonth))
            return {*frequency, begMonth};
    }
    // Nothing fits, for instance when the sale's date contradicts its period; the frequency still
    // comes from the code.
    return {*frequency, normalisedBegMonth(now.begMonth)};
}

QString PeriodOfDate(const ReportingRules& rules, const QDate& date) {
    return PeriodOfMonth(rules, date.month());
}

QString DateProblem(const QDate& date) {
    if (!date.isValid())
        return QStringLiteral("Date: there is no date");
    if (date.year() < firstSaleYear || date.year() > lastSaleYear)
        return QStringLiteral("Date: %1 is outside the years %2 to %3")
            .arg(date.toString(Qt::ISODate), QString::number(firstSaleYear),
                 QString::number(lastSaleYear));
    return {};
}

QString SaleDateProblem(const QDate& date, int begMonth) {
    // This must come first: the arithmetic below relies on a valid month and year.
    if (QString problem = DateProblem(date); !problem.isEmpty())
        return problem;
    const int offset = offsetOfMonth(begMonth, date.month());
    const int firstYear = inSecondYear(begMonth, offset) ? date.year() - 1 : date.year();
    const int lastYear = inSecondYear(begMonth, 11) ? firstYear + 1 : firstYear;
    // March 2000 in a year that starts in July belongs to 1999-2000 and is refused here, though
    // the date itself is in range.
    if (firstYear < firstSaleYear)
        return QStringLiteral("Date: %1 lies in the fertilizer year %2-%3, which begins before %4")
            .arg(date.toString(Qt::ISODate), QString::number(firstYear), QString::number(lastYear),
                 QString::number(firstSaleYear));
    if (lastYear > lastSaleYear)
        return QStringLiteral("Date: %1 lies in the fertilizer year %2-%3, which ends after %4")
            .arg(date.toString(Qt::ISODate), QString::number(firstYear), QString::number(lastYear),
                 QString::number(lastSaleYear));
    return {};
}

QString SaleDateText(const QDate& date) {
    // Written digit by digit: an import of many sales asks this for every one.
    if (!date.isValid() || date.year() < 1000 || date.year() > 9999)
        return {};
    const int number = date.year() * 10000 + date.month() * 100 + date.day();
    QString text(8, u'0');
    // Fills from the last digit to the first. The year check above guarantees exactly eight
    // digits, so no position is left over.
    for (int at = 7, left = number; at >= 0; --at, left /= 10)
        text[at] = QChar(u'0' + left % 10);
    return text;
}

QDate SaleDateOf(const QString& text) {
    return QDate::fromString(text, QStringLiteral("yyyyMMdd"));
}

// Period 15 of "1516" with begMonth 6 spans offsets 6 to 8, both in the second year: "Jan 1, 2016
// - Mar 31, 2016".
QString PeriodRangeText(const ReportingRules& rules, int period, QStringView fertYear) {
    const std::optional<MonthSpan> span = spanOfPeriod(period);
    if (!span)
        return {};
    const QString firstYear = QStringLiteral("20") + fertYear.left(2).toString();
    const QString secondYear = QStringLiteral("20") + fertYear.mid(2, 2).toString();
    const auto yearOf = [&](int offset) {
        return inSecondYear(rules.begMonth, offset) ? secondYear : firstYear;
    };
    const int firstMonth = monthOfOffset(rules.begMonth, span->first);
    const int lastMonth = monthOfOffset(rules.begMonth, span->last);
    return QStringLiteral("%1 1, %2 - %3 %4, %5")
        .arg(QLatin1String(monthAbbrevs[firstMonth - 1]), yearOf(span->first),
             QLatin1String(monthAbbrevs[lastMonth - 1]), QString::number(lastDays[lastMonth - 1]),
             yearOf(span->last));
}

QString FertYearOfPeriod(const ReportingRules& rules, int period, int yy) {
    const std::optional<MonthSpan> span = spanOfPeriod(period);
    if (!span)
        return {};
    // yy is the year of the period's own first month, not of the reporting year's. For period 15,
    // yy 16 and a July start, that month lies in the second year, so the text is "1516".
    const int firstYear = inSecondYear(rules.begMonth, span->first) ? yy - 1 : yy;
    const int lastYear = inSecondYear(rules.begMonth, 11) ? firstYear + 1 : firstYear;
    return twoDigits(firstYear) + twoDigits(lastYear);
}

QString FertYearEndingIn(const ReportingRules& rules, int yy) {
    const int firstYear = inSecondYear(rules.begMonth, 11) ? yy - 1 : yy;
    return twoDigits(firstYear) + twoDigits(yy);
}

int MonthOfAbbrev(QStringView text) {
    for (int i = 0; i < 12; ++i) {
        if (text == QLatin1String(monthAbbrevs[i]))
            return i + 1;
    }
    return 0;
}

QString ReportYearOf(const ReportingRules& rules, QStringView fertYear, int period) {
    const std::optional<MonthSpan> span = spanOfPeriod(period);
    // A code without months keeps to its place in the numbering: 1-6 early, the rest late.
    const bool second = span ? inSecondYear(rules.begMonth, span->first) : period > 6;
    return QStringLiteral("20") + (second ? fertYear.mid(2, 2) : fertYear.left(2)).toString();
}

QString FromMonthOf(const ReportingRules& rules, QStringView year, int period) {
    const std::optional<MonthSpan> span = spanOfPeriod(period);
    // The code must also belong to the state's present frequency: a quarterly code gives an empty
    // text under monthly rules.
    if (!span || !periodBelongsTo(rules.reportBy, period))
        return {};
    return year.toString() + u'-' + monthDigits(monthOfOffset(rules.begMonth, span->first));
}

QString ThruMonthOf(const ReportingRules& rules, QStringView year, int period) {
    const std::optional<MonthSpan> span = spanOfPeriod(period);
    if (!span || !periodBelongsTo(rules.reportBy, period))
        return {};
    // The last month of a period that crosses the turn of the calendar year lies in the next.
    QString thruYear = year.toString();
    bool isNumber = false;
    const int firstYear = year.toInt(&isNumber);
    // The year moves on only if the period itself crosses January. From July, period 19 with
    // "2015" ends in "2016-06", while period 15 with "2016" lies wholly in the second year and
    // ends in "2016-03". A year that is not a number is passed through unchanged.
    if (isNumber &&
        inSecondYear(rules.begMonth, span->last) != inSecondYear(rules.begMonth, span->first))
        thruYear = QString::number(firstYear + 1);
    return thruYear + u'-' + monthDigits(monthOfOffset(rules.begMonth, span->last));
}
