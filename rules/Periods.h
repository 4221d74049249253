#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// Fertilizer years and reporting periods.
//
// A state's reporting year starts in the month after its `BegMonth` (0 = January ... 11 =
// December; 6, July, is the usual value) and runs twelve months. Its fertilizer year text is
// the last two digits of the calendar year of its first month followed by those of its last
// month ("1516" for July 2015 to June 2016). Period codes are two digits: "01" to "12" for
// the months of the year in order (monthly), "13" to "16" for its quarters, "17" and "18" for
// its halves, "19" for the whole year (annual), and "20" for a state whose frequency is
// unknown. Every rule here counts the months from the state's first month.

// The two settings of a state that decide its periods (columns `ReportBy` and `BegMonth` of
// the states table).
struct ReportingRules {
    enum Frequency { Monthly = 0, Quarterly = 1, SemiAnnual = 2, Annual = 3 };
    int reportBy = Monthly; // any other value: the state has no periods (code "20")
    int begMonth = 6;       // month index of the month before the first: 6 starts in July
};

// The years a date may lie in wherever it enters (a sale's date, an imported report's first
// month, the day the due list counts from): a fertilizer year names its years by their last
// two digits, so they lie in one century, this one. The problem of a date outside them,
// or of no date ("Date: 2115-07-10 is outside the years 2000 to 2099"); empty for a good one.
inline constexpr int firstSaleYear = 2000;
inline constexpr int lastSaleYear = 2099;
QString DateProblem(const QDate& date);

// The problem of a date a sale may not carry for a state whose reporting year starts after
// the month index begMonth: DateProblem's, or a fertilizer year reaching out of the years
// ("Date: 2099-07-10 lies in the fertilizer year 2099-2100, which ends after 2099"), whose
// text would name other years; empty for a good one.
QString SaleDateProblem(const QDate& date, int begMonth);

// A sale's date as the sales table stores it, "20150710", and back; an invalid date for a
// text that is not one (a sale read from a report file has none).
QString SaleDateText(const QDate& date);
QDate SaleDateOf(const QString& text);

// The fertilizer year text of a date.
QString FertYearOfDate(const QDate& date, int begMonth = 6);

// The frequency whose periods a code names (01-12 monthly, 13-16 quarterly, 17-18 semi-annual,
// 19 annual); nothing for another code.
std::optional<int> FrequencyOfPeriod(int period);

// The period codes of a frequency in the order of its year; none for an unknown frequency.
QList<int> PeriodCodesOf(int reportBy);

// The rule a stored period was recorded under: the frequency its code names and the first
// month of `now` (the state's rule now), unless that does not fit its fertilizer year text (a
// calendar year such as "1616" begins in January, any other year later) or the date of one of
// its sales, when one is known; then the first month that fits, July before the others. A code
// that names no months keeps the rule now.
ReportingRules RulesOfStoredPeriod(const ReportingRules& now, int period, QStringView fertYear,
                                   const QDate& saleDate = {});

// The period code of a month (1 to 12) for a state.
QString PeriodOfMonth(const ReportingRules& rules, int month);

// The period code of a date for a state.
QString PeriodOfDate(const ReportingRules& rules, const QDate& date);

// The 26-character date-range text of a period of a fertilizer year, as
// "Jul 1, 2015 - Sep 30, 2015" (February always ends on the 28th). Empty for a code that
// names no months.
QString PeriodRangeText(const ReportingRules& rules, int period, QStringView fertYear);

// The fertilizer year text of a period whose first day lies in the two-digit year yy. Empty
// for a code that names no months.
QString FertYearOfPeriod(const ReportingRules& rules, int period, int yy);

// The fertilizer year text of the reporting year whose last month lies in the two-digit year
// yy: "1516" for yy 16 when the year starts in July, "1616" when it starts in January.
QString FertYearEndingIn(const ReportingRules& rules, int yy);

// The month number of "Jan" ... "Dec" (exact letter case), else 0.
int MonthOfAbbrev(QStringView text);

// The four-digit calendar year of the first month of a period of a fertilizer year, as
// "2015"; the year of the AgXML month texts of the period.
QString ReportYearOf(const ReportingRules& rules, QStringView fertYear, int period);

// The year and month of the first or last month of a period as "2015-07", given the year
// of its first month (ReportYearOf). Empty when the code is not one of the state's
// frequency (monthly 1-12, quarterly 13-16, semi-annual 17-18, annual 19).
QString FromMonthOf(const ReportingRules& rules, QStringView year, int period);
QString ThruMonthOf(const ReportingRules& rules, QStringView year, int period);
