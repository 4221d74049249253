// A report written as a stream (BeginXML, Details, EndXML) against the same report saved whole.
#include "tests/agxml/ReportFixture.h"

#include <QDir>
#include <QRegularExpression>

namespace {

const QString kName = QStringLiteral("AL0316123456");

// Details of every shape, enough of them that the stream writes several pieces: names that
// need escaping (markup, quotes, a character beyond ASCII), lime and a blank grade.
std::vector<DetailValues> manyDetails(int count) {
    std::vector<DetailValues> details;
    for (int i = 0; i < count; ++i) {
        DetailValues detail = i % 2 ? kProductDetail : kMixedDetail;
        detail.Farm = QString::number(i) + QStringLiteral(".125");
        switch (i % 5) {
        case 1:
            detail.FertName = QStringLiteral("\"Bio\" mix 'n' más & <more>");
            break;
        case 2:
            detail.FertCode = QStringLiteral("100");
            detail.FertName = QStringLiteral("Ag Lime");
            detail.Lime = QStringLiteral("2");
            break;
        case 3:
            detail.FertName = QStringLiteral("   ");
            break;
        default:
            break;
        }
        details.push_back(detail);
    }
    return details;
}

class StreamedReport : public ReportFixture {
protected:
    // The report's values, fees and partners, then the details written as a stream.
    void stream(const QString& name, const std::vector<DetailValues>& details) {
        TAgXML report(userFolder());
        setReportValues(report);
        report.DoAgXML();
        report.DoFees(QStringLiteral("Tonnage Tax"), 12.5, QStringLiteral("USD"));
        report.DoFees(QStringLiteral("Inspection Fee"), 0.1 + 0.2, QStringLiteral("USD"));
        report.DoPartners();
        report.BeginXML(name);
        for (const DetailValues& detail : details) {
            setDetail(report, detail);
            report.Details();
        }
        report.EndXML();
    }
    void saveWhole(const QString& name, const std::vector<DetailValues>& details) {
        TAgXML report(userFolder());
        buildReport(report, details);
        report.SaveXML(name);
    }
    // The file's text, the time of writing (which differs from run to run) left out.
    QByteArray timeless(const QString& name) const {
        QString text = QString::fromUtf8(savedText(name));
        text.replace(
            QRegularExpression(QStringLiteral(R"((<ns1:DateTime DateTimeQualifier="On">)[^<]*)")),
            QStringLiteral("\\1(time of writing)"));
        return text.toUtf8();
    }
    QStringList filesInFolder() const {
        return QDir(userFolder()).entryList(QDir::Files | QDir::Hidden);
    }
};

TEST_F(StreamedReport, IsByteForByteTheFileSavedWhole) {
    for (const int count : {0, 1, 3000}) {
        SCOPED_TRACE(count);
        const std::vector<DetailValues> details = manyDetails(count);
        saveWhole(QStringLiteral("whole"), details);
        stream(QStringLiteral("streamed"), details);
        const QByteArray whole = timeless(QStringLiteral("whole"));
        ASSERT_FALSE(whole.isEmpty());
        EXPECT_EQ(timeless(QStringLiteral("streamed")), whole);
        if (count > 1000) {
            EXPECT_GT(whole.size(), 2 << 20) << "the stream writes several pieces";
        }
        EXPECT_EQ(filesInFolder(), (QStringList{"streamed.xml", "whole.xml"}));
    }
}

TEST_F(StreamedReport, ReadsBackDetailByDetail) {
    const std::vector<DetailValues> details = manyDetails(1200);
    stream(kName, details);
    TAgXML read(userFolder());
    read.LoadXML(read.fileNameOf(kName));
    const std::vector<DetailValues> back = readAllDetails(read);
    ASSERT_EQ(back.size(), details.size());
    for (size_t i = 0; i < back.size(); ++i) {
        SCOPED_TRACE(i);
        if (!details[i].FertName.trimmed().isEmpty()) { // a blank grade writes no name
            EXPECT_EQ(back[i].FertName, details[i].FertName);
        }
        EXPECT_EQ(back[i].Farm, details[i].Farm);
        EXPECT_EQ(back[i].County, details[i].County);
    }
}

// A detail the schema refuses, far into the stream, is found as the whole file's check finds
// it: nothing is written, and the file of the same name stays as it was.
TEST_F(StreamedReport, TheSchemaRefusesIsNotWrittenAndKeepsTheOldFile) {
    saveWhole(kName, manyDetails(2));
    const QByteArray old = savedText(kName);
    std::vector<DetailValues> details = manyDetails(2500);
    details[2000].N = QStringLiteral("1O");

    TAgXML whole(userFolder());
    buildReport(whole, details);
    const QString wholeMessage = errorOf([&] { whole.SaveXML(kName); });
    const QString streamMessage = errorOf([&] { stream(kName, details); });
    EXPECT_TRUE(streamMessage.contains(QStringLiteral("is not written: line")))
        << streamMessage.toStdString();
    EXPECT_TRUE(streamMessage.contains(QStringLiteral("element N"))) << streamMessage.toStdString();
    EXPECT_EQ(streamMessage, wholeMessage);
    EXPECT_EQ(savedText(kName), old);
    EXPECT_EQ(filesInFolder(), QStringList{kName + QStringLiteral(".xml")});
}

TEST_F(StreamedReport, DroppedBeforeItsEndLeavesTheOldFileAndNoOther) {
    saveWhole(kName, manyDetails(2));
    const QByteArray old = savedText(kName);
    {
        TAgXML report(userFolder());
        buildReport(report, {});
        report.BeginXML(kName);
        for (const DetailValues& detail : manyDetails(2000)) {
            setDetail(report, detail);
            report.Details();
        }
    }
    EXPECT_EQ(savedText(kName), old);
    EXPECT_EQ(filesInFolder(), QStringList{kName + QStringLiteral(".xml")});
}

} // namespace
