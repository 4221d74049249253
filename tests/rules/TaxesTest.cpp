/*
 * The tax of a single sale is checked from the texts of its entry fields to the dollar text that
 * is displayed. EntryTax picks the rates that apply by looking at the nutrient texts and
 * multiplies their sum by the quantity; MoneyText formats the result. The last test takes its
 * rates from an installed state row through TaxRatesOf in place of the made-up ones.
 */
#include "rules/Taxes.h"

#include "data/SalesRecord.h"
#include "rules/StateRules.h"
#include "store/Error.h"
#include "tests/data/DataFixture.h"

#include <gtest/gtest.h>

namespace {

// Five different rates, so that a result shows which of them were added. In order they are
// tonnage, fee, nitrogen, phosphate and lime.
constexpr TaxRates rates{0.25, 0.10, 0.50, 0.75, 0.05};

struct EntryCase {
    const char* quantity;
    const char* n;
    const char* p;
    const char* k;
    double expected;
};

class EntryTaxTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryTaxTest, ChargesWhatTheProductCarries) {
    const EntryCase& c = GetParam();
    EXPECT_NEAR(EntryTax(QString::fromLatin1(c.quantity), QString::fromLatin1(c.n),
                         QString::fromLatin1(c.p), QString::fromLatin1(c.k), rates),
                c.expected, 1e-9)
        << c.quantity << " tons of " << c.n << "-" << c.p << "-" << c.k;
}

// Two tons of 10-10-10 cost 2 x (0.25 + 0.10 + 0.50 + 0.75) = 3.20; potash adds no rate of its
// own. With all three at "0" only the lime fee is left, 2 x 0.05 = 0.10.
INSTANTIATE_TEST_SUITE_P(
    Rates, EntryTaxTest,
    ::testing::Values(EntryCase{"2", "10", "10", "10", 3.20}, // tonnage, fee, N and P
                      EntryCase{"2", "0", "0", "0", 0.10},    // lime fee only
                      EntryCase{"2", "0", "46", "0", 2.20},   // no nitrogen tax
                      EntryCase{"2", "", "", "", 3.20},       // empty edits count as present
                      EntryCase{"2", "0.0", "00", "0", 3.20}, // only "0" is no nutrient
                      EntryCase{"2", "0", "0", "60", 0.70},   // potash: tonnage and fee
                      EntryCase{"", "10", "10", "10", 0.0},   // blank quantity is 0
                      EntryCase{"  ", "0", "0", "0", 0.0},
                      EntryCase{"2.5", "10", "0", "0", 2.125}));

TEST(EntryTax, AQuantityThatIsNotANumberFails) {
    // The whole text must be a number: neither the leading 2 of "2a" nor a decimal comma is
    // accepted.
    EXPECT_THROW(EntryTax(u"2a", u"10", u"10", u"10", rates), store::Error);
    EXPECT_THROW(EntryTax(u"1,5", u"10", u"10", u"10", rates), store::Error);
}

struct MoneyCase {
    double amount;
    const char* expected;
};

class MoneyTextTest : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(MoneyTextTest, ShowsTwoDecimalsOfSixSignificantDigits) {
    EXPECT_EQ(MoneyText(GetParam().amount), QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(UnitedStates, MoneyTextTest,
                         ::testing::Values(MoneyCase{3.2, "$3.20"}, MoneyCase{12.5, "$12.50"},
                                           MoneyCase{1234, "$1,234.00"},
                                           MoneyCase{12345.678, "$12,345.70"},
                                           MoneyCase{0.10000000000000001, "$0.10"},
                                           MoneyCase{0, "$0.00"},
                                           MoneyCase{1234567.89, "$1,234,570.00"}));

TEST(MoneyText, ASaleThatIsNotTaxableShowsZeroDollars) {
    EXPECT_EQ(notTaxableMoneyText, QStringLiteral("$0.00"));
}

using StateRatesTest = DataFixture;

TEST_F(StateRatesTest, RatesComeFromTheStateRow) {
    auto data = start();
    // TaxRatesOf reads the current row, so the state has to be selected first.
    ASSERT_TRUE(SelectState(data->cStates, QStringLiteral("GA")));
    const TaxRates georgia = TaxRatesOf(data->cStates.current());
    EXPECT_EQ(georgia.tonFee, 0.6);
    EXPECT_EQ(georgia.tonTax, 0.0);
    // Only the fee counts in this row: 2 x 0.6 = 1.20, although all three nutrients are present.
    EXPECT_NEAR(EntryTax(u"2", u"10", u"10", u"10", georgia), 1.2, 1e-9);
    EXPECT_EQ(MoneyText(EntryTax(u"2", u"10", u"10", u"10", georgia)), QStringLiteral("$1.20"));
}

} // namespace
