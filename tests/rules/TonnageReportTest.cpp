/*
 * Sales are summed into report rows and printed as fixed-width text. TonnageSums::AddToReport
 * finds or opens the row for a county, product code and grade and adds the tons to its columns;
 * PrintReport then walks the rows in their stored order, writes a total after each run of one
 * county and ends with the state's total. The small formatters for nutrients, grades and amounts
 * are tested first, because the widths of the printed lines rest on them.
 */
#include "rules/TonnageReport.h"

#include "store/Table.h"
#include "tests/rules/RulesFixture.h"

#include <gtest/gtest.h>

namespace {

struct NutrientCase {
    const char* stored;
    const char* text;
};

class NutrientTextTest : public ::testing::TestWithParam<NutrientCase> {};

// Stored nutrients are three digits counting tenths of a percent: 125 is 12.5, 005 is 0.5, and 460
// drops its zero to become 46.
TEST_P(NutrientTextTest, ShowsTheImpliedDecimalOnlyWhenThereIsOne) {
    EXPECT_EQ(NutrientText(QString::fromLatin1(GetParam().stored)),
              QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Stored, NutrientTextTest,
                         ::testing::Values(NutrientCase{"100", "10"}, NutrientCase{"050", "5"},
                                           NutrientCase{"125", "12.5"}, NutrientCase{"005", "0.5"},
                                           NutrientCase{"000", "0"}, NutrientCase{"460", "46"}));

// Eight characters is a minimum: the last grade takes ten and is kept whole.
TEST(ReportGradeText, IsBlankFilledInFrontToEightCharacters) {
    EXPECT_EQ(ReportGradeText(u"050", u"050", u"050"), QStringLiteral("   5-5-5"));
    EXPECT_EQ(ReportGradeText(u"100", u"100", u"100"), QStringLiteral("10-10-10"));
    EXPECT_EQ(ReportGradeText(u"050", u"005", u"125"), QStringLiteral("5-0.5-12.5"));
}

struct AmountCase {
    double amount;
    const char* text;
};

class AmountTextTest : public ::testing::TestWithParam<AmountCase> {};

TEST_P(AmountTextTest, IsNineCharactersOfTwoDecimalsWithGroupingAndNeverCut) {
    EXPECT_EQ(AmountText(GetParam().amount), QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(UnitedStates, AmountTextTest,
                         ::testing::Values(AmountCase{0, "     0.00"},
                                           AmountCase{12.5, "    12.50"},
                                           AmountCase{1234.5, " 1,234.50"},
                                           AmountCase{123456.7, "123,456.70"},
                                           AmountCase{1234567.891, "1,234,567.89"}));

class TonnageReportTest : public RulesFixture {
protected:
    // The counties table supplies the names for the total lines, since the sums hold only keys
    // such as AL001.
    QStringList print(const TonnageSums& sums, const QString& stateName) {
        return PrintReport(sums, stateName, data->cCounties);
    }
};

TEST_F(TonnageReportTest, SalesOfOneCountyCodeAndGradeShareARow) {
    TonnageSums sums;
    // After the state come the use and the container, then the tons. Use 1 is farm and the higher
    // ones here are non-farm; containers 1, 2 and 3 are bag, bulk and liquid.
    sums.AddToReport(u"AL", 1, 1, 2.0, u"100", u"100", u"100", u"245", u"001");
    sums.AddToReport(u"AL", 2, 2, 3.0, u"100", u"100", u"100", u"245", u"001");
    sums.AddToReport(u"AL", 3, 3, 0.5, u"100", u"100", u"100", u"245", u"001");
    sums.AddToReport(u"AL", 3, 9, 0.25, u"100", u"100", u"100", u"245", u"003");
    sums.AddToReport(u"AL", 1, 1, 1.0, u"100", u"100", u"100", u"000", u"001");
    sums.AddToReport(u"AL", 1, 1, 1.0, u"100", u"100", u"050", u"245", u"001");
    // Six sales make four rows: the first three share one, and the others differ from it in
    // county, code or grade alone. The shared total is 2.0 + 3.0 + 0.5 = 5.5, and its non-farm
    // part 3.0 + 0.5 = 3.5.
    ASSERT_EQ(sums.rows().size(), 4u);
    const TonnageSums::Row& shared = sums.rows()[0];
    EXPECT_EQ(shared.countyKey, QStringLiteral("AL001"));
    EXPECT_EQ(shared.code, QStringLiteral("245"));
    EXPECT_EQ(shared.grade, QStringLiteral("10-10-10"));
    EXPECT_EQ(shared.total, 5.5);
    EXPECT_EQ(shared.bag, 2.0);
    EXPECT_EQ(shared.bulk, 3.0);
    EXPECT_EQ(shared.liquid, 0.5);
    EXPECT_EQ(shared.farm, 2.0);
    EXPECT_EQ(shared.nonFarm, 3.5);
    // A new row of a non-farm use above 2 and an unknown container.
    const TonnageSums::Row& other = sums.rows()[1];
    EXPECT_EQ(other.countyKey, QStringLiteral("AL003"));
    EXPECT_EQ(other.total, 0.25);
    // Tons in an unknown container count in the total but in none of the three container columns,
    // so these need not add up to it.
    EXPECT_EQ(other.bag + other.bulk + other.liquid, 0.0);
    EXPECT_EQ(other.nonFarm, 0.25);
    // AddToReport takes the grade in the reverse of its printed order: 100, 100, 050 prints as
    // 5-10-10. ReportGradeText, by contrast, takes its arguments as they are printed.
    EXPECT_EQ(sums.rows()[3].grade, QStringLiteral(" 5-10-10"));
}

TEST_F(TonnageReportTest, PrintsTheTwoRowExampleOfOneCounty) {
    TonnageSums sums;
    sums.AddToReport(u"AL", 1, 2, 12.5, u"100", u"100", u"100", u"245", u"001");
    sums.AddToReport(u"AL", 2, 1, 1234.5, u"125", u"005", u"050", u"000", u"001");
    // The largest amount is the total 12.50 + 1,234.50 = 1,247.00. Its eight characters leave a
    // blank within nine, so the columns keep their normal width.
    EXPECT_EQ(print(sums, QStringLiteral("Alabama")), testDataLines("Alabama.report.txt"));
}

// Totals of 10,000 t and more take more than nine characters: every amount column widens,
// heading and all, to keep a blank before each amount, and nothing is cut.
TEST_F(TonnageReportTest, LargeTotalsWidenTheColumnsInsteadOfBeingCut) {
    TonnageSums sums;
    sums.AddToReport(u"AL", 1, 2, 123456.7, u"100", u"100", u"100", u"245", u"001");
    // Just under a million, so that rounding to two decimals carries to 1,000,000.00 and adds a
    // digit. The width has to come from the formatted text and not from the size of the number.
    sums.AddToReport(u"AL", 2, 1, 999999.999, u"125", u"005", u"050", u"000", u"001");
    // The longest amount, 1,123,456.70, takes twelve characters: every column takes 13.
    const QString zero = QStringLiteral("         0.00");
    const QString small = QStringLiteral("   123,456.70");
    const QString large = QStringLiteral(" 1,000,000.00");
    const QString sum = QStringLiteral(" 1,123,456.70");
    // The first sale is farm use in bulk and the second non-farm use in bags, which is why each
    // fills three of the six columns. With a single county, the state's line repeats the county's
    // amounts.
    EXPECT_EQ(print(sums, QStringLiteral("Alabama")),
              QStringList({
                  QStringLiteral("                Alabama Tonnage Report"),
                  QString(),
                  QStringLiteral(" Code     Grade         Total           Bag          Bulk"
                                 "        Liquid      Farm       NonFarm"),
                  QStringLiteral("  245    10-10-10") + small + zero + small + zero + small + zero,
                  QStringLiteral("  000  5-0.5-12.5") + large + large + zero + zero + zero + large,
                  QStringLiteral("Total Autauga    ") + sum + large + small + zero + small + large,
                  QStringLiteral("Total Alabama    ") + sum + large + small + zero + small + large,
              }));
}

TEST_F(TonnageReportTest, AnEmptyReportIsTheTwoTotalLines) {
    // Without rows there is no title or heading, but the closing county total is still written,
    // with no name after its label. Labels take 17 characters, followed by six amounts of nine.
    const QString zeros = QStringLiteral("     0.00").repeated(6);
    EXPECT_EQ(print(TonnageSums(), QStringLiteral("Alabama")),
              QStringList({QStringLiteral("Total            ") + zeros,
                           QStringLiteral("Total Alabama    ") + zeros}));
}

TEST_F(TonnageReportTest, ALongCountyNameIsCutAndAMissingOneLeavesTheLabelAlone) {
    TonnageSums sums;
    sums.AddToReport(u"AK", 1, 2, 1.0, u"100", u"100", u"100", u"245", u"013");
    sums.AddToReport(u"AK", 1, 2, 2.0, u"100", u"100", u"100", u"245", u"999");
    const QStringList lines = print(sums, QStringLiteral("Alaska"));
    // Title, blank line and heading come first, then a row and a total for each of the two
    // counties, and the state's total last. The count is asserted because the lines are read by
    // index.
    ASSERT_EQ(lines.size(), 8);
    // The label with its county name is cut at 17 characters, where the amounts begin, so only the
    // first letter of the second word is left.
    EXPECT_EQ(lines[4], QStringLiteral("Total Aleutians E     1.00     0.00     1.00     0.00"
                                       "     1.00     0.00"));
    // Code 999 has no entry among the counties. Its tons are still printed and still count in the
    // state's 3.00.
    EXPECT_EQ(lines[6], QStringLiteral("Total                 2.00     0.00     2.00     0.00"
                                       "     2.00     0.00"));
    EXPECT_EQ(lines[7], QStringLiteral("Total Alaska          3.00     0.00     3.00     0.00"
                                       "     3.00     0.00"));
}

TEST_F(TonnageReportTest, EachRunOfACountyGetsItsTotalLine) {
    TonnageSums sums;
    sums.AddToReport(u"AL", 1, 1, 1.0, u"100", u"100", u"100", u"245", u"001");
    sums.AddToReport(u"AL", 1, 1, 2.0, u"100", u"100", u"100", u"245", u"077");
    // The new code opens a row behind Lauderdale's, and rows are not sorted by county. Autauga
    // therefore forms two runs with totals of 1.00 and 4.00, never one of 5.00, and the state adds
    // up all three runs.
    sums.AddToReport(u"AL", 1, 1, 4.0, u"100", u"100", u"100", u"000", u"001");
    const QStringList lines = print(sums, QStringLiteral("Alabama"));
    QStringList labels;
    // Each total line is reduced to its 17-character label and the nine characters of its first
    // amount, the Total column.
    for (const QString& line : lines)
        if (line.startsWith(QStringLiteral("Total")))
            labels << line.left(17).trimmed() + u'=' + line.mid(17, 9).trimmed();
    EXPECT_EQ(labels, QStringList({"Total Autauga=1.00", "Total Lauderdale=2.00",
                                   "Total Autauga=4.00", "Total Alabama=7.00"}));
}

} // namespace
