/*
 * Checks what a firm owes a state for the tons it sold in a reporting period, first on sales built
 * in memory and then on sales stored in tables. The in-memory cases take a state's rules, lay
 * typed rates over them where a case has some, and compare the computed lines one by one with the
 * expected ones. The stored cases append sales records, find the period and let FeesOfPeriod
 * supply what the in-memory cases pass by hand: product classes, earlier charges of the year and
 * the due date. Two small tests between them cover the naming of classes and the rounding of tons.
 */
#include "rules/PeriodFees.h"

#include "data/SalesRecord.h"
#include "rules/FeesOfPeriod.h"
#include "rules/PeriodSales.h"
#include "rules/StateRules.h"
#include "store/Error.h"
#include "tests/rules/RulesFixture.h"

#include <cmath>

namespace {

// The class defaults to fertilizer whatever the grade, so a 0-0-0 sale made here is not marked as
// lime. The computation itself moves it to the lime fee, as the Alabama and Florida cases show.
FeeSale sale(double tons, double n, double p, double k, bool otherFirmPays = false,
             ProductClass named = ProductClass::Fertilizer) {
    return FeeSale{tons, n, p, k, otherFirmPays, named};
}

// One expected line of the result. The tons are the rounded ones the line covers, and they are 0
// for minimum, threshold and penalty lines, which rest on money alone.
struct Line {
    FeeLine::Kind kind;
    const char* label;
    double tons;
    double amount;
};

struct FeeCase {
    // Also used as the test's name, so it must still differ from the others after blanks and
    // punctuation have become underscores.
    const char* name;
    const char* state;
    std::vector<FeeSale> sales;
    std::vector<Line> lines;
    // In each case the amounts of the lines add up to this, the negative amount of a threshold
    // line included: 1.25 + 3.75 - 5 = 0.
    double owed;
    // In order: whether the period closes its fee year, what the year's earlier periods were
    // charged, the due date and the day of payment. The default tops up to a yearly minimum and
    // brings no penalty. A case with typed rates has to write {} here, since the members are
    // filled by position.
    FeeContext context = {};
    // Rates typed on the State page; none: the rules' own.
    std::optional<TaxRates> statePage = std::nullopt;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FeeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FeeCase& c, std::ostream* out) {
    *out << c.name;
}

using Kind = FeeLine::Kind;
// Paid eleven days after the due date, with nothing charged earlier in the year.
const FeeContext lateGeorgia{true, 0, QDate(2016, 1, 30), QDate(2016, 2, 10)};

// WithParamInterface brings only the parameter, so the ::testing::Test base has to come from
// InstalledRules. TestWithParam would add a second one.
class PeriodFeesByRule : public InstalledRules, public ::testing::WithParamInterface<FeeCase> {};

TEST_P(PeriodFeesByRule, GiveTheStatesLineItems) {
    const FeeCase& c = GetParam();
    StateFeeRules rules = rulesOf(c.state);
    // The typed rates must be laid over the rules before the fees are computed. In Georgia a typed
    // 0.50 replaces the rule's 0.60 but still applies to fertilizer alone, giving 10 x 0.50 =
    // 5.00, while a typed rate that meets no rule applies to every product: 20 x 0.10 = 2.00. A
    // typed rate of zero adds no line.
    if (c.statePage)
        rules = WithStateRates(std::move(rules), *c.statePage);
    const PeriodFees fees = ComputePeriodFees(c.sales, rules, c.context);
    // Fatal on purpose: the loop below indexes the computed lines by the expected count and would
    // read past the end of a shorter result.
    ASSERT_EQ(fees.lines.size(), c.lines.size()) << c.name;
    // Lines are compared by position, so their order is part of the result. In these cases tons
    // not charged come first, then the rates, then a minimum, threshold or penalty.
    for (size_t i = 0; i < c.lines.size(); ++i) {
        const FeeLine& line = fees.lines[i];
        EXPECT_EQ(line.kind, c.lines[i].kind) << c.name << " line " << i;
        EXPECT_EQ(line.label(), QString::fromLatin1(c.lines[i].label)) << c.name << " line " << i;
        // A tolerance is needed because the tons may be fractions without an exact binary form,
        // such as Iowa's 10 x 10 / 82.
        EXPECT_NEAR(line.tons, c.lines[i].tons, 1e-9) << c.name << " line " << i;
        EXPECT_NEAR(line.amount, c.lines[i].amount, 1e-9) << c.name << " line " << i;
        EXPECT_FALSE(line.rule.isEmpty()) << c.name << " line " << i;
        // A line that rests on a published rule must cite a web address. Rates typed by the user
        // and lines the program adds by itself have none to cite, but still need the rule text
        // checked above.
        if (line.status != u"state page" && line.status != u"program") {
            EXPECT_TRUE(line.source.startsWith(u"http")) << c.name << " line " << i;
        }
    }
    EXPECT_NEAR(fees.owed(), c.owed, 1e-9) << c.name;
}

// The amounts follow from the rates by hand. Tons are summed before they are rounded:
// Mississippi's 1.234 + 1.001 = 2.235 gives 2.24, where rounding each sale first would give 2.23.
// A yearly minimum adds just the difference: Washington's 50 less 20 charged before and 3.50 now
// leaves 26.50. Florida's penalty on 100 is the larger of 10 and 25, plus two months at 1.50, so
// 28. Georgia's 10% of 3.00 is only 0.30, so its 10 applies.
INSTANTIATE_TEST_SUITE_P(
    Cases, PeriodFeesByRule,
    ::testing::Values(
        // The state setup's flat rates where a state's rules name none (0.25, 0.10, 0.50,
        // 0.75 and 0.05 a ton): the tonnage tax and fee on every ton, the nitrogen fee on N,
        // the phosphate fee on P without N, the lime fee on products without N, P and K.
        FeeCase{"flat",
                "AL",
                {sale(2, 10, 10, 10), sale(1, 0, 46, 0), sale(4, 0, 0, 0)},
                {{Kind::Rate, "Tonnage Tax on every product", 7, 1.75},
                 {Kind::Rate, "Inspection Fee on every product", 7, 0.70},
                 {Kind::Rate, "Nitrogen Fee", 2, 1.00},
                 {Kind::Rate, "Phosphate Fee", 1, 0.75},
                 {Kind::Rate, "Lime Fee", 4, 0.20}},
                4.40,
                {},
                TaxRates{0.25, 0.10, 0.50, 0.75, 0.05}},
        // Tonnage whose tax another firm pays: reported, not charged, at the flat rates too.
        FeeCase{"flat, tax paid by another firm",
                "AL",
                {sale(4.75, 10, 10, 10), sale(100, 10, 10, 10, true), sale(50, 0, 0, 0, true)},
                {{Kind::NotCharged, "Not charged", 150, 0},
                 {Kind::Rate, "Inspection Fee on every product", 4.75, 2.85}},
                2.85,
                {},
                TaxRates{0, 0.6, 0, 0, 0}},
        // Classes of product: Florida charges lime and gypsum 30 cents instead of $1.
        FeeCase{"classes",
                "FL",
                {sale(2, 10, 10, 10), sale(3, 0, 0, 0),
                 sale(1, 0, 0, 0, false, ProductClass::Gypsum),
                 sale(5, 0, 0, 0, false, ProductClass::Manure)},
                {{Kind::Rate, "Inspection Fee on fertilizer", 2, 2.00},
                 {Kind::Rate, "Lime Fee", 8, 2.40},
                 {Kind::Rate, "Lime Fee on gypsum", 1, 0.30}},
                4.70},
        // Anhydrous ammonia pays Montana's own rate in place of the fertilizer fees.
        FeeCase{"anhydrous ammonia",
                "MT",
                {sale(10, 82, 0, 0, false, ProductClass::AnhydrousAmmonia), sale(10, 10, 10, 10)},
                {{Kind::Rate, "Inspection Fee on fertilizer", 10, 2.50},
                 {Kind::Rate, "Tonnage Tax on fertilizer", 10, 7.50},
                 {Kind::Rate, "Inspection Fee on anhydrous ammonia", 10, 9.50}},
                19.50},
        // Iowa's nitrogen fee: 75 cents a ton of 82% N, prorated by the product's N.
        FeeCase{
            "prorated nitrogen",
            "IA",
            {sale(10, 10, 0, 0), sale(2, 82, 0, 0), sale(5, 0, 0, 60)},
            {{Kind::Rate, "Nitrogen Fee", 10.0 * 10 / 82 + 2, (10.0 * 10 / 82) * 0.75 + 2 * 0.75}},
            (10.0 * 10 / 82 + 2) * 0.75},
        // Virginia: 25 cents a ton or $35 a year, whichever is more.
        FeeCase{"minimum a year",
                "VA",
                {sale(10, 10, 10, 10)},
                {{Kind::Rate, "Inspection Fee on fertilizer", 10, 2.50},
                 {Kind::Minimum, "Minimum fee", 0, 32.50}},
                35},
        FeeCase{"minimum above the rate",
                "VA",
                {sale(200, 10, 10, 10)},
                {{Kind::Rate, "Inspection Fee on fertilizer", 200, 50}},
                50},
        FeeCase{"minimum without sales", "NY", {}, {{Kind::Minimum, "Minimum fee", 0, 50}}, 50},
        // Washington's minimum is of the year July to June: the second half-year tops it up.
        FeeCase{"minimum of a year of halves",
                "WA",
                {sale(10, 10, 10, 10)},
                {{Kind::Rate, "Inspection Fee on fertilizer", 10, 3.50},
                 {Kind::Minimum, "Minimum fee", 0, 26.50}},
                30,
                FeeContext{true, 20, std::nullopt, std::nullopt}},
        FeeCase{"first half of a year",
                "WA",
                {sale(10, 10, 10, 10)},
                {{Kind::Rate, "Inspection Fee on fertilizer", 10, 3.50}},
                3.50,
                FeeContext{false, 0, std::nullopt, std::nullopt}},
        FeeCase{"minimum a period", "OR", {}, {{Kind::Minimum, "Minimum fee", 0, 15}}, 15},
        // Montana: due only when the period's fees total more than $5.
        FeeCase{"threshold, above",
                "MT",
                {sale(10, 10, 10, 10)},
                {{Kind::Rate, "Inspection Fee on fertilizer", 10, 2.50},
                 {Kind::Rate, "Tonnage Tax on fertilizer", 10, 7.50}},
                10},
        FeeCase{"threshold, at it",
                "MT",
                {sale(5, 10, 10, 10)},
                {{Kind::Rate, "Inspection Fee on fertilizer", 5, 1.25},
                 {Kind::Rate, "Tonnage Tax on fertilizer", 5, 3.75},
                 {Kind::Threshold, "Below the threshold", 0, -5}},
                0},
        // Michigan waives payments of less than $5, not $5 itself.
        FeeCase{"threshold below",
                "MI",
                {sale(14, 10, 10, 10)},
                {{Kind::Rate, "Inspection Fee on fertilizer", 14, 4.90},
                 {Kind::Threshold, "Below the threshold", 0, -4.90}},
                0},
        // Georgia: tonnage sold to licensees is reported, not charged; whole tons.
        FeeCase{"exempt and whole tons",
                "GA",
                {sale(4.75, 10, 10, 10), sale(100, 10, 10, 10, true)},
                {{Kind::NotCharged, "Not charged", 100, 0},
                 {Kind::Rate, "Inspection Fee on fertilizer", 5, 3.00}},
                3.00},
        // A sale whose tax another firm pays is never charged, cited or not.
        FeeCase{"tax code 2 without a rule",
                "AL",
                {sale(3, 0, 0, 0, true)},
                {{Kind::NotCharged, "Not charged", 3, 0}},
                0,
                {},
                TaxRates{0, 0.5, 0, 0, 1}},
        FeeCase{"hundredths",
                "MS",
                {sale(1.234, 10, 10, 10), sale(1.001, 10, 10, 10)},
                {{Kind::Rate, "Inspection Fee on fertilizer", 2.24, 0.56}},
                0.56},
        // New Jersey: the first 10 tons of a half-year are not charged.
        FeeCase{"allowance",
                "NJ",
                {sale(25, 10, 10, 10)},
                {{Kind::NotCharged, "Not charged", 10, 0},
                 {Kind::Rate, "Inspection Fee on fertilizer", 15, 4.50}},
                4.50},
        // Late: Georgia's 10% or $10, whichever is more.
        FeeCase{"penalty",
                "GA",
                {sale(4.75, 10, 10, 10)},
                {{Kind::Rate, "Inspection Fee on fertilizer", 5, 3.00},
                 {Kind::Penalty, "Late penalty", 0, 10}},
                13,
                lateGeorgia},
        FeeCase{"paid on the due day",
                "GA",
                {sale(4.75, 10, 10, 10)},
                {{Kind::Rate, "Inspection Fee on fertilizer", 5, 3.00}},
                3,
                FeeContext{true, 0, QDate(2016, 1, 30), QDate(2016, 1, 30)}},
        // Florida: 10% or $25, plus 1.5% for each month or part of one (two here).
        FeeCase{"penalty a month",
                "FL",
                {sale(100, 10, 10, 10)},
                {{Kind::Rate, "Inspection Fee on fertilizer", 100, 100},
                 {Kind::Penalty, "Late penalty", 0, 28}},
                128,
                FeeContext{true, 0, QDate(2016, 1, 30), QDate(2016, 3, 5)}},
        FeeCase{"flat penalty",
                "UT",
                {sale(100, 10, 10, 10)},
                {{Kind::Rate, "Inspection Fee on fertilizer", 100, 35},
                 {Kind::Penalty, "Late penalty", 0, 25}},
                60,
                FeeContext{true, 0, QDate(2016, 8, 31), QDate(2016, 9, 1)}},
        // Nothing owed, nothing late.
        FeeCase{"no penalty on nothing", "GA", {}, {}, 0, lateGeorgia},
        // The rate set on the State page wins over the rule, which keeps its class.
        FeeCase{"state page wins",
                "GA",
                {sale(10, 10, 10, 10), sale(10, 0, 0, 0)},
                {{Kind::Rate, "Inspection Fee on fertilizer", 10, 5.00},
                 {Kind::Rate, "Tonnage Tax on every product", 20, 2.00}},
                7,
                {},
                TaxRates{0.10, 0.50, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<FeeCase>& param) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name and needs
        // each name to be unique. "threshold, at it" becomes threshold__at_it, with one underscore
        // for the comma and one for the blank.
        std::string name;
        // The cast matters because std::isalnum is undefined for negative values, which a plain
        // char can hold.
        for (const char* c = param.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(ClassOfMaterial, TheMaterialsNameAndTheGradeGiveTheClass) {
    // Each name is tried with the grade 10-10-10, which points to no special class, so the result
    // can come only from the name. Capitals and small letters both match, and a name may hold more
    // than the word that decides, as POULTRY MANURE 4-3-2 does.
    const std::pair<const char*, ProductClass> names[] = {
        {"ANHYDROUS AMMONIA", ProductClass::AnhydrousAmmonia},
        {"Gypsum", ProductClass::Gypsum},
        {"LAND PLASTER", ProductClass::Gypsum},
        {"POULTRY MANURE 4-3-2", ProductClass::Manure},
        {"Soil Conditioner", ProductClass::SoilAmendment},
        {"AG LIMESTONE", ProductClass::Lime},
        {"DOLOMITIC LIME", ProductClass::Lime},
        {"MIXED FERTILIZER", ProductClass::Fertilizer},
        {"", ProductClass::Fertilizer},
    };
    for (const auto& [name, cls] : names)
        EXPECT_EQ(ClassOfMaterial(QString::fromLatin1(name), 10, 10, 10), cls) << name;
    // The grade 82-0-0 decides even against a name that says otherwise, but it has to match in all
    // three parts: 82-0-1 below is ordinary fertilizer.
    EXPECT_EQ(ClassOfMaterial(u"MIXED FERTILIZER", 82, 0, 0), ProductClass::AnhydrousAmmonia);
    EXPECT_EQ(ClassOfMaterial(u"", 82, 0, 1), ProductClass::Fertilizer);
    // A grade of zeros alone does not make a product lime here; the choice of the lime fee is left
    // to the fee computation.
    EXPECT_EQ(ClassOfMaterial(u"", 0, 0, 0), ProductClass::Fertilizer);
}

TEST(TonsText, RoundsAsTheStatesFormDoes) {
    // Halves go up: 104.5 gives 105, where rounding to the even neighbour would give 104. 2.235
    // has no exact binary form and must still reach 2.24, so the rounding may not hang on the last
    // bits of the double. The decimals asked for are written out in full, as in 4.750.
    EXPECT_EQ(TonsText(104.75, 0), QStringLiteral("105"));
    EXPECT_EQ(TonsText(104.5, 0), QStringLiteral("105"));
    EXPECT_EQ(TonsText(2.235, 2), QStringLiteral("2.24"));
    EXPECT_EQ(TonsText(4.75, 3), QStringLiteral("4.750"));
}

} // namespace

namespace {

// Stored sales, read through the material list and the periods of the year.
class StoredPeriodFees : public DataFixture {
protected:
    void SetUp() override {
        // Overriding SetUp hides the base class's own, so it has to be called here, before
        // anything it prepares is used.
        DataFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test works on a folder
        // that could not be made.
        ASSERT_TRUE(shared.isValid());
        // The material list is changed: a copy of the reference tables of its own.
        copyReferenceTables(shared.path());
        // Built after the copy, so that it opens on a folder that already holds the reference
        // tables.
        data = std::make_unique<TuData>(DataFolders::under(shared.path(), userParent.path()));
    }

    // Takes the texts as the table stores them, with implied decimals: "100" for N is 10.0 percent
    // and "000004750" is 4.750 tons. P and K are zero, and the store is the one feesOf asks for; a
    // sale of another store would not belong to its period.
    void addSale(const char* state, const char* fertYear, const char* period, const char* code,
                 const char* n, const char* quantity) {
        SalesRecord sale;
        sale.StoreID = QStringLiteral("0S1001");
        sale.STATE = QString::fromLatin1(state);
        sale.FERTYEAR = QString::fromLatin1(fertYear);
        sale.PERIOD = QString::fromLatin1(period);
        sale.FERTCODE = QString::fromLatin1(code);
        sale.N = QString::fromLatin1(n);
        sale.P = QStringLiteral("000");
        sale.K = QStringLiteral("000");
        sale.QUANTITY = QString::fromLatin1(quantity);
        // Sales with this code are charged in the tests below, unlike those whose tax another firm
        // pays.
        sale.TAXCODE = QStringLiteral("1");
        AppendSalesRecord(data->UFTRS, sale);
    }

    // Goes the whole way from stored records to fees: the codes name a period, the period gives
    // its own view of the sales, and the fees are computed from that view. Without a day of
    // payment no penalty can arise.
    PeriodFees feesOf(const char* state, const char* fertYear, const char* period,
                      std::optional<QDate> paidOn = std::nullopt) {
        const std::optional<Period> of =
            PeriodOf(*data, QStringLiteral("0S1001"), QString::fromLatin1(state),
                     QString::fromLatin1(fertYear), QString::fromLatin1(period));
        EXPECT_TRUE(of);
        // Kept in a named variable because the fee computation reads through its table, which
        // belongs to this view.
        const PeriodSales sales(*data, *of);
        return FeesOfPeriod(*data, *of, sales.table(), paidOn);
    }

    QTemporaryDir shared;
    // Declared after the folder because members are destroyed in reverse order: the tables must be
    // closed before the folder under them is removed.
    std::unique_ptr<TuData> data;
};

TEST_F(StoredPeriodFees, TheMaterialListNamesTheClassOfASale) {
    store::Table& materials = data->FertDef();
    materials.append();
    // Stored without leading zeros while the sale below carries 007, so the lookup has to match
    // the two forms of the code.
    materials.field(u"FERTCODE").setText(QStringLiteral("7"));
    materials.field(u"FERTNAME").setText(QStringLiteral("ANHYDROUS AMMONIA"));
    materials.post();
    addSale("MT", "1516", "17", "007", "200", "000010000"); // named, though 20-0-0
    addSale("MT", "1516", "17", "000", "100", "000002000");
    const PeriodFees fees = feesOf("MT", "1516", "17");
    // Guards the index below. The ammonia line comes third, after the two fertilizer lines of the
    // other sale.
    ASSERT_EQ(fees.lines.size(), 3u);
    EXPECT_EQ(fees.lines[2].label(), QStringLiteral("Inspection Fee on anhydrous ammonia"));
    EXPECT_NEAR(fees.lines[2].amount, 9.50, 1e-9);
    // 10 tons of ammonia at 0.95 make 9.50, and the 2 tons of fertilizer pay 0.25 and 0.75 a ton,
    // 2.00 together, so the whole is 11.50. Were the class taken from the grade 20-0-0, all 12
    // tons would pay the fertilizer rates.
    EXPECT_NEAR(fees.fees(), 9.50 + 2 * 0.25 + 2 * 0.75, 1e-9);
}

TEST_F(StoredPeriodFees, AMinimumOfTheYearCountsItsEarlierPeriods) {
    addSale("WA", "1516", "17", "000", "100", "000010000");
    addSale("WA", "1516", "18", "000", "100", "000020000");
    // These 100 tons would add 35.00 to the earlier charges and shrink the top-up from 39.50 to
    // 4.50 if the fertilizer year were ignored.
    addSale("WA", "1415", "18", "000", "100", "000100000"); // another year
    const PeriodFees first = feesOf("WA", "1516", "17");
    // The first half does not close the year, so its 10 tons at 0.35 stand alone, however far
    // below 50 they are.
    EXPECT_EQ(first.find(FeeLine::Kind::Minimum), nullptr);
    EXPECT_NEAR(first.fees(), 3.50, 1e-9);
    const PeriodFees second = feesOf("WA", "1516", "18");
    // The pointer is null when there is no such line, so this has to be fatal before the next line
    // follows it.
    ASSERT_NE(second.find(FeeLine::Kind::Minimum), nullptr);
    // The second half pays 20 x 0.35 = 7.00 and is topped up by 39.50, which makes 46.50 for the
    // period and exactly 50 for the year.
    EXPECT_NEAR(second.find(FeeLine::Kind::Minimum)->amount, 50 - 3.50 - 7.00, 1e-9);
    EXPECT_NEAR(second.fees(), 50 - 3.50, 1e-9);
}

TEST_F(StoredPeriodFees, AnUnreadableQuantityFailsTheComputation) {
    // The same period without sales computes to zero, which shows that the failure below comes
    // from the added record and not from the period or the state.
    EXPECT_EQ(feesOf("GA", "1516", "14").fees(), 0.0);
    addSale("GA", "1516", "14", "000", "100", "00000x000");
    EXPECT_THROW(feesOf("GA", "1516", "14"), store::Error);
}

TEST_F(StoredPeriodFees, ThePenaltyFollowsTheStatesDueDate) {
    addSale("GA", "1516", "14", "000", "100", "000004750");
    // The fourth quarter is due on January 30. Payment on that day is on time, and one day later
    // the 10.00 minimum penalty joins the 3.00 for 4.75 tons rounded to 5.
    EXPECT_NEAR(feesOf("GA", "1516", "14", QDate(2016, 1, 30)).owed(), 3.00, 1e-9);
    EXPECT_NEAR(feesOf("GA", "1516", "14", QDate(2016, 1, 31)).owed(), 13.00, 1e-9);
    EXPECT_NEAR(feesOf("GA", "1516", "14").owed(), 3.00, 1e-9);
}

} // namespace
