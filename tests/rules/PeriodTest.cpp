#include "rules/Period.h"

#include "rules/PeriodSales.h"
#include "tests/rules/RulesFixture.h"
#include "tests/support/SampleSale.h"

namespace {

class PeriodText : public RulesFixture {};

// Rows with a null party expect no period, and their remaining fields are not looked at. In the
// short form any month of a period will do: GA 2016-02 lies in the quarter from January to March
// and gives code 15. The history form is matched strictly, down to the two blanks after the state.
struct ParseCase {
    const char* text;
    const char* storeId; // for "ST YYYY-MM"
    // The period read, or nullptr for none.
    const char* party;
    const char* state;
    const char* fertYear;
    const char* period;
    const char* historyText;
};

// Alabama reports monthly, Georgia quarterly, both from July.
const ParseCase kCases[] = {
    {"0S1001 in AL  Jul 1, 2015 - Jul 31, 2015", "", "0S1001", "AL", "1516", "01",
     "0S1001 in AL  Jul 1, 2015 - Jul 31, 2015"},
    {"0S1001 in AL  Jun 1, 2016 - Jun 30, 2016", "", "0S1001", "AL", "1516", "12",
     "0S1001 in AL  Jun 1, 2016 - Jun 30, 2016"},
    {"123456 in GA  Oct 1, 2015 - Dec 31, 2015", "", "123456", "GA", "1516", "14",
     "123456 in GA  Oct 1, 2015 - Dec 31, 2015"},
    // A text of another frequency than the state's now names a period of the months it spans,
    // as the sales recorded under the rule before lie in.
    {"0S1001 in GA  Jul 1, 2015 - Jul 31, 2015", "", "0S1001", "GA", "1516", "01",
     "0S1001 in GA  Jul 1, 2015 - Jul 31, 2015"},
    {"0S1001 in AL  Jul 1, 2015 - Sep 30, 2015", "", "0S1001", "AL", "1516", "13",
     "0S1001 in AL  Jul 1, 2015 - Sep 30, 2015"},
    {"AL 2015-07", "0S1001", "0S1001", "AL", "1516", "01",
     "0S1001 in AL  Jul 1, 2015 - Jul 31, 2015"},
    {"GA 2016-02", "0S1002", "0S1002", "GA", "1516", "15",
     "0S1002 in GA  Jan 1, 2016 - Mar 31, 2016"},
    {"AL 2015-07", "", nullptr, nullptr, nullptr, nullptr, nullptr}, // no store
    {"AL 2015-13", "0S1001", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"ZZ 2015-07", "0S1001", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"AL 2115-07", "0S1001", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"AL 1899-07", "0S1001", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"al 2015-07", "0S1001", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"0S1001 in AL  Jux 1, 2015 - Jul 31, 2015", "", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"0S1001 in AL Jul 1, 2015 - Jul 31, 2015", "", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"0S1001 in AL  Jul 1, 2015", "", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"", "0S1001", nullptr, nullptr, nullptr, nullptr, nullptr},
};

class ParsePeriodOf : public PeriodText, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParsePeriodOf, ReadsOnlyWhatNamesAPeriod) {
    const ParseCase& c = GetParam();
    const std::optional<Period> period =
        ParsePeriod(*data, QString::fromUtf8(c.text), QString::fromLatin1(c.storeId));
    if (!c.party) {
        // The message is built only when the check fails, and then there is a period to
        // dereference.
        EXPECT_FALSE(period) << period->historyText.toStdString();
        return;
    }
    ASSERT_TRUE(period);
    EXPECT_EQ(period->storeId, QString::fromLatin1(c.party));
    EXPECT_EQ(period->state, QString::fromLatin1(c.state));
    EXPECT_EQ(period->fertYear, QString::fromLatin1(c.fertYear));
    EXPECT_EQ(period->period, QString::fromLatin1(c.period));
    EXPECT_EQ(period->historyText, QString::fromLatin1(c.historyText));
    // The history text reads back into the same period.
    EXPECT_EQ(ParsePeriod(*data, period->historyText, QString()), period);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParsePeriodOf, ::testing::ValuesIn(kCases));

TEST_F(PeriodText, APeriodKnowsItsDaysWithTheLeapDay) {
    // Counting from July, code 08 is February, and fertilizer year 1516 puts it in 2016, a leap
    // year. The dates and the history text therefore end on different days, so code that selects
    // by day has to use the dates.
    const std::optional<Period> february =
        PeriodOf(*data, QStringLiteral("0S1001"), QStringLiteral("AL"), QStringLiteral("1516"),
                 QStringLiteral("08"));
    ASSERT_TRUE(february);
    EXPECT_EQ(february->first, QDate(2016, 2, 1));
    EXPECT_EQ(february->last, QDate(2016, 2, 29));
    // The history text keeps the 28th, as the history list always showed it.
    EXPECT_EQ(february->historyText, QStringLiteral("0S1001 in AL  Feb 1, 2016 - Feb 28, 2016"));
    // Codes end at 19, so 20 names no period.
    EXPECT_FALSE(PeriodOf(*data, QStringLiteral("0S1001"), QStringLiteral("AL"),
                          QStringLiteral("1516"), QStringLiteral("20")));
}

// A period's own view of the sales leaves the sales table's view and cursor alone, and so does
// finding the stored period of a month, recorded under another rule than the state's now.
TEST_F(PeriodText, ThePeriodsSalesAreAViewOfTheirOwn) {
    for (const char* period : {"01", "01", "02", "16"}) {
        SalesRecord sale = SampleSale();
        sale.STATE = QStringLiteral("AL");
        sale.PERIOD = QString::fromLatin1(period);
        sale.FERTYEAR = QStringLiteral("1516");
        sale.StoreID = QStringLiteral("0S1001");
        AppendSalesRecord(sales(), sale);
    }
    sales().setFilter(QStringLiteral("Period='02'"));
    sales().setFiltered(true);
    sales().first();
    const std::optional<Period> july =
        ParsePeriod(*data, QStringLiteral("AL 2015-07"), QStringLiteral("0S1001"));
    ASSERT_TRUE(july);
    {
        const PeriodSales julySales(*data, *july);
        EXPECT_EQ(julySales.table().recordCount(), 2);
    }
    const std::optional<Period> may =
        ParsePeriod(*data, QStringLiteral("AL 2016-05"), QStringLiteral("0S1001"));
    ASSERT_TRUE(may);
    EXPECT_EQ(may->historyText, QStringLiteral("0S1001 in AL  Apr 1, 2016 - Jun 30, 2016"));
    EXPECT_EQ(sales().recordCount(), 1);
    EXPECT_EQ(sales().filter(), QStringLiteral("Period='02'"));
    EXPECT_EQ(sales().text(u"PERIOD"), QStringLiteral("02"));
}

} // namespace
