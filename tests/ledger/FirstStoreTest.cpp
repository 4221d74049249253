/*
 * Checks how a first store is set up from the few details a dealer types. FirstStoreProblems lists
 * what is wrong with the input, and SetUpFirstStore either throws those problems as one error or
 * writes the store together with a licence for the ZIP code's state. The tests start from one
 * valid input, change single fields, and read the firm table back through a second TuData to see
 * what was really stored.
 */
#include "ledger/FirstStore.h"

#include "store/Error.h"
#include "tests/data/FirmFixture.h"

#include <QRegularExpression>

namespace {

// Each test takes a fresh valid store from hillFarm and alters its own copy, so a failure points
// to the changed field.
class FirstStoreTest : public FirmFixture {
protected:
    // City, state and county are not given because the set-up derives them from the ZIP code:
    // 35630 gives Florence, AL and county 077. The licence is left unset, which lets it take the
    // shipper ID.
    FirstStore hillFarm() const {
        return {.name = QStringLiteral("Hill Farm Supply"),
                .address = QStringLiteral("12 Court St"),
                .zip = QStringLiteral("35630"),
                .phone = QStringLiteral("(256) 555-0100"),
                .email = QStringLiteral("office@hillfarm.example"),
                .shipperId = QStringLiteral("9126")};
    }
    // The firm file as another program reads it.
    QStringList storedFirms() const {
        TuData other(folders());
        // Widens the view to stores and licences alike, so the tests can count both. The column
        // order below fixes the order of the fields in the expected texts, which are joined by a
        // vertical bar.
        other.firms.FilterFirms(AllFirms);
        return rows(other.Firm, {"StoreID", "FirmType", "FirmID", "FirmName", "FirmAddress",
                                 "FirmCity", "FirmState", "FirmZipCode", "FirmCounty", "FirmPhone",
                                 "FirmeMail", "FirmShipperID"});
    }
};

TEST_F(FirstStoreTest, StoresTheStoreAsTypedWithItsLicenceInOneWrite) {
    const FirstStoreMade made = SetUpFirstStore(*data, hillFarm());
    EXPECT_EQ(made.storeId, QStringLiteral("0S1001"));
    EXPECT_EQ(made.summary(),
              QStringLiteral("Store 0S1001 is set up at Florence, Lauderdale County, AL."));
    EXPECT_EQ(firms().CurrentStoreID, QStringLiteral("0S1001"));
    EXPECT_EQ(data->ZipCodes.text(u"ZIP"), QStringLiteral("35630"));
    const QStringList stored = storedFirms();
    // One row for the store, of firm type 3, and one for its licence, of type 0 with the state as
    // its FirmID. The shipper ID typed as 9126 is stored in both with zeros in front, as 009126.
    ASSERT_EQ(stored.size(), 2);
    EXPECT_TRUE(stored.contains(
        QStringLiteral("0S1001|3|0S1001|Hill Farm Supply|12 Court St|Florence|AL|35630|077|"
                       "(256) 555-0100|office@hillfarm.example|009126")))
        << stored.join(u'\n').toStdString();
    // The pattern is anchored at both ends: it fixes the store, type and state at the start and
    // the shipper ID at the end, and leaves the address fields between them open.
    EXPECT_EQ(
        stored.filter(QRegularExpression(QStringLiteral("^0S1001\\|0\\|AL\\|.*\\|009126$"))).size(),
        1)
        << "the licence in the ZIP code's state takes the shipper ID";
}

TEST_F(FirstStoreTest, TheLicenceNumberMayDifferAndBothMayBeLeftForLater) {
    FirstStore store = hillFarm();
    // This ZIP code lies in Georgia, so the licence must be filed under GA. Its number differs
    // from the shipper ID 9126, which shows that a typed licence takes precedence.
    store.zip = QStringLiteral("30002");
    store.licence = QStringLiteral("4711");
    SetUpFirstStore(*data, store);
    firms().FilterFirms(LicenseFirm);
    EXPECT_EQ(rows(data->Firm, {"FirmID", "FirmShipperID"}), QStringList{"GA|004711"});

    restart();
    // Clears away the store made above, so the second half begins with a new set-up.
    firms().DeleteStore(QStringLiteral("0S1001"));
    // Taking the valid input again also drops the licence and the Georgia ZIP code. Once the
    // shipper ID is cleared, both numbers are missing: the store then gets six zeros, while the
    // licence gets a number of its own.
    store = hillFarm();
    store.shipperId.clear();
    SetUpFirstStore(*data, store);
    firms().FilterFirms(StoreFirm);
    EXPECT_EQ(data->Firm.text(u"FirmShipperID"), QStringLiteral("000000"));
    firms().FilterFirms(LicenseFirm);
    // The number can't be known beforehand, so just its form is checked: six digits, of which the
    // first two are zeros.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^00\\d{4}$"))
                    .match(data->Firm.text(u"FirmShipperID"))
                    .hasMatch())
        << "a random number until the dealer types the licence";
}

TEST_F(FirstStoreTest, RefusesWithEveryProblemAndStoresNothing) {
    using Part = FirstStorePart;
    const struct {
        const char* why;
        // A plain function pointer is enough because the lambdas capture nothing. Each takes the
        // store by value, assigns one field and returns the changed copy through the comma
        // operator.
        FirstStore (*change)(FirstStore);
        Part part;
        // A part of the message that must occur in it, so a case may give just the telling words,
        // such as "longer than 30 characters" for a name of 34.
        const char* message;
    } cases[] = {
        {"blank name", [](FirstStore s) { return s.name = QStringLiteral("  "), s; }, Part::Name,
         "Store name: a store needs a name"},
        {"long name",
         [](FirstStore s) {
             return s.name = QStringLiteral("A name of more than thirty letters"), s;
         },
         Part::Name, "longer than 30 characters"},
        {"placeholder name",
         [](FirstStore s) { return s.name = QStringLiteral("Store 1001 Name"), s; }, Part::Name,
         "Store name: \"Store 1001 Name\" is the placeholder a new firm gets: enter the "
         "store's real name"},
        {"placeholder address",
         [](FirstStore s) { return s.address = QStringLiteral(" Store 1001 Address "), s; },
         Part::Address, "Address: \"Store 1001 Address\" is the placeholder a new firm gets"},
        {"ZIP prefix", [](FirstStore s) { return s.zip = QStringLiteral("3563"), s; }, Part::Zip,
         "ZIP code 3563 is not a five-digit code"},
        {"no ZIP", [](FirstStore s) { return s.zip.clear(), s; }, Part::Zip,
         "ZIP code: none was given (a ZIP code has five digits)"},
        {"unknown ZIP", [](FirstStore s) { return s.zip = QStringLiteral("00000"), s; }, Part::Zip,
         "ZIP code 00000 was not found"},
        {"phone", [](FirstStore s) { return s.phone = QStringLiteral("call me"), s; }, Part::Phone,
         "Phone: \"call me\""},
        {"e-mail", [](FirstStore s) { return s.email = QStringLiteral("office@"), s; }, Part::Email,
         "E-mail: \"office@\""},
        {"shipper", [](FirstStore s) { return s.shipperId = QStringLiteral("1234567"), s; },
         Part::ShipperId, "Shipper ID: \"1234567\" is not 1 to 6 digits"},
        {"licence", [](FirstStore s) { return s.licence = QStringLiteral("12-3"), s; },
         Part::Licence, "Licence: \"12-3\" is not 1 to 6 digits"},
    };
    for (const auto& c : cases) {
        const FirstStore store = c.change(hillFarm());
        const QList<FirstStoreProblem> problems = FirstStoreProblems(*data, store);
        // Exactly one problem is expected as one field was changed; a second would mean that a
        // valid field is refused too. Stopping here also guards the access to the first entry
        // below.
        ASSERT_EQ(problems.size(), 1) << c.why;
        EXPECT_EQ(problems[0].part, c.part) << c.why;
        EXPECT_TRUE(problems[0].message.contains(QString::fromUtf8(c.message)))
            << c.why << ": " << problems[0].message.toStdString();
        // The input goes through the real set-up as well, which must refuse it before anything is
        // written. The cases share one data set, so a store left behind by one would also show up
        // in those after it.
        EXPECT_THROW(SetUpFirstStore(*data, store), store::Error) << c.why;
        EXPECT_TRUE(firms().CurrentStoreID.isEmpty()) << c.why;
        EXPECT_EQ(storedFirms(), QStringList()) << c.why;
    }
    // Two bad fields at once: the error must carry both messages, one per line, with the name
    // before the ZIP code, so that the dealer can mend them together.
    FirstStore many = hillFarm();
    many.name.clear();
    many.zip = QStringLiteral("3");
    try {
        SetUpFirstStore(*data, many);
        ADD_FAILURE() << "a store without name or ZIP code was stored";
    } catch (const store::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Store name: a store needs a name\n"
                                              "ZIP code 3 is not a five-digit code"));
    }
}

TEST_F(FirstStoreTest, AStoreMadeBeforeKeepsItsData) {
    // The state is chosen first because the new store is placed in it. AddStore then makes 0S1001
    // with placeholder texts such as "Store 1001 Name".
    firms().SelectState(QStringLiteral("GA"));
    firms().AddStore();
    SetUpFirstStore(*data, hillFarm());
    // The typed store gets the next free number and becomes the current one. The rows below show
    // that the earlier store keeps its placeholder name and Georgia county, and is not
    // overwritten.
    EXPECT_EQ(firms().CurrentStoreID, QStringLiteral("0S1002"));
    EXPECT_EQ(rows(data->Firm, {"StoreID", "FirmName", "FirmCity", "FirmState", "FirmCounty"}),
              (QStringList{"0S1001|Store 1001 Name|Store 1001 City|GA|089",
                           "0S1002|Hill Farm Supply|Florence|AL|077"}));
}

} // namespace
