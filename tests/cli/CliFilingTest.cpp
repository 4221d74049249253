#include "data/SalesRecord.h"
#include "reports/PeriodReport.h"
#include "tests/cli/CliFixture.h"
#include "tests/support/AgXMLSchema.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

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
        ASSERT_EQ(cli(args({"setup", "--name", "Hill Farm Supply", "--address", "12 Court St",
                            "--zip", "35630", "--shipper", "123456"}))
                      .status,
                  0);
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

    // The lines of the PDF's text as pdftotext reads it, blanks run together.
    static QStringList pdfText(const QString& file) {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"),
                        {QStringLiteral("-layout"), file, QStringLiteral("-")});
        EXPECT_TRUE(pdftotext.waitForFinished(60000));
        EXPECT_EQ(pdftotext.exitCode(), 0) << pdftotext.readAllStandardError().toStdString();
        QStringList lines;
        for (const QString& line : QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\n'))
            lines.append(line.simplified());
        return lines;
    }
};

const QString kAlJuly = QStringLiteral("0S1001 in AL  Jul 1, 2015 - Jul 31, 2015");
const QString kGaFirstQuarter = QStringLiteral("0S1001 in GA  Jul 1, 2015 - Sep 30, 2015");

TEST_F(CliFiling, DueListsTheYearsEndedPeriodsOfEachLicensedStateAndThoseOfSales) {
    EXPECT_EQ(due(), (QStringList{
                         "0S1001 in AL  Mar 1, 2015 - Mar 31, 2015\t2015-04-20\t1\t2.000\t0.00\t"
                         "not written",
                         "0S1001 in AL  Jul 1, 2015 - Jul 31, 2015\t2015-08-20\t2\t4.000\t0.00\t"
                         "not written",
                         "0S1001 in AL  Aug 1, 2015 - Aug 31, 2015\t2015-09-20\t0\t0.000\t0.00\t"
                         "not written",
                         "0S1001 in AL  Sep 1, 2015 - Sep 30, 2015\t2015-10-20\t0\t0.000\t0.00\t"
                         "not written",
                         "0S1001 in AL  Oct 1, 2015 - Oct 31, 2015\t2015-11-20\t0\t0.000\t0.00\t"
                         "not written",
                         "0S1001 in AL  Nov 1, 2015 - Nov 30, 2015\t2015-12-20\t0\t0.000\t0.00\t"
                         "not written",
                         "0S1001 in AL  Dec 1, 2015 - Dec 31, 2015\t2016-01-20\t0\t0.000\t0.00\t"
                         "not written",
                         "0S1001 in AL  Jan 1, 2016 - Jan 31, 2016\t2016-02-20\t0\t0.000\t0.00\t"
                         "not written",
                         // Not ended, listed for its sale (the text ends February on the 28th).
                         "0S1001 in AL  Feb 1, 2016 - Feb 28, 2016\t2016-03-20\t1\t9.000\t0.00\t"
                         "not written\tnot ended: the period runs to 2016-02-29",
                         // Georgia's form has whole tons; its report is late.
                         "0S1001 in GA  Jul 1, 2015 - Sep 30, 2015\t2015-10-30\t0\t0\t0.00\t"
                         "not written",
                         "0S1001 in GA  Oct 1, 2015 - Dec 31, 2015\t2016-01-30\t1\t5\t3.00\t"
                         "not written\tlate: a penalty of $10.00",
                     }));
    // On the last day of January that month, without sales, has not ended yet.
    const Run run = cli(args({"due", "--today", "2016-01-31"}));
    ASSERT_EQ(run.status, 0);
    EXPECT_FALSE(run.out.join('\n').contains(QStringLiteral("Jan 31, 2016")));
    EXPECT_EQ(cli(args({"due", "--today", "2016-02-30"})).status, 1);
    const Run outOfTheYears = cli(args({"due", "--today", "2115-01-31"}));
    EXPECT_EQ(outOfTheYears.status, 1);
    EXPECT_EQ(outOfTheYears.err.trimmed(),
              QStringLiteral("--today: Date: 2115-01-31 is outside the years 2000 to 2099."));
}

// Just after the reporting year turns, the period that has just ended is still listed, sales
// or none, until the first period of the new year ends.
TEST_F(CliFiling, ThePeriodJustEndedStaysListedAfterTheYearTurns) {
    const auto dueOn = [&](const char* day) {
        const Run run = cli(args({"due", "--today", day}));
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        return run.out.join(u'\n');
    };
    const QString june = QStringLiteral("0S1001 in AL  Jun 1, 2016 - Jun 30, 2016\t2016-07-20");
    const QString secondQuarter =
        QStringLiteral("0S1001 in GA  Apr 1, 2016 - Jun 30, 2016\t2016-07-30");
    const QString july = dueOn("2016-07-05");
    EXPECT_TRUE(july.contains(june)) << july.toStdString();
    EXPECT_TRUE(july.contains(secondQuarter)) << july.toStdString();
    EXPECT_FALSE(july.contains(QStringLiteral("Jul 1, 2016"))) << "not ended";
    const QString august = dueOn("2016-08-02");
    EXPECT_FALSE(august.contains(june)) << "July has ended";
    EXPECT_TRUE(august.contains(QStringLiteral("0S1001 in AL  Jul 1, 2016 - Jul 31, 2016")));
    EXPECT_TRUE(august.contains(secondQuarter)) << "Georgia's quarter has not";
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
    const QString base = userPath() + QStringLiteral("GA1316004711"); // the licence in GA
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
    EXPECT_EQ(AgXMLSchemaErrors(xmlFile), QString());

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

const QString kGaFourthQuarter = QStringLiteral("0S1001 in GA  Oct 1, 2015 - Dec 31, 2015");

TEST_F(CliFiling, ACheckedPeriodWithoutProblemsIsReady) {
    // Georgia wants a report of every quarter: the first quarter's, without sales, is written.
    ASSERT_EQ(report(kGaFirstQuarter, QStringLiteral("xml")).status, 0);
    for (const QString& period : {kAlJuly, kGaFourthQuarter, kGaFirstQuarter}) {
        const Run run = cli(args({"check", period, "--today", kToday}));
        EXPECT_EQ(run.status, 0) << period.toStdString() << run.err.toStdString();
        EXPECT_EQ(run.out, QStringList{period + QStringLiteral(": ready to file.")});
    }
}

// A period's AgXML file is checked against the schema, whoever wrote it last; and any AgXML
// file can be checked on its own.
TEST_F(CliFiling, TheCheckAndValidateFindWhatTheSchemaRefusesWithItsLine) {
    Run run = report(kAlJuly, QStringLiteral("xml"));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString file = run.out.last();
    run = cli(args({"validate", file}));
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringList{QStringLiteral("AL0116123456.xml is a valid AgXML tonnage "
                                                  "report.")});

    // Another program's copy of the file, without its reporting year.
    QFile xml(file);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    QByteArray text = xml.readAll();
    xml.close();
    const QByteArray year("<ns1:ReportingYear>2015</ns1:ReportingYear>");
    const int at = text.indexOf(year);
    ASSERT_GE(at, 0);
    const int line = int(text.left(at).count('\n')) + 1;
    text.remove(at, year.size());
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly | QIODevice::Truncate));
    xml.write(text);
    xml.close();

    run = cli(args({"validate", file}));
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.out.size(), 1) << run.out.join(u'\n').toStdString();
    EXPECT_TRUE(run.out[0].startsWith(
        QStringLiteral("AL0116123456.xml: line %1, element ReportingPeriod: ").arg(line + 1)))
        << run.out[0].toStdString();
    EXPECT_TRUE(run.out[0].contains(QStringLiteral("Expected is ( ReportingYear )")))
        << run.out[0].toStdString();
    EXPECT_EQ(run.err.trimmed(),
              QStringLiteral("AL0116123456.xml is not a valid AgXML tonnage report: 1 problem."));

    run = cli(args({"check", kAlJuly, "--today", kToday}));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.contains(
        QStringLiteral("The AgXML file AL0116123456.xml is not valid: line %1, element "
                       "ReportingPeriod: This element is not expected. Expected is "
                       "( ReportingYear ).")
            .arg(line + 1)))
        << run.out.join(u'\n').toStdString();

    EXPECT_EQ(cli(args({"validate", userPath() + QStringLiteral("none.xml")})).status, 1);
    EXPECT_EQ(cli(args({"validate"})).status, 2);
}

// Each fault in the fourth Georgia quarter: the sales that show it, told by their tons.
TEST_F(CliFiling, TheCheckNamesEveryProblemAndTheSaleThatHasIt) {
    for (const char* tons : {"1", "6", "3", "5"})
        sale(QStringLiteral("2015-10-06"), QStringLiteral("30002"), QString::fromLatin1(tons));
    {
        // The licence's number, which names the period's files, is not six digits.
        TuData data(folders());
        data.firms.CurrentStoreID = QStringLiteral("0S1001");
        data.firms.FilterFirms(LicenseFirm);
        ASSERT_TRUE(data.Firm.locate(QStringLiteral("FirmID"), QStringLiteral("GA")));
        data.Firm.edit();
        data.Firm.field(u"FirmShipperID").setText(QStringLiteral("47a1"));
        data.Firm.post();
        ASSERT_EQ(data.closeAll(), QStringList());
    }
    ASSERT_EQ(report(kGaFourthQuarter, QStringLiteral("std")).status, 0);
    ASSERT_EQ(cli(args({"state", "GA", "--ton-fee", "0"})).status, 0);
    {
        TuData data(folders());
        // Material 245 with N between 20 and 30 percent.
        store::Table& materials = data.FertDef();
        materials.append();
        materials.field(u"FERTCODE").setInt(245);
        materials.field(u"FERTNAME").setText(QStringLiteral("AMMONIUM NITRATE BLEND"));
        for (const auto& [field, value] : {std::pair{u"LowN", 20},
                                           {u"HighN", 30},
                                           {u"LowP", 0},
                                           {u"HighP", 100},
                                           {u"LowK", 0},
                                           {u"HighK", 100}})
            materials.field(field).setInt(value);
        materials.post();

        const std::pair<const char*, std::pair<const char16_t*, const char*>> faults[] = {
            {"000001000", {u"SHIPPERID", "12345"}},    {"000006000", {u"COUNTY", "999"}},
            {"000003000", {u"FERTCODE", "123"}},       {"000005000", {u"FERTCODE", "245"}},
            {"000004750", {u"QUANTITY", "000000000"}},
        };
        store::Table& sales = data.UFTRS;
        for (const auto& [quantity, fault] : faults) {
            ASSERT_TRUE(sales.locate(QStringLiteral("QUANTITY"), QString::fromLatin1(quantity)));
            sales.edit();
            sales.field(fault.first).setText(QString::fromLatin1(fault.second));
            sales.post();
        }
        ASSERT_EQ(data.closeAll(), QStringList());
    }

    const Run run = cli(args({"check", kGaFourthQuarter, "--today", kToday}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, QStringLiteral("The check found 8 problems.\n"));
    // Sales are numbered in the period's order; compare without the numbers.
    QStringList lines = run.out;
    QStringList numbers;
    for (QString& line : lines) {
        if (line.startsWith(QStringLiteral("Sale "))) {
            numbers.append(line.section(QLatin1Char(' '), 1, 1));
            line = QStringLiteral("Sale #") + line.mid(line.indexOf(QLatin1Char(' '), 5));
        }
    }
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "4", "5"}));
    lines.sort();
    QStringList expected{
        "The licence number \"47a1\" in GA is not six digits.",
        "Sale # (10-10-10, 1 tons, county 089): its shipper ID \"12345\" is not six digits.",
        "Sale # (10-10-10, 6 tons, county 999): county \"999\" is not a county of Georgia.",
        "Sale # (10-10-10, 3 tons, county 089): material code \"123\" is not in the material "
        "list.",
        "Sale # (10-10-10, 5 tons, county 089): N 10.0 is outside 20 to 30 for material code 245.",
        "Sale # (10-10-10, 0 tons, county 089): its quantity is 0.",
        "The fees are all zero, but Georgia charges fees per ton: check its rates on the State "
        "page.",
        "The period was written to GA14160047a1.txt and has changed since.",
    };
    expected.sort();
    EXPECT_EQ(lines, expected);
}

TEST_F(CliFiling, TheCheckQuestionsSalesOfAStateWithoutLicenceAndOfTheFuture) {
    sale(QStringLiteral("2015-08-04"), QStringLiteral("32003"), QStringLiteral("1.5"));
    Run run = cli(args({"check", "0S1001 in FL  Jul 1, 2015 - Sep 30, 2015", "--today", kToday}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              QStringList{QStringLiteral("No licence: store 0S1001 holds no licence in FL.")});

    run = cli(args({"check", kGaFourthQuarter, "--today", "2015-09-30"}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              (QStringList{QStringLiteral("The period ends on 2015-12-31: it is reported once it "
                                          "has ended."),
                           QStringLiteral("Sale 1 (10-10-10, 4.75 tons, county 089): its "
                                          "period begins after today, on 2015-10-01.")}));
    // What the help says of it.
    EXPECT_TRUE(cli(args({"--help"}))
                    .out.join(u' ')
                    .simplified()
                    .contains(QStringLiteral("sales of a period that begins after today")));
    // On its last day a period has not ended either.
    run = cli(args({"check", kGaFourthQuarter, "--today", "2015-12-31"}));
    EXPECT_EQ(run.out, QStringList{QStringLiteral("The period ends on 2015-12-31: it is reported "
                                                  "once it has ended.")});
    EXPECT_EQ(cli(args({"check", "0S1001 in TX  Aug 1, 2015 - Aug 31, 2015"})).status, 1);
}

TEST_F(CliFiling, ThePrintedReportNamesTheDealerPeriodTablesFeesAndPages) {
    ASSERT_EQ(cli(args({"state", "GA", "--n-fee", "0.5"})).status, 0);
    const Run run = report(kGaFourthQuarter, QStringLiteral("pdf"));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString file = userPath() + QStringLiteral("GA1416004711.pdf");
    EXPECT_EQ(run.out, QStringList{file});
    const QStringList text = pdfText(file);
    const QString today = QDate::currentDate().toString(QStringLiteral("MMMM d, yyyy"));
    for (const QString& line : {
             QStringLiteral("Georgia Fertilizer Tonnage Report"),
             QStringLiteral("Hill Farm Supply"),
             QStringLiteral("12 Court St"),
             QStringLiteral("Florence, AL 35630"),
             QStringLiteral("Licence in GA: 004711"),
             QStringLiteral("Shipper ID: 004711"),
             QStringLiteral("Period: Oct 1, 2015 - Dec 31, 2015"),
             // Whole tons, as Georgia's form has them, and late.
             QStringLiteral("000 10-10-10 5 0 5 0 5 0"),
             QStringLiteral("Total DeKalb 5 0 5 0 5 0"),
             QStringLiteral("Total Georgia 5 0 5 0 5 0"),
             QStringLiteral("Bulk 5"),
             QStringLiteral("Farm use 5"),
             QStringLiteral("Inspection Fee on fertilizer 5 t x $0.60 $3.00"),
             QStringLiteral("Nitrogen Fee 5 t x $0.50 $2.50"),
             QStringLiteral("Late penalty after 2016-01-30 $10.00"),
             QStringLiteral("Amount due $15.50"),
             QStringLiteral("Made ") + today + QStringLiteral(" Page 1 of 1"),
         })
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n"
                                         << text.join('\n').toStdString();

    // A zero-tonnage period says so on paper too.
    ASSERT_EQ(report(kGaFirstQuarter, QStringLiteral("pdf")).status, 0);
    const QStringList zero = pdfText(userPath() + QStringLiteral("GA1316004711.pdf"));
    EXPECT_TRUE(zero.contains(noFertilizerDistributed));
    EXPECT_TRUE(zero.contains(QStringLiteral("Amount due $0.00")));
}

// The PDF printer is a module beside the program: a program without it still writes the
// other formats and says plainly why it writes no PDF.
TEST_F(CliFiling, WithoutItsPdfPrinterNoPdfIsWrittenAndTheReasonIsGiven) {
    QTemporaryDir install;
    ASSERT_TRUE(install.isValid());
    ASSERT_TRUE(QDir(install.path()).mkpath(QStringLiteral("bin")));
    const QString program = install.filePath(QStringLiteral("bin/tonvale-cli"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TONVALE_TEST_BIN_DIR "/tonvale-cli"), program));
    const auto runCopy = [&](const QString& format) {
        QProcess process;
        startCliIn(process, user.path(), args({"report", kGaFourthQuarter, "--format", format}),
                   shared.path(), QProcessEnvironment::systemEnvironment(), program);
        return finished(process);
    };
    const Run pdf = runCopy(QStringLiteral("pdf"));
    EXPECT_EQ(pdf.status, 1);
    EXPECT_TRUE(pdf.err.startsWith(QStringLiteral("Cannot write a PDF: the PDF printer")))
        << pdf.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(userPath() + QStringLiteral("GA1416123456.pdf")));
    const Run std = runCopy(QStringLiteral("std"));
    EXPECT_EQ(std.status, 0) << std.err.toStdString();
}

TEST_F(CliFiling, ALongPrintedReportGoesOnNumberedPages) {
    {
        TuData data(folders());
        for (int n = 1; n <= 60; ++n) {
            SalesRecord sale = SalesRecordOf(data.UFTRS.rowAt(1)); // a July sale in Alabama
            sale.N = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
            sale.GRADE = QString::number(n / 10) + QStringLiteral("-10-10");
            AppendSalesRecord(data.UFTRS, sale);
        }
        ASSERT_EQ(data.closeAll(), QStringList());
    }
    ASSERT_EQ(report(kAlJuly, QStringLiteral("pdf")).status, 0);
    const QStringList text = pdfText(userPath() + QStringLiteral("AL0116123456.pdf"));
    // Every page carries its number and the count of pages.
    QStringList pages;
    for (const QString& line : text) {
        if (line.contains(QStringLiteral(" Page ")))
            pages.append(line.section(QStringLiteral(" Page "), 1));
    }
    EXPECT_EQ(pages, (QStringList{"1 of 2", "2 of 2"})) << text.join('\n').toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Total Alabama 154.00 0.00 154.00 0.00 154.00 0.00")));
    EXPECT_TRUE(text.contains(QStringLiteral("Amount due $0.00")));
}

// A new frequency hides no sale: each stays in the period it was recorded in until the dealer
// moves it, and a reported period is never moved.
TEST_F(CliFiling, ARuleChangeHidesNoSaleAndMovesOnlyWhatIsAsked) {
    ASSERT_EQ(report(QStringLiteral("0S1001 in AL  Mar 1, 2015 - Mar 31, 2015"), "std").status, 0);
    const Run changed = cli(args({"state", "AL", "--report-by", "quarterly"}));
    ASSERT_EQ(changed.status, 0) << changed.err.toStdString();
    const QString told = changed.out.join(u'\n');
    EXPECT_TRUE(told.contains(QStringLiteral(
        "4 sales of AL are stored in 3 periods whose months the new rule names otherwise:\n"
        "  0S1001 in AL  Mar 1, 2015 - Mar 31, 2015: 1 sale, reported\n"
        "  0S1001 in AL  Jul 1, 2015 - Jul 31, 2015: 2 sales\n"
        "  0S1001 in AL  Feb 1, 2016 - Feb 28, 2016: 1 sale\n"
        "They stay in the periods recorded; --move-sales moves the 3 sales with a date, in "
        "periods not reported, into the new rule's periods.")))
        << told.toStdString();
    const QString july = QStringLiteral("0S1001 in AL  Jul 1, 2015 - Jul 31, 2015");
    const QString quarter = QStringLiteral("0S1001 in AL  Jul 1, 2015 - Sep 30, 2015");
    EXPECT_TRUE(due().contains(july + QStringLiteral("\t2015-08-20\t2\t4.000\t0.00\tnot written")))
        << due().join(u'\n').toStdString();
    EXPECT_EQ(cli(args({"sales", july})).out.size(), 2);
    // A month names the period its sales were recorded in; a month without them, the new rule's.
    EXPECT_EQ(cli(args({"sales", "AL 2015-07"})).out.size(), 2);
    const Run august = cli(args({"sales", "AL 2015-08"}));
    EXPECT_EQ(august.status, 0) << august.err.toStdString();
    EXPECT_TRUE(august.out.isEmpty());
    EXPECT_EQ(cli(args({"check", july, "--today", kToday})).status, 0);

    const Run moved = cli(args({"state", "AL", "--report-by", "quarterly", "--move-sales"}));
    ASSERT_EQ(moved.status, 0) << moved.err.toStdString();
    EXPECT_TRUE(moved.out.join(u'\n').contains(
        QStringLiteral("Moved 3 sales into the new rule's periods:\n"
                       "  0S1001 in AL  Jul 1, 2015 - Sep 30, 2015: 2 sales\n"
                       "  0S1001 in AL  Jan 1, 2016 - Mar 31, 2016: 1 sale\n"
                       "1 sale stayed in the periods recorded")))
        << moved.out.join(u'\n').toStdString();
    const QStringList after = due();
    EXPECT_TRUE(
        after.contains(quarter + QStringLiteral("\t2015-10-20\t2\t4.000\t0.00\tnot written")))
        << after.join(u'\n').toStdString();
    EXPECT_FALSE(after.join(u'\n').contains(july));
    EXPECT_TRUE(after.join(u'\n').contains(QStringLiteral("Mar 1, 2015 - Mar 31, 2015\t")));
    const Run quarterReport = report(QStringLiteral("AL 2015-07"), "std");
    ASSERT_EQ(quarterReport.status, 0) << quarterReport.err.toStdString();
    EXPECT_TRUE(quarterReport.out.last().endsWith(QStringLiteral("AL1316123456.txt")));
    EXPECT_EQ(cli(args({"sales", "AL 2015-07"})).out.size(), 2);

    EXPECT_EQ(cli(args({"state", "AL", "--move-sales"})).status, 2);
}

// A period recorded under an earlier rule is reported with its own months.
TEST_F(CliFiling, APeriodOfAnEarlierRuleIsReportedWithItsOwnMonths) {
    ASSERT_EQ(cli(args({"state", "AL", "--report-by", "quarterly"})).status, 0);
    const Run xml = report(kAlJuly, "xml");
    ASSERT_EQ(xml.status, 0) << xml.err.toStdString();
    QFile file(xml.out.last());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("<ns1:ReportingYear>2015<")));
    EXPECT_TRUE(text.contains(QStringLiteral("<ns1:FromYearMonth>2015-07<")));
    EXPECT_TRUE(text.contains(QStringLiteral("<ns1:ThruYearMonth>2015-07<")));
    EXPECT_EQ(report(kAlJuly, "xml").status, 0) << "written again over its own file";
}

// An AgXML report is read back into the period its months span, whatever the frequency of its
// state in the folder that imports it.
TEST_F(CliFiling, AnAgXmlReportIsImportedIntoThePeriodItsMonthsSpan) {
    const Run xml = report(kGaFourthQuarter, "xml");
    ASSERT_EQ(xml.status, 0) << xml.err.toStdString();
    QTemporaryDir other;
    ASSERT_TRUE(QDir().mkpath(other.path() + QStringLiteral("/Marrowby/TonvaleMobile")));
    const auto otherCli = [&](const QStringList& arguments) {
        return cliIn(other.path(), arguments, shared.path());
    };
    ASSERT_EQ(otherCli(args({"setup", "--name", "Hill Farm Supply", "--zip", "35630", "--shipper",
                             "123456"}))
                  .status,
              0);
    ASSERT_EQ(otherCli(args({"state", "GA", "--report-by", "monthly"})).status, 0);
    const Run imported = otherCli({QStringLiteral("import"), xml.out.last()});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    const QStringList sales = otherCli({QStringLiteral("sales")}).out;
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().mid(6, 8), QStringLiteral("GA151614")) << "the fourth quarter";
}

// A rule change whose move cannot be written changes nothing: the rule is taken back, whether
// the change made the user folder's states file or changed the one there.
TEST_F(CliFiling, ARuleChangeWhoseMoveFailsChangesNothing) {
    const QString ownStates = userPath() + QStringLiteral("STATES.CDS");
    for (const bool ownFileBefore : {false, true}) {
        SCOPED_TRACE(ownFileBefore ? "the user folder's states file changed"
                                   : "the user folder's states file made");
        if (ownFileBefore) {
            ASSERT_EQ(cli(args({"state", "AL", "--ton-fee", "0.5"})).status, 0);
        }
        ASSERT_EQ(QFileInfo::exists(ownStates), ownFileBefore);
        const QStringList rule = cli(args({"state", "AL"})).out;
        const QStringList sales = cli(args({"sales"})).out;
        const QStringList listed = due();

        const Run failed = cliOnFullDisk(
            {QStringLiteral("UFTRS.CDS")},
            args({"state", "AL", "--report-by", "quarterly", "--ton-tax", "1", "--move-sales"}));
        EXPECT_EQ(failed.status, 1);
        EXPECT_TRUE(failed.out.isEmpty());
        EXPECT_TRUE(failed.err.startsWith(QStringLiteral(
            "The sales of AL were not moved, and its rule stays as it was: Cannot write")))
            << failed.err.toStdString();
        EXPECT_TRUE(failed.err.endsWith(QStringLiteral("disk is full. Nothing was saved.\n")))
            << failed.err.toStdString();
        EXPECT_EQ(QFileInfo::exists(ownStates), ownFileBefore);
        EXPECT_EQ(cli(args({"state", "AL"})).out, rule);
        EXPECT_EQ(cli(args({"sales"})).out, sales);
        EXPECT_EQ(due(), listed);
    }
    const Run retried = cli(args({"state", "AL", "--report-by", "quarterly", "--move-sales"}));
    ASSERT_EQ(retried.status, 0) << retried.err.toStdString();
    EXPECT_TRUE(retried.out.join(u'\n').contains(QStringLiteral("Moved 4 sales")))
        << retried.out.join(u'\n').toStdString();
}

} // namespace
