/*
 * Runs the command line program on a new user folder and checks its exit status, its printed text
 * and what it stored, for input it must refuse and input it must take. The tests go through cli(),
 * which returns a Run with the status, the output as lines and the error text; later calls in a
 * test see what earlier ones stored. Recording or importing a sale needs a store, so setup comes
 * first in those tests. sale() builds a valid argument list or a variant of it, and the
 * RefusedCase table feeds one parameterized test. Where printed text shows too little, the tables
 * are opened directly through TuData.
 */
#include "tests/cli/CliFixture.h"

namespace {

// The name contains AL and 123456, the state and the shipper ID of the store set up in the tests
// that import this file. It is appended straight to userPath(), which ends with a separator.
const QString kFile = QStringLiteral("AL0116123456.csv");

// The arguments of a valid sale, with options changed, added or dropped ("<drop>").
QStringList sale(const QStringList& changes) {
    // After the command word, every option here is followed by exactly one value. The edits below
    // rely on this: an option's value is the next element, and dropping an option removes two
    // elements. A flag without a value, such as --pesticide, would break both.
    QStringList arguments{
        QStringLiteral("sale"),   QStringLiteral("--date"), QStringLiteral("2015-07-10"),
        QStringLiteral("--zip"),  QStringLiteral("35630"),  QStringLiteral("--shipper"),
        QStringLiteral("123456"), QStringLiteral("--n"),    QStringLiteral("10"),
        QStringLiteral("--p"),    QStringLiteral("10"),     QStringLiteral("--k"),
        QStringLiteral("10"),     QStringLiteral("--tons"), QStringLiteral("2.5")};
    // The changes are read in pairs of option and new value; a last element without a partner is
    // ignored. For example, {"--tons", "1"} turns 2.5 into 1, {"--zn", "1,5"} is appended because
    // the list has no --zn, and {"--tons", "<drop>"} removes both --tons and 2.5.
    for (qsizetype i = 0; i + 1 < changes.size(); i += 2) {
        // The index is -1 for an option that is not in the list, which the last branch takes as a
        // request to append it.
        const qsizetype at = arguments.indexOf(changes[i]);
        // Tested first, so that "<drop>" is never written as a value. It may be used only for an
        // option that is in the list, since remove() needs a valid index.
        if (changes[i + 1] == u"<drop>")
            arguments.remove(at, 2);
        else if (at >= 0)
            arguments[at + 1] = changes[i + 1];
        else
            arguments << changes[i] << changes[i + 1];
    }
    return arguments;
}

// Every refused command line or input: its exit status, what the message names, and that
// nothing changed.
struct RefusedCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits, as GoogleTest requires.
    const char* name;
    // May hold the placeholder "<bad csv>", since the table is built before a test has its user
    // folder. The test replaces it with the real path.
    QStringList arguments;
    // In the table, 2 stands for a command line that does not fit the program: no command or an
    // unknown one, an unknown, missing or repeated option, or a value outside a fixed set of
    // choices. 1 stands for a well-formed command whose values, files or stored data lead to a
    // refusal.
    int status;
    // Compared as a plain substring of the error text. An empty string would match any message and
    // so check nothing.
    const char* named; // a part of the message
};

// Gives each refused case a store, one recorded sale and a faulty import file, so that a change
// made by mistake shows against data that is already there.
class CliRefuses : public CliFixture, public ::testing::WithParamInterface<RefusedCase> {
protected:
    // The base SetUp must come first, because the calls to cli() and userPath() below depend on
    // the fixture.
    void SetUp() override {
        CliFixture::SetUp();
        // SecondSetup relies on this store to be refused, and the other cases need it so that they
        // fail for the reason they name and not for want of a store.
        ASSERT_EQ(
            cli({QStringLiteral("setup"), QStringLiteral("--name"),
                 QStringLiteral("Hill Farm Supply"), QStringLiteral("--zip"),
                 QStringLiteral("35630"), QStringLiteral("--shipper"), QStringLiteral("123456")})
                .status,
            0);
        // Shows that the unchanged arguments are accepted, so a refusal of sale({...}) comes from
        // the option that was changed. It also leaves one line in the sales list for the test to
        // compare.
        ASSERT_EQ(cli(sale({})).status, 0);
        // Closed and flushed when it goes out of scope at the end of SetUp, so the program reads
        // the complete file.
        QFile bad(userPath() + kFile);
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("Code,Units,-,N,-,P,-,K,Quantity,Container,Use,Pesticide,County,Tax Code\r\n"
                  "000,1,,10,,10,,10,2.5,2,1,1,077,1,\r\n"
                  "000,1,,10,,10,,10,a2.5,2,1,1,077,1,\r\n");
    }
};

// Takes the sales and stores lists, runs the refused command and takes both lists again. The
// checks are EXPECT and not ASSERT, so a wrong message does not hide a change in the data.
TEST_P(CliRefuses, WithAMessageAndNoChange) {
    const RefusedCase& c = GetParam();
    const QStringList before = cli({QStringLiteral("sales")}).out;
    const QStringList storesBefore = cli({QStringLiteral("stores")}).out;
    // A copy, because the parameter is const and shared, while the placeholder has to be replaced
    // in place.
    QStringList arguments = c.arguments;
    arguments.replaceInStrings(QStringLiteral("<bad csv>"), userPath() + kFile);
    const Run run = cli(arguments);
    EXPECT_EQ(run.status, c.status) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.named))) << run.err.toStdString();
    // The whole lists are compared, not their sizes, so a sale that was altered or replaced is
    // noticed as well as one added or lost.
    EXPECT_EQ(cli({QStringLiteral("sales")}).out, before);
    EXPECT_EQ(cli({QStringLiteral("stores")}).out, storesBefore);
}

// Several cases sit just past a limit: 100 against 99.9 for N, 1000000 against 999999.999 tons,
// and 0.0001 with four decimals against three. Others hold text that a lenient parser might take,
// such as 1e2, +0.5, 2015-7-10 or a date followed by T08. TonsTwice adds its second --tons with +,
// because sale() would overwrite the first one. The lambda at the end names each test after its
// case.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliRefuses,
    ::testing::Values(
        RefusedCase{"NoCommand", {}, 2, "No command"},
        RefusedCase{"UnknownCommand", {QStringLiteral("print")}, 2, "\"print\""},
        RefusedCase{
            "UnknownOption", {QStringLiteral("history"), QStringLiteral("--all")}, 2, "--all"},
        RefusedCase{"MissingTons", sale({QStringLiteral("--tons"), QStringLiteral("<drop>")}), 2,
                    "--tons"},
        RefusedCase{"ContainerNotAChoice",
                    sale({QStringLiteral("--container"), QStringLiteral("box")}), 2, "--container"},
        RefusedCase{"NitrogenNotANumber", sale({QStringLiteral("--n"), QStringLiteral("1a")}), 1,
                    "N: \"1a\" is not a number"},
        RefusedCase{"ZincNotANumber", sale({QStringLiteral("--zn"), QStringLiteral("1,5")}), 1,
                    "Zinc (Zn): \"1,5\" is not a number"},
        RefusedCase{"NitrogenBeyondItsColumn", sale({QStringLiteral("--n"), QStringLiteral("100")}),
                    1, "N: \"100\" is more than 99.9"},
        RefusedCase{"CodeOfFourDigits", sale({QStringLiteral("--code"), QStringLiteral("1234")}), 1,
                    "Code: \"1234\" is more than 999"},
        RefusedCase{"AMillionTons", sale({QStringLiteral("--tons"), QStringLiteral("1000000")}), 1,
                    "Tons: \"1000000\" is more than 999999.999"},
        RefusedCase{"TonsBeyondTheColumn",
                    sale({QStringLiteral("--tons"), QStringLiteral("1234567.891")}), 1,
                    "Tons: \"1234567.891\" is more than 999999.999"},
        RefusedCase{"TonsBelowAThousandth",
                    sale({QStringLiteral("--tons"), QStringLiteral("0.0001")}), 1,
                    "Tons: \"0.0001\" has more than 3 decimals"},
        RefusedCase{"ShipperWithADash",
                    sale({QStringLiteral("--shipper"), QStringLiteral("12-345")}), 1,
                    "Shipper ID: \"12-345\" is not 1 to 6 digits"},
        RefusedCase{"ShipperEmpty", sale({QStringLiteral("--shipper"), QString()}), 1,
                    "Shipper ID: \"\" is not 1 to 6 digits"},
        RefusedCase{"ShipperOfSevenDigits",
                    sale({QStringLiteral("--shipper"), QStringLiteral("1234567")}), 1,
                    "Shipper ID: \"1234567\" is not 1 to 6 digits"},
        RefusedCase{"TonsTwice",
                    sale({QStringLiteral("--tons"), QStringLiteral("1")}) +
                        QStringList{QStringLiteral("--tons"), QStringLiteral("2")},
                    2, "The option --tons is given twice"},
        RefusedCase{"HelpAfterACommand", sale({}) << QStringLiteral("--help"), 2,
                    "This command has no option --help"},
        RefusedCase{"NoDate", sale({QStringLiteral("--date"), QStringLiteral("2015-02-30")}), 1,
                    "--date: \"2015-02-30\""},
        RefusedCase{"DateWithATime",
                    sale({QStringLiteral("--date"), QStringLiteral("2015-07-10T08")}), 1,
                    "--date: \"2015-07-10T08\" is not a date of the form YYYY-MM-DD"},
        RefusedCase{"DateOfOneDigitMonth",
                    sale({QStringLiteral("--date"), QStringLiteral("2015-7-10")}), 1,
                    "--date: \"2015-7-10\" is not a date of the form YYYY-MM-DD"},
        RefusedCase{
            "TodayWithATime",
            {QStringLiteral("due"), QStringLiteral("--today"), QStringLiteral("2016-02-15T08")},
            1,
            "--today: \"2016-02-15T08\" is not a date of the form YYYY-MM-DD"},
        RefusedCase{"RateWithAnExponent",
                    {QStringLiteral("state"), QStringLiteral("AL"), QStringLiteral("--ton-tax"),
                     QStringLiteral("1e2")},
                    1,
                    "\"1e2\" is not a rate of zero or more, in digits with at most one \".\" "
                    "(TONTAX). Nothing was saved."},
        RefusedCase{"RateWithASign",
                    {QStringLiteral("state"), QStringLiteral("AL"), QStringLiteral("--ton-fee"),
                     QStringLiteral("+0.5")},
                    1,
                    "\"+0.5\" is not a rate"},
        RefusedCase{"RateWithADecimalComma",
                    {QStringLiteral("state"), QStringLiteral("AL"), QStringLiteral("--n-fee"),
                     QStringLiteral("0,5")},
                    1,
                    "\"0,5\" is not a rate"},
        RefusedCase{"UnknownZip", sale({QStringLiteral("--zip"), QStringLiteral("99999")}), 1,
                    "ZIP code 99999 was not found"},
        RefusedCase{"ZipPrefix", sale({QStringLiteral("--zip"), QStringLiteral("3")}), 1,
                    "ZIP code 3 is not a five-digit code"},
        RefusedCase{"ZipOfThreeDigits", sale({QStringLiteral("--zip"), QStringLiteral("356")}), 1,
                    "ZIP code 356 is not a five-digit code"},
        RefusedCase{"DateInTheNextCentury",
                    sale({QStringLiteral("--date"), QStringLiteral("2115-07-10")}), 1,
                    "Date: 2115-07-10 is outside the years 2000 to 2099"},
        RefusedCase{"NoTons", sale({QStringLiteral("--tons"), QStringLiteral("0")}), 1,
                    "Tons: \"0\" is not above 0"},
        RefusedCase{"UnknownTaxPayer",
                    sale({QStringLiteral("--taxpayer"), QStringLiteral("W9999")}), 1,
                    "Tax payer: the store 0S1001 has no wholesale customer \"W9999\""},
        RefusedCase{
            "UnknownStore",
            {QStringLiteral("history"), QStringLiteral("--store"), QStringLiteral("0S9999")},
            1,
            "--store: there is no store \"0S9999\""},
        RefusedCase{"SecondSetup",
                    {QStringLiteral("setup"), QStringLiteral("--name"),
                     QStringLiteral("Hill Farm Supply"), QStringLiteral("--zip"),
                     QStringLiteral("30002"), QStringLiteral("--shipper"), QStringLiteral("1")},
                    1,
                    "A store exists already"},
        // Neither in the history nor due: a month of a state where the store has no licence.
        RefusedCase{"PeriodNotInHistory",
                    {QStringLiteral("report"),
                     QStringLiteral("0S1001 in FL  Sep 1, 2015 - Sep 30, 2015"),
                     QStringLiteral("--format"), QStringLiteral("std")},
                    1,
                    "Sep 1, 2015"},
        RefusedCase{"FormatUnknown",
                    {QStringLiteral("report"),
                     QStringLiteral("0S1001 in AL  Jul 1, 2015 - Jul 31, 2015"),
                     QStringLiteral("--format"), QStringLiteral("rtf")},
                    2,
                    "--format: \"rtf\""},
        RefusedCase{"ImportNotAReportFile",
                    {QStringLiteral("import"), QStringLiteral("a.pdf")},
                    1,
                    "a.pdf"},
        RefusedCase{"ImportMissingFile",
                    {QStringLiteral("import"), QStringLiteral("/nonexistent/AL0116123456.txt")},
                    1,
                    "/nonexistent/AL0116123456.txt"},
        RefusedCase{"ImportBadLine",
                    {QStringLiteral("import"), QStringLiteral("<bad csv>")},
                    1,
                    "AL0116123456.csv: Line 3"}),
    [](const ::testing::TestParamInfo<RefusedCase>& p) { return std::string(p.param.name); });

// A sale says in words what was recorded; the shipper ID defaults to the store's licence in
// the state of sale.
TEST_F(CliFixture, ASaleSaysWhatWasRecorded) {
    // Gives the store its AL shipper ID 123456, which the first sale falls back on when --shipper
    // is dropped.
    ASSERT_EQ(cli({QStringLiteral("setup"), QStringLiteral("--name"),
                   QStringLiteral("Hill Farm Supply"), QStringLiteral("--zip"),
                   QStringLiteral("35630"), QStringLiteral("--shipper"), QStringLiteral("123456")})
                  .status,
              0);
    // A second licence, with another number, lets the test tell which state's number a sale took.
    // It must be there before the Georgia sale, which is given no shipper ID either.
    ASSERT_EQ(
        cli({QStringLiteral("licence"), QStringLiteral("GA"), QStringLiteral("654321")}).status, 0);
    Run run = cli(sale({QStringLiteral("--shipper"), QStringLiteral("<drop>")}));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The county and state come from the ZIP code, and the period from the date and the state:
    // 2015-07-10 falls in the single month of July in Alabama.
    EXPECT_EQ(run.out, QStringList{QStringLiteral(
                           "Recorded 2.5 tons of 10-10-10 in Lauderdale County, AL, period Jul "
                           "2015 (0S1001 in AL  Jul 1, 2015 - Jul 31, 2015)")});
    // The same date in Georgia belongs to the quarter from July to September. One ton also checks
    // the singular "ton" against "2.5 tons" above.
    run = cli(sale({QStringLiteral("--shipper"), QStringLiteral("<drop>"), QStringLiteral("--zip"),
                    QStringLiteral("30301"), QStringLiteral("--tons"), QStringLiteral("1")}));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringList{QStringLiteral(
                           "Recorded 1 ton of 10-10-10 in Fulton County, GA, period Jul-Sep 2015 "
                           "(0S1001 in GA  Jul 1, 2015 - Sep 30, 2015)")});
    const QStringList sales = cli({QStringLiteral("sales")}).out;
    // Must hold before the list is indexed below; reading past its end would stop the whole test
    // program.
    ASSERT_EQ(sales.size(), 2);
    EXPECT_TRUE(sales[0].startsWith(QStringLiteral("123456AL"))) << sales[0].toStdString();
    EXPECT_TRUE(sales[1].startsWith(QStringLiteral("654321GA"))) << sales[1].toStdString();
}

// An option takes the next argument as its value even if it looks like an option. With --ref the
// texts -h, --help and --store are data, whereas a --help standing by itself after a command is
// refused in the table above.
TEST_F(CliFixture, AnOptionsValueIsNeverHelpOrAnOption) {
    ASSERT_EQ(cli({QStringLiteral("setup"), QStringLiteral("--name"),
                   QStringLiteral("Hill Farm Supply"), QStringLiteral("--zip"),
                   QStringLiteral("35630"), QStringLiteral("--shipper"), QStringLiteral("4711")})
                  .status,
              0);
    // The three sales differ only in their reference, and each is to be kept as a sale of its own,
    // which gives the three lines counted below.
    for (const QString& ref :
         {QStringLiteral("-h"), QStringLiteral("--help"), QStringLiteral("--store")}) {
        const Run run = cli(sale({QStringLiteral("--ref"), ref}));
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        ASSERT_EQ(run.out.size(), 1) << "the sale is recorded, not the usage printed";
    }
    const QStringList sales = cli({QStringLiteral("sales")}).out;
    ASSERT_EQ(sales.size(), 3);
    // The shipper ID given with the sale wins over the store's own: the lines start with 123456,
    // not with 004711.
    for (const QString& line : sales)
        EXPECT_TRUE(line.startsWith(QStringLiteral("123456AL"))) << line.toStdString();
    // Fields are counted from 0 and separated by tabs, so 4 is the fifth and last one, the shipper
    // ID. value(0) gives an empty string when nothing was printed, so the check fails instead of
    // crashing.
    EXPECT_EQ(cli({QStringLiteral("stores")}).out.value(0).section(u'\t', 4),
              QStringLiteral("004711"))
        << "a shipper ID is stored with six digits";
}

// Setup applies the same rule and wording as a sale does, and the empty stores list shows that no
// store was created with the bad number.
TEST_F(CliFixture, SetupRefusesAShipperIDThatIsNotOneToSixDigits) {
    const Run run =
        cli({QStringLiteral("setup"), QStringLiteral("--name"), QStringLiteral("Hill Farm Supply"),
             QStringLiteral("--zip"), QStringLiteral("35630"), QStringLiteral("--shipper"),
             QStringLiteral("12-345")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Shipper ID: \"12-345\" is not 1 to 6 digits")))
        << run.err.toStdString();
    EXPECT_TRUE(cli({QStringLiteral("stores")}).out.isEmpty());
}

// A UTF-8 byte order mark stands before the first column name. The import has to skip it, or the
// header would not begin with "Code".
TEST_F(CliFixture, ASpreadsheetsCsvFileWithAByteOrderMarkImports) {
    ASSERT_EQ(cli({QStringLiteral("setup"), QStringLiteral("--name"),
                   QStringLiteral("Hill Farm Supply"), QStringLiteral("--zip"),
                   QStringLiteral("35630"), QStringLiteral("--shipper"), QStringLiteral("123456")})
                  .status,
              0);
    QFile file(userPath() + kFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The mark is a string literal of its own because a hexadecimal escape runs on as long as
    // hexadecimal digits follow: joined to "Code", the C would become part of \xBF.
    file.write("\xEF\xBB\xBF"
               "Code,Units,-,N,-,P,-,K,Quantity,Container,Use,Pesticide,County,Tax Code\r\n"
               "000,1,,10,,10,,10,2.5,2,1,1,077,1,\r\n");
    // The file object lives until the end of the test, so it is closed by hand; otherwise the
    // program could read a file whose bytes are still buffered.
    file.close();
    const Run run = cli({QStringLiteral("import"), userPath() + kFile});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // No sale was recorded before, and the file has one line after its header, hence the singular
    // "1 sale".
    EXPECT_EQ(run.out, QStringList{QStringLiteral("1 sale appended")});
}

// Both spellings work without a store and end with status 0, as long as nothing else is on the
// command line.
TEST_F(CliFixture, HelpIsAskedForAlone) {
    for (const QStringList& help :
         {QStringList{QStringLiteral("--help")}, QStringList{QStringLiteral("help")}}) {
        const Run run = cli(help);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out.value(0).startsWith(QStringLiteral("Usage:")));
    }
}

TEST_F(CliFixture, HelpNamesEveryCommand) {
    const Run run = cli({QStringLiteral("--help")});
    EXPECT_EQ(run.status, 0);
    // Joined into one text so that a fragment may stand on any line of the help.
    const QString text = run.out.join(QLatin1Char('\n'));
    // The fragments carry some of what follows the command, since "sale" alone would also be found
    // in "sales". A new command is checked only once it is added to this list.
    for (const char* command : {"setup --name", "history", "report \"HISTORY TEXT\"", "import FILE",
                                "sales [", "sale --date", "stores", "--store ID"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(command))) << command;
}

// No setup runs here, so there is not even a store. The lists must be truly empty, without a
// heading or a blank line, and having no stores is not an error.
TEST_F(CliFixture, WithoutSalesHistoryAndSalesPrintNothing) {
    EXPECT_EQ(cli({QStringLiteral("history")}).out, QStringList());
    EXPECT_EQ(cli({QStringLiteral("sales")}).out, QStringList());
    const Run stores = cli({QStringLiteral("stores")});
    EXPECT_EQ(stores.status, 0);
    EXPECT_EQ(stores.out, QStringList());
}

// Gives --shipper and --licence different numbers to show that they are stored apart: 9126 becomes
// the store's 009126, and 4711 becomes 004711 in the row whose FirmID is AL.
TEST_F(CliFixture, SetupMakesTheFirstStoreAndItsLicence) {
    const Run run =
        cli({QStringLiteral("setup"), QStringLiteral("--name"), QStringLiteral("Hill Farm Supply"),
             QStringLiteral("--address"), QStringLiteral("12 Court St"), QStringLiteral("--phone"),
             QStringLiteral("(256) 555-0100"), QStringLiteral("--email"),
             QStringLiteral("office@hillfarm.example"), QStringLiteral("--zip"),
             QStringLiteral("35630"), QStringLiteral("--shipper"), QStringLiteral("9126"),
             QStringLiteral("--licence"), QStringLiteral("4711")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(cli({QStringLiteral("stores")}).out,
              QStringList{QStringLiteral("0S1001\tHill Farm Supply\tAL\t35630\t009126")});
    // The stores command prints neither the address, phone and e-mail nor the licence, so these
    // are read from the tables once the program has ended.
    TuData data(DataFolders::under(QStringLiteral(TONVALE_TEST_SHARE_DIR), user.path()));
    data.firms.FilterFirms(AllFirms);
    EXPECT_EQ(data.Firm.lookup(QStringLiteral("FirmID"), QStringLiteral("AL"),
                               QStringLiteral("FirmShipperID")),
              QStringLiteral("004711"));
    // Makes the store's row the current one, which the text() calls below read. Without it they
    // would check some other row, hence ASSERT.
    ASSERT_TRUE(data.Firm.locate(QStringLiteral("FirmID"), QStringLiteral("0S1001")));
    EXPECT_EQ(data.Firm.text(u"FirmAddress"), QStringLiteral("12 Court St"));
    // No city was given to setup; Florence follows from the ZIP code 35630.
    EXPECT_EQ(data.Firm.text(u"FirmCity"), QStringLiteral("Florence"));
    EXPECT_EQ(data.Firm.text(u"FirmPhone"), QStringLiteral("(256) 555-0100"));
    EXPECT_EQ(data.Firm.text(u"FirmeMail"), QStringLiteral("office@hillfarm.example"));
}

// Every problem is named at once, and nothing is stored.
TEST_F(CliFixture, SetupRefusesABlankNameAndNamesEveryProblem) {
    // The null string stands for leaving --name out and the blanks for a name without content.
    // Both must give the same message and status 1, unlike a missing --tons, which gives 2.
    for (const QString& name : {QString(), QStringLiteral("   ")}) {
        QStringList arguments{QStringLiteral("setup"),  QStringLiteral("--zip"),
                              QStringLiteral("3563"),   QStringLiteral("--email"),
                              QStringLiteral("office"), QStringLiteral("--shipper"),
                              QStringLiteral("9126")};
        // isNull() and not isEmpty(), because the question is whether to pass the option at all.
        if (!name.isNull())
            arguments << QStringLiteral("--name") << name;
        const Run run = cli(arguments);
        EXPECT_EQ(run.status, 1);
        // All three must be in the text of the one run: setup may not stop at the first problem it
        // finds.
        for (const char* problem : {"Store name: a store needs a name",
                                    "ZIP code 3563 is not a five-digit code", "E-mail: \"office\""})
            EXPECT_TRUE(run.err.contains(QString::fromLatin1(problem))) << run.err.toStdString();
        // Checked in each round, as a store left by the first would make the second fail for
        // another reason.
        EXPECT_TRUE(cli({QStringLiteral("stores")}).out.isEmpty());
    }
}

// In a folder used for the first time, a refused command leaves no table behind.
TEST_F(CliFixture, ARefusedCommandInANewFolderLeavesItEmpty) {
    // Each command is well formed but cannot succeed: there is no store for the sale, the licence
    // or --store, and the ZIP code 3 is too short for setup.
    const QStringList refused[] = {
        {"sale", "--date", "2016-03-10", "--zip", "35630", "--n", "1", "--p", "1", "--k", "1",
         "--tons", "1"},
        {"setup", "--name", "Hill Farm Supply", "--zip", "3"},
        {"licence", "GA", "77"},
        {"stores", "--store", "0S1001"},
    };
    for (const QStringList& command : refused) {
        const Run run = cli(command);
        EXPECT_EQ(run.status, 1) << command.join(u' ').toStdString();
        // Hidden entries are included so that leftover dot files count too, while . and .. are
        // left out because they are always there. The commands share one folder, so checking after
        // each one shows which of them left something.
        EXPECT_EQ(
            QDir(userPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList())
            << command.join(u' ').toStdString();
    }
}

TEST_F(CliFixture, SaleWithATaxPayerCarriesTheFirm) {
    // Also provides the store to which the wholesale customer is added below.
    ASSERT_EQ(cli({QStringLiteral("setup"), QStringLiteral("--name"),
                   QStringLiteral("Hill Farm Supply"), QStringLiteral("--zip"),
                   QStringLiteral("35630"), QStringLiteral("--shipper"), QStringLiteral("9126")})
                  .status,
              0);
    {
        // The inner block ends the life of this TuData before the program starts, so that the two
        // do not have the tables open together. The store and then the state are selected first,
        // as the new firm is added for that selection; the sale then names it as W1001.
        TuData data(DataFolders::under(QStringLiteral(TONVALE_TEST_SHARE_DIR), user.path()));
        data.firms.FilterFirms(StoreFirm);
        data.firms.UseStore();
        data.firms.SelectState(QStringLiteral("AL"));
        data.firms.AddWholesaleFirm(7);
        // An empty list is required before going on, since the program must find the new firm in
        // the stored tables.
        ASSERT_EQ(data.closeAll(), QStringList());
    }
    // --pesticide and --record are flags without a value, which is why these arguments are written
    // out instead of built with sale().
    const Run run =
        cli({QStringLiteral("sale"),       QStringLiteral("--date"), QStringLiteral("2016-06-30"),
             QStringLiteral("--zip"),      QStringLiteral("35630"),  QStringLiteral("--shipper"),
             QStringLiteral("009126"),     QStringLiteral("--n"),    QStringLiteral("0"),
             QStringLiteral("--p"),        QStringLiteral("0"),      QStringLiteral("--k"),
             QStringLiteral("0"),          QStringLiteral("--tons"), QStringLiteral("7"),
             QStringLiteral("--taxpayer"), QStringLiteral("W1001"),  QStringLiteral("--pesticide"),
             QStringLiteral("--code"),     QStringLiteral("12"),     QStringLiteral("--record")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Guards first(), which may not be called on an empty list.
    ASSERT_EQ(run.out.size(), 1);
    // The record has fixed columns, so the checks go by position. It begins with the shipper ID
    // 009126, AL, the year 1516, period 12 and --code 12 padded to 012; the 7 tons are written in
    // thousandths as 000007000.
    const QString line = run.out.first();
    // June 2016 is the last period of the fertilizer year 1516; tax code 2, pesticide 2.
    EXPECT_EQ(line.left(46), QStringLiteral("009126AL1516120121 000 000 0000000070002120772"));
    // Only asks that these thirty columns are not blank, without fixing the text that the added
    // firm puts there. A line that ends too early gives an empty string and fails as well.
    EXPECT_NE(line.mid(46, 30).trimmed(), QString());
    EXPECT_EQ(line.mid(137, 2), QStringLiteral("11"));
}

} // namespace
