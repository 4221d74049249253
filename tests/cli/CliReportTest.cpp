/*
 * Enters sales through the command line, has them written as std, csv, xml and pdf reports, and
 * compares files and printed text with the stored records. CliReports fills two stores with five
 * sales, and its tests name a period by the text that `history` prints. The round trip takes a
 * written file to a second ledger, imports it there and compares the part of the records that its
 * format carries. The last tests put another period's report, or a file that is no report, where a
 * new report would go, and expect it to be kept.
 */
#include "reports/ReportFile.h"
#include "tests/cli/CliFixture.h"
#include "tests/support/AgXMLSchema.h"
#include "tests/support/TestFiles.h"

#include <QFileInfo>

namespace {

// These must match the printed history to the letter, including the two spaces after the state,
// because they serve both as expected output and as arguments. The Georgia text spans three months
// because that store reports by the quarter.
const QString kAlJuly = QStringLiteral("0S1001 in AL  Jul 1, 2015 - Jul 31, 2015");
const QString kAlAugust = QStringLiteral("0S1001 in AL  Aug 1, 2015 - Aug 31, 2015");
const QString kGaFourthQuarter = QStringLiteral("0S1002 in GA  Oct 1, 2015 - Dec 31, 2015");

// Two stores: 0S1001 in Alabama (monthly) selling in July and August 2015, 0S1002 in Georgia
// (quarterly) selling in October and November 2015.
class CliReports : public CliFixture {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        const Run setup =
            cli({QStringLiteral("setup"), QStringLiteral("--name"),
                 QStringLiteral("Hill Farm Supply"), QStringLiteral("--zip"),
                 QStringLiteral("35630"), QStringLiteral("--shipper"), QStringLiteral("123456")});
        ASSERT_EQ(setup.status, 0) << setup.err.toStdString();
        ASSERT_EQ(setup.out, QStringList{QStringLiteral("0S1001")});
        // Must come before the sales, two of which name 0S1002. The sales without --store go to
        // 0S1001, the store made by setup.
        addGeorgiaStore();
        // The second sale fills optional fields and writes fractions without a leading zero, such
        // as .5, so that reading and scaling of numbers are covered. The sales are spread as two
        // in July, one in August and two in the Georgia quarter, and tests below count on these
        // numbers.
        const QList<QStringList> sales = {
            {"--date", "2015-07-10", "--zip", "35630", "--shipper", "123456", "--n", "10", "--p",
             "10", "--k", "10", "--tons", "2.5"},
            {"--date", "2015-07-20", "--zip",       "35630", "--shipper", "123456",
             "--n",    "5",          "--p",         ".5",    "--k",       "12.5",
             "--tons", "1234.5",     "--container", "bag",   "--use",     "nonfarm",
             "--ca",   "1.5",        "--zn",        ".25",   "--mo",      "0.125"},
            {"--date", "2015-08-03", "--zip", "35630", "--shipper", "123456", "--n", "0", "--p",
             "0", "--k", "60", "--tons", "3", "--code", "245", "--container", "liquid"},
            {"--store", "0S1002", "--date", "2015-10-05", "--zip", "30002", "--shipper", "004711",
             "--n", "20", "--p", "0", "--k", "0", "--tons", "4.75"},
            {"--store", "0S1002", "--date", "2015-11-30", "--zip", "30003", "--shipper", "004711",
             "--n", "0", "--p", "46", "--k", "0", "--tons", "0.5", "--use", "nonfarm"},
        };
        for (const QStringList& sale : sales) {
            // With --record the command prints the stored record, so a wrong width is noticed here
            // and not later in a test that cuts the record by position.
            const Run run = cli(QStringList{QStringLiteral("sale")} + sale +
                                QStringList{QStringLiteral("--record")});
            ASSERT_EQ(run.status, 0) << run.err.toStdString();
            ASSERT_EQ(run.out.size(), 1);
            EXPECT_EQ(run.out.first().size(), 175);
        }
    }

    // Uses EXPECT because a gtest ASSERT returns without a value and does not compile in a
    // function that returns one. After a failure the lines may be empty, so callers check the size
    // before they index.
    QStringList salesLines(const QString& period) const {
        const Run run = cli({QStringLiteral("sales"), period});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        return run.out;
    }
};

// Five sales give three lines: the two of July share one, and so do the October and November sales
// of the quarterly store.
TEST_F(CliReports, HistoryListsEachPeriodOnceInTableOrder) {
    const Run run = cli({QStringLiteral("history")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, (QStringList{kAlJuly, kAlAugust, kGaFourthQuarter}));
}

TEST_F(CliReports, SalesOfAPeriodAreItsFixedWidthRecords) {
    const QStringList july = salesLines(kAlJuly);
    ASSERT_EQ(july.size(), 2);
    // The sale of July 10: county 077 of 35630, custom mix, bulk, farm.
    EXPECT_EQ(july[0].left(46), QStringLiteral("123456AL1516010001 100 100 1000000025002110771"));
    // Grades are stored in tenths and tons in thousandths: 5, .5 and 12.5 become 050, 005 and 125,
    // and 1234.5 tons become 001234500. The digits after that are 1 for bag and 2 for nonfarm,
    // where the first sale has 2 for bulk and 1 for farm.
    EXPECT_EQ(july[1].left(46), QStringLiteral("123456AL1516010001 050 005 1250012345001210771"));
    // The tail starts with the custom-mix flag at position 137, and the nutrients begin at 139.
    // There 015 comes from --ca 1.5, and the closing 250125 from --zn .25 followed by --mo 0.125.
    EXPECT_EQ(july[1].mid(137), QStringLiteral("22015000000000000000000000000000250125"));
    const QStringList quarter = salesLines(kGaFourthQuarter);
    ASSERT_EQ(quarter.size(), 2);
    // Both sales of the quarter carry 14 as their period, though they were made in different
    // months; the same 14 appears in the name of the quarter's report file. 4.75 tons read
    // 000004750.
    EXPECT_EQ(quarter[0].left(46),
              QStringLiteral("004711GA1516140001 200 000 0000000047502110891"));
    EXPECT_EQ(quarter[1].left(46),
              QStringLiteral("004711GA1516140001 000 460 0000000005002211351"));
    EXPECT_EQ(cli({QStringLiteral("sales")}).out.size(), 5);

    // A period is also named by its state and a month it holds, for the current store.
    EXPECT_EQ(salesLines(QStringLiteral("AL 2015-07")), july);
    // The store has to be named, as 0S1001 is the current one. November lies inside the quarter,
    // so the whole quarter comes back, with the October sale.
    EXPECT_EQ(cli({QStringLiteral("sales"), QStringLiteral("GA 2015-11"), QStringLiteral("--store"),
                   QStringLiteral("0S1002")})
                  .out,
              quarter);
    // There is no month 13. The message must quote the argument as given, so the dealer sees which
    // one was not understood.
    const Run none = cli({QStringLiteral("sales"), QStringLiteral("AL 2015-13")});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("\"AL 2015-13\""))) << none.err.toStdString();
}

TEST_F(CliReports, StdReportPrintsTheReportAndWritesTheRecords) {
    const Run run =
        cli({QStringLiteral("report"), kAlJuly, QStringLiteral("--format"), QStringLiteral("std")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The name is made of state AL, period 01, year ending in 16 and shipper 123456. July is the
    // first month of a year that runs to June 2016.
    const QString file = userPath() + QStringLiteral("AL0116123456.txt");
    // The two sales add up to 2.50 + 1,234.50 = 1,237.00. The first fills Bulk and Farm, the
    // second Bag and NonFarm, so a swapped column would show. County and state totals agree
    // because both sales are in one county, and the path comes last.
    EXPECT_EQ(
        run.out,
        (QStringList{QStringLiteral("                Alabama Tonnage Report"), QString(),
                     QStringLiteral(
                         " Code     Grade     Total       Bag      Bulk    Liquid  Farm   NonFarm"),
                     QStringLiteral(
                         "  000    10-10-10     2.50     0.00     2.50     0.00     2.50     0.00"),
                     QStringLiteral(
                         "  000  5-0.5-12.5 1,234.50 1,234.50     0.00     0.00     0.00 1,234.50"),
                     QStringLiteral(
                         "Total Lauderdale  1,237.00 1,234.50     2.50     0.00     2.50 1,234.50"),
                     QStringLiteral(
                         "Total Alabama     1,237.00 1,234.50     2.50     0.00     2.50 1,234.50"),
                     file}));
    // Without --optional the file holds the first 46 characters of each record, in the order
    // `sales` prints them.
    QStringList expected;
    for (const QString& line : salesLines(kAlJuly))
        expected.append(line.left(46));
    EXPECT_EQ(ReadReportFileLines(file), expected);
}

TEST_F(CliReports, CsvReportOfAQuarterIsNamedByItsFirstSale) {
    const Run run = cli({QStringLiteral("report"), kGaFourthQuarter, QStringLiteral("--format"),
                         QStringLiteral("csv")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString file = userPath() + QStringLiteral("GA1416004711.csv");
    ASSERT_FALSE(run.out.isEmpty());
    EXPECT_EQ(run.out.first(), QStringLiteral("                Georgia Tonnage Report"));
    EXPECT_EQ(run.out.last(), file);
    // The records are turned back into plain numbers: 000004750 becomes 4.75 and a grade of 200
    // becomes 20, while the county keeps its leading zero. The column before each nutrient stays
    // empty, and the data rows end with a comma that the header does not have.
    EXPECT_EQ(ReadReportFileLines(file),
              (QStringList{
                  QStringLiteral("Code,Units,-,N,-,P,-,K,Quantity,Container,Use,Pesticide,County,"
                                 "Tax Code"),
                  QStringLiteral("000,1,,20,,0,,0,4.75,2,1,1,089,1,"),
                  QStringLiteral("000,1,,0,,46,,0,0.5,2,2,1,135,1,"),
              }));
}

TEST_F(CliReports, XmlReportWithoutALicenceIsSentUnderThePeriodsShipper) {
    const Run run = cli({QStringLiteral("report"), kGaFourthQuarter, QStringLiteral("--format"),
                         QStringLiteral("xml")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // value(0) gives an empty string if nothing was printed, so the test fails at opening the file
    // and does not index into an empty list.
    QFile xml(run.out.value(0));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly)) << run.out.value(0).toStdString();
    const QString text = QString::fromUtf8(xml.readAll());
    // The identifier must be the shipper that the Georgia sales were entered with, not a row of
    // zeros in its place.
    EXPECT_TRUE(text.contains(QStringLiteral(">004711</ns1:PartnerIdentifier>")));
    EXPECT_FALSE(text.contains(QStringLiteral(">000000</ns1:PartnerIdentifier>")));
}

TEST_F(CliReports, XmlReportIsValidAndNamedLikeItsDocument) {
    const Run run = cli(
        {QStringLiteral("report"), kAlAugust, QStringLiteral("--format"), QStringLiteral("xml")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // August is the second month of the year that starts in July, hence 02. The same text must
    // stand inside the document as its identifier.
    const QString file = userPath() + QStringLiteral("AL0216123456.xml");
    // For XML the path is all that is printed; the std and csv reports print the tonnage table
    // before it.
    EXPECT_EQ(run.out, QStringList{file});
    QFile xml(file);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(xml.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("<ns1:DocumentIdentifier>AL0216123456<")));
    EXPECT_TRUE(text.contains(QStringLiteral("<ns1:FromYearMonth>2015-08<")));
    // An empty text means that the file fits the schema. Compared as std::string, the schema
    // errors appear in readable form when the test fails.
    EXPECT_EQ(AgXMLSchemaErrors(file).toStdString(), "");
}

// What a report file carries of a sale, as its fixed-width record shows it.
struct RoundTrip {
    // Becomes part of the test's name, so it must be unique within the suite and hold only
    // letters, digits or underscores.
    const char* name;
    const char* format;
    const char* extension;
    // Whether the report is written with --optional, which decides how much of a record the file
    // can give back.
    bool optional;
    // Cuts a record down to what the format keeps. It is applied to the original and the imported
    // record alike, so fields the format drops do not count as differences.
    QString (*carried)(const QString& line);
};

class CliReportRoundTrip : public CliReports, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(CliReportRoundTrip, ImportingTheFileGivesBackTheSales) {
    const RoundTrip& c = GetParam();
    // A monthly and a quarterly period, each with two sales. August has only one and would not fit
    // the fixed counts below.
    for (const QString& period : {kAlJuly, kGaFourthQuarter}) {
        QStringList arguments{QStringLiteral("report"), period, QStringLiteral("--format"),
                              QString::fromLatin1(c.format)};
        if (c.optional)
            arguments.append(QStringLiteral("--optional"));
        const Run report = cli(arguments);
        ASSERT_EQ(report.status, 0) << report.err.toStdString();
        const QString file = report.out.last();
        ASSERT_TRUE(file.endsWith(QString::fromLatin1(c.extension)));

        // A new ledger for each period, so the sales of one do not count among those already
        // present for the next.
        QTemporaryDir other;
        ASSERT_TRUE(QDir().mkpath(other.path() + QStringLiteral("/Marrowby/TonvaleMobile")));
        // Setup uses shipper 1, unlike those of the sales. The records can match only if the
        // shipper comes from the file and not from the store that imports it. The Georgia file
        // also goes into this Alabama store.
        ASSERT_EQ(cliIn(other.path(),
                        {QStringLiteral("setup"), QStringLiteral("--name"),
                         QStringLiteral("Hill Farm Supply"), QStringLiteral("--zip"),
                         QStringLiteral("35630"), QStringLiteral("--shipper"), QStringLiteral("1")})
                      .status,
                  0);
        const Run import = cliIn(other.path(), {QStringLiteral("import"), file});
        ASSERT_EQ(import.status, 0) << import.err.toStdString();
        EXPECT_EQ(import.out, QStringList{QStringLiteral("2 sales appended")});

        QStringList expected;
        for (const QString& line : salesLines(period))
            expected.append(c.carried(line));
        QStringList imported;
        for (const QString& line : cliIn(other.path(), {QStringLiteral("sales")}).out)
            imported.append(c.carried(line));
        // The lists are compared as a whole, so the order of the sales has to survive as well.
        EXPECT_EQ(imported, expected) << period.toStdString();

        // The file's sales are in the ledger now, and in the one it was written from: a second
        // import is refused and changes nothing, unless the dealer means it.
        const QString refused = file + QStringLiteral(": All 2 sales of the file are in the "
                                                      "ledger already. Give --again to import the "
                                                      "file anyway. Nothing was saved.\n");
        // The same file once more, now that its sales are stored. The full text is compared, with
        // the file's path and the count in it.
        const Run again = cliIn(other.path(), {QStringLiteral("import"), file});
        EXPECT_EQ(again.status, 1);
        EXPECT_EQ(again.err, refused);
        const Run back =
            cli({QStringLiteral("--store"), period.left(6), QStringLiteral("import"), file});
        EXPECT_EQ(back.status, 1);
        EXPECT_EQ(back.err, refused) << "the sales it was written from are found";
        // Still two: the refused import has not added any of its sales before it gave up.
        EXPECT_EQ(cliIn(other.path(), {QStringLiteral("sales")}).out.size(), 2);
        const Run meant =
            cliIn(other.path(), {QStringLiteral("import"), file, QStringLiteral("--again")});
        EXPECT_EQ(meant.out, QStringList{QStringLiteral("2 sales appended")})
            << meant.err.toStdString();
    }
}

// A file that holds some sales of the ledger and some new ones names how many it shares.
TEST_F(CliReports, AFileThatPartlyOverlapsTheLedgerIsRefusedWithItsCount) {
    const Run report =
        cli({QStringLiteral("report"), kAlJuly, QStringLiteral("--format"), QStringLiteral("std")});
    ASSERT_EQ(report.status, 0) << report.err.toStdString();
    const QString file = report.out.last();
    // The two lines of the July report serve as one sale the other ledger will know and one it
    // will not.
    const QStringList lines = ReadTestFileLines(file);
    ASSERT_EQ(lines.size(), 2);
    QTemporaryDir other;
    ASSERT_TRUE(QDir().mkpath(other.path() + QStringLiteral("/Marrowby/TonvaleMobile")));
    ASSERT_EQ(cliIn(other.path(), {"setup", "--name", "Other", "--zip", "35630", "--shipper", "1"})
                  .status,
              0);
    // The part file has the same name as the whole report but lies in another folder, so the two
    // differ only in what they hold.
    const QString first = other.filePath(QStringLiteral("AL0116123456.txt"));
    {
        // The block closes the file and so writes it out before the import below reads it.
        QFile out(first);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write((lines[0] + QStringLiteral("\r\n")).toLatin1());
    }
    ASSERT_EQ(cliIn(other.path(), {QStringLiteral("import"), first}).status, 0);
    const Run whole = cliIn(other.path(), {QStringLiteral("import"), file});
    EXPECT_EQ(whole.status, 1);
    EXPECT_TRUE(whole.err.contains(
        QStringLiteral("1 of the 2 sales of the file is in the ledger already.")))
        << whole.err.toStdString();
    // One sale, not two: an overlapping file is refused as a whole, and the sale that was new is
    // not taken either.
    EXPECT_EQ(cliIn(other.path(), {QStringLiteral("sales")}).out.size(), 1);
}

// After Alabama's year moves to January, period 01 of the year ending in 16 is January 2016, but
// the filed report of July 2015 has the same file names: writing the new period's report must not
// replace the old one, while writing a period's own report again replaces its file.
TEST_F(CliReports, AReportOfAnotherPeriodOfTheSameNameIsNotReplaced) {
    const QStringList formats{QStringLiteral("std"), QStringLiteral("csv"), QStringLiteral("xml"),
                              QStringLiteral("pdf")};
    QStringList files;
    for (const QString& format : formats) {
        // The second run finds the file of the first, which holds the same period, and must be
        // allowed to replace it.
        for (int run = 0; run < 2; ++run) {
            const Run report =
                cli({QStringLiteral("report"), kAlJuly, QStringLiteral("--format"), format});
            ASSERT_EQ(report.status, 0) << format.toStdString() << ": " << report.err.toStdString();
        }
        // Runs the report once more to learn its path, which is the last printed line. The paths
        // are kept in the order of `formats`, since the loop below uses one index for both.
        files.append(cli({QStringLiteral("report"), kAlJuly, QStringLiteral("--format"), format})
                         .out.last());
    }
    // The July reports have to be written before this change, as the name 01 stands for July only
    // while the year starts in July.
    ASSERT_EQ(cli({QStringLiteral("state"), QStringLiteral("AL"), QStringLiteral("--first-month"),
                   QStringLiteral("1")})
                  .status,
              0);
    // With the year starting in January this sale falls in period 01 of the year ending in 16. Its
    // report would be called AL0116123456, just like the one filed for July 2015.
    const Run sale = cli({"sale", "--date", "2016-01-12", "--zip", "35630", "--shipper", "123456",
                          "--n", "20", "--p", "0", "--k", "0", "--tons", "7"});
    ASSERT_EQ(sale.status, 0) << sale.err.toStdString();
    const QString reportTable = userPath() + QStringLiteral("Report.CDS");
    for (qsizetype i = 0; i < formats.size(); ++i) {
        const QByteArray filed = FileBytes(files[i]);
        // The report table is watched too: a refused report must not leave its rows there while
        // the file still holds the other period.
        const QByteArray table = FileBytes(reportTable);
        const Run refused = cli({QStringLiteral("report"), QStringLiteral("AL 2016-01"),
                                 QStringLiteral("--format"), formats[i]});
        EXPECT_EQ(refused.status, 1) << formats[i].toStdString();
        // The PDF printer may warn of the platform before.
        EXPECT_TRUE(refused.err.endsWith(
            QStringLiteral("The report file \"%1\" holds the report of AL Jul 1, 2015 - Jul "
                           "31, 2015, another period of the same file name. Move or rename "
                           "it to write the report of 0S1001 in AL  Jan 1, 2016 - Jan 31, "
                           "2016. Nothing was saved.\n")
                .arg(files[i])))
            << refused.err.toStdString();
        EXPECT_EQ(FileBytes(files[i]), filed) << formats[i].toStdString();
        EXPECT_EQ(FileBytes(reportTable), table) << formats[i].toStdString();
    }
}

// A file of a report's name that is no report cannot say which period it holds: it is kept.
TEST_F(CliReports, AFileOfAReportsNameThatIsNoReportIsNotReplaced) {
    for (const char* format : {"std", "csv", "xml", "pdf"}) {
        // The std format writes .txt files; the other three use the format's own name as
        // extension.
        const QString extension =
            format == std::string("std") ? QStringLiteral(".txt") : QStringLiteral(".") + format;
        // The name the July report would take, so the command has to decide about a file that is
        // already there.
        const QString file = userPath() + QStringLiteral("AL0116123456") + extension;
        {
            // The inner block closes the file, so the text is on disk before the command looks at
            // it.
            QFile notes(file);
            ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
            notes.write("notes of the dealer\r\n");
        }
        const Run run = cli({"report", kAlJuly, "--format", format});
        EXPECT_EQ(run.status, 1) << format;
        EXPECT_TRUE(run.err.contains(QStringLiteral("The report file \"%1\" is not replaced: "
                                                    "which period's report it holds cannot be "
                                                    "told.")
                                         .arg(file)))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith(QStringLiteral("Nothing was saved.\n")));
        // The command could fail and still have emptied the file, so the contents are compared and
        // not just the message.
        EXPECT_EQ(FileBytes(file), QByteArray("notes of the dealer\r\n")) << format;
    }
}

// Only std with --optional gives back the whole record; without it, and in csv, the first 46
// characters remain. The XML case leaves out positions 46 to 136 and 138. The functions must
// capture nothing, as they are stored as plain function pointers.
INSTANTIATE_TEST_SUITE_P(
    Formats, CliReportRoundTrip,
    ::testing::Values(
        RoundTrip{"StdWithOptional", "std", ".txt", true, [](const QString& line) { return line; }},
        RoundTrip{"Std", "std", ".txt", false, [](const QString& line) { return line.left(46); }},
        RoundTrip{"Csv", "csv", ".csv", false, [](const QString& line) { return line.left(46); }},
        // No pesticide, tax payer or firm: the required part, the custom-mix flag and the
        // nutrients.
        RoundTrip{
            "AgXml", "xml", ".xml", false,
            [](const QString& line) { return line.left(46) + line.mid(137, 1) + line.mid(139); }}),
    [](const ::testing::TestParamInfo<RoundTrip>& p) { return std::string(p.param.name); });

} // namespace
