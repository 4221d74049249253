#include "tests/support/AgXMLSchema.h"

#include "tests/agxml/ReportFixture.h"

#include <QFileInfo>

namespace {

// A state's intake checks every report against the published Chem eStandards schema.
class SchemaCheck : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        if (!AgXMLSchemaAvailable())
            GTEST_SKIP() << "The Chem eStandards 5.3 schema is not at "
                         << AgXMLSchemaPath().toStdString()
                         << " (the shared folder beside the project); reports are not validated.";
    }
};

TEST_F(SchemaCheck, AReportWithTwoDetailsIsValidAndReadsBack) {
    const QString name = QStringLiteral("GA1316654321");
    {
        TAgXML report(userFolder());
        buildReport(report, {kMixedDetail, kProductDetail});
        report.SaveXML(name);
    }
    TAgXML read(userFolder());
    const QString file = read.fileNameOf(name);
    EXPECT_EQ(AgXMLSchemaErrors(file).toStdString(), "");

    read.LoadXML(file);
    DetailValues mixed = kMixedDetail;
    DetailValues product = kProductDetail;
    mixed.FertCode = QStringLiteral("0");
    product.FertCode = QStringLiteral("5");
    EXPECT_EQ(readAllDetails(read), (std::vector<DetailValues>{mixed, product}));
}

struct ReportCase {
    const char* name;
    std::function<void(TAgXML&)> build;
};

class SchemaCheckOf : public SchemaCheck, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(SchemaCheckOf, WrittenReportIsValid) {
    TAgXML report(userFolder());
    setReportValues(report);
    GetParam().build(report);
    report.SaveXML(QStringLiteral("report"));
    EXPECT_EQ(AgXMLSchemaErrors(report.fileNameOf(QStringLiteral("report"))).toStdString(), "");
}

void addDetail(TAgXML& report, DetailValues detail) {
    setDetail(report, detail);
    report.Details();
}

INSTANTIATE_TEST_SUITE_P(
    Reports, SchemaCheckOf,
    ::testing::Values(ReportCase{"WithoutFees",
                                 [](TAgXML& r) {
                                     r.DoAgXML();
                                     r.DoPartners();
                                     addDetail(r, kMixedDetail);
                                 }},
                      ReportCase{"WithAFeeOfZeroAndLime",
                                 [](TAgXML& r) {
                                     r.DoAgXML();
                                     r.DoFees(QStringLiteral("Lime Fee"), 0.0, QString());
                                     r.DoFees(QStringLiteral("Tonnage Tax"), QStringLiteral("7.20"),
                                              QString());
                                     r.DoPartners();
                                     DetailValues lime = kProductDetail;
                                     lime.Lime = QStringLiteral("3");
                                     addDetail(r, lime);
                                 }},
                      ReportCase{"WithoutDetails",
                                 [](TAgXML& r) {
                                     r.DoAgXML();
                                     r.DoFees(QStringLiteral("Inspection Fee"), 1234567.891,
                                              QString());
                                     r.DoPartners();
                                 }},
                      ReportCase{"WithMarkupInNames",
                                 [](TAgXML& r) {
                                     r.FromName = QStringLiteral("Smith & Sons <Feed> \"Store\"");
                                     r.ToName = QStringLiteral("Dept. of Ag & Industries");
                                     r.DoAgXML();
                                     r.DoPartners();
                                     addDetail(r, kProductDetail);
                                 }}),
    [](const ::testing::TestParamInfo<ReportCase>& p) { return std::string(p.param.name); });

// The shape with one fee element per fee, which the schema refuses, is still read.
TEST_F(SchemaCheck, AFeesElementPerFeeIsInvalidButReadable) {
    const QString file = dataFile(QStringLiteral("fees_element_per_fee.xml"));
    EXPECT_NE(AgXMLSchemaErrors(file), QString()) << "the schema must refuse this report";
    TAgXML read(userFolder());
    read.LoadXML(file);
    EXPECT_EQ(readAllDetails(read).size(), 2u);
    EXPECT_EQ(read.FertYear, QStringLiteral("1516"));
}

} // namespace
