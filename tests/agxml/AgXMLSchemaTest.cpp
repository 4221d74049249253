#include "tests/agxml/ReportFixture.h"

#include <QFileInfo>
#include <QProcess>

namespace {

const QString kSchema = QStringLiteral(TONVALE_AGXML_SCHEMA);

// A state's intake checks every report against the published Chem eStandards schema.
class SchemaCheck : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        if (!QFileInfo::exists(kSchema))
            GTEST_SKIP() << "The Chem eStandards 5.3 schema is not at " << kSchema.toStdString()
                         << " (the shared folder beside the project); reports are not validated.";
    }

    // Empty when xmllint finds the file valid, else what it says.
    static QString schemaErrors(const QString& file) {
        QProcess xmllint;
        xmllint.setProcessChannelMode(QProcess::MergedChannels);
        xmllint.start(QStringLiteral("xmllint"),
                      {QStringLiteral("--noout"), QStringLiteral("--schema"), kSchema, file});
        if (!xmllint.waitForStarted())
            return QStringLiteral("xmllint cannot be started; install libxml2-utils");
        if (!xmllint.waitForFinished(120000))
            return QStringLiteral("xmllint did not finish");
        const QString output = QString::fromLocal8Bit(xmllint.readAll());
        if (xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0)
            return {};
        return QStringLiteral("exit code %1: %2").arg(QString::number(xmllint.exitCode()), output);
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
    EXPECT_EQ(schemaErrors(file).toStdString(), "");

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
    EXPECT_EQ(schemaErrors(report.fileNameOf(QStringLiteral("report"))).toStdString(), "");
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
    EXPECT_NE(schemaErrors(file), QString()) << "the schema must refuse this report";
    TAgXML read(userFolder());
    read.LoadXML(file);
    EXPECT_EQ(readAllDetails(read).size(), 2u);
    EXPECT_EQ(read.FertYear, QStringLiteral("1516"));
}

} // namespace
