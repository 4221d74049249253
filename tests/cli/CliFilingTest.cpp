#include "rules/PeriodReport.h"
#include "tests/XmlSchema.h"
#include "tests/cli/CliFixture.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kSchema = QStringLiteral(TONVALE_AGXML_SCHEMA);
const QString kToday = QStringLiteral("2016-02-10");

QStringList args(std::initializer_list<QString> list) {
    return QStringList(list);
}

// Store 0S1001 with an Alabama (monthly) licence 123456 and a Georgia (quarterly, inspection
// fee 0.60 a ton) licence 004711, selling across the fertilizer year 2015-16 and once in the
// year before. Today is 10 February 2016.
class CliFiling : public CliFixture {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        ASSERT_EQ(cli(args({"setup", "--zip", "35630", "--shipper", "123456"})).status, 0);
        ASSERT_EQ(cli(args({"licence", "GA", "4711"})).status, 0);
        sale("2015-03-12", "35630", "2");
        sale("2015-07-10", "35630", "2.5");
        sale("2015-07-20", "35630", "1.5");
        sale("2015-10-05", "30002", "4.75");
        sale("2016-02-03", "35630", "9"); // in a period that has not ended
    }

    void sale(const QString& date, const QString& zip, const QString& tons) {
        const Run run = cli(args({"sale", "--date", date, "--zip", zip, "--shipper", "123456",
                                  "--n", "10", "--p", "10", "--k", "10", "--tons", tons}));
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
    }

    QStringList due() const {
        const Run run = cli(args({"due", "--today", kToday}));
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        return run.out;
    }

    // The filing state of a period in the due list.
    QString filingOf(const QString& historyText) const {
        for (const QString& line : due()) {
            if (line.startsWith(historyText + QLatin1Char('\t')))
                return line.section(QLatin1Char('\t'), 5);
        }
        return QStringLiteral("not listed");
    }

    Run report(const QString& historyText, const QString& format) const {
        return cli(args({"report", historyText, "--format", format}));
    }
};

const QString kAlJuly = QStringLiteral("0S1001 in AL  Jul 1, 2015 - Jul 31, 2015");
const QString kGaFirstQuarter = QStringLiteral("0S1001 in GA  Jul 1, 2015 - Sep 30, 2015");

TEST_F(CliFiling, DueListsTheYearsEndedPeriodsOfEachLicensedStateAndEarlierSales) {
    EXPECT_EQ(due(), (QStringList{
                         "0S1001 in AL  Mar 1, 2015 - Mar 31, 2015\t\t1\t2.000\t0.00\tnot written",
                         "0S1001 in AL  Jul 1, 2015 - Jul 31, 2015\t\t2\t4.000\t0.00\tnot written",
                         "0S1001 in AL  Aug 1, 2015 - Aug 31, 2015\t\t0\t0.000\t0.00\tnot written",
                         "0S1001 in AL  Sep 1, 2015 - Sep 30, 2015\t\t0\t0.000\t0.00\tnot written",
                         "0S1001 in AL  Oct 1, 2015 - Oct 31, 2015\t\t0\t0.000\t0.00\tnot written",
                         "0S1001 in AL  Nov 1, 2015 - Nov 30, 2015\t\t0\t0.000\t0.00\tnot written",
                         "0S1001 in AL  Dec 1, 2015 - Dec 31, 2015\t\t0\t0.000\t0.00\tnot written",
                         "0S1001 in AL  Jan 1, 2016 - Jan 31, 2016\t\t0\t0.000\t0.00\tnot written",
                         "0S1001 in GA  Jul 1, 2015 - Sep 30, 2015\t2015-10-30\t0\t0.000\t0.00\t"
                         "not written",
                         "0S1001 in GA  Oct 1, 2015 - Dec 31, 2015\t2016-01-30\t1\t4.750\t2.85\t"
                         "not written",
                     }));
    // On the last day of January that month has not ended yet.
    const Run run = cli(args({"due", "--today", "2016-01-31"}));
    ASSERT_EQ(run.status, 0);
    EXPECT_FALSE(run.out.join('\n').contains(QStringLiteral("Jan 31, 2016")));
    EXPECT_EQ(cli(args({"due", "--today", "2016-02-30"})).status, 1);
}

TEST_F(CliFiling, FilingStateFollowsTheNewestReportFile) {
    EXPECT_EQ(filingOf(kAlJuly), QStringLiteral("not written"));
    ASSERT_EQ(report(kAlJuly, QStringLiteral("std")).status, 0);
    EXPECT_EQ(filingOf(kAlJuly), QStringLiteral("written"));
    sale("2015-07-30", "35630", "1"); // added after the report
    EXPECT_EQ(filingOf(kAlJuly), QStringLiteral("changed since written"));
    ASSERT_EQ(report(kAlJuly, QStringLiteral("xml")).status, 0);
    EXPECT_EQ(filingOf(kAlJuly), QStringLiteral("written"));
    sale("2015-07-31", "35630", "1");
    EXPECT_EQ(filingOf(kAlJuly), QStringLiteral("changed since written"));
    ASSERT_EQ(report(kAlJuly, QStringLiteral("csv")).status, 0);
    EXPECT_EQ(filingOf(kAlJuly), QStringLiteral("written"));

    // A sale changed in place: its quantity in the stored table.
    {
        TuData data(folders());
        store::Table& sales = data.UFTRS;
        ASSERT_TRUE(sales.locate(QStringLiteral("QUANTITY"), QStringLiteral("000002500")));
        sales.edit();
        sales.field(u"QUANTITY").setText(QStringLiteral("000002600"));
        sales.post();
        ASSERT_EQ(data.closeAll(), QStringList());
    }
    EXPECT_EQ(filingOf(kAlJuly), QStringLiteral("changed since written"));
    ASSERT_EQ(report(kAlJuly, QStringLiteral("std")).status, 0);
    // A sale deleted.
    {
        TuData data(folders());
        ASSERT_TRUE(data.UFTRS.locate(QStringLiteral("QUANTITY"), QStringLiteral("000002600")));
        data.UFTRS.remove();
        ASSERT_EQ(data.closeAll(), QStringList());
    }
    EXPECT_EQ(filingOf(kAlJuly), QStringLiteral("changed since written"));
}

TEST_F(CliFiling, AZeroTonnageReportIsWrittenInEveryFormat) {
    Run run = report(kGaFirstQuarter, QStringLiteral("std"));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.mid(0, 4), (QStringList{ReportTitle(QStringLiteral("Georgia")), QString(),
                                              noFertilizerDistributed, QString()}));
    EXPECT_TRUE(run.out.value(5).startsWith(QStringLiteral("Total Georgia         0.00")));
    const QString base = userPath() + QStringLiteral("GA1316123456");
    EXPECT_EQ(run.out.last(), base + QStringLiteral(".txt"));
    EXPECT_EQ(QFileInfo(base + QStringLiteral(".txt")).size(), 0);

    run = report(kGaFirstQuarter, QStringLiteral("csv"));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QFile csv(base + QStringLiteral(".csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll(), QByteArray("Code,Units,-,N,-,P,-,K,Quantity,Container,Use,Pesticide,"
                                        "County,Tax Code\r\n"));

    run = report(kGaFirstQuarter, QStringLiteral("xml"));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString xmlFile = base + QStringLiteral(".xml");
    QFile xml(xmlFile);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(xml.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("<ns1:FertilizerTonnageReportDetails/>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<ns1:FromYearMonth>2015-07<")));
    EXPECT_TRUE(text.contains(QStringLiteral("<ns1:ThruYearMonth>2015-09<")));
    EXPECT_TRUE(text.contains(QStringLiteral("<ns1:MonetaryValue>0<")));
    EXPECT_FALSE(text.contains(QStringLiteral("<ns1:FertilizerTonnageReportDetail>")));
    ASSERT_TRUE(QFileInfo::exists(kSchema)) << kSchema.toStdString();
    EXPECT_EQ(SchemaProblems(kSchema, xmlFile), QString());

    // Imported back, the zero-tonnage documents add no sale.
    for (const char* extension : {".csv", ".xml"}) {
        run = cli(args({"import", base + QString::fromLatin1(extension)}));
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QStringList{QStringLiteral("0 sales appended")});
    }
    EXPECT_EQ(filingOf(kGaFirstQuarter), QStringLiteral("written"));
}

TEST_F(CliFiling, OnlyEndedPeriodsOfLicensedStatesCanBeReportedWithoutSales) {
    const QString refused[] = {
        QStringLiteral("0S1001 in FL  Jul 1, 2015 - Jul 31, 2015"), // no licence in Florida
        QStringLiteral("0S1001 in GA  Aug 1, 2015 - Aug 31, 2015"), // not a Georgia quarter
        QStringLiteral("0S1001 in AL  Jan 1, 2099 - Jan 31, 2099"), // not ended
        QStringLiteral("0S1002 in AL  Aug 1, 2015 - Aug 31, 2015"), // another store
    };
    for (const QString& text : refused) {
        const Run run = report(text, QStringLiteral("std"));
        EXPECT_EQ(run.status, 1) << text.toStdString();
    }
    EXPECT_EQ(QDir(userPath()).entryList({QStringLiteral("*.txt")}), QStringList());
}

} // namespace
