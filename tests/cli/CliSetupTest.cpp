/*
 * Runs the command line program through setting up a store, its licences, state rates, rules and
 * customers, and checks the exit status, the printed lines and the stored records. Each command is
 * a run of its own, so what a later command or a freshly opened TuData shows must have been stored
 * by an earlier one. Most tests start from a store made by the setup command, because the licence
 * and customer commands are refused without one. The parameterized tests start several programs
 * against the same folders before waiting for any of them, once with the tables in files and once
 * in a database. Refused input is checked twice over: by its status and message, and by comparing
 * the data before and after.
 */
#include "tests/cli/CliFixture.h"
#include "tests/support/TestDatabase.h"

#include <memory>
#include <optional>

#include <QRegularExpression>

namespace {

QStringList args(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* a : list)
        out.append(QString::fromUtf8(a));
    return out;
}

// A folder with store 0S1001 at 35630 (Alabama) and its Alabama licence 123456.
class CliSetup : public CliFixture {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        // Setup makes two firm records, the store and the licence given as --shipper, which is
        // filed under AL, the state of ZIP 35630. The record counts in the tests below rely on
        // this.
        const Run setup = cli(
            args({"setup", "--name", "Hill Farm Supply", "--zip", "35630", "--shipper", "123456"}));
        ASSERT_EQ(setup.status, 0) << setup.err.toStdString();
    }
};

TEST_F(CliSetup, LicenceIsAddedOnceAndThenChanged) {
    Run run = cli(args({"licence", "GA", "4711"}));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Licence numbers are filled up with zeros to six digits, so 4711 is stored and printed as
    // 004711.
    EXPECT_EQ(run.out, QStringList{QStringLiteral("added GA\t004711")});
    run = cli(args({"licence", "GA", "654321"}));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringList{QStringLiteral("changed GA\t654321")});
    // Setup already stored a licence for Alabama, so even the first licence command for AL reports
    // a change.
    run = cli(args({"licence", "AL", "222222"}));
    EXPECT_EQ(run.out, QStringList{QStringLiteral("changed AL\t222222")});

    TuData data(folders());
    data.firms.CurrentStoreID = QStringLiteral("0S1001");
    data.firms.FilterFirms(LicenseFirm);
    // AL from setup and GA from this test: the two later commands changed records and added none.
    ASSERT_EQ(data.Firm.recordCount(), 2);
    ASSERT_TRUE(data.Firm.locate(QStringLiteral("FirmID"), QStringLiteral("GA")));
    EXPECT_EQ(data.Firm.text(u"FirmShipperID"), QStringLiteral("654321"));
    EXPECT_EQ(data.Firm.text(u"StoreID"), QStringLiteral("0S1001"));
}

TEST_F(CliSetup, RefusedInputChangesNothing) {
    // Status 1 goes with a value that is refused, such as month 13, and status 2 with a command
    // line that is incomplete or names an unknown choice, such as weekly. The negative rate and
    // month 13 cases also carry a valid --ton-fee, so a command that stored its good options
    // before refusing the bad one would show up in the comparison with the earlier state output.
    const struct {
        const char* why;
        QStringList arguments;
        int status;
    } cases[] = {
        {"unknown state", args({"licence", "ZZ", "4711"}), 1},
        {"licence of seven digits", args({"licence", "GA", "1234567"}), 1},
        {"licence with a letter", args({"licence", "GA", "47a1"}), 1},
        {"licence without number", args({"licence", "GA"}), 2},
        {"negative rate", args({"state", "GA", "--ton-fee", "0.5", "--n-fee", "-1"}), 1},
        {"rate not a number", args({"state", "GA", "--lime-fee", "1,5x"}), 1},
        {"month 13", args({"state", "GA", "--first-month", "13", "--ton-fee", "9"}), 1},
        {"unknown frequency", args({"state", "GA", "--report-by", "weekly"}), 2},
        {"unknown ZIP code", args({"customer", "add", "retail", "--name", "A", "--zip", "00000"}),
         1},
        {"name too long",
         args({"customer", "add", "retail", "--name", "A name of more than thirty characters",
               "--zip", "35630"}),
         1},
        {"customer without kind", args({"customer", "add", "--name", "A", "--zip", "35630"}), 2},
    };
    const Run before = cli(args({"state", "GA"}));
    ASSERT_EQ(before.status, 0) << before.err.toStdString();
    // The checks are EXPECT, not ASSERT, so that one failing case does not hide the others; c.why
    // tells them apart.
    for (const auto& c : cases) {
        const Run run = cli(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.why << ": " << run.err.toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << c.why;
    }
    // A ton fee of 0.5 or 9 left behind by a refused command would differ here from the 0.6 it had
    // before.
    EXPECT_EQ(cli(args({"state", "GA"})).out, before.out);
    EXPECT_EQ(cli(args({"customer", "list"})).out, QStringList());
    TuData data(folders());
    data.firms.FilterFirms(AllFirms);
    EXPECT_EQ(data.Firm.recordCount(), 2); // the store and its Alabama licence
}

TEST_F(CliSetup, StateRulesAndRatesAreKeptForTheNextRunAndTheRecords) {
    Run run = cli(args({"state", "GA"}));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out,
              (QStringList{"GA\tGeorgia", "report by\tquarterly", "first month\t7", "ton tax\t0",
                           "ton fee\t0.6", "n fee\t0", "p fee\t0", "lime fee\t0"}));
    // The fee is given as .1 on purpose: it must come back as 0.1.
    run = cli(args({"state", "AL", "--report-by", "quarterly", "--ton-tax", "0.25", "--ton-fee",
                    ".1", "--n-fee", "0.5", "--p-fee", "0.75", "--lime-fee", "0.05"}));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList changed{"AL\tAlabama",   "report by\tquarterly", "first month\t7",
                              "ton tax\t0.25", "ton fee\t0.1",         "n fee\t0.5",
                              "p fee\t0.75",   "lime fee\t0.05"};
    EXPECT_EQ(run.out, changed);
    // The first comparison is with what the changing command itself printed; this one starts a new
    // run, which has to read the settings back.
    EXPECT_EQ(cli(args({"state", "AL"})).out, changed);

    // A sale now falls in Alabama's quarters: period 14 for November.
    run = cli(args({"sale", "--date", "2015-11-10", "--zip", "35630", "--shipper", "123456", "--n",
                    "10", "--p", "10", "--k", "10", "--tons", "2", "--record"}));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Skips the first six characters of the printed line and compares the next eight, which end in
    // the period, 14. With 7 as first month the quarters begin in July, October, January and
    // April, so November 10 falls in the second.
    EXPECT_EQ(run.out.value(0).mid(6, 8), QStringLiteral("AL151614"));
}

TEST_F(CliSetup, RulesNameTheirSourcesAndTheRatesSetOnTheStatePage) {
    Run run = cli(args({"rules", "IA"}));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.value(0), QStringLiteral("IA Iowa"));
    EXPECT_TRUE(run.out.contains(QStringLiteral(
        "  nitrogen fee $0.75 a ton of 82% nitrogen, prorated by the product's N (verified, "
        "checked 2027-01-01)")))
        << run.out.join('\n').toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("    "
                                                "http://www.legis.iowa.gov/docs/publications/LGI/"
                                                "86/attachments/HF2296.html?layout=false")));

    // One rate that departs from a rule, $0.50 against $0.60, and one with no rule beside it: the
    // first line below names the rule, the second has none to name.
    ASSERT_EQ(cli(args({"state", "GA", "--ton-fee", "0.5", "--lime-fee", "0.1"})).status, 0);
    run = cli(args({"rules", "GA"}));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.mid(run.out.size() - 2),
              (QStringList{"  On the State page: inspection fee $0.50 a ton of fertilizer (the "
                           "rule: inspection fee $0.60 a ton of fertilizer)",
                           "  On the State page: lime fee $0.10 a ton of lime"}));

    // Every state and territory, one block each; a state without rules is refused.
    run = cli(args({"rules"}));
    ASSERT_EQ(run.status, 0);
    // Only the heading of a block starts with two capitals and a space at the margin. The lines
    // under it are indented, so the filter counts blocks.
    EXPECT_EQ(run.out.filter(QRegularExpression(QStringLiteral("^[A-Z]{2} "))).size(), 57);
    EXPECT_TRUE(run.out.contains(QStringLiteral("WY Wyoming")));
    run = cli(args({"rules", "ZZ"}));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("There are no rules of \"ZZ\".")))
        << run.err.toStdString();
}

TEST_F(CliSetup, CustomersAreNumberedPerKindAndListed) {
    Run run = cli(args({"customer", "add", "retail", "--name", "Hill Farm", "--zip", "35630",
                        "--address", "1 Main St"}));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Numbers start at 1001 for each kind, behind the letter of the kind. The wholesale customer
    // below therefore gets W1001 although two retail customers exist.
    EXPECT_EQ(run.out, QStringList{QStringLiteral("R1001")});
    EXPECT_EQ(
        cli(args({"customer", "add", "retail", "--name", "Creek Farm", "--zip", "35630"})).out,
        QStringList{QStringLiteral("R1002")});
    run = cli(args({"customer", "add", "wholesale", "--name", "Dixie Blend Co", "--zip", "30002",
                    "--city", "Avondale Estates", "--shipper", "77"}));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringList{QStringLiteral("W1001")});

    run = cli(args({"customer", "list"}));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    ASSERT_EQ(run.out.size(), 3);
    EXPECT_TRUE(run.out[0].startsWith(QStringLiteral("R1001\tretail\tHill Farm\t1 Main St\t")));
    // The state was not given when the customer was added; it follows from the ZIP code.
    EXPECT_TRUE(run.out[0].contains(QStringLiteral("\tAL\t35630\t")));
    EXPECT_TRUE(run.out[1].startsWith(QStringLiteral("R1002\tretail\tCreek Farm\t")));
    // The whole line is compared here: the address not given stays as an empty field between two
    // tabs, GA comes from ZIP 30002, and the number 77 is filled up to 000077.
    EXPECT_EQ(run.out[2], QStringLiteral("W1001\twholesale\tDixie Blend Co\t\tAvondale Estates"
                                         "\tGA\t30002\t000077"));
    EXPECT_EQ(cli(args({"customer", "list", "wholesale"})).out, QStringList{run.out[2]});
}

// Several programs adding firms to one store at the same time, the tables in files or in a
// database.
class CliFirmsAtOnce : public CliFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        if (GetParam()) {
            TONVALE_NEED_TEST_DATABASE();
            // The schema comes first because the setting needs its URI, and both come before the
            // setup command, so that the store is written to the database and not to files.
            schema.emplace();
            setting.emplace(schema->uri());
        }
        const Run setup = cli(
            args({"setup", "--name", "Hill Farm Supply", "--zip", "35630", "--shipper", "123456"}));
        ASSERT_EQ(setup.status, 0) << setup.err.toStdString();
    }
    // Runs the commands at once; what each printed, in the order given.
    std::vector<Run> atOnce(const std::vector<QStringList>& commands) const {
        std::vector<std::unique_ptr<QProcess>> running;
        for (const QStringList& arguments : commands) {
            // Held by pointer because a QProcess can be neither copied nor moved, which a growing
            // vector would need.
            running.push_back(std::make_unique<QProcess>());
            startCliIn(*running.back(), user.path(), arguments, shared.path());
        }
        std::vector<Run> runs;
        // Waiting starts only after every program has been started; waiting inside the first loop
        // would run them one after another and test nothing about sharing.
        for (const auto& process : running)
            runs.push_back(finished(*process));
        return runs;
    }
    // Both stay empty when the tables are in files. Members are destroyed in reverse order, so the
    // setting goes before the schema it points to; keep this order.
    std::optional<testsupport::TestSchema> schema;
    std::optional<testsupport::DatabaseSetting> setting;
};

TEST_P(CliFirmsAtOnce, CustomersAddedAtOnceEachGetAnIDOfTheirOwn) {
    constexpr int programs = 8;
    std::vector<QStringList> adds;
    for (int i = 0; i < programs; ++i)
        adds.push_back({"customer", "add", "retail", "--name", QStringLiteral("Farm %1").arg(i),
                        "--zip", "35630"});
    QStringList printed;
    for (const Run& run : atOnce(adds)) {
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        printed << run.out.value(0);
    }
    // Which program gets which number depends on timing, so only the set is compared: R1001 to
    // R1008, all of one length, so that sorting as text is sorting by number.
    printed.sort();
    QStringList expected;
    for (int i = 0; i < programs; ++i)
        expected << QStringLiteral("R%1").arg(1001 + i);
    EXPECT_EQ(printed, expected);
    // The printed IDs alone would not show a customer lost or stored twice, so the stored list is
    // compared too.
    QStringList listed;
    for (const QString& line : cli(args({"customer", "list", "retail"})).out)
        listed << line.section(u'\t', 0, 0);
    listed.sort();
    EXPECT_EQ(listed, expected) << "each ID is stored once";
}

TEST_P(CliFirmsAtOnce, ALicenceAddedAtOnceByManyIsTheStoresOneLicenceInTheState) {
    constexpr int programs = 8;
    std::vector<QStringList> licences;
    for (int i = 0; i < programs; ++i)
        licences.push_back({"licence", "GA", QStringLiteral("10%1").arg(i)});
    // The programs give the numbers 100 to 107 for the same state. Exactly one may find no licence
    // there and add it; the others must succeed without adding.
    int added = 0;
    for (const Run& run : atOnce(licences)) {
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        added += run.out.value(0).startsWith(QStringLiteral("added GA\t")) ? 1 : 0;
    }
    EXPECT_EQ(added, 1);
    // Which of the eight numbers was stored last is open, so one more change makes the final
    // record predictable and shows that the licence is found again.
    const Run changed = cli(args({"licence", "GA", "555"}));
    EXPECT_EQ(changed.out, QStringList{QStringLiteral("changed GA\t000555")});

    TuData data(folders());
    data.firms.CurrentStoreID = QStringLiteral("0S1001");
    data.firms.FilterFirms(LicenseFirm);
    QStringList stored;
    for (int i = 0; i < data.Firm.recordCount(); ++i)
        stored << data.Firm.rowAt(i).text(u"FirmID") + u' ' +
                      data.Firm.rowAt(i).text(u"FirmShipperID");
    stored.sort();
    EXPECT_EQ(stored, (QStringList{"AL 123456", "GA 000555"}));
}

// Bool() runs each test with false and with true; the function names the runs Files and Database.
INSTANTIATE_TEST_SUITE_P(Backends, CliFirmsAtOnce, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& backend) {
                             return backend.param ? "Database" : "Files";
                         });

using CliWithoutStore = CliFixture;

TEST_F(CliWithoutStore, CommandsThatNeedAStoreAreRefused) {
    for (const QStringList& arguments :
         {args({"licence", "GA", "4711"}), args({"customer", "list"}),
          args({"customer", "add", "retail", "--name", "A", "--zip", "35630"})}) {
        const Run run = cli(arguments);
        // These command lines are complete, so the refusal has status 1, not the 2 of a malformed
        // command.
        EXPECT_EQ(run.status, 1) << arguments.join(' ').toStdString();
    }
}

} // namespace
