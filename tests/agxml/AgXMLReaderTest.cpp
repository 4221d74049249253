/*
 * Loads reports with LoadXML and walks their details, comparing the reader's public fields with
 * expected values. LoadXML fills the header fields and the first detail; after that NextDetail
 * moves on, DoDetail copies the current detail into the fields, and EndOfDetail ends the loop. The
 * fields outlive a detail and even a load, so the expected values often build on those of the
 * detail before. Input comes from reports written by the tests, from data files and from edited
 * copies of them.
 */
#include "tests/agxml/ReportFixture.h"

namespace {

class ReadReport : public ReportFixture {};

TEST_F(ReadReport, AWrittenReportGivesBackItsDetails) {
    DetailValues escaped = kProductDetail;
    // Ampersand, angle brackets and both kinds of quotes must survive escaping on the way out and
    // parsing on the way in.
    escaped.FertName = QStringLiteral("Lawn & Garden <Premium> \"Plus\" 'Extra'");
    {
        TAgXML report(userFolder());
        buildReport(report, {kMixedDetail, escaped});
        report.SaveXML(QStringLiteral("AL0316123456"));
    }
    TAgXML read(userFolder());
    read.LoadXML(read.fileNameOf(QStringLiteral("AL0316123456")));
    EXPECT_EQ(read.FertYear, QStringLiteral("1516"));
    EXPECT_EQ(read.ReportingYear, QStringLiteral("2015"));
    EXPECT_EQ(read.FromYearMonth, QStringLiteral("2015-09"));
    EXPECT_EQ(read.ThruYearMonth, QStringLiteral("2015-09"));
    EXPECT_FALSE(read.DateTime.isEmpty());
    // Written identifiers are labelled "Other" and the recipient has no address.
    EXPECT_EQ(read.ShipperID, QString());
    EXPECT_EQ(read.ToState, QString());
    // The identifier is put together from state, period, the last two digits of the fertilizer
    // year and shipper. Here state, period and shipper are empty, so 1516 leaves just 16.
    EXPECT_EQ(read.DocumentIdentifier, QStringLiteral("16"));

    // The file holds the shortened product code, so that form comes back and not the code that was
    // set before writing.
    DetailValues mixed = kMixedDetail;
    mixed.FertCode = QStringLiteral("0");
    escaped.FertCode = QStringLiteral("5");
    EXPECT_EQ(readAllDetails(read), (std::vector<DetailValues>{mixed, escaped}));
}

TEST_F(ReadReport, ShipperAndStateComeFromTheRecipient) {
    for (const QString& period : {QString(), QStringLiteral("01")}) {
        TAgXML read(userFolder());
        // Period is not taken from the file; the caller sets it before LoadXML, which uses it for
        // the identifier. An empty period gives FL16654321, and 01 gives FL0116654321.
        read.Period = period;
        read.LoadXML(dataFile(QStringLiteral("shipper_and_state.xml")));
        EXPECT_EQ(read.ShipperID, QStringLiteral("654321"));
        EXPECT_EQ(read.ToState, QStringLiteral("FL"));
        EXPECT_EQ(read.DateTime, QStringLiteral("2015-10-02T08:00:00.000-04:00"));
        EXPECT_EQ(read.DocumentIdentifier,
                  QStringLiteral("FL") + period + QStringLiteral("16654321"));
        EXPECT_EQ(read.FertYear, QStringLiteral("1516"));
        EXPECT_EQ(read.FertCode, QStringLiteral("24")) << "first detail read by LoadXML";
        EXPECT_EQ(read.Farm, QStringLiteral("12.75"));
        EXPECT_EQ(read.NonFarm, QStringLiteral("0"));
    }
}

struct FertYearCase {
    const char* fromYearMonth;
    const char* fertYear;
};

class FertYearOfReport : public ReadReport, public ::testing::WithParamInterface<FertYearCase> {};

// A fertilizer year is named by the last two digits of its two calendar years and changes in July:
// 2015-06 belongs to 1415 and 2015-07 to 1516. Both halves wrap at a century, so 2000-03 and
// 2099-12 both give 9900.
TEST_P(FertYearOfReport, RunsFromJulyToJune) {
    QByteArray text = dataText(QStringLiteral("shipper_and_state.xml"));
    // The replacement relies on the data file holding 2015-07 in exactly this form. If that text
    // changed, nothing would be replaced, and the comparison of FromYearMonth below would show it.
    text.replace("<ns1:FromYearMonth>2015-07<",
                 QByteArray("<ns1:FromYearMonth>") + GetParam().fromYearMonth + '<');
    TAgXML read(userFolder());
    read.LoadXML(writeFile(QStringLiteral("report.xml"), text));
    EXPECT_EQ(read.FromYearMonth, QString::fromLatin1(GetParam().fromYearMonth));
    EXPECT_EQ(read.FertYear, QString::fromLatin1(GetParam().fertYear));
    // Dropping the first two characters of the year, 1516 to 16, gives the part used in the
    // identifier.
    EXPECT_EQ(read.DocumentIdentifier, QStringLiteral("FL") +
                                           QString::fromLatin1(GetParam().fertYear).mid(2) +
                                           QStringLiteral("654321"));
}

INSTANTIATE_TEST_SUITE_P(
    Months, FertYearOfReport,
    ::testing::Values(FertYearCase{"2015-06", "1415"}, FertYearCase{"2015-07", "1516"},
                      FertYearCase{"2009-08", "0910"}, FertYearCase{"2016-01", "1516"},
                      FertYearCase{"2000-03", "9900"}, FertYearCase{"2099-12", "9900"}));

// Each expected detail starts as a copy of the one before, because a field whose element is left
// out keeps its value from the previous detail. Use quantities are the exception, as they go back
// to 0.
TEST_F(ReadReport, DetailsWalkKeepsWhatADetailLeavesOut) {
    TAgXML read(userFolder());
    read.LoadXML(dataFile(QStringLiteral("details_walk.xml")));
    const DetailValues first{.FertCode = "1",
                             .FertName = "10-10-10",
                             .N = "10",
                             .P = "10",
                             .K = "10",
                             .Ca = "1.5",
                             .Mg = ".5",
                             .S = "2",
                             .Cl = "0",
                             .B = ".02",
                             .Cu = ".05",
                             .Fe = "1.00",
                             .Mn = ".10",
                             .Zn = ".25",
                             .Mo = ".005",
                             .Container = "1",
                             .Farm = "2.5",
                             .NonFarm = "0",
                             .Lime = "0",
                             .County = "077"};
    // No nutrients and an empty name: both kept. An empty K is read as empty. Only farm use
    // is given: the other uses are 0.
    DetailValues second = first;
    second.FertCode = QStringLiteral("0");
    second.N = QStringLiteral("5");
    second.P = QStringLiteral("15");
    second.K = QString();
    second.Container = QStringLiteral("2");
    second.Farm = QStringLiteral("4");
    second.County = QStringLiteral("033");
    // Lime is read in tons whatever its unit; a use without a measurement value is 0.
    DetailValues third = second;
    third.FertCode = QStringLiteral("100");
    third.FertName = QStringLiteral("Ag Lime & Gypsum");
    third.Farm = QStringLiteral("0");
    third.Lime = QStringLiteral("2");

    EXPECT_EQ(detailOf(read), first) << "LoadXML reads the first detail";
    EXPECT_EQ(read.Peat(), QStringLiteral("1.25"));
    EXPECT_EQ(read.SoilAmendments(), QStringLiteral("3"));
    // The fourth detail has no children, which ends the walk.
    EXPECT_EQ(readAllDetails(read), (std::vector<DetailValues>{first, second, third}));
    // The first detail had 1.25 and 3 here. Unlike nutrients, these amounts must not carry over,
    // or tonnage would be counted again for later details.
    EXPECT_EQ(read.Peat(), QStringLiteral("0"));
    EXPECT_EQ(read.SoilAmendments(), QStringLiteral("0"));
    // The walk stopped at the detail without children although another follows it.
    read.NextDetail();
    ASSERT_FALSE(read.EndOfDetail());
    // NextDetail only moves the position; the fields change when DoDetail is called.
    read.DoDetail();
    EXPECT_EQ(read.FertCode, QStringLiteral("999"));
    read.NextDetail();
    EXPECT_TRUE(read.EndOfDetail());
    read.NextDetail();
    EXPECT_TRUE(read.EndOfDetail()) << "stays at the end";
}

TEST_F(ReadReport, EmptyDetailsGiveNoDetail) {
    TAgXML read(userFolder());
    // A marker value shows that neither LoadXML nor DoDetail touches the fields when there is no
    // detail. The header is still read, as FertYear shows.
    read.N = QStringLiteral("set before");
    read.LoadXML(dataFile(QStringLiteral("empty_details.xml")));
    EXPECT_TRUE(read.EndOfDetail());
    read.DoDetail();
    EXPECT_EQ(read.N, QStringLiteral("set before"));
    EXPECT_EQ(read.FertYear, QStringLiteral("1516"));
}

TEST_F(ReadReport, ASecondLoadStartsAtItsOwnFirstDetail) {
    TAgXML read(userFolder());
    read.LoadXML(dataFile(QStringLiteral("details_walk.xml")));
    // Moves off the first detail, so that a position left over from the old document would show up
    // after the second load.
    read.NextDetail();
    read.LoadXML(dataFile(QStringLiteral("shipper_and_state.xml")));
    EXPECT_EQ(readAllDetails(read).size(), 1u);
    EXPECT_EQ(read.FertCode, QStringLiteral("24"));
    // The value comes from the first detail of details_walk.xml. Code that needs clean fields for
    // each file has to use a new reader.
    EXPECT_EQ(read.Mo, QStringLiteral(".005")) << "a value the new document lacks is kept";
}

} // namespace
