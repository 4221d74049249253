/*
 * Checks how a sale entered as text becomes the coded fields of a sales record. The tests start
 * from the valid entry of customMix() and pass it to BuildSalesRecord, either unchanged or with
 * one choice altered, so a wrong result points to that choice. Texts that cannot be converted make
 * the build throw, and the last test checks that the message names the field.
 */
#include "rules/SaleEntry.h"

#include "store/Error.h"
#include "tests/QtPrinters.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// No fertilizer code is set, which is what makes this a custom mix. Container, use, pesticide and
// taxable keep their defaults, stored as 2, 1, 1 and 1.
SaleEntry customMix() {
    SaleEntry e;
    e.storeID = QStringLiteral("0S1001");
    e.shipperID = QStringLiteral("123456");
    e.countyKey = QStringLiteral("AL077");
    e.fertYear = QStringLiteral("1516");
    e.period = QStringLiteral("7");
    e.n = QStringLiteral("10.5");
    e.p = QStringLiteral("0");
    e.k = QStringLiteral("0");
    e.quantity = QStringLiteral("2.5");
    return e;
}

TEST(SaleEntry, ACustomMixIsStoredFieldByField) {
    const SalesRecord r = BuildSalesRecord(customMix());
    EXPECT_EQ(r.StoreID, QStringLiteral("0S1001"));
    EXPECT_EQ(r.ZIP, QString());
    // The grade drops the decimals, so 10.5 shows as 10, while the N field below keeps the half as
    // 105 tenths.
    EXPECT_EQ(r.GRADE, QStringLiteral("10-0-0"));
    EXPECT_EQ(r.SHIPPERID, QStringLiteral("123456"));
    EXPECT_EQ(r.STATE, QStringLiteral("AL"));
    EXPECT_EQ(r.COUNTY, QStringLiteral("077"));
    EXPECT_EQ(r.FERTYEAR, QStringLiteral("1516"));
    EXPECT_EQ(r.PERIOD, QStringLiteral("07"));
    EXPECT_EQ(r.FERTCODE, QStringLiteral("000"));
    EXPECT_EQ(r.CUSTOMMIX, QStringLiteral("2"));
    EXPECT_EQ(r.UNITS, QStringLiteral("1"));
    EXPECT_EQ((QStringList{r.N, r.P, r.K}), (QStringList{"105", "000", "000"}));
    // Thousandths of a ton in nine digits: 2.5 * 1000 = 2500.
    EXPECT_EQ(r.QUANTITY, QStringLiteral("000002500"));
    EXPECT_EQ(r.CONTAINER, QStringLiteral("2"));
    EXPECT_EQ(r.USE, QStringLiteral("1"));
    EXPECT_EQ(r.PESTICIDE, QStringLiteral("1"));
    EXPECT_EQ(r.TAXCODE, QStringLiteral("1"));
    EXPECT_EQ(r.FIRMNAME, QString());
    EXPECT_EQ(r.SECONDARY, QStringLiteral("1"));
    EXPECT_EQ((QStringList{r.CA, r.B, r.MO}), (QStringList{"000", "0000", "0000"}));
}

struct EntryCase {
    const char* what;
    std::function<void(SaleEntry&)> change;
    SalesField field;
    const char* stored;
    // GoogleTest finds this by argument lookup and names a failing case with it; without it the
    // output would be the raw bytes of the struct.
    friend void PrintTo(const EntryCase& c, std::ostream* out) { *out << c.what; }
};

class EntryChoices : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryChoices, AreCodedAsTheSalesTableMeansThem) {
    SaleEntry entry = customMix();
    GetParam().change(entry);
    EXPECT_EQ(BuildSalesRecord(entry)[GetParam().field], QString::fromLatin1(GetParam().stored));
}

// A container choice is stored as its index plus one, and uses 2 and 5 both become 2. The scale
// depends on the nutrient: calcium 2 is 020 in tenths, boron 0.05 is 0005 in hundredths,
// molybdenum 0.005 is 0005 in thousandths. A catalogue code is filled to three digits and turns
// the custom mix mark from 2 to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryChoices,
    ::testing::Values(
        EntryCase{"bag", [](SaleEntry& e) { e.container = 0; }, SalesField::CONTAINER, "1"},
        EntryCase{"liquid", [](SaleEntry& e) { e.container = 2; }, SalesField::CONTAINER, "3"},
        EntryCase{"golf", [](SaleEntry& e) { e.use = 2; }, SalesField::USE, "2"},
        EntryCase{"nursery", [](SaleEntry& e) { e.use = 5; }, SalesField::USE, "2"},
        EntryCase{"pesticide", [](SaleEntry& e) { e.pesticide = true; }, SalesField::PESTICIDE,
                  "2"},
        EntryCase{"catalogue code", [](SaleEntry& e) { e.code = QStringLiteral("5"); },
                  SalesField::FERTCODE, "005"},
        EntryCase{"catalogue is no mix", [](SaleEntry& e) { e.code = QStringLiteral("5"); },
                  SalesField::CUSTOMMIX, "1"},
        EntryCase{"calcium", [](SaleEntry& e) { e.ca = QStringLiteral("2"); }, SalesField::CA,
                  "020"},
        EntryCase{"boron", [](SaleEntry& e) { e.b = QStringLiteral("0.05"); }, SalesField::B,
                  "0005"},
        EntryCase{"molybdenum", [](SaleEntry& e) { e.mo = QStringLiteral("0.005"); },
                  SalesField::MO, "0005"},
        EntryCase{"micro given", [](SaleEntry& e) { e.secMicro = true; }, SalesField::SECONDARY,
                  "2"},
        EntryCase{"not taxable", [](SaleEntry& e) { e.taxable = false; }, SalesField::TAXCODE, "2"},
        EntryCase{"no tax payer chosen", [](SaleEntry& e) { e.taxable = false; },
                  SalesField::FIRMNAME, ""},
        EntryCase{"tax payer gone",
                  [](SaleEntry& e) {
                      e.taxable = false;
                      // A lookup that found no firm is stored as N/A, unlike a payer never chosen,
                      // which leaves the name empty.
                      e.taxPayer.lookup = TaxPayerFirm::Lookup::NotFound;
                  },
                  SalesField::FIRMNAME, "N/A"},
        EntryCase{"tax payer ignored when taxable",
                  [](SaleEntry& e) {
                      // The firm is complete, but the entry stays taxable, so the name must not
                      // reach the record.
                      e.taxPayer = {TaxPayerFirm::Lookup::Found, "W", "A", "C", "GA", "30301"};
                  },
                  SalesField::FIRMNAME, ""}));

// Each text has its fault in front of the decimal point. Every case starts from a fresh entry, so
// the label that opens the message can only come from the changed field.
TEST(SaleEntry, RefusesATextThatDoesNotConvertAndNamesTheField) {
    const struct {
        std::function<void(SaleEntry&)> change;
        const char* field;
    } cases[] = {{[](SaleEntry& e) { e.n = QStringLiteral("1a.5"); }, "N: "},
                 {[](SaleEntry& e) { e.quantity = QStringLiteral("2 .5"); }, "Tons: "},
                 {[](SaleEntry& e) { e.mo = QStringLiteral("x.1"); }, "Molybdenum (Mo): "}};
    for (const auto& c : cases) {
        SaleEntry entry = customMix();
        c.change(entry);
        try {
            BuildSalesRecord(entry);
            // Reached only when nothing was thrown. FAIL() returns from the test, so the cases
            // after it do not run.
            FAIL() << "built a record from " << c.field;
        } catch (const store::Error& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromLatin1(c.field)))
                << e.message().toStdString();
        }
    }
}

} // namespace
