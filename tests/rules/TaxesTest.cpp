/*
 * Checks the fertilizer taxes at two levels: the tax on one sale, computed from texts as typed,
 * and the totals of a period, computed from rows as stored in the sales table. The five shared
 * rates all differ, so an amount shows which of them went into it. The period tests fill the table
 * through appendSale, and the last test takes its rates from the state table instead.
 */
#include "rules/Taxes.h"

#include "data/SalesRecord.h"
#include "rules/StateRules.h"
#include "store/Error.h"
#include "tests/data/DataFixture.h"

#include <gtest/gtest.h>

namespace {

// Dollars per ton, in the order tonTax, tonFee, nTax, pTax, limeFee.
constexpr TaxRates rates{0.25, 0.10, 0.50, 0.75, 0.05};

// SaleEntryTest.cpp has a different EntryCase; the unnamed namespaces keep the two apart should
// both files be linked into one program.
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

// 2 tons of 10-10-10 pay 0.25 + 0.10 + 0.50 + 0.75 = 1.60 a ton, so 3.20. With all three nutrients
// at 0 only the lime fee is due, 2 * 0.05. Potash ends the lime case but has no tax of its own.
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

// The amount is first rounded to six significant digits and then shown with two decimals:
// 12345.678 becomes 12345.7 and shows as $12,345.70.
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

class PeriodTaxesTest : public DataFixture {};

// Takes the stored forms, which have no decimal point: nutrients in tenths (460 is 46) and tons in
// thousandths (000002000 is 2). Tax code 1 is a taxable sale, 2 one that is not.
void appendSale(store::Table& sales, const char* n, const char* p, const char* k,
                const char* quantity, const char* taxCode = "1") {
    SalesRecord sale;
    sale.STATE = QStringLiteral("AL");
    sale.TAXCODE = QString::fromLatin1(taxCode);
    sale.N = QString::fromLatin1(n);
    sale.P = QString::fromLatin1(p);
    sale.K = QString::fromLatin1(k);
    sale.QUANTITY = QString::fromLatin1(quantity);
    AppendSalesRecord(sales, sale);
}

// The rows are 2, 1 and 4 tons. Tonnage tax and fee take all 7, including the 4 without nutrients.
// Each row adds to just one of the other sums: the 2 tons to nitrogen, although they carry
// phosphate too, the 1 ton to phosphate and the 4 tons to the lime fee.
TEST_F(PeriodTaxesTest, SumsEveryShownRowByItsNutrients) {
    auto data = start();
    appendSale(data->UFTRS, "100", "100", "100", "000002000");
    appendSale(data->UFTRS, "000", "460", "000", "000001000");
    appendSale(data->UFTRS, "000", "000", "000", "000004000");
    data->UFTRS.first();
    const PeriodTaxes totals = SumPeriodTaxes(data->UFTRS, rates);
    EXPECT_NEAR(totals.tonTax, 1.75, 1e-9);
    EXPECT_NEAR(totals.tonFee, 0.70, 1e-9);
    EXPECT_NEAR(totals.nTax, 1.00, 1e-9);
    EXPECT_NEAR(totals.pTax, 0.75, 1e-9);
    EXPECT_NEAR(totals.limeFee, 0.20, 1e-9);
    EXPECT_EQ(data->UFTRS.recNo(), 1);

    // Only rows that pass the filter are summed: 1 + 4 tons at 0.25 make 1.25.
    data->UFTRS.setFilter(QStringLiteral("[N] = ") + store::Filter::quoted(QStringLiteral("000")));
    data->UFTRS.setFiltered(true);
    EXPECT_NEAR(SumPeriodTaxes(data->UFTRS, rates).tonTax, 1.25, 1e-9);
}

// Georgia's case: 4.75 t the dealer pays for and 100 t whose tax a licensed customer pays.
TEST_F(PeriodTaxesTest, TonnageWhoseTaxAnotherFirmPaysIsNotCharged) {
    auto data = start();
    appendSale(data->UFTRS, "100", "100", "100", "000004750");
    appendSale(data->UFTRS, "100", "100", "100", "000100000", "2");
    appendSale(data->UFTRS, "000", "000", "000", "000050000", "2");
    const TaxRates inspectionOnly{0, 0.6, 0, 0, 0};
    const PeriodTaxes totals = SumPeriodTaxes(data->UFTRS, inspectionOnly);
    // The first row alone is charged: 4.75 * 0.6 = 2.85.
    EXPECT_NEAR(totals.tonFee, 2.85, 1e-9);
    EXPECT_NEAR(totals.total(), 2.85, 1e-9);
    // The one row without nutrients has tax code 2, so no lime fee is due even at a rate above 0.
    EXPECT_NEAR(SumPeriodTaxes(data->UFTRS, rates).limeFee, 0.0, 1e-9);
}

TEST_F(PeriodTaxesTest, AnEmptyTableGivesZeroAndAnUnreadableQuantityFails) {
    auto data = start();
    const PeriodTaxes none = SumPeriodTaxes(data->UFTRS, rates);
    EXPECT_EQ(none.total(), 0.0);
    // One letter among the digits makes the whole sum fail; the row is not skipped or taken as 0.
    appendSale(data->UFTRS, "100", "100", "100", "00000x000");
    EXPECT_THROW(SumPeriodTaxes(data->UFTRS, rates), store::Error);
}

TEST_F(PeriodTaxesTest, RatesComeFromTheStateRow) {
    auto data = start();
    ASSERT_TRUE(SelectState(data->cStates, QStringLiteral("GA")));
    const TaxRates georgia = TaxRatesOf(data->cStates.current());
    EXPECT_EQ(georgia.tonFee, 0.6);
    EXPECT_EQ(georgia.tonTax, 0.0);
    // This is 2 tons at the fee of 0.6 alone, so Georgia's nitrogen and phosphate rates must be 0
    // too.
    EXPECT_NEAR(EntryTax(u"2", u"10", u"10", u"10", georgia), 1.2, 1e-9);
    EXPECT_EQ(MoneyText(EntryTax(u"2", u"10", u"10", u"10", georgia)), QStringLiteral("$1.20"));
}

} // namespace
