/*
 * Builds reports through the writer's steps, saves them and checks the file: its exact layout,
 * single elements of a detail, and the refusals. Most tests go through savedDetail, which writes
 * one detail and returns it parsed from disk. A report is started with DoAgXML, then takes fees,
 * partners and details, and SaveXML writes it. Empty required values, steps out of order and a
 * folder that cannot be written must each end in an error, not in a report file.
 */
#include "agxml/AgXMLValues.h"
#include "store/Error.h"
#include "tests/agxml/ReportFixture.h"

#include <QFile>
#include <QRegularExpression>

namespace {

const QString kName = QStringLiteral("AL0316123456");

DetailValues limeDetail() {
    DetailValues detail = kProductDetail;
    detail.FertCode = QStringLiteral("100");
    detail.FertName = QStringLiteral("Ag Lime");
    detail.Lime = QStringLiteral("2");
    return detail;
}

class WrittenReport : public ReportFixture {
protected:
    // A report with one product line built from the detail, saved and parsed again.
    QDomElement savedDetail(const DetailValues& detail) {
        TAgXML report(userFolder());
        buildReport(report, {detail});
        report.SaveXML(kName);
        root = savedDocument(kName).documentElement();
        return elementAt(root,
                         {"ns1:FertilizerTonnageReportBody", "ns1:FertilizerTonnageReportDetails",
                          "ns1:FertilizerTonnageReportDetail"});
    }
    // Root of the report that savedDetail last wrote; null until it has been called.
    QDomElement root;
};

// The whole text is compared, white space included, so any change to indentation, order or the
// shared test details needs a matching change in report_three_details.xml.
TEST_F(WrittenReport, HasTheLayoutOfATonnageReport) {
    TAgXML report(userFolder());
    buildReport(report, {kMixedDetail, kProductDetail, limeDetail()});
    report.SaveXML(kName);
    QString text = QString::fromUtf8(savedText(kName));
    // The time of writing differs from run to run.
    text.replace(
        QRegularExpression(QStringLiteral(R"((<ns1:DateTime DateTimeQualifier="On">)[^<]*)")),
        QStringLiteral("\\1(time of writing)"));
    EXPECT_EQ(text.toStdString(),
              dataText(QStringLiteral("report_three_details.xml")).toStdString());
}

TEST_F(WrittenReport, CarriesTheTimeOfWritingWithTheLocalOffset) {
    const QDateTime before = QDateTime::currentDateTime();
    TAgXML report(userFolder());
    buildReport(report, {kMixedDetail});
    report.SaveXML(kName);
    const QDomElement time = elementAt(savedDocument(kName).documentElement(),
                                       {"ns1:Header", "ns1:ThisDocumentDateTime", "ns1:DateTime"});
    EXPECT_EQ(time.attribute(QStringLiteral("DateTimeQualifier")), QStringLiteral("On"));
    const QDateTime written = QDateTime::fromString(time.text(), Qt::ISODateWithMs);
    ASSERT_TRUE(written.isValid()) << time.text().toStdString();
    EXPECT_LE(std::abs(before.secsTo(written)), 2);
    // The date and time up to the milliseconds take 23 characters, as in 2015-10-05T14:30:15.123.
    // What follows is the offset, such as -05:00 or Z.
    EXPECT_EQ(time.text().mid(23), AgXMLDateTime(before).mid(23)) << "offset from UTC";
}

TEST_F(WrittenReport, NonAsciiTextIsWrittenAsUtf8) {
    DetailValues detail = kMixedDetail;
    detail.FertName = QStringLiteral("Pflanzendünger ½");
    const QDomElement saved = savedDetail(detail);
    EXPECT_EQ(textAt(saved, {"ns1:ProductName"}), detail.FertName);
    // Looks at the raw bytes, because the parsed text would be the same if the writer had used
    // character references instead of UTF-8.
    EXPECT_TRUE(savedText(kName).contains("Pflanzend\xc3\xbcnger \xc2\xbd"));
}

// A sale without a grade (one imported from a short fixed-width record) has no product name.
TEST_F(WrittenReport, ABlankProductNameIsLeftOut) {
    DetailValues detail = kMixedDetail;
    detail.FertName = QStringLiteral("  ");
    const QDomElement saved = savedDetail(detail);
    // textAt returns this marker when there is no such element, which tells a left-out name from
    // an empty one. The container below shows that the rest of the detail is still written.
    EXPECT_EQ(textAt(saved, {"ns1:ProductName"}), QStringLiteral("<absent>"));
    EXPECT_EQ(textAt(saved, {"ns1:Container"}), detail.Container);
}

struct CodeCase {
    const char* fertCode;
    const char* identifier;
    const char* customMixture;
};

class ProductCodeInReport : public WrittenReport, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(ProductCodeInReport, IdentifiesTheMaterial) {
    DetailValues detail = kMixedDetail;
    detail.FertCode = QString::fromLatin1(GetParam().fertCode);
    const QDomElement saved = savedDetail(detail);
    const QDomElement identifier = elementAt(saved, {"ns1:ProductIdentifier"});
    EXPECT_EQ(identifier.text(), QString::fromLatin1(GetParam().identifier));
    EXPECT_EQ(identifier.attribute(QStringLiteral("Agency")), QStringLiteral("UFTRSCode"));
    EXPECT_EQ(textAt(saved, {"ns1:IsCustomMixture"}),
              QString::fromLatin1(GetParam().customMixture));
}

// Code 000 stands for a custom mixture, so it alone sets the flag to 1; the others name a material
// and give 0. The identifier loses its padding, as 005 becomes 5, but 100 keeps its zeros.
INSTANTIATE_TEST_SUITE_P(Codes, ProductCodeInReport,
                         ::testing::Values(CodeCase{"000", "0", "1"}, CodeCase{"005", "5", "0"},
                                           CodeCase{"010", "10", "0"},
                                           CodeCase{"100", "100", "0"}));

struct LimeCase {
    const char* lime;
    bool written;
};

class LimeInReport : public WrittenReport, public ::testing::WithParamInterface<LimeCase> {};

// The element is left out, without an error, for zero, empty text, a fraction, a negative number
// or a word. So a lime amount of 1.5 does not reach the report at all.
TEST_P(LimeInReport, OnlyAWholeNumberAboveZeroIsWritten) {
    DetailValues detail = kMixedDetail;
    detail.Lime = QString::fromLatin1(GetParam().lime);
    const QDomElement type = elementAt(savedDetail(detail), {"ns1:FertilizerType"});
    // The exact list of children also shows that farm and non-farm use remain when lime is left
    // out.
    QStringList uses{"ns1:FarmUse", "ns1:NonFarmUse"};
    if (GetParam().written)
        uses.append(QStringLiteral("ns1:Lime"));
    EXPECT_EQ(childNames(type), uses) << "Lime \"" << GetParam().lime << '"';
    if (GetParam().written) {
        EXPECT_EQ(textAt(type, {"ns1:Lime", "ns1:Measurement", "ns1:MeasurementValue"}),
                  detail.Lime);
        // Lime carries the unit code STN2, while farm and non-farm use carry STN.
        EXPECT_EQ(textAt(type, {"ns1:Lime", "ns1:Measurement", "ns1:UnitOfMeasureCode"}),
                  QStringLiteral("STN2"));
    }
}

INSTANTIATE_TEST_SUITE_P(Values, LimeInReport,
                         ::testing::Values(LimeCase{"0", false}, LimeCase{"", false},
                                           LimeCase{"1.5", false}, LimeCase{"-2", false},
                                           LimeCase{"lime", false}, LimeCase{"2", true},
                                           LimeCase{"12", true}));

TEST_F(WrittenReport, FarmAndNonFarmUseAreBothWrittenAndAnEmptyOneIsRefused) {
    DetailValues detail = kMixedDetail;
    // A use of zero is written as 0 and not left out, unlike lime, and the trailing zeros of 2.500
    // are kept.
    detail.Farm = QStringLiteral("0");
    detail.NonFarm = QStringLiteral("2.500");
    const QDomElement type = elementAt(savedDetail(detail), {"ns1:FertilizerType"});
    for (const char* use : {"ns1:FarmUse", "ns1:NonFarmUse"}) {
        EXPECT_EQ(childNames(elementAt(type, {use, "ns1:Measurement"})),
                  (QStringList{"ns1:MeasurementValue", "ns1:UnitOfMeasureCode"}))
            << use;
        EXPECT_EQ(textAt(type, {use, "ns1:Measurement", "ns1:UnitOfMeasureCode"}),
                  QStringLiteral("STN"));
    }
    EXPECT_EQ(textAt(type, {"ns1:FarmUse", "ns1:Measurement", "ns1:MeasurementValue"}),
              QStringLiteral("0"));
    EXPECT_EQ(textAt(type, {"ns1:NonFarmUse", "ns1:Measurement", "ns1:MeasurementValue"}),
              QStringLiteral("2.500"));

    // A quantity is a number: the state's intake refuses an empty one.
    detail.NonFarm = QString();
    // The empty quantity is put into the document as it is, and the schema check in SaveXML then
    // refuses it, so the error comes out of savedDetail.
    const QString message = errorOf([&] { savedDetail(detail); });
    EXPECT_TRUE(message.contains(QStringLiteral("element MeasurementValue")))
        << message.toStdString();
}

// Pairs the name expected in the message with a pointer to the field, so that one test body can
// blank each field in turn.
struct RequiredName {
    const char* property;
    QString TAgXML::*value;
};

class RequiredNameInReport : public WrittenReport,
                             public ::testing::WithParamInterface<RequiredName> {};

// A state's intake refuses a report with an empty name or identifier.
TEST_P(RequiredNameInReport, EmptyIsRefusedWithoutWritingAFile) {
    // Spaces alone count as empty, so a value must be trimmed before it is judged.
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        TAgXML report(userFolder());
        // The whole build runs inside errorOf, so the test does not depend on which step raises
        // the error, only on the message and on no file being left.
        const QString message = errorOf([&] {
            setReportValues(report);
            // Comes after setReportValues, which would otherwise fill the field again, and before
            // DoAgXML starts to use it.
            report.*GetParam().value = blank;
            report.DoAgXML();
            report.DoFees(QStringLiteral("Tonnage Tax"), 1.5, QStringLiteral("USD"));
            report.DoPartners();
            setDetail(report, kMixedDetail);
            report.Details();
            report.SaveXML(kName);
        });
        const QString path = report.fileNameOf(kName);
        EXPECT_TRUE(message.contains(path)) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("(%1) is empty").arg(GetParam().property)))
            << message.toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
}

INSTANTIATE_TEST_SUITE_P(Names, RequiredNameInReport,
                         ::testing::Values(RequiredName{"ShipperID", &TAgXML::ShipperID},
                                           RequiredName{"DocumentIdentifier",
                                                        &TAgXML::DocumentIdentifier},
                                           RequiredName{"FromName", &TAgXML::FromName},
                                           RequiredName{"ToName", &TAgXML::ToName}));

TEST_F(WrittenReport, SavingAgainReplacesTheFile) {
    // The old file is much longer than a report with one detail. If it were overwritten from the
    // start without being cut, the leftover x characters would make the parse fail.
    const QString path = writeFile(kName + QStringLiteral(".xml"), QByteArray(20000, 'x'));
    TAgXML report(userFolder());
    buildReport(report, {kMixedDetail});
    report.SaveXML(kName);
    // A report stays open after SaveXML: a detail added now joins the one already there, and the
    // next save writes both. Two children also show that saving does not add the first detail
    // again.
    setDetail(report, kProductDetail);
    report.Details();
    report.SaveXML(kName);
    EXPECT_EQ(report.fileNameOf(kName), path);
    const QDomElement details =
        elementAt(savedDocument(kName).documentElement(),
                  {"ns1:FertilizerTonnageReportBody", "ns1:FertilizerTonnageReportDetails"});
    EXPECT_EQ(childNames(details).size(), 2);
}

TEST_F(WrittenReport, AFolderThatCannotBeWrittenFailsNamingTheFile) {
    // Nothing creates this folder. The trailing slash matters, because the file name is appended
    // directly to the folder text.
    TAgXML report(userFolder() + QStringLiteral("missing/"));
    buildReport(report, {kMixedDetail});
    const QString message = errorOf([&] { report.SaveXML(kName); });
    EXPECT_TRUE(message.contains(userFolder() + QStringLiteral("missing/AL0316123456.xml")))
        << message.toStdString();
}

TEST_F(WrittenReport, BuildingOutOfOrderIsRefused) {
    // Each step is tried alone on a report where DoAgXML has not run.
    const std::pair<const char*, std::function<void(TAgXML&)>> steps[] = {
        {"DoFees", [](TAgXML& r) { r.DoFees(QStringLiteral("Tonnage Tax"), 1.0, {}); }},
        {"DoPartners", [](TAgXML& r) { r.DoPartners(); }},
        {"Details", [](TAgXML& r) { r.Details(); }},
        {"SaveXML", [](TAgXML& r) { r.SaveXML(kName); }},
    };
    for (const auto& [name, step] : steps) {
        TAgXML report(userFolder());
        // The values are filled in, so that a refusal comes from the order of calls and not from
        // an empty name.
        setReportValues(report);
        EXPECT_NE(errorOf([&] { step(report); }), QStringLiteral("<no error>")) << name;
    }
    TAgXML report(userFolder());
    setReportValues(report);
    report.DoAgXML();
    // A second start is refused rather than silently discarding the document built so far.
    EXPECT_NE(errorOf([&] { report.DoAgXML(); }), QStringLiteral("<no error>")) << "twice";
    // All reports here share one folder and name, so this also shows that the early SaveXML in the
    // loop left no file.
    EXPECT_FALSE(QFile::exists(report.fileNameOf(kName)));
}

} // namespace
