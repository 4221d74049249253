/*
 * Pins down how dates, fertilizer years and two-digit period codes translate into one another. A
 * state's reporting rules, a frequency with the first month of its year, steer nearly every
 * function: a date gives a fertilizer year and a code, and these two give back the range text, the
 * report year and the AgXML months. Tables cover the year from July in full, and further tests
 * repeat the rules for years from October and January. The last part reads rules from the states
 * table, and works out which rule a stored period was recorded under when the state's rule has
 * changed since.
 */
#include "rules/Periods.h"

#include "rules/StateRules.h"
#include "tests/data/DataFixture.h"

#include <gtest/gtest.h>

namespace {

// The second value is the first month of the year counted from zero: 6 is July, 9 October and 0
// January. Month arguments elsewhere in these tests count from 1, so the two must not be mixed.
constexpr ReportingRules monthly{ReportingRules::Monthly, 6};
constexpr ReportingRules quarterly{ReportingRules::Quarterly, 6};
constexpr ReportingRules semiAnnual{ReportingRules::SemiAnnual, 6};
constexpr ReportingRules annual{ReportingRules::Annual, 6};

TEST(FertYearOfDate, TurnsOnTheFirstOfJuly) {
    // Months before July belong to the year that began the summer before: June 30, 2016 lies in
    // 2015-2016 and gives 1516, one day later gives 1617.
    EXPECT_EQ(FertYearOfDate(QDate(2016, 6, 30)), QStringLiteral("1516"));
    EXPECT_EQ(FertYearOfDate(QDate(2016, 7, 1)), QStringLiteral("1617"));
    EXPECT_EQ(FertYearOfDate(QDate(2015, 8, 14)), QStringLiteral("1516"));
    EXPECT_EQ(FertYearOfDate(QDate(2016, 3, 2)), QStringLiteral("1516"));
    EXPECT_EQ(FertYearOfDate(QDate(2009, 12, 31)), QStringLiteral("0910"));
    // Each year is written modulo 100, so 2099-2100 gives 9900. The function itself refuses no
    // date; that is left to SaleDateProblem.
    EXPECT_EQ(FertYearOfDate(QDate(2099, 7, 1)), QStringLiteral("9900"));
}

// The one rule of dates: the years 2000 to 2099, and a fertilizer year within them, so that
// its text names the years of the date and no others.
TEST(SaleDateProblem, KeepsTheDateAndItsFertilizerYearWithinTheYears) {
    // The rows sit on both sides of each limit. With a year from July, July 1, 2000 is the first
    // day taken, because June 30 lies in a year begun in 1999. With a year from January the limits
    // are those of the calendar, and the fertilizer year names one year twice, as in 0000.
    const struct {
        QDate date;
        int begMonth;
        const char* problem; // empty: the date is taken, with this fertilizer year
        const char* fertYear;
    } cases[] = {
        {QDate(2015, 7, 10), 6, "", "1516"},
        {QDate(2000, 7, 1), 6, "", "0001"},
        {QDate(2099, 6, 30), 6, "", "9899"},
        {QDate(2000, 1, 1), 0, "", "0000"},
        {QDate(2099, 12, 31), 0, "", "9999"},
        {QDate(1999, 7, 1), 6, "Date: 1999-07-01 is outside the years 2000 to 2099", ""},
        {QDate(1899, 12, 31), 6, "Date: 1899-12-31 is outside the years 2000 to 2099", ""},
        {QDate(2115, 7, 10), 6, "Date: 2115-07-10 is outside the years 2000 to 2099", ""},
        {QDate(9999, 7, 1), 6, "Date: 9999-07-01 is outside the years 2000 to 2099", ""},
        {QDate(2000, 6, 30), 6,
         "Date: 2000-06-30 lies in the fertilizer year 1999-2000, which begins before 2000", ""},
        {QDate(2099, 7, 1), 6,
         "Date: 2099-07-01 lies in the fertilizer year 2099-2100, which ends after 2099", ""},
        {QDate(2099, 10, 1), 9,
         "Date: 2099-10-01 lies in the fertilizer year 2099-2100, which ends after 2099", ""},
        {QDate(), 6, "Date: there is no date", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(SaleDateProblem(c.date, c.begMonth), QString::fromLatin1(c.problem));
        // A refused date has an empty year in its row and is checked for its message alone.
        if (*c.fertYear) {
            EXPECT_EQ(FertYearOfDate(c.date, c.begMonth), QString::fromLatin1(c.fertYear));
        }
    }
    // The same day is refused above as a sale because its fertilizer year ends in 2100.
    // DateProblem looks at the day alone and takes it.
    EXPECT_EQ(DateProblem(QDate(2099, 7, 1)), QString()) << "a day is not a sale";
}

// One calendar month, counted from 1, with the code it falls under for each frequency that divides
// the year.
struct MonthCase {
    int month;
    const char* monthly;
    const char* quarterly;
    const char* semiAnnual;
};

class PeriodOfMonthTest : public ::testing::TestWithParam<MonthCase> {};

TEST_P(PeriodOfMonthTest, FollowsTheFrequency) {
    const MonthCase& c = GetParam();
    EXPECT_EQ(PeriodOfMonth(monthly, c.month), QString::fromLatin1(c.monthly));
    EXPECT_EQ(PeriodOfMonth(quarterly, c.month), QString::fromLatin1(c.quarterly));
    EXPECT_EQ(PeriodOfMonth(semiAnnual, c.month), QString::fromLatin1(c.semiAnnual));
    // With one period a year, every month gives the same code.
    EXPECT_EQ(PeriodOfMonth(annual, c.month), QStringLiteral("19"));
    // An unknown frequency gives 20, a code that stands for no months; the text functions answer
    // it with an empty text.
    EXPECT_EQ(PeriodOfMonth(ReportingRules{7, 6}, c.month), QStringLiteral("20"));
}

// The codes follow from the months passed since July. March is 8 after it, so it is month 8 + 1 =
// 09, quarter 13 + 8 / 3 = 15 and half-year 17 + 8 / 6 = 18, with the divisions cut to whole
// numbers.
INSTANTIATE_TEST_SUITE_P(
    JulyToJune, PeriodOfMonthTest,
    ::testing::Values(MonthCase{7, "01", "13", "17"}, MonthCase{8, "02", "13", "17"},
                      MonthCase{9, "03", "13", "17"}, MonthCase{10, "04", "14", "17"},
                      MonthCase{11, "05", "14", "17"}, MonthCase{12, "06", "14", "17"},
                      MonthCase{1, "07", "15", "18"}, MonthCase{2, "08", "15", "18"},
                      MonthCase{3, "09", "15", "18"}, MonthCase{4, "10", "16", "18"},
                      MonthCase{5, "11", "16", "18"}, MonthCase{6, "12", "16", "18"}));

TEST(PeriodOfDate, IsThePeriodOfTheDatesMonth) {
    // The code says nothing about the year: 13 names the third quarter of 2015 only together with
    // the fertilizer year 1516 of the same date.
    EXPECT_EQ(PeriodOfDate(quarterly, QDate(2015, 8, 14)), QStringLiteral("13"));
    EXPECT_EQ(PeriodOfDate(quarterly, QDate(2015, 11, 3)), QStringLiteral("14"));
    EXPECT_EQ(PeriodOfDate(monthly, QDate(2016, 3, 2)), QStringLiteral("09"));
}

// Every period of fertilizer year 1516 with its range, its fertilizer year found again from
// the first day's year, and its AgXML months.
struct PeriodCase {
    int period;
    ReportingRules rules;
    const char* range;
    // The last two digits of the year in which the period begins: 15 for July to December 2015, 16
    // for January to June 2016.
    int firstYy;
    const char* reportYear;
    const char* from;
    const char* thru;
};

class PeriodTextsTest : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(PeriodTextsTest, NameTheMonthsOfThePeriod) {
    const PeriodCase& c = GetParam();
    const QString range = PeriodRangeText(c.rules, c.period, u"1516");
    EXPECT_EQ(range, QString::fromLatin1(c.range));
    // The width is fixed because each period begins on a one-digit day and ends on a two-digit
    // one: 11 characters, 3 for the dash with its blanks, and 12. Code that cuts the text by
    // position, as a test below does, relies on it.
    EXPECT_EQ(range.size(), 26);
    // The way back: the code and the year of the first day are enough to find the fertilizer year
    // again.
    EXPECT_EQ(FertYearOfPeriod(c.rules, c.period, c.firstYy), QStringLiteral("1516"));
    const QString year = ReportYearOf(c.rules, u"1516", c.period);
    EXPECT_EQ(year, QString::fromLatin1(c.reportYear));
    EXPECT_EQ(FromMonthOf(c.rules, year, c.period), QString::fromLatin1(c.from));
    // The year passed in is the one the period begins in. A period that crosses the new year must
    // step up by itself: for code 19 the year is 2015 and the last month 2016-06.
    EXPECT_EQ(ThruMonthOf(c.rules, year, c.period), QString::fromLatin1(c.thru));
}

// February ends on the 28th in the range text although 2016 is a leap year; the text is not the
// place to get a period's true last day from.
INSTANTIATE_TEST_SUITE_P(
    FertilizerYear1516, PeriodTextsTest,
    ::testing::Values(
        PeriodCase{1, monthly, "Jul 1, 2015 - Jul 31, 2015", 15, "2015", "2015-07", "2015-07"},
        PeriodCase{2, monthly, "Aug 1, 2015 - Aug 31, 2015", 15, "2015", "2015-08", "2015-08"},
        PeriodCase{3, monthly, "Sep 1, 2015 - Sep 30, 2015", 15, "2015", "2015-09", "2015-09"},
        PeriodCase{4, monthly, "Oct 1, 2015 - Oct 31, 2015", 15, "2015", "2015-10", "2015-10"},
        PeriodCase{5, monthly, "Nov 1, 2015 - Nov 30, 2015", 15, "2015", "2015-11", "2015-11"},
        PeriodCase{6, monthly, "Dec 1, 2015 - Dec 31, 2015", 15, "2015", "2015-12", "2015-12"},
        PeriodCase{7, monthly, "Jan 1, 2016 - Jan 31, 2016", 16, "2016", "2016-01", "2016-01"},
        PeriodCase{8, monthly, "Feb 1, 2016 - Feb 28, 2016", 16, "2016", "2016-02", "2016-02"},
        PeriodCase{9, monthly, "Mar 1, 2016 - Mar 31, 2016", 16, "2016", "2016-03", "2016-03"},
        PeriodCase{10, monthly, "Apr 1, 2016 - Apr 30, 2016", 16, "2016", "2016-04", "2016-04"},
        PeriodCase{11, monthly, "May 1, 2016 - May 31, 2016", 16, "2016", "2016-05", "2016-05"},
        PeriodCase{12, monthly, "Jun 1, 2016 - Jun 30, 2016", 16, "2016", "2016-06", "2016-06"},
        PeriodCase{13, quarterly, "Jul 1, 2015 - Sep 30, 2015", 15, "2015", "2015-07", "2015-09"},
        PeriodCase{14, quarterly, "Oct 1, 2015 - Dec 31, 2015", 15, "2015", "2015-10", "2015-12"},
        PeriodCase{15, quarterly, "Jan 1, 2016 - Mar 31, 2016", 16, "2016", "2016-01", "2016-03"},
        PeriodCase{16, quarterly, "Apr 1, 2016 - Jun 30, 2016", 16, "2016", "2016-04", "2016-06"},
        PeriodCase{17, semiAnnual, "Jul 1, 2015 - Dec 31, 2015", 15, "2015", "2015-07", "2015-12"},
        PeriodCase{18, semiAnnual, "Jan 1, 2016 - Jun 30, 2016", 16, "2016", "2016-01", "2016-06"},
        PeriodCase{19, annual, "Jul 1, 2015 - Jun 30, 2016", 15, "2015", "2015-07", "2016-06"}));

TEST(FertYearOfPeriod, WritesBothYearsWithTwoDigits) {
    EXPECT_EQ(FertYearOfPeriod(monthly, 1, 5), QStringLiteral("0506"));
    // Quarter 15 begins in January 2010 and so belongs to the year begun in 2009. The result is
    // 0910, with the zero kept in front of the 9.
    EXPECT_EQ(FertYearOfPeriod(quarterly, 15, 10), QStringLiteral("0910"));
}

TEST(PeriodTexts, ACodeWithoutMonthsGivesEmptyTexts) {
    // Both ends are tried: codes run from 1 to 19, and 20 and 0 lie just outside. The answer is an
    // empty text and not an exception, so callers have to test for it.
    EXPECT_EQ(PeriodRangeText(monthly, 20, u"1516"), QString());
    EXPECT_EQ(FertYearOfPeriod(monthly, 0, 15), QString());
    EXPECT_EQ(FromMonthOf(monthly, u"2015", 20), QString());
    EXPECT_EQ(ThruMonthOf(monthly, u"2015", 20), QString());
}

TEST(FromMonthOf, GivesNothingForACodeOfAnotherFrequency) {
    // The code must belong to the frequency of the rules. 13 is a valid quarter, but under monthly
    // rules it gives nothing, and an unknown frequency such as 9 matches no code at all.
    EXPECT_EQ(FromMonthOf(monthly, u"2015", 13), QString());
    EXPECT_EQ(ThruMonthOf(quarterly, u"2015", 1), QString());
    EXPECT_EQ(FromMonthOf(annual, u"2015", 17), QString());
    EXPECT_EQ(FromMonthOf(ReportingRules{9, 6}, u"2015", 1), QString());
}

TEST(MonthOfAbbrev, KnowsTheTwelveAbbreviationsInTheirExactCase) {
    const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Months count from 1 and the array from 0. Zero is therefore free to mean that the text is no
    // month, which the lines below expect for other cases, full names and an empty text.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(MonthOfAbbrev(QString::fromLatin1(names[m - 1])), m);
    EXPECT_EQ(MonthOfAbbrev(u"jan"), 0);
    EXPECT_EQ(MonthOfAbbrev(u"JAN"), 0);
    EXPECT_EQ(MonthOfAbbrev(u"January"), 0);
    EXPECT_EQ(MonthOfAbbrev(u""), 0);
}

TEST(ReportYearOf, PutsTheEarlyPeriodsInTheFirstYear) {
    // The year follows from where the code lies in the year, so the monthly rules passed here
    // accept quarters and halves too, unlike FromMonthOf. Code 19 begins in July and takes the
    // first year, though it ends in the second.
    for (int p : {1, 6, 13, 14, 17, 19})
        EXPECT_EQ(ReportYearOf(monthly, u"1516", p), QStringLiteral("2015")) << p;
    for (int p : {7, 12, 15, 16, 18})
        EXPECT_EQ(ReportYearOf(monthly, u"1516", p), QStringLiteral("2016")) << p;
}

// A state whose year starts in October (BegMonth 9): every rule counts from October.
TEST(OtherFirstMonth, EveryRuleCountsFromTheStatesFirstMonth) {
    // With a year from October the same codes name other months: 01 is October, 12 is September,
    // and the second quarter, 14, begins in January.
    const ReportingRules octMonthly{ReportingRules::Monthly, 9};
    const ReportingRules octQuarterly{ReportingRules::Quarterly, 9};
    const ReportingRules octHalves{ReportingRules::SemiAnnual, 9};

    // The turn of the year moves with the first month: September 30 is now the last day of 1415,
    // where a year from July would already give 1516.
    EXPECT_EQ(FertYearOfDate(QDate(2015, 9, 30), 9), QStringLiteral("1415"));
    EXPECT_EQ(FertYearOfDate(QDate(2015, 10, 1), 9), QStringLiteral("1516"));
    EXPECT_EQ(PeriodOfMonth(octMonthly, 10), QStringLiteral("01"));
    EXPECT_EQ(PeriodOfMonth(octMonthly, 9), QStringLiteral("12"));
    EXPECT_EQ(PeriodOfMonth(octQuarterly, 12), QStringLiteral("13"));
    EXPECT_EQ(PeriodOfMonth(octQuarterly, 1), QStringLiteral("14"));
    EXPECT_EQ(PeriodOfMonth(octHalves, 3), QStringLiteral("17"));
    EXPECT_EQ(PeriodOfMonth(octHalves, 4), QStringLiteral("18"));

    // Each month's period leads back to the month and to its fertilizer year.
    for (int month = 1; month <= 12; ++month) {
        // Each date lies in 2016, but January to September belong to 1516 and October to December
        // to 1617. September gives code 12 and October code 01, and both must still lead back to
        // 2016.
        const QDate date(2016, month, 15);
        const QString fy = FertYearOfDate(date, 9);
        const int period = PeriodOfMonth(octMonthly, month).toInt();
        const QString range = PeriodRangeText(octMonthly, period, fy);
        EXPECT_EQ(MonthOfAbbrev(range.left(3)), month) << range.toStdString();
        // Relies on the fixed layout of the range text: three letters, a blank, the day 1, a comma
        // and a blank put the first year at position 7.
        EXPECT_EQ(range.mid(7, 4), QStringLiteral("2016")) << range.toStdString();
        // 16 is the year of the period's first day, the same for all twelve months, so the
        // fertilizer year has to come from the code and the first month.
        EXPECT_EQ(FertYearOfPeriod(octMonthly, period, 16), fy) << month;
        const QString year = ReportYearOf(octMonthly, fy, period);
        EXPECT_EQ(year, QStringLiteral("2016"));
        EXPECT_EQ(FromMonthOf(octMonthly, year, period),
                  QStringLiteral("2016-%1").arg(month, 2, 10, QLatin1Char('0')));
    }

    EXPECT_EQ(PeriodRangeText(octQuarterly, 14, u"1516"),
              QStringLiteral("Jan 1, 2016 - Mar 31, 2016"));
    // This half-year crosses the new year, which none does when the year starts in July, so the
    // two ends of the text need different years.
    EXPECT_EQ(PeriodRangeText(octHalves, 17, u"1516"),
              QStringLiteral("Oct 1, 2015 - Mar 31, 2016"));
    EXPECT_EQ(FromMonthOf(octHalves, ReportYearOf(octHalves, u"1516", 17), 17),
              QStringLiteral("2015-10"));
    // The report year is 2015, where the period begins, and the last month still has to land in
    // 2016.
    EXPECT_EQ(ThruMonthOf(octHalves, ReportYearOf(octHalves, u"1516", 17), 17),
              QStringLiteral("2016-03"));
}

TEST(OtherFirstMonth, AYearFromJanuaryIsOneCalendarYear) {
    const ReportingRules january{ReportingRules::Quarterly, 0};
    // A year from January never reaches into the next, so both halves of its text are the same:
    // 1616 and not 1617.
    EXPECT_EQ(FertYearOfDate(QDate(2016, 1, 1), 0), QStringLiteral("1616"));
    EXPECT_EQ(FertYearOfDate(QDate(2016, 12, 31), 0), QStringLiteral("1616"));
    // November is 10 months after January, and 10 / 3 gives 3 whole quarters, so the code is 13 +
    // 3 = 16.
    EXPECT_EQ(PeriodOfMonth(january, 11), QStringLiteral("16"));
    EXPECT_EQ(PeriodRangeText(january, 16, u"1616"), QStringLiteral("Oct 1, 2016 - Dec 31, 2016"));
    EXPECT_EQ(FertYearOfPeriod(january, 16, 16), QStringLiteral("1616"));
    EXPECT_EQ(ReportYearOf(january, u"1616", 16), QStringLiteral("2016"));
}

class StateRulesTest : public DataFixture {};

TEST_F(StateRulesTest, SelectingAStateMovesTheCursorAndGivesItsRules) {
    auto data = start();
    // The rules are read from the current record, so a state has to be selected, and found, before
    // ReportingRulesOf is called.
    ASSERT_TRUE(SelectState(data->cStates, QStringLiteral("GA")));
    EXPECT_EQ(data->cStates.text(u"STATEID"), QStringLiteral("GA"));
    const ReportingRules georgia = ReportingRulesOf(data->cStates.current());
    EXPECT_EQ(georgia.reportBy, ReportingRules::Quarterly);
    EXPECT_EQ(georgia.begMonth, 6);
    // November falls into the second quarter of a year from July, code 14, so the rules read from
    // the table give October to December.
    EXPECT_EQ(PeriodRangeText(georgia, PeriodOfMonth(georgia, 11).toInt(), u"1516"),
              QStringLiteral("Oct 1, 2015 - Dec 31, 2015"));

    // The state's code is matched in its exact case, and a search that finds nothing leaves the
    // cursor where it was. Callers must check the result, or they go on with the rules of the
    // state selected before.
    EXPECT_FALSE(SelectState(data->cStates, QStringLiteral("ga")));
    EXPECT_EQ(data->cStates.text(u"STATEID"), QStringLiteral("GA"));
    ASSERT_TRUE(SelectState(data->cStates, QStringLiteral("AL")));
    EXPECT_EQ(ReportingRulesOf(data->cStates.current()).reportBy, ReportingRules::Monthly);
}

TEST_F(StateRulesTest, AClosedStatesTableIsOpenedFirst) {
    auto data = start();
    // SelectState has to open the table itself; its callers need not know whether it is open.
    data->cStates.close();
    ASSERT_TRUE(SelectState(data->cStates, QStringLiteral("TX")));
    EXPECT_EQ(data->cStates.text(u"STATENAME"), QStringLiteral("Texas"));
}

TEST(SaleDateText, IsTheDateAsEightDigitsAndReadsBack) {
    // The conversion does not apply the limits for sales: 1900 is written and read back, though it
    // lies outside the years 2000 to 2099. A null date and the empty text stand for each other in
    // both directions.
    const std::pair<QDate, const char*> cases[] = {
        {QDate(2015, 7, 10), "20150710"},
        {QDate(1900, 1, 1), "19000101"},
        {QDate(2099, 12, 31), "20991231"},
        {QDate(), ""},
    };
    for (const auto& [date, text] : cases) {
        EXPECT_EQ(SaleDateText(date), QString::fromLatin1(text));
        EXPECT_EQ(SaleDateOf(QString::fromLatin1(text)), date);
    }
    // Eight digits are not enough: month 13 is no date, and the result is an invalid QDate that
    // the caller has to test for.
    EXPECT_FALSE(SaleDateOf(QStringLiteral("20151310")).isValid());
}

struct StoredRuleCase {
    const char* name;
    // The state's rule as it is today, which may differ from the one the period was stored under.
    ReportingRules now;
    int period;
    const char* fertYear;
    // A date of one of the period's sales, or a null date when there is none to go by.
    QDate saleDate;
    ReportingRules recorded;
};

// The rule a stored period was recorded under: its code tells the frequency; the first month
// is the state's now unless the fertilizer year or a sale's date says otherwise.
TEST(RulesOfStoredPeriod, TellTheFrequencyByTheCodeAndTheFirstMonthByWhatFits) {
    using R = ReportingRules;
    // The two halves of the year text decide first: 1616 can only start in January, and 1516
    // cannot, so a state now on calendar years falls back to July. Then a sale's date may overrule
    // the state's first month: July 10, 2015 in period 1 of 1516 does not fit a year from October,
    // where period 1 is October, but fits one from July. Without a date the first month of today
    // stays, and code 20, which has no months, returns today's rule unchanged.
    const StoredRuleCase cases[] = {
        {"monthly now quarterly", {R::Quarterly, 6}, 1, "1516", {}, {R::Monthly, 6}},
        {"quarterly now monthly", {R::Monthly, 6}, 13, "1516", {}, {R::Quarterly, 6}},
        {"a calendar year now", {R::Quarterly, 0}, 1, "1516", {}, {R::Monthly, 6}},
        {"a calendar year before", {R::Monthly, 6}, 7, "1616", {}, {R::Monthly, 0}},
        {"October now, July by the date",
         {R::Monthly, 9},
         1,
         "1516",
         {2015, 7, 10},
         {R::Monthly, 6}},
        {"October now, no date", {R::Monthly, 9}, 1, "1516", {}, {R::Monthly, 9}},
        {"October now and by the date",
         {R::Monthly, 9},
         1,
         "1516",
         {2015, 10, 10},
         {R::Monthly, 9}},
        {"a half-year", {R::Annual, 6}, 18, "1516", {2016, 3, 1}, {R::SemiAnnual, 6}},
        {"no months", {R::Monthly, 6}, 20, "1516", {}, {R::Monthly, 6}},
    };
    for (const StoredRuleCase& c : cases) {
        const ReportingRules r =
            RulesOfStoredPeriod(c.now, c.period, QString::fromLatin1(c.fertYear), c.saleDate);
        EXPECT_EQ(r.reportBy, c.recorded.reportBy) << c.name;
        EXPECT_EQ(r.begMonth, c.recorded.begMonth) << c.name;
    }
}

} // namespace

TEST(PeriodCodesOf, ListsEachFrequencysCodesInTheOrderOfTheYear) {
    // No code occurs under two frequencies: 1 to 12, 13 to 16, 17 to 18 and 19 do not overlap. A
    // stored code can therefore tell its frequency by itself, which RulesOfStoredPeriod depends
    // on.
    EXPECT_EQ(PeriodCodesOf(ReportingRules::Monthly),
              (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(PeriodCodesOf(ReportingRules::Quarterly), (QList<int>{13, 14, 15, 16}));
    EXPECT_EQ(PeriodCodesOf(ReportingRules::SemiAnnual), (QList<int>{17, 18}));
    EXPECT_EQ(PeriodCodesOf(ReportingRules::Annual), (QList<int>{19}));
    EXPECT_EQ(PeriodCodesOf(4), QList<int>()) << "an unknown frequency has no periods";
}
