/*
 * Checks the display columns that a sale in UFTRS derives from its stored text. Each test appends
 * a row, fills in the stored fields, posts it and then reads the derived columns: tons split by
 * container and by use in the first, county key, fertiliser code and county name in the second.
 */
#include "tests/data/DataFixture.h"

namespace {

struct SaleCase {
    const char* quantity;
    const char* container;
    const char* use;
    QStringList shown; // Tons, Bag, Bulk, Liq, Farm, NonFarm
    // GoogleTest finds this by argument-dependent lookup and uses it to describe a case in its
    // output. Without it the case would be printed as raw bytes.
    friend void PrintTo(const SaleCase& c, std::ostream* out) {
        *out << c.quantity << '/' << c.container << '/' << c.use;
    }
};

class SalesDisplay : public DataFixture, public ::testing::WithParamInterface<SaleCase> {};

TEST_P(SalesDisplay, ShowsTonsByContainerAndUse) {
    auto data = start();
    data->UFTRS.append();
    data->UFTRS.field(u"QUANTITY").setText(QString::fromLatin1(GetParam().quantity));
    data->UFTRS.field(u"CONTAINER").setText(QString::fromLatin1(GetParam().container));
    data->UFTRS.field(u"USE").setText(QString::fromLatin1(GetParam().use));
    data->UFTRS.post();
    QStringList shown;
    // The order has to match that of SaleCase::shown, since the two lists are compared position by
    // position.
    for (const char* field : {"Tons", "Bag", "Bulk", "Liq", "Farm", "NonFarm"})
        shown << data->UFTRS.text(QString::fromLatin1(field));
    EXPECT_EQ(shown, GetParam().shown);
}

// QUANTITY counts thousandths of a ton, so "000012345" shows as 12.345. The tons are repeated in
// one container column (1 Bag, 2 Bulk, 3 Liq) and one use column (1 Farm, 2 or 5 NonFarm), and the
// rest show 0. Container "x" and an empty use match no column, so just Tons is filled.
INSTANTIATE_TEST_SUITE_P(
    Cases, SalesDisplay,
    ::testing::Values(SaleCase{"000001500", "2", "1", {"1.5", "0", "1.5", "0", "1.5", "0"}},
                      SaleCase{"000001500", "1", "2", {"1.5", "1.5", "0", "0", "0", "1.5"}},
                      SaleCase{
                          "000012345", "3", "5", {"12.345", "0", "0", "12.345", "0", "12.345"}},
                      SaleCase{"000000000", "2", "1", {"0", "0", "0", "0", "0", "0"}},
                      SaleCase{"001234000", "x", "", {"1234", "0", "0", "0", "0", "0"}},
                      // Not a number: nothing rather than a made-up figure.
                      SaleCase{"12A", "2", "1", {"", "", "", "", "", ""}}));

TEST_F(DataFixture, CountyKeyCodeAndCountyNameOfASale) {
    auto data = start();
    data->UFTRS.append();
    // The key is the state followed by the county code, "AL" and "077" giving "AL077". Both codes
    // are text, which keeps their leading zeros.
    data->UFTRS.field(u"STATE").setText(QStringLiteral("AL"));
    data->UFTRS.field(u"COUNTY").setText(QStringLiteral("077"));
    data->UFTRS.field(u"FERTCODE").setText(QStringLiteral("005"));
    data->UFTRS.post();
    EXPECT_EQ(data->UFTRS.text(u"CountyKey"), QStringLiteral("AL077"));
    EXPECT_EQ(data->UFTRS.text(u"FertCode2"), QStringLiteral("005"));
    EXPECT_EQ(data->UFTRS.text(u"CountyName"), QStringLiteral("Lauderdale"));
}

} // namespace
