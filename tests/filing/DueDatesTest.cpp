#include "filing/DueDates.h"

#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct DueCase {
    const char* state;
    QDate periodEnd;
    QDate due; // invalid: the state's rule is not known
};

class DueDates : public ::testing::TestWithParam<DueCase> {};

TEST_P(DueDates, FollowTheStatesRule) {
    const DueCase& c = GetParam();
    const std::optional<QDate> due = DueDateOf(QString::fromLatin1(c.state), c.periodEnd);
    if (!c.due.isValid()) {
        EXPECT_FALSE(due.has_value()) << c.state;
        return;
    }
    ASSERT_TRUE(due.has_value()) << c.state;
    EXPECT_EQ(due->toString(Qt::ISODate), c.due.toString(Qt::ISODate)) << c.state;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DueDates,
    ::testing::Values(
        // A day of the following month, also after a short month and across the year's turn.
        DueCase{"AR", QDate(2016, 1, 31), QDate(2016, 2, 20)},
        DueCase{"FL", QDate(2015, 12, 31), QDate(2016, 1, 15)},
        DueCase{"LA", QDate(2016, 1, 31), QDate(2016, 2, 29)}, // the 30th, in a leap February
        // The last day of the following month.
        DueCase{"KS", QDate(2016, 6, 30), QDate(2016, 7, 31)},
        DueCase{"IA", QDate(2015, 12, 31), QDate(2016, 1, 31)},
        DueCase{"NE", QDate(2016, 1, 31), QDate(2016, 2, 29)},
        // Days after the period's last day.
        DueCase{"GA", QDate(2015, 12, 31), QDate(2016, 1, 30)},
        DueCase{"TX", QDate(2016, 2, 29), QDate(2016, 3, 31)},
        // Later months.
        DueCase{"VA", QDate(2016, 6, 30), QDate(2016, 8, 1)},
        DueCase{"WI", QDate(2016, 6, 30), QDate(2016, 8, 14)},
        DueCase{"TN", QDate(2015, 12, 31), QDate(2016, 7, 1)},
        // No rule known.
        DueCase{"AL", QDate(2015, 7, 31), QDate()}, DueCase{"MT", QDate(2015, 12, 31), QDate()},
        DueCase{"ZZ", QDate(2015, 12, 31), QDate()}),
    [](const ::testing::TestParamInfo<DueCase>& info) { return std::string(info.param.state); });

} // namespace
