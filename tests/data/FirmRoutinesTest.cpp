/*
 * Exercises the routines that add, number, filter and delete a dealer's firms, on the real ZIP
 * code and state tables. A test usually selects a state, adds a store there, which becomes the
 * current one, and adds licences or customers to it. The current store ID and firm type, kept in
 * the routines, decide which rows the firm table shows, so most checks read the table through its
 * view. Other checks read all rows whatever the view, or open the file itself, to tell hidden rows
 * from deleted ones.
 */
#include "tests/data/FirmFixture.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// Two zeros and four more digits: the form of every generated shipper ID.
const QRegularExpression randomShipperID(QStringLiteral("^00\\d{4}$"));

// Lets expected rows be written as plain literals and compared directly with what rows() returns.
QStringList ids(std::initializer_list<const char*> list) {
    QStringList result;
    for (const char* item : list)
        result << QString::fromLatin1(item);
    return result;
}

class FirmRoutinesTest : public FirmFixture {
protected:
    // AddStore() takes its place from the selected state, so the state has to be chosen first.
    void addStoreIn(const char* state) {
        firms().SelectState(QString::fromLatin1(state));
        firms().AddStore();
    }
};

// The number 1001 in the ID also goes into the name, address and city, while ZIP code 35004 and
// county 115 come from Alabama's first ZIP row.
TEST_F(FirmRoutinesTest, FirstStoreIs0S1001AtTheFirstZipCodeOfTheSelectedState) {
    addStoreIn("AL");
    EXPECT_EQ(firms().CurrentStoreID, QStringLiteral("0S1001"));
    EXPECT_EQ(firms().CurrentFirmType, StoreFirm);
    ASSERT_EQ(data->Firm.recordCount(), 1);
    EXPECT_EQ(rows(data->Firm,
                   {"StoreID", "FirmType", "FirmID", "FirmName", "FirmAddress", "FirmCity",
                    "FirmState", "FirmZipCode", "FirmPhone", "FirmeMail", "FirmUse", "FirmCounty"}),
              QStringList{"0S1001|3|0S1001|Store 1001 Name|Store 1001 Address|Store 1001 City|AL|"
                          "35004|(###)###-####|info@example.com|0|115"});
    // Left out of the row above because it is random; only its form can be checked.
    EXPECT_TRUE(randomShipperID.match(data->Firm.text(u"FirmShipperID")).hasMatch())
        << data->Firm.text(u"FirmShipperID").toStdString();
}

TEST_F(FirmRoutinesTest, AStoreIsNumberedAfterTheStoresOfEveryStoreIDAndNeverTakesAnIDInUse) {
    addStoreIn("AL");
    addStoreIn("GA");
    EXPECT_EQ(firms().CurrentStoreID, QStringLiteral("0S1002"));
    // One store is left, so numbering by count alone would give 0S1002, which is in use. The next
    // free number, 0S1003, is taken instead.
    firms().DeleteStore(QStringLiteral("0S1001"));
    addStoreIn("FL");
    EXPECT_EQ(firms().CurrentStoreID, QStringLiteral("0S1003"));
    firms().FilterFirms(StoreFirm);
    EXPECT_EQ(rows(data->Firm, {"StoreID", "FirmName", "FirmState"}),
              ids({"0S1002|Store 1002 Name|GA", "0S1003|Store 1003 Name|FL"}));
}

TEST_F(FirmRoutinesTest, RetailCustomersAreNumberedByCountButNeverTakeANumberInUse) {
    addStoreIn("AL");
    // The argument picks the ZIP row of the state, counted from 0: row 1 of Alabama is 35005
    // Adamsville, as row 0 is the store's own 35004.
    firms().AddRetailFirm(1);
    firms().AddRetailFirm(1);
    EXPECT_EQ(firms().CurrentFirmType, RetailFirm);
    const QStringList fields{"StoreID",     "FirmType",    "FirmID",    "FirmName",
                             "FirmAddress", "FirmZipCode", "FirmCity",  "FirmState",
                             "FirmCounty",  "FirmUse",     "FirmPhone", "FirmeMail"};
    EXPECT_EQ(rows(data->Firm, fields),
              ids({"0S1001|1|R1001|AL Retail 1001 Name|AL Retail 1001 Address|35005|Adamsville|"
                   "AL|115|0|(###)###-####|info@example.com",
                   "0S1001|1|R1002|AL Retail 1002 Name|AL Retail 1002 Address|35005|Adamsville|"
                   "AL|115|0|(###)###-####|info@example.com"}));

    // The count alone would give R1002 again, the ID of a customer that still exists.
    ASSERT_TRUE(data->Firm.locate(QStringLiteral("FirmID"), QStringLiteral("R1001")));
    data->Firm.remove();
    // One customer is left, so the count suggests R1002. That is taken, and the search moves on to
    // R1003.
    firms().AddRetailFirm(1);
    EXPECT_EQ(rows(data->Firm, {"FirmID", "FirmName"}),
              ids({"R1002|AL Retail 1002 Name", "R1003|AL Retail 1003 Name"}));
    // A number freed at the end comes back.
    ASSERT_TRUE(data->Firm.locate(QStringLiteral("FirmID"), QStringLiteral("R1003")));
    data->Firm.remove();
    // Again one customer is left and R1002 is taken, but R1003 is free now and is given out a
    // second time. An ID is therefore unique among existing customers, not over time.
    firms().AddRetailFirm(1);
    EXPECT_EQ(rows(data->Firm, {"FirmID"}), ids({"R1002", "R1003"}));
}

TEST_F(FirmRoutinesTest, WholesaleCustomersCarryNoStateInTheirNames) {
    addStoreIn("GA");
    // Row 7 of Georgia is 30009 Alpharetta. The wholesale number has its own series and starts at
    // W1001.
    firms().AddWholesaleFirm(7);
    EXPECT_EQ(firms().CurrentFirmType, WholesaleFirm);
    EXPECT_EQ(rows(data->Firm, {"StoreID", "FirmType", "FirmID", "FirmName", "FirmAddress",
                                "FirmZipCode", "FirmCity", "FirmState", "FirmCounty"}),
              ids({"0S1001|2|W1001|Wholesale 1001 Name|Wholesale 1001 Address|30009|Alpharetta|"
                   "GA|089"}));
    EXPECT_TRUE(randomShipperID.match(data->Firm.text(u"FirmShipperID")).hasMatch());
}

// A licence number as typed by the user and what the firm table should hold afterwards.
struct LicenseCase {
    const char* typed;
    const char* stored; // nullptr: a random ID
};

class LicenseNumber : public FirmRoutinesTest, public ::testing::WithParamInterface<LicenseCase> {};

TEST_P(LicenseNumber, IsKeptOrReplacedByARandomOne) {
    addStoreIn("AL");
    firms().AddLicenseFirm(QString::fromLatin1(GetParam().typed));
    // The licence is appended without changing the store view.
    EXPECT_EQ(firms().CurrentFirmType, StoreFirm);
    // The new licence belongs to the store but is not shown, since the view still lists stores
    // only.
    EXPECT_EQ(rows(data->Firm, {"FirmID"}), ids({"0S1001"}));

    firms().FilterFirms(LicenseFirm);
    ASSERT_EQ(data->Firm.recordCount(), 1);
    // The state serves as both FirmID and FirmState, and the e-mail address is built from it when
    // the state office has none of its own.
    EXPECT_EQ(rows(data->Firm, {"StoreID", "FirmType", "FirmID", "FirmState", "FirmUse",
                                "FirmCounty", "FirmeMail"}),
              ids({"0S1001|0|AL|AL|0|115|AL@example.gov"}));
    const QString shipper = data->Firm.text(u"FirmShipperID");
    // A random number cannot be predicted, so for those cases only its form is compared.
    if (GetParam().stored)
        EXPECT_EQ(shipper, QString::fromLatin1(GetParam().stored));
    else
        EXPECT_TRUE(randomShipperID.match(shipper).hasMatch()) << shipper.toStdString();
}

// Exactly six zeros or nothing typed counts as no number and gets a random one. Seven zeros are
// kept as typed, and so is 009126, although it has the form of a random ID.
INSTANTIATE_TEST_SUITE_P(Typed, LicenseNumber,
                         ::testing::Values(LicenseCase{"000000", nullptr}, LicenseCase{"", nullptr},
                                           LicenseCase{"009126", "009126"},
                                           LicenseCase{"0000000", "0000000"}));

// The states table is written when the data module closes: this one changes a copy.
class OwnStatesTable : public FirmRoutinesTest {
protected:
    // The base class starts a module on the common reference data first; it is then replaced by
    // one that reads the copied tables, with the same user folder.
    void SetUp() override {
        FirmRoutinesTest::SetUp();
        ASSERT_TRUE(shared.isValid());
        copyReferenceTables(shared.path());
        data = std::make_unique<TuData>(DataFolders::under(shared.path(), userParent.path()));
    }
    // The copied folder is a member of this class and would be removed before the base class
    // destroys the data module. Closing the module here lets it write the states table while the
    // folder still exists.
    void TearDown() override { data.reset(); }
    QTemporaryDir shared;
};

TEST_F(OwnStatesTable, ALicenceCopiesTheStateOfficesContactData) {
    addStoreIn("AL");
    // Selecting Alabama for the store also left this cursor on Alabama's row, which is the row
    // that edit() changes.
    store::Table& states = data->cStates;
    states.edit();
    states.field(u"FirmName").setText(QStringLiteral("Dept of Agriculture"));
    states.field(u"FirmAddress").setText(QStringLiteral("1445 Federal Dr"));
    states.field(u"FirmCity").setText(QStringLiteral("Montgomery"));
    states.field(u"FirmZipCode").setText(QStringLiteral("36107"));
    states.field(u"FirmPhone").setText(QStringLiteral("(334)240-7171"));
    states.field(u"FirmeMail").setText(QStringLiteral("fert@agi.example.org"));
    states.post();

    // The licence has to be added after the contact data is posted, because the fields are copied
    // into the firm row at that moment.
    firms().AddLicenseFirm(QStringLiteral("123456"));
    firms().FilterFirms(LicenseFirm);
    EXPECT_EQ(rows(data->Firm, {"FirmName", "FirmAddress", "FirmCity", "FirmZipCode", "FirmPhone",
                                "FirmeMail", "FirmShipperID"}),
              ids({"Dept of Agriculture|1445 Federal Dr|Montgomery|36107|(334)240-7171|"
                   "fert@agi.example.org|123456"}));
}

TEST_F(FirmRoutinesTest, RandomShipperIDsAreSixDigitsBelow10000AndVary) {
    QSet<QString> seen;
    // Four free digits give 10000 possible IDs, so a few repeats in 200 draws are normal. Asking
    // for more than 100 different ones still catches a generator that hardly varies.
    for (int i = 0; i < 200; ++i) {
        const QString id = FirmRoutines::RandomShipperID();
        ASSERT_TRUE(randomShipperID.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    EXPECT_GT(seen.size(), 100);
}

// A state, a row number counted from 0 within that state, and the ZIP code and city expected for
// it.
struct NthZip {
    const char* state;
    int n;
    const char* zip;
    const char* city;
};

class NthZipOfState : public FirmRoutinesTest, public ::testing::WithParamInterface<NthZip> {};

TEST_P(NthZipOfState, CountsTheStatesZipRowsAndStopsAtTheLast) {
    const NthZip& c = GetParam();
    const ZipAndCity found = firms().NthZipOfState(QString::fromLatin1(c.state), c.n);
    EXPECT_EQ(found.zip, QString::fromLatin1(c.zip));
    EXPECT_EQ(found.city, QString::fromLatin1(c.city));
    // The lookup must leave the shared ZIP table as it was, with no filter and all of its rows in
    // view.
    EXPECT_FALSE(data->ZipCodes.filtered());
    EXPECT_EQ(data->ZipCodes.recordCount(), 42745);
}

// Row 0 is the state's first. MP has fewer than eight rows, so asking for row 7 gives its last
// one, and UM has none, so both results are empty.
INSTANTIATE_TEST_SUITE_P(RealZipCodes, NthZipOfState,
                         ::testing::Values(NthZip{"AL", 0, "35004", "Moody"},
                                           NthZip{"AL", 1, "35005", "Adamsville"},
                                           NthZip{"GA", 7, "30009", "Alpharetta"},
                                           NthZip{"MP", 7, "96952", "Tinian"},
                                           NthZip{"UM", 1, "", ""}));

TEST_F(FirmRoutinesTest, FirstZipAndCountyAreThoseOfTheSelectedStatesFirstZipRow) {
    firms().SelectState(QStringLiteral("GA"));
    // No state has this code, so the selection has to stay on Georgia.
    firms().SelectState(QStringLiteral("XX"));
    EXPECT_EQ(firms().SelectedStateID(), QStringLiteral("GA"));
    EXPECT_EQ(firms().FirstZipOfState(), QStringLiteral("30002"));
    EXPECT_EQ(firms().FirstCountyOfState(), QStringLiteral("089"));
    // The ZIP table itself is left standing on the row that was found.
    EXPECT_EQ(data->ZipCodes.text(u"ZIP"), QStringLiteral("30002"));
}

// The store is still created and numbered; only the two fields taken from the ZIP table stay
// empty.
TEST_F(FirmRoutinesTest, AStoreInAStateWithoutZipCodesHasNoZipCodeOrCounty) {
    addStoreIn("UM");
    EXPECT_EQ(rows(data->Firm, {"FirmID", "FirmState", "FirmZipCode", "FirmCounty"}),
              ids({"0S1001|UM||"}));
}

// Store 0S1001 in Georgia with a licence, two retail and one wholesale customer; store 0S1002
// in Alabama with a licence and one retail customer; 0S1002 is current.
class TwoStores : public FirmRoutinesTest {
protected:
    // Each licence or customer goes to the store added last, so the order of calls decides who
    // owns what. Customer numbers start again for the second store, which gives both an R1001.
    void SetUp() override {
        FirmRoutinesTest::SetUp();
        addStoreIn("GA");
        firms().AddLicenseFirm(QStringLiteral("111111"));
        firms().AddRetailFirm(1);
        firms().AddRetailFirm(2);
        firms().AddWholesaleFirm(3);
        addStoreIn("AL");
        firms().AddLicenseFirm(QStringLiteral("222222"));
        firms().AddRetailFirm(1);
    }
};

// One view to try: the current store, the firm type asked for, and the rows that should remain
// visible.
struct FirmView {
    const char* currentStore;
    int type;
    QStringList shown; // StoreID|FirmID
    // GoogleTest finds this friend by argument type and uses it to describe a case in its
    // messages.
    friend void PrintTo(const FirmView& v, std::ostream* out) {
        *out << "store '" << v.currentStore << "' type " << v.type;
    }
};

class FirmViews : public TwoStores, public ::testing::WithParamInterface<FirmView> {};

TEST_P(FirmViews, ShowTheCurrentStoresRowsExceptTheStoresAndAllViews) {
    const FirmView& v = GetParam();
    // Setting the ID changes nothing in the table yet; FilterFirms() builds the new filter from
    // it.
    firms().CurrentStoreID = QString::fromLatin1(v.currentStore);
    firms().FilterFirms(v.type);
    EXPECT_EQ(firms().CurrentFirmType, v.type);
    EXPECT_EQ(rows(data->Firm, {"StoreID", "FirmID"}), v.shown);
    // Records are numbered from 1, a new view starts at its first row, and an empty view reports
    // 0.
    EXPECT_EQ(data->Firm.recNo(), v.shown.isEmpty() ? 0 : 1);
}

// An empty current store drops the store condition, so retail customers of both stores appear. The
// store and all-firms views ignore the current store in any case.
INSTANTIATE_TEST_SUITE_P(
    EachType, FirmViews,
    ::testing::Values(FirmView{"0S1002", LicenseFirm, {"0S1002|AL"}},
                      FirmView{"0S1002", RetailFirm, {"0S1002|R1001"}},
                      FirmView{"0S1001", RetailFirm, {"0S1001|R1001", "0S1001|R1002"}},
                      FirmView{"0S1001", WholesaleFirm, {"0S1001|W1001"}},
                      FirmView{"0S1002", WholesaleFirm, {}},
                      FirmView{"0S1002", StoreFirm, {"0S1001|0S1001", "0S1002|0S1002"}},
                      FirmView{"", RetailFirm, {"0S1001|R1001", "0S1001|R1002", "0S1002|R1001"}},
                      FirmView{"", LicenseFirm, {"0S1001|GA", "0S1002|AL"}},
                      FirmView{"0S1001",
                               AllFirms,
                               {"0S1001|0S1001", "0S1001|GA", "0S1001|R1001", "0S1001|R1002",
                                "0S1001|W1001", "0S1002|0S1002", "0S1002|AL", "0S1002|R1001"}}));

TEST_F(TwoStores, UseStoreFiltersFirmsSalesAndFavouritesToTheStore) {
    addSale(QStringLiteral("0S1001"), QStringLiteral("a"));
    addSale(QStringLiteral("0S1002"), QStringLiteral("b"));
    addGrade(QStringLiteral("0S1001"), QStringLiteral("g1"));
    addGrade(QStringLiteral("0S1002"), QStringLiteral("g2"));
    // The store view starts on its first row, 0S1001, and UseStore() takes the store from the row
    // it stands on, although 0S1002 was current until now.
    firms().FilterFirms(StoreFirm);
    firms().UseStore();
    EXPECT_EQ(firms().CurrentStoreID, QStringLiteral("0S1001"));
    EXPECT_EQ(firms().CurrentFirmType, StoreFirm);
    // The firm view now holds every kind of firm of that store, even though the current type still
    // says StoreFirm.
    EXPECT_EQ(rows(data->Firm, {"FirmID"}), ids({"0S1001", "GA", "R1001", "R1002", "W1001"}));
    EXPECT_EQ(rows(data->UFTRS, {"REFNUM"}), ids({"a"}));
    EXPECT_EQ(rows(data->Grades, {"ITEM"}), ids({"g1"}));
    for (const store::Table* table : {&data->Firm, &data->UFTRS, &data->Grades}) {
        EXPECT_TRUE(table->filtered()) << table->name().toStdString();
        EXPECT_EQ(table->filter(), QStringLiteral("[StoreID] = '0S1001'"));
    }
}

// With an empty favourites table the filter text is set but not switched on, unlike in the test
// above, where favourites exist.
TEST_F(TwoStores, WithoutAnyFavouriteTheFavouritesStayUnfiltered) {
    firms().FilterFirms(StoreFirm);
    firms().UseStore();
    EXPECT_FALSE(data->Grades.filtered());
    EXPECT_EQ(data->Grades.filter(), QStringLiteral("[StoreID] = '0S1001'"));
}

TEST_F(TwoStores, ClearStoreFiltersUnfiltersWithoutClosing) {
    firms().FilterFirms(StoreFirm);
    firms().UseStore();
    addSale(QStringLiteral("0S1002"), QStringLiteral("b"));
    // Makes an unsaved change on purpose. It has to be still pending at the end, which shows that
    // the filters were lifted without closing the table.
    data->Firm.edit();
    data->Firm.field(u"FirmName").setText(QStringLiteral("Main Street"));
    data->Firm.post();
    firms().ClearStoreFilters();
    for (const store::Table* table : {&data->Firm, &data->UFTRS, &data->Grades}) {
        EXPECT_FALSE(table->filtered()) << table->name().toStdString();
        EXPECT_EQ(table->filter(), QString());
    }
    // Five firms of the first store and three of the second.
    EXPECT_EQ(data->Firm.recordCount(), 8);
    EXPECT_EQ(data->UFTRS.recordCount(), 1);
    EXPECT_TRUE(data->Firm.hasChanges()) << "closing would have written the firm table";
}

TEST_F(FirmRoutinesTest, StoreIDsAreQuotedInFilters) {
    // One store row and one retail row share an ID with an apostrophe. Their FirmIDs are simply
    // the type numbers, 3 and 1.
    for (int type : {StoreFirm, RetailFirm}) {
        data->Firm.append();
        data->Firm.field(u"StoreID").setText(QStringLiteral("0S'9"));
        data->Firm.field(u"FirmType").setInt(type);
        data->Firm.field(u"FirmID").setText(QString::number(type));
        data->Firm.post();
    }
    addSale(QStringLiteral("0S'9"), QStringLiteral("quoted"));
    // This ID is what would be left if the filter text were cut off at the apostrophe; its sale
    // must not show.
    addSale(QStringLiteral("0S"), QStringLiteral("prefix"));
    firms().FilterFirms(StoreFirm);
    firms().UseStore();
    EXPECT_EQ(data->UFTRS.filter(), QStringLiteral("[StoreID] = '0S''9'"));
    EXPECT_EQ(rows(data->UFTRS, {"REFNUM"}), ids({"quoted"}));
    firms().FilterFirms(RetailFirm);
    // The apostrophe is doubled inside the quoted text, as in SQL, and the type condition is
    // joined on after it.
    EXPECT_EQ(data->Firm.filter(), QStringLiteral("[StoreID] = '0S''9' and [FirmType] = 1"));
    EXPECT_EQ(rows(data->Firm, {"FirmID"}), ids({"1"}));
}

// How the sales table is filtered when the store is deleted: not at all, to that store, or to a
// different one.
enum class SalesView { Unfiltered, DeletedStore, OtherStore };

class DeleteStore : public TwoStores, public ::testing::WithParamInterface<SalesView> {
protected:
    // Gives all three stores two sales and a favourite, so that a deletion which takes too much or
    // too little shows up in each table.
    void SetUp() override {
        TwoStores::SetUp();
        addStoreIn("FL");
        firms().AddRetailFirm(1);
        for (const char* store : {"0S1001", "0S1002", "0S1003"}) {
            addSale(QString::fromLatin1(store), QStringLiteral("s1"));
            addSale(QString::fromLatin1(store), QStringLiteral("s2"));
            addGrade(QString::fromLatin1(store), QStringLiteral("g"));
        }
        // A prefix of the real IDs. It must survive, which shows that IDs are compared whole.
        addSale(QStringLiteral("0S100"), QStringLiteral("shorter ID"));
    }
};

TEST_P(DeleteStore, RemovesExactlyItsFirmsSalesAndFavourites) {
    firms().FilterFirms(StoreFirm);
    if (GetParam() == SalesView::Unfiltered) {
        firms().ClearStoreFilters();
    } else {
        // The store view lists 0S1001, 0S1002 and 0S1003, so record 2 is the store about to be
        // deleted and record 3 another one.
        data->Firm.setRecNo(GetParam() == SalesView::DeletedStore ? 2 : 3);
        firms().UseStore();
    }
    firms().DeleteStore(QStringLiteral("0S1002"));

    // Read without regard to the view, so a row that was only filtered out would still be found
    // here.
    EXPECT_EQ(allRows(data->Firm, QStringLiteral("FirmID")),
              ids({"0S1001|0S1001", "0S1001|GA", "0S1001|R1001", "0S1001|R1002", "0S1001|W1001",
                   "0S1003|0S1003", "0S1003|R1001"}));
    EXPECT_EQ(allRows(data->UFTRS, QStringLiteral("REFNUM")),
              ids({"0S1001|s1", "0S1001|s2", "0S1003|s1", "0S1003|s2", "0S100|shorter ID"}));
    EXPECT_EQ(allRows(data->Grades, QStringLiteral("ITEM")), ids({"0S1001|g", "0S1003|g"}));

    // The first remaining store becomes current in all three cases, even when 0S1003 was in use
    // before.
    EXPECT_EQ(firms().CurrentStoreID, QStringLiteral("0S1001"));
    EXPECT_EQ(data->UFTRS.filter(), QStringLiteral("[StoreID] = '0S1001'"));
    EXPECT_TRUE(data->UFTRS.filtered());
    EXPECT_EQ(rows(data->Firm, {"FirmID"}), ids({"0S1001", "GA", "R1001", "R1002", "W1001"}));
}

INSTANTIATE_TEST_SUITE_P(SalesTable, DeleteStore,
                         ::testing::Values(SalesView::Unfiltered, SalesView::DeletedStore,
                                           SalesView::OtherStore));

TEST_F(FirmRoutinesTest, DeletingTheLastStoreLeavesNoCurrentStoreAndNoStoreFilter) {
    addStoreIn("AL");
    // Nothing typed, so the licence gets a random shipper ID; here it only has to disappear with
    // its store.
    firms().AddLicenseFirm({});
    firms().AddRetailFirm(1);
    addSale(QStringLiteral("0S1001"), QStringLiteral("gone"));
    // A sale whose store has no firm row. It has to outlive the deletion and, with the filter
    // gone, be visible.
    addSale(QStringLiteral("0S2000"), QStringLiteral("kept"));
    addGrade(QStringLiteral("0S1001"), QStringLiteral("gone"));
    firms().FilterFirms(StoreFirm);
    firms().UseStore();

    firms().DeleteStore(QStringLiteral("0S1001"));
    EXPECT_EQ(firms().CurrentStoreID, QString());
    // With no store left there is nothing to filter by, so each filter must be off and its text
    // cleared.
    for (const store::Table* table : {&data->Firm, &data->UFTRS, &data->Grades}) {
        EXPECT_FALSE(table->filtered()) << table->name().toStdString();
        EXPECT_EQ(table->filter(), QString()) << table->name().toStdString();
    }
    EXPECT_TRUE(data->Firm.isEmpty());
    EXPECT_EQ(rows(data->UFTRS, {"REFNUM"}), ids({"kept"}));
    EXPECT_TRUE(data->Grades.isEmpty());
}

TEST_F(TwoStores, FirmChangesReachTheFileWhenTheViewChanges) {
    // The setup never saves the firm table itself; changing the view has to write out the pending
    // rows.
    firms().FilterFirms(AllFirms);
    // A second table reads the file directly while the module still has its own open, so only rows
    // that reached the disk can match.
    store::Table onDisk;
    onDisk.setFileName(userFile(QStringLiteral("Firm.CDS")));
    onDisk.open();
    EXPECT_EQ(dump(onDisk), dump(data->Firm));
}

} // namespace
