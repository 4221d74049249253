/*
 * Records, composes and batches sales against a user folder and checks both the outcome and what
 * reaches the file. The fixture prepares one complete, acceptable input, and the tests change the
 * fields they are about before handing it to a Ledger or a SaleBatch. An outcome holds either the
 * sale or the problems found, so the assertions print its messages when a sale is missing. Stored
 * rows are counted through a second data module on the same folders, so that a row held only in
 * memory does not count.
 */
#include "ledger/Ledger.h"

#include "data/FirmRoutines.h"
#include "store/RowRef.h"
#include "tests/data/DataFixture.h"
#include "tests/support/HillFarmSupply.h"

namespace {

// Store 0S1001 at Florence, Alabama, shipper ID 123456, with its Alabama licence 123456 and
// a Georgia licence 654321, and a sale entered as a dealer would.
class RecordSale : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        data = start();
        SetUpHillFarmSupply(*data);
        // Georgia is the last state selected here, so a sale that comes out in Alabama has taken
        // its state from the ZIP code and not from this selection.
        data->firms.SelectState(QStringLiteral("GA"));
        data->firms.AddLicenseFirm(QStringLiteral("654321"));
        // Puts both licences in the file, so that a second data module on the same folders starts
        // from the same firms.
        data->Firm.saveToFile();
        input.storeId = data->firms.CurrentStoreID;
        input.date = QDate(2015, 7, 10);
        input.zip = QStringLiteral("35630");
        input.n = QStringLiteral("10");
        input.p = QStringLiteral("10");
        input.k = QStringLiteral("10");
        input.tons = QStringLiteral("12.5");
    }

    // The sales as another program reads them from the file.
    int storedSales() const {
        // A module of its own reads the folders afresh; counting in the fixture's module would
        // also count rows that were never written.
        TuData other(folders());
        if (!other.UFTRS.active())
            other.UFTRS.open();
        // The table has to be open before it is counted, hence the check above for a module that
        // leaves it closed.
        return other.UFTRS.recordCount();
    }

    std::unique_ptr<TuData> data;
    // Acceptable as it stands. GoogleTest builds a new fixture for each test, so a test may change
    // it in place without affecting the next.
    SaleInput input;
};

TEST_F(RecordSale, ComposesTheSaleFromTheZipCodeDateAndStateRule) {
    const SaleOutcome outcome = Ledger(*data).recordSale(input);
    ASSERT_TRUE(outcome.sale) << outcome.messages().join(u'\n').toStdString();
    const SalesRecord& r = outcome.sale->record;
    EXPECT_EQ(r.ZIP, QStringLiteral("35630"));
    EXPECT_EQ(r.STATE, QStringLiteral("AL"));
    EXPECT_EQ(r.COUNTY, QStringLiteral("077"));
    // The fertilizer year runs from July to June, so July 10, 2015 lies in 2015-2016, written
    // 1516, and July is its month 01.
    EXPECT_EQ(r.FERTYEAR, QStringLiteral("1516"));
    EXPECT_EQ(r.PERIOD, QStringLiteral("01"));
    EXPECT_EQ(r.SHIPPERID, QStringLiteral("123456"));
    // Tons are stored in thousandths, padded to nine digits: 12.5 x 1000 = 12500 gives 000012500.
    EXPECT_EQ(r.QUANTITY, QStringLiteral("000012500"));
    EXPECT_EQ(outcome.sale->summary(),
              QStringLiteral("Recorded 12.5 tons of 10-10-10 in Lauderdale County, AL, period "
                             "Jul 2015 (0S1001 in AL  Jul 1, 2015 - Jul 31, 2015)"));
    EXPECT_EQ(storedSales(), 1) << "the sale reaches the file when it is recorded";
}

// Goes through the three sources of the shipper ID in their order of precedence: the one entered,
// the licence in the state of sale, the store's own.
TEST_F(RecordSale, TheShipperIdIsTheLicenceInTheStateOfSaleUnlessOneIsGiven) {
    input.zip = QStringLiteral("30301"); // Atlanta, Georgia: quarterly
    input.date = QDate(2015, 11, 3);
    SaleOutcome outcome = Ledger(*data).recordSale(input);
    ASSERT_TRUE(outcome.sale) << outcome.messages().join(u'\n').toStdString();
    EXPECT_EQ(outcome.sale->record.SHIPPERID, QStringLiteral("654321"));
    // A quarterly state has period codes of its own: November 3 falls in October to December,
    // which is 14 and not the month's number in the fertilizer year.
    EXPECT_EQ(outcome.sale->record.PERIOD, QStringLiteral("14"));
    EXPECT_EQ(outcome.sale->periodName, QStringLiteral("Oct-Dec 2015"));

    // The place is still Atlanta, so the entered ID has to win over the Georgia licence 654321. It
    // is padded to six digits: 4711 becomes 004711.
    input.shipperId = QStringLiteral("4711");
    outcome = Ledger(*data).recordSale(input);
    ASSERT_TRUE(outcome.sale) << outcome.messages().join(u'\n').toStdString();
    EXPECT_EQ(outcome.sale->record.SHIPPERID, QStringLiteral("004711"));

    // Without a licence in the state, the store's own.
    input.shipperId.reset();
    input.zip = QStringLiteral("32301"); // Tallahassee, Florida
    outcome = Ledger(*data).recordSale(input);
    ASSERT_TRUE(outcome.sale) << outcome.messages().join(u'\n').toStdString();
    EXPECT_EQ(outcome.sale->record.SHIPPERID, QStringLiteral("123456"));
}

// The firm view the window left does not decide what is found.
TEST_F(RecordSale, FirmsAreFoundWhateverTheFirmTableShows) {
    // Narrows the firm table to retail firms before the sale; the Georgia licence must be found
    // all the same.
    data->firms.FilterFirms(RetailFirm);
    input.zip = QStringLiteral("30301");
    const SaleOutcome outcome = Ledger(*data).recordSale(input);
    ASSERT_TRUE(outcome.sale) << outcome.messages().join(u'\n').toStdString();
    EXPECT_EQ(outcome.sale->record.SHIPPERID, QStringLiteral("654321"));
}

// The customer who pays the tax is found by value and its address goes with the sale.
TEST_F(RecordSale, TheTaxPayerIsAWholesaleCustomerOfTheStore) {
    // The state is selected before the customer is added because the new firm takes it over;
    // FIRMSTATE is expected to be GA below.
    data->firms.SelectState(QStringLiteral("GA"));
    data->firms.AddWholesaleFirm(0);
    data->firms.FilterFirms(RetailFirm);
    input.taxable = false;
    // The ID that the first wholesale customer added to this store receives.
    input.taxPayer = QStringLiteral("W1001");
    const SaleOutcome outcome = Ledger(*data).recordSale(input);
    ASSERT_TRUE(outcome.sale) << outcome.messages().join(u'\n').toStdString();
    EXPECT_EQ(outcome.sale->record.TAXCODE, QStringLiteral("2"));
    EXPECT_FALSE(outcome.sale->record.FIRMNAME.isEmpty());
    EXPECT_EQ(outcome.sale->record.FIRMSTATE, QStringLiteral("GA"));

    // Without a customer chosen the tax code still says another firm pays.
    input.taxPayer.clear();
    const SaleOutcome unnamed = Ledger(*data).recordSale(input);
    ASSERT_TRUE(unnamed.sale) << unnamed.messages().join(u'\n').toStdString();
    EXPECT_EQ(unnamed.sale->record.TAXCODE, QStringLiteral("2"));
    // Qt treats a null and an empty QString as equal, so this holds for either.
    EXPECT_EQ(unnamed.sale->record.FIRMNAME, QString());
}

// One way to spoil the acceptable input. The name becomes part of the test's name, the change is
// applied to the fixture's input, and the reason is text that must occur in the messages.
struct Refusal {
    const char* name;
    std::function<void(SaleInput&)> change;
    const char* reason;
};

// Inherits the whole fixture, so SetUp runs again for each case and a change never meets the
// remains of another.
class RecordSaleRefuses : public RecordSale, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RecordSaleRefuses, StoringNothingAndSayingWhy) {
    GetParam().change(input);
    const SaleOutcome outcome = Ledger(*data).recordSale(input);
    EXPECT_FALSE(outcome.sale);
    EXPECT_TRUE(outcome.messages().join(u'\n').contains(QString::fromUtf8(GetParam().reason)))
        << outcome.messages().join(u'\n').toStdString();
    // The count in memory would show a row appended but not saved; the count from the file would
    // show one that was saved.
    EXPECT_EQ(data->UFTRS.recordCount(), 0);
    EXPECT_EQ(storedSales(), 0);
}

// The last argument names the tests after their cases, so the names must be unique and, as
// GoogleTest requires, free of spaces and punctuation. July 1, 2099 is refused although the year
// itself is in range, because its fertilizer year runs on into 2100.
INSTANTIATE_TEST_SUITE_P(
    Inputs, RecordSaleRefuses,
    ::testing::Values(
        Refusal{"ZipPrefix", [](SaleInput& i) { i.zip = QStringLiteral("3"); },
                "ZIP code 3 is not a five-digit code"},
        Refusal{"ZipOfThreeDigits", [](SaleInput& i) { i.zip = QStringLiteral("356"); },
                "ZIP code 356 is not a five-digit code"},
        Refusal{"ZipWithALetter", [](SaleInput& i) { i.zip = QStringLiteral("3563o"); },
                "ZIP code 3563o is not a five-digit code"},
        Refusal{"ZipUnknown", [](SaleInput& i) { i.zip = QStringLiteral("99999"); },
                "ZIP code 99999 was not found"},
        Refusal{"DateInTheNextCentury", [](SaleInput& i) { i.date = QDate(2115, 7, 10); },
                "Date: 2115-07-10 is outside the years 2000 to 2099"},
        Refusal{"DateOfTheLastCentury", [](SaleInput& i) { i.date = QDate(1999, 12, 31); },
                "Date: 1999-12-31 is outside the years 2000 to 2099"},
        Refusal{"DateOfAFertilizerYearEndingIn2100",
                [](SaleInput& i) { i.date = QDate(2099, 7, 1); },
                "Date: 2099-07-01 lies in the fertilizer year 2099-2100, which ends after 2099"},
        Refusal{"NoStore", [](SaleInput& i) { i.storeId.clear(); }, "There is no store yet"},
        Refusal{"UnknownTaxPayer",
                [](SaleInput& i) {
                    // Set as in the accepted sale to W1001, so that the unknown ID is the one
                    // thing wrong.
                    i.taxable = false;
                    i.taxPayer = QStringLiteral("W9999");
                },
                "Tax payer: the store 0S1001 has no wholesale customer \"W9999\""},
        Refusal{"TonsZero", [](SaleInput& i) { i.tons = QStringLiteral("0"); },
                "Tons: \"0\" is not above 0"},
        Refusal{"ReferenceWithANul",
                [](SaleInput& i) { i.reference = QStringLiteral("10231") + QChar(0) + u'1'; },
                "Reference: it holds a control character (code 0)"},
        Refusal{"ReferenceOfTwoLines",
                [](SaleInput& i) { i.reference = QStringLiteral("10231\n1"); },
                "Reference: it holds a control character (code 10)"},
        Refusal{"ShipperNotDigits", [](SaleInput& i) { i.shipperId = QStringLiteral("12-345"); },
                "Shipper ID: \"12-345\" is not 1 to 6 digits"}),
    [](const ::testing::TestParamInfo<Refusal>& p) { return std::string(p.param.name); });

// Every reason found is given at once, each naming the part of the input it concerns.
TEST_F(RecordSale, EveryReasonIsGivenAtOnce) {
    // Spoils three independent parts. The problems come back as store, date, place, whatever the
    // order in which they were set here.
    input.zip = QStringLiteral("3");
    input.date = QDate(2115, 1, 1);
    input.storeId.clear();
    const SaleOutcome outcome = Ledger(*data).recordSale(input);
    // Must be an ASSERT, because the lines below index the list and would read past the end of a
    // shorter one.
    ASSERT_EQ(outcome.problems.size(), 3u) << outcome.messages().join(u'\n').toStdString();
    EXPECT_EQ(outcome.problems[0].part, SaleInputPart::Store);
    EXPECT_EQ(outcome.problems[1].part, SaleInputPart::Date);
    EXPECT_EQ(outcome.problems[2].part, SaleInputPart::Place);
}

TEST_F(RecordSale, AValueRefusedByTheRecordNamesItsPart) {
    // Each value just breaks what its column holds. N is kept in tenths over three digits, so 100
    // would need 1000; 0.0001 tons is a tenth of the smallest unit, a thousandth; 1000 has four
    // digits where a code has three; 1234567 has seven where a shipper ID has at most six.
    const std::pair<std::function<void(SaleInput&)>, SaleInputPart> cases[] = {
        {[](SaleInput& i) { i.n = QStringLiteral("100"); }, SaleInputPart::N},
        {[](SaleInput& i) { i.k = QStringLiteral("x"); }, SaleInputPart::K},
        {[](SaleInput& i) { i.tons = QStringLiteral("0.0001"); }, SaleInputPart::Tons},
        {[](SaleInput& i) { i.code = QStringLiteral("1000"); }, SaleInputPart::Code},
        {[](SaleInput& i) { i.reference = QStringLiteral("1234567890123456"); },
         SaleInputPart::Reference},
        {[](SaleInput& i) { i.shipperId = QStringLiteral("1234567"); }, SaleInputPart::Shipper},
    };
    for (const auto& [change, part] : cases) {
        // A fresh copy for each case keeps the faults from adding up, so exactly one problem is
        // expected.
        SaleInput refused = input;
        change(refused);
        const SaleOutcome outcome = Ledger(*data).composeSale(refused);
        ASSERT_EQ(outcome.problems.size(), 1u) << outcome.messages().join(u'\n').toStdString();
        EXPECT_EQ(outcome.problems[0].part, part) << outcome.messages().join(u'\n').toStdString();
    }
}

// Without a ZIP code the place is the county of the state, by number or by name.
TEST_F(RecordSale, AStateAndCountyStandForTheZipCode) {
    input.zip.clear();
    input.state = QStringLiteral("KY");
    Ledger ledger(*data);
    // Four spellings of one county: a number is padded to three digits, a name matches in any case
    // and with or without the word County.
    for (const char* county : {"67", "067", "Fayette", "FAYETTE COUNTY"}) {
        input.county = QString::fromLatin1(county);
        const SaleOutcome outcome = ledger.composeSale(input);
        ASSERT_TRUE(outcome.sale) << county << ": " << outcome.messages().join(u'\n').toStdString();
        EXPECT_EQ(outcome.sale->record.STATE, QStringLiteral("KY"));
        EXPECT_EQ(outcome.sale->record.COUNTY, QStringLiteral("067"));
        // The ZIP code stays empty; none is made up from the county.
        EXPECT_EQ(outcome.sale->record.ZIP, QString());
        EXPECT_EQ(outcome.sale->placeText(), QStringLiteral("Fayette County, KY"));
    }
    // A misspelt name, a number no county has and a number that is too long all get the same
    // answer, quoting the county as entered.
    for (const char* county : {"Fayete", "999", "1234"}) {
        input.county = QString::fromLatin1(county);
        const SaleOutcome outcome = ledger.composeSale(input);
        ASSERT_EQ(outcome.problems.size(), 1u) << county;
        EXPECT_EQ(outcome.problems[0].part, SaleInputPart::Place);
        EXPECT_EQ(outcome.problems[0].message,
                  QStringLiteral("County %1 was not found in KY").arg(input.county));
    }
    input.state.clear();
    EXPECT_FALSE(ledger.composeSale(input).sale) << "a county needs its state";
    EXPECT_EQ(storedSales(), 0) << "composing stores nothing";
}

// A batch checks each sale as recordSale does and stores them all in one write, or none.
TEST_F(RecordSale, ABatchStoresItsSalesInOneWriteOnlyWhenCommitted) {
    Ledger ledger(*data);
    {
        // The inner block ends the batch's life without a commit, which must drop the sale it had
        // accepted.
        SaleBatch batch(ledger);
        EXPECT_TRUE(batch.add(input).sale);
        SaleInput refused = input;
        refused.tons = QStringLiteral("0");
        const SaleOutcome outcome = batch.add(refused);
        EXPECT_FALSE(outcome.sale);
        EXPECT_EQ(outcome.messages(), QStringList{QStringLiteral("Tons: \"0\" is not above 0")});
        // The refused sale is not counted and does not undo the one accepted before it.
        EXPECT_EQ(batch.added(), 1);
    } // not committed
    EXPECT_EQ(storedSales(), 0);

    SaleBatch batch(ledger);
    const SaleOutcome first = batch.add(input);
    input.zip = QStringLiteral("30301");
    const SaleOutcome second = batch.add(input);
    ASSERT_TRUE(first.sale && second.sale);
    EXPECT_EQ(storedSales(), 0);
    batch.commit();
    // Two and not three: the sale of the abandoned batch does not come back with this commit.
    EXPECT_EQ(storedSales(), 2);
    // The same records as one sale at a time would store.
    const SaleOutcome alone = Ledger(*data).composeSale(input);
    ASSERT_TRUE(alone.sale);
    EXPECT_EQ(second.sale->record, alone.sale->record);
}

TEST_F(RecordSale, StoredReferencesAreTheStoresOwn) {
    input.reference = QStringLiteral("10231/1");
    ASSERT_TRUE(Ledger(*data).recordSale(input).sale);
    input.reference = QStringLiteral("10232/1");
    ASSERT_TRUE(Ledger(*data).recordSale(input).sale);
    input.storeId = QStringLiteral("0S1002");
    // Entered here so that the sale does not depend on a licence of store 0S1002, for which this
    // fixture adds none.
    input.shipperId = QStringLiteral("222222");
    input.reference = QStringLiteral("10233/1");
    // Another store's sale, stored as an import would store it.
    SalesRecord other = Ledger(*data).composeSale(input).sale.value().record;
    // Goes straight to the table, past the ledger; its reference 10233/1 must be missing from the
    // set expected below.
    AppendSalesRecords(data->UFTRS, {other});

    const QSet<QString> expected{QStringLiteral("10231/1"), QStringLiteral("10232/1")};
    EXPECT_EQ(StoredReferences(*data, QStringLiteral("0S1001")), expected);
    // Read from the file by a program that has not read the sales.
    TuData fresh(folders());
    EXPECT_EQ(StoredReferences(fresh, QStringLiteral("0S1001")), expected);
    // The references were found without loading the sales rows into this module, so nothing before
    // this line may read the table.
    EXPECT_FALSE(fresh.UFTRS.rowsRead());
}

} // namespace
