#include "filing/PrintedReport.h"
#include "rules/Period.h"
#include "tests/cli/CliFixture.h"
#include "tests/support/TestFiles.h"

#include <QFile>

namespace {

QStringList args(std::initializer_list<QString> list) {
    return QStringList(list);
}

QString readFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

void writeFile(const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text.toUtf8());
}

const QString kToday = QStringLiteral("2016-02-15");
const QString kGaQuarter = QStringLiteral("0S1001 in GA  Oct 1, 2015 - Dec 31, 2015");
const QString kTnYear = QStringLiteral("0S1001 in TN  Jan 1, 2015 - Dec 31, 2015");
const QString kVaYear = QStringLiteral("0S1001 in VA  Jul 1, 2014 - Jun 30, 2015");

// Store 0S1001 in DeKalb County, Georgia (licence 654321), also licensed in Tennessee and
// Virginia, with a wholesale customer W1001 that pays the tax of what it buys. Georgia
// reports quarterly in whole tons and charges only what the dealer pays the tax of;
// Tennessee reports the calendar year by July 1; Virginia the year July to June, at least $35.
class CliRules : public CliFixture {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        ASSERT_EQ(cli(args({"setup", "--name", "Hill Farm Supply", "--address", "12 Court St",
                            "--zip", "30002", "--shipper", "654321"}))
                      .status,
                  0);
        ASSERT_EQ(cli(args({"licence", "TN", "222"})).status, 0);
        ASSERT_EQ(cli(args({"licence", "VA", "333"})).status, 0);
        const Run customer =
            cli(args({"customer", "add", "wholesale", "--name", "Co-op Supply", "--zip", "30002"}));
        ASSERT_EQ(customer.status, 0) << customer.err.toStdString();
        sale({"--date", "2015-11-04", "--zip", "30002", "--tons", "4.75"});
        sale({"--date", "2015-11-05", "--zip", "30002", "--tons", "100", "--taxpayer", "W1001"});
        sale({"--date", "2015-05-10", "--zip", "37201", "--tons", "3"});
        sale({"--date", "2015-03-10", "--zip", "23219", "--tons", "10"});
    }

    // A sale of 10-10-10 unless the grade is given.
    void sale(std::initializer_list<QString> options, const QString& grade = "10-10-10") {
        const QStringList npk = grade.split(u'-');
        QStringList arguments{QStringLiteral("sale"),
                              QStringLiteral("--n"),
                              npk[0],
                              QStringLiteral("--p"),
                              npk[1],
                              QStringLiteral("--k"),
                              npk[2]};
        arguments += QStringList(options);
        const Run run = cli(arguments);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
    }

    // The printed report of a period made on a day, line by line as it is printed.
    QStringList printed(const QString& historyText, const QDate& today) const {
        TuData data(folders());
        const std::optional<Period> period = ParseHistoryText(data, historyText);
        EXPECT_TRUE(period) << historyText.toStdString();
        const PrintedReport report = MakePrintedReport(data, *period, today);
        QStringList lines{report.title, QString()};
        lines << report.dealer << report.period << QString() << report.tables << QString()
              << report.summary;
        data.closeWithoutSaving();
        return lines;
    }
};

TEST_F(CliRules, DueFollowsEachStatesCitedRules) {
    const Run run = cli(args({"due", "--today", kToday}));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out,
              (QStringList{
                  "0S1001 in GA  Jul 1, 2015 - Sep 30, 2015\t2015-10-30\t0\t0\t0.00\tnot written",
                  // 100 t reported, not charged; 5 whole tons at $0.60; the due date has passed.
                  kGaQuarter + "\t2016-01-30\t2\t105\t3.00\tnot written\t100 t not charged: "
                               "another firm pays the tax; late: a penalty of $10.00",
                  // The calendar year, due July 1.
                  kTnYear + "\t2016-07-01\t1\t3.000\t0.60\tnot written",
                  // $0.25 a ton or $35 a year, whichever is more.
                  kVaYear + "\t2015-08-01\t1\t10.000\t35.00\tnot written\tminimum applied: at "
                            "least $35.00 a year (inspection fee); late: a penalty of $50.00",
              }));
}

TEST_F(CliRules, TheAgXMLFeesAreTheRulesFees) {
    for (const QString& period : {kGaQuarter, kVaYear}) {
        const Run run = cli(args({"report", period, "--format", "xml"}));
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
    }
    const auto feesOf = [this](const char* file) {
        const QString text = readFile(userPath() + QString::fromLatin1(file));
        QStringList fees;
        qsizetype at = 0;
        while ((at = text.indexOf(QStringLiteral("<ns1:FeeType>"), at)) >= 0) {
            at += 13;
            const QString type = text.mid(at, text.indexOf(u'<', at) - at);
            const qsizetype value = text.indexOf(QStringLiteral("<ns1:MonetaryValue>"), at) + 19;
            fees << type + u' ' + text.mid(value, text.indexOf(u'<', value) - value);
        }
        return fees;
    };
    EXPECT_EQ(feesOf("GA1416654321.xml"), QStringList{QStringLiteral("Inspection Fee 3")});
    // The minimum is part of the inspection fee: 2.50 at the rate and 32.50 to make $35.
    EXPECT_EQ(feesOf("VA1915000333.xml"), QStringList{QStringLiteral("Inspection Fee 35")});

    // Iowa's nitrogen fee is prorated by N: 10 t of 10-0-0 owe $0.9146..., which the document
    // carries in cents as the printed report and the due list show it, and the check takes.
    ASSERT_EQ(cli(args({"licence", "IA", "444"})).status, 0);
    sale({"--date", "2015-09-01", "--zip", "50010", "--tons", "10"}, "10-0-0");
    ASSERT_EQ(cli(args({"report", "IA 2015-09", "--format", "xml"})).status, 0);
    EXPECT_EQ(feesOf("IA1716000444.xml"), QStringList{QStringLiteral("Nitrogen Fee 0.91")});
    const Run check = cli(args({"check", "IA 2015-09", "--today", kToday}));
    EXPECT_EQ(check.status, 0) << check.out.join('\n').toStdString();
}

TEST_F(CliRules, TheCheckAsksWhatTheRulesAsk) {
    // Georgia wants the quarter without sales reported too.
    Run run = cli(args({"check", "0S1001 in GA  Jul 1, 2015 - Sep 30, 2015", "--today", kToday}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, QStringList{QStringLiteral(
                           "Georgia wants a report for every period, also one without sales: "
                           "the zero-tonnage report of the period has not been written.")});
    ASSERT_EQ(
        cli(args({"report", "0S1001 in GA  Jul 1, 2015 - Sep 30, 2015", "--format", "std"})).status,
        0);
    EXPECT_EQ(
        cli(args({"check", "0S1001 in GA  Jul 1, 2015 - Sep 30, 2015", "--today", kToday})).status,
        0);

    // A document whose fees fall below Virginia's minimum, as another program might write it.
    ASSERT_EQ(cli(args({"report", kVaYear, "--format", "xml"})).status, 0);
    const QString path = userPath() + QStringLiteral("VA1915000333.xml");
    QString text = readFile(path);
    text.replace(QStringLiteral("<ns1:MonetaryValue>35<"),
                 QStringLiteral("<ns1:MonetaryValue>2.5<"));
    writeFile(path, text);
    run = cli(args({"check", kVaYear, "--today", kToday}));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.contains(QStringLiteral(
        "The AgXML file VA1915000333.xml carries fees of $2.50, but the rules of Virginia ask "
        "$35.00 (at least $35.00 a year (inspection fee)).")))
        << run.out.join('\n').toStdString();

    // Iowa charges only nitrogen: phosphate alone owes nothing, and that is no problem.
    ASSERT_EQ(cli(args({"licence", "IA", "444"})).status, 0);
    sale({"--date", "2015-09-01", "--zip", "50010", "--tons", "20"}, "0-46-0");
    run = cli(args({"check", "IA 2015-09", "--today", kToday}));
    EXPECT_EQ(run.status, 0) << run.out.join('\n').toStdString();

    // Rates on the State page below the rules' own.
    ASSERT_EQ(cli(args({"state", "GA", "--ton-fee", "0.3"})).status, 0);
    run = cli(args({"check", kGaQuarter, "--today", kToday}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, QStringList{QStringLiteral(
                           "The fees at the rates on the State page, $1.50, are below the $3.00 "
                           "that the rules of Georgia ask: check its rates (tonvale-cli rules "
                           "GA).")});
}

// The printed report of three states with rules of different kinds.
struct GoldenCase {
    const char* historyText;
    const char* file;
};

void PrintTo(const GoldenCase& c, std::ostream* out) {
    *out << c.file;
}

class PrintedReports : public CliRules, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(PrintedReports, MatchTheirGoldenCopy) {
    // Iowa: a nitrogen fee prorated by N, on a sale of 32-0-0 in its second half of 2015.
    ASSERT_EQ(cli(args({"licence", "IA", "444"})).status, 0);
    sale({"--date", "2015-09-01", "--zip", "50010", "--tons", "20"}, "32-0-0");
    const QStringList lines =
        printed(QString::fromLatin1(GetParam().historyText), QDate(2016, 2, 15));
    const QString golden =
        QStringLiteral(TONVALE_TEST_DATA_DIR "/") + QString::fromLatin1(GetParam().file);
    EXPECT_EQ(lines, ReadTestFileLines(golden)) << lines.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    ThreeStates, PrintedReports,
    ::testing::Values(GoldenCase{"0S1001 in GA  Oct 1, 2015 - Dec 31, 2015", "GA.printed.txt"},
                      GoldenCase{"0S1001 in VA  Jul 1, 2014 - Jun 30, 2015", "VA.printed.txt"},
                      GoldenCase{"0S1001 in IA  Jul 1, 2015 - Dec 31, 2015", "IA.printed.txt"}),
    [](const ::testing::TestParamInfo<GoldenCase>& param) {
        return std::string(param.param.file, 2);
    });

} // namespace
