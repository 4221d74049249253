/*
 * Rows of the rules table are parsed, checked against each other and compared with the installed
 * states. ParseStateRule turns the texts of one row into a typed rule or throws an error naming
 * the column at fault; CheckStateRules then looks for conflicts that no single row can show. The
 * first tests build their rows in memory, while the later ones read the installed data once per
 * suite through InstalledRules and only look at it.
 */
#include "rules/StateRules.h"

#include "rules/Period.h"
#include "store/Error.h"
#include "tests/rules/RulesFixture.h"

namespace {

// Texts go in by position: state, kind, class, fee, value, basis, status, date checked, sources
// and a closing remark. Columns that are left out at the end stay empty, and a list must not be
// longer than the row.
RuleTexts row(std::initializer_list<const char*> texts) {
    RuleTexts row;
    size_t i = 0;
    for (const char* text : texts)
        row[i++] = QString::fromLatin1(text);
    return row;
}

TEST(ParseStateRule, ReadsEachKindOfValue) {
    const StateRule due = ParseStateRule(row({"TN", "due", "", "", "7 months day 1", "", "verified",
                                              "2027-01-01", "https://a.example", "Jul 1"}));
    // Seven months after December 2015 is July 2016, and the day is then set to the 1st. The count
    // starts from the month of the period's end, not from its day.
    EXPECT_EQ(due.due.dueAfter(QDate(2015, 12, 31)), QDate(2016, 7, 1));
    EXPECT_EQ(due.text(), QStringLiteral("due the 1st of the 7th month after the period's last "
                                         "month"));
    const StateRule last = ParseStateRule(row({"NE", "due", "", "", "1 month last day", "",
                                               "verified", "2027-01-01", "https://a.example", ""}));
    // The last day is worked out in the month reached: February 2016 has 29 days, so the 31st of
    // January leads to the 29th.
    EXPECT_EQ(last.due.dueAfter(QDate(2016, 1, 31)), QDate(2016, 2, 29));
    const StateRule thirtieth =
        ParseStateRule(row({"LA", "due", "", "", "1 month day 30", "", "dated", "2027-01-01",
                            "https://a.example", ""}));
    // Day 30 does not exist in February, so the date stops at the month's last day, the 29th, and
    // does not run over into March.
    EXPECT_EQ(thirtieth.due.dueAfter(QDate(2016, 1, 31)), QDate(2016, 2, 29));

    const StateRule penalty =
        ParseStateRule(row({"FL", "penalty", "", "", "10% or 25 + 1.5%/month", "", "disputed",
                            "2027-01-01", "https://a.example ; https://b.example", ""}));
    // One text carries three numbers: 10 percent, at least 25, and 1.5 percent for each month. The
    // sources are likewise one text, split at the semicolon with the blanks around it dropped.
    EXPECT_EQ(penalty.penalty.percent, 10);
    EXPECT_EQ(penalty.penalty.minimum, 25);
    EXPECT_EQ(penalty.penalty.monthlyPercent, 1.5);
    EXPECT_EQ(penalty.sources(), (QStringList{"https://a.example", "https://b.example"}));

    const StateRule iowa = ParseStateRule(row({"IA", "rate", "nitrogen", "nitrogen_fee", "0.75",
                                               "N 82", "verified", "2027-01-01", "https://a", ""}));
    // For a nitrogen rate the basis "N 82" holds the percentage the fee is quoted for. It has to
    // reach both the number and the wording of the rule.
    EXPECT_EQ(iowa.nitrogenBase, 82);
    EXPECT_EQ(iowa.text(),
              QStringLiteral("nitrogen fee $0.75 a ton of 82% nitrogen, prorated by the "
                             "product's N"));
    const StateRule unverified =
        ParseStateRule(row({"AK", "frequency", "", "", "monthly", "", "unverified", "2027-01-01",
                            "", "No rule was found."}));
    // An unverified rule may have no source. The last refused row below shows that a verified one
    // may not.
    EXPECT_TRUE(unverified.sources().isEmpty());
}

TEST(ParseStateRule, RefusesWhatIsNotOfItsKindAndNamesTheColumn) {
    // Each row is meant to break one column of an otherwise acceptable rule, so the column in the
    // message shows which check refused it. Some values are wrong only in their setting: "N 82" is
    // a valid basis but not for class fertilizer, which is reported as CLASS, and "all" is a valid
    // class for a rate but not for a frequency.
    const std::pair<RuleTexts, const char*> refused[] = {
        {row({"ga", "due", "", "", "30 days", "", "verified", "2027-01-01", "x", ""}), "STATEID"},
        {row({"GA", "deadline", "", "", "30 days", "", "verified", "2027-01-01", "x", ""}), "RULE"},
        {row({"GA", "due", "", "", "30 dayz", "", "verified", "2027-01-01", "x", ""}), "VALUE"},
        {row({"GA", "due", "", "", "0 days", "", "verified", "2027-01-01", "x", ""}), "VALUE"},
        {row({"GA", "due", "", "", "1 month day 32", "", "verified", "2027-01-01", "x", ""}),
         "VALUE"},
        {row({"GA", "rate", "fertiliser", "inspection_fee", "0.6", "ton", "verified", "2027-01-01",
              "x", ""}),
         "CLASS"},
        {row({"GA", "rate", "fertilizer", "inspection_fee", "-0.6", "ton", "verified", "2027-01-01",
              "x", ""}),
         "VALUE"},
        {row({"GA", "rate", "fertilizer", "inspection_fee", "0.6", "acre", "verified", "2027-01-01",
              "x", ""}),
         "BASIS"},
        {row({"GA", "rate", "fertilizer", "inspection_fee", "0.6", "N 82", "verified", "2027-01-01",
              "x", ""}),
         "CLASS"},
        {row({"GA", "minimum", "", "inspection_fee", "35", "month", "verified", "2027-01-01", "x",
              ""}),
         "BASIS"},
        {row({"GA", "penalty", "", "", "ten percent", "", "verified", "2027-01-01", "x", ""}),
         "VALUE"},
        {row({"GA", "frequency", "", "", "weekly", "", "verified", "2027-01-01", "x", ""}),
         "VALUE"},
        {row({"GA", "frequency", "all", "", "monthly", "", "verified", "2027-01-01", "x", ""}),
         "CLASS"},
        {row({"GA", "first_month", "", "", "13", "", "verified", "2027-01-01", "x", ""}), "VALUE"},
        {row({"GA", "due", "", "", "30 days", "", "sure", "2027-01-01", "x", ""}), "STATUS"},
        {row({"GA", "due", "", "", "30 days", "", "verified", "2027-13-01", "x", ""}), "CHECKED"},
        {row({"GA", "due", "", "", "30 days", "", "verified", "2027-01-01", "", ""}), "SOURCE"},
    };
    for (const auto& [texts, column] : refused) {
        try {
            ParseStateRule(texts);
            // Reached only if nothing was thrown. ADD_FAILURE records the row and lets the loop go
            // on, so one run lists every row that was wrongly accepted.
            ADD_FAILURE() << texts[1].toStdString() << " " << texts[4].toStdString();
        } catch (const store::Error& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(column))) << e.message().toStdString();
        }
    }
}

TEST(CheckStateRules, RefusesRulesThatContradictEachOther) {
    // Every rule made here must parse by itself. Parsing happens outside the EXPECT_THROW lines,
    // so the errors expected there can come only from the check of the whole set.
    const auto rule = [](const char* kind, const char* cls, const char* fee, const char* value,
                         const char* basis) {
        return ParseStateRule(
            row({"GA", kind, cls, fee, value, basis, "verified", "2027-01-01", "https://a", ""}));
    };
    StateFeeRules twice{
        QStringLiteral("GA"),
        {rule("frequency", "", "", "monthly", ""), rule("frequency", "", "", "quarterly", "")}};
    EXPECT_THROW(CheckStateRules(twice), store::Error);
    // Class "all" includes fertilizer, so one ton of it would have two rates, 0.6 and 0.1, for the
    // same fee. In the accepted set below, fertilizer and gypsum share the fee without
    // overlapping.
    StateFeeRules oneColumn{QStringLiteral("GA"),
                            {rule("rate", "fertilizer", "inspection_fee", "0.6", "ton"),
                             rule("rate", "all", "inspection_fee", "0.1", "ton")}};
    EXPECT_THROW(CheckStateRules(oneColumn), store::Error);
    StateFeeRules fine{QStringLiteral("GA"),
                       {rule("rate", "fertilizer", "inspection_fee", "0.6", "ton"),
                        rule("rate", "gypsum", "inspection_fee", "0.3", "ton"),
                        rule("frequency", "", "", "quarterly", "")}};
    EXPECT_NO_THROW(CheckStateRules(fine));
}

// What the states table is installed with comes from the rules, as the sources say.
struct InstalledCase {
    const char* state;
    int reportBy;
    // Months count from 0, so 6 is July and 10 is November. TX starts its year with 8, September,
    // which makes its second quarter end on the last day of February.
    int begMonth;
    QDate periodEnd;
    QDate due; // invalid: no due rule
};

class InstalledStates : public InstalledRules,
                        public ::testing::WithParamInterface<InstalledCase> {};

TEST_P(InstalledStates, TakeTheirFrequencyFirstMonthAndDueRuleFromTheRules) {
    const InstalledCase& c = GetParam();
    const std::optional<ReportingRules> installed =
        RulesOfState(data(), QString::fromLatin1(c.state));
    // An assertion and not an expectation, because the lines below dereference the optional.
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed->reportBy, c.reportBy);
    EXPECT_EQ(installed->begMonth, c.begMonth);
    const StateFeeRules rules = rulesOf(c.state);
    // The installed row and the defaults derived from the rules are two separate paths to the same
    // values. A change to the rules that does not reach the installed states, or the other way
    // round, fails here.
    const ReportingRules defaults = DefaultReportingOf(rules);
    EXPECT_EQ(defaults.reportBy, installed->reportBy);
    EXPECT_EQ(defaults.begMonth, installed->begMonth);
    const std::optional<QDate> due = rules.dueAfter(c.periodEnd);
    // A state without a due rule gives no date, which becomes an invalid QDate and equals the one
    // in its case, as for AK.
    EXPECT_EQ(due.value_or(QDate()), c.due);
}

// Period ends are chosen so that similar rules give different dates: from December 31, 30 days
// lead to January 30 but a month's last day to January 31. A new case needs a period end that fits
// its frequency and first month.
INSTANTIATE_TEST_SUITE_P(
    Sources, InstalledStates,
    ::testing::Values(
        InstalledCase{"TN", ReportingRules::Annual, 0, QDate(2015, 12, 31), QDate(2016, 7, 1)},
        InstalledCase{"SD", ReportingRules::Annual, 0, QDate(2015, 12, 31), QDate(2016, 1, 31)},
        InstalledCase{"OH", ReportingRules::Annual, 10, QDate(2015, 10, 31), QDate(2015, 11, 30)},
        InstalledCase{"MS", ReportingRules::Quarterly, 6, QDate(2015, 12, 31), QDate(2016, 1, 30)},
        InstalledCase{"MT", ReportingRules::SemiAnnual, 6, QDate(2015, 12, 31), QDate(2016, 1, 30)},
        InstalledCase{"WV", ReportingRules::Monthly, 6, QDate(2016, 1, 31), QDate(2016, 2, 15)},
        InstalledCase{"VT", ReportingRules::Annual, 0, QDate(2015, 12, 31), QDate(2016, 1, 15)},
        InstalledCase{"NY", ReportingRules::Annual, 0, QDate(2015, 12, 31), QDate(2016, 2, 1)},
        InstalledCase{"FL", ReportingRules::Quarterly, 6, QDate(2015, 12, 31), QDate(2016, 1, 30)},
        InstalledCase{"VA", ReportingRules::Annual, 6, QDate(2016, 6, 30), QDate(2016, 8, 1)},
        InstalledCase{"GA", ReportingRules::Quarterly, 6, QDate(2015, 12, 31), QDate(2016, 1, 30)},
        InstalledCase{"TX", ReportingRules::Quarterly, 8, QDate(2016, 2, 29), QDate(2016, 3, 31)},
        InstalledCase{"AL", ReportingRules::Monthly, 6, QDate(2016, 1, 31), QDate(2016, 2, 20)},
        InstalledCase{"AK", ReportingRules::Monthly, 6, QDate(2016, 1, 31), QDate()}),
    [](const ::testing::TestParamInfo<InstalledCase>& param) {
        // The state becomes part of the test's name, which GoogleTest requires to be unique and
        // made of letters, digits or underscores, so a state can be listed once only.
        return std::string(param.param.state);
    });

TEST_F(InstalledRules, EveryStateHasARuleAndEveryRuleASourceOrTheWordUnverified) {
    const QStringList states = RuledStates(data());
    // Equal counts stand for every state having at least one rule; the names themselves are not
    // compared.
    EXPECT_EQ(states.size(), data().cStates.recordCount());
    int unverified = 0;
    for (const QString& state : states) {
        for (const StateRule& rule : TableRulesOf(data(), state).rules) {
            EXPECT_TRUE(rule.checked.isValid()) << state.toStdString();
            if (rule.status == u"unverified")
                ++unverified;
            else {
                EXPECT_FALSE(rule.sources().isEmpty()) << state.toStdString();
            }
        }
    }
    // Unverified rules skip the source check above. Finding at least one shows that the word is
    // spelt in the data as it is compared here.
    EXPECT_GT(unverified, 0);
}

} // namespace
