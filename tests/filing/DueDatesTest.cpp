#include "filing/DueDates.h"

#include "tests/data/DataFixture.h"

namespace {

struct DueCase {
    const char* state;
    QDate periodEnd;
    QDate due; // invalid: the state has no due rule
};

class DueDates : public DataFixture, public ::testing::WithParamInterface<DueCase> {};

TEST_P(DueDates, FollowTheStatesCitedRule) {
    const DueCase& c = GetParam();
    const auto data = start();
    const std::optional<QDate> due = DueDateOf(*data, QString::fromLatin1(c.state), c.periodEnd);
    EXPECT_EQ(due.value_or(QDate()).toString(Qt::ISODate), c.due.toString(Qt::ISODate)) << c.state;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DueDates,
    ::testing::Values(
        // A day of the following month, also after a short month and across the year's turn.
        DueCase{"AR", QDate(2016, 1, 31), QDate(2016, 2, 20)},
        DueCase{"WV", QDate(2015, 12, 31), QDate(2016, 1, 15)},
        DueCase{"LA", QDate(2016, 1, 31), QDate(2016, 2, 29)}, // the 30th, in a leap February
        // The last day of the following month, and of the second.
        DueCase{"KS", QDate(2016, 6, 30), QDate(2016, 7, 31)},
        DueCase{"NE", QDate(2016, 1, 31), QDate(2016, 2, 29)},
        DueCase{"UT", QDate(2015, 12, 31), QDate(2016, 2, 29)},
        // Days after the period's last day.
        DueCase{"GA", QDate(2015, 12, 31), QDate(2016, 1, 30)},
        DueCase{"TX", QDate(2016, 2, 29), QDate(2016, 3, 31)},
        DueCase{"MA", QDate(2016, 6, 30), QDate(2016, 7, 1)},
        // Later months.
        DueCase{"VA", QDate(2016, 6, 30), QDate(2016, 8, 1)},
        DueCase{"WI", QDate(2016, 6, 30), QDate(2016, 8, 14)},
        DueCase{"TN", QDate(2015, 12, 31), QDate(2016, 7, 1)},
        DueCase{"ME", QDate(2016, 6, 30), QDate(2016, 9, 1)},
        // No rule known.
        DueCase{"KY", QDate(2015, 7, 31), QDate()}, DueCase{"ZZ", QDate(2015, 12, 31), QDate()}),
    [](const ::testing::TestParamInfo<DueCase>& param) { return std::string(param.param.state); });

} // namespace
