/*
 * Checks what SetUpFirstStore leaves in the Firm table for a given ZIP code, shipper number and
 * county key. The parameterised test follows the Start page: it moves the ZipCodes cursor, reads
 * the county key from the Counties view that follows it, passes that key on, then reads the store
 * and licence rows back. The two single tests first put a ZIP row or an older store in place,
 * because the result depends on both.
 */
#include "data/FirstTimeSetup.h"

#include "tests/data/FirmFixture.h"

#include <QRegularExpression>

namespace {

// One typed input and the rows expected from it. The row strings are column values joined with
// '|', in the column order of the rows() calls below.
struct FirstUse {
    const char* zip;
    const char* shipper;
    const char* countyKey;
    const char* store;         // StoreID|FirmType|FirmID|FirmZipCode|FirmCity|FirmState|FirmCounty|
                               // FirmShipperID
    const char* license;       // StoreID|FirmType|FirmID|FirmState
    const char* licenseNumber; // nullptr: a random number
};

class FirstTimeSetup : public FirmFixture, public ::testing::WithParamInterface<FirstUse> {
protected:
    // What typing the ZIP code on the Start page does first: the ZIP-following views move.
    QString typeZip(const char* zip) {
        // {true} asks for a prefix match. The move has to come before the read below, because
        // Counties takes its row from the current ZipCodes row.
        data->ZipCodes.locate(QStringLiteral("ZIP"), QString::fromLatin1(zip), {true});
        return data->Counties.text(u"COUNTYKEY");
    }
};

TEST_P(FirstTimeSetup, MakesTheFirstStoreAndItsLicenceFromTheStartPage) {
    const FirstUse& c = GetParam();
    const QString countyKey = typeZip(c.zip);
    ASSERT_EQ(countyKey, QString::fromLatin1(c.countyKey));
    SetUpFirstStore(*data, QString::fromLatin1(c.zip), QString::fromLatin1(c.shipper), countyKey);

    EXPECT_EQ(firms().CurrentStoreID, QStringLiteral("0S1001"));
    EXPECT_EQ(firms().CurrentFirmType, StoreFirm);
    // Short shipper numbers are padded with zeros to six digits: "9126" is stored as "009126" and
    // a blank one as "000000", while "1234567" keeps its seven. The county key is split, so
    // "AL077" gives state AL and county 077.
    EXPECT_EQ(rows(data->Firm, {"StoreID", "FirmType", "FirmID", "FirmZipCode", "FirmCity",
                                "FirmState", "FirmCounty", "FirmShipperID"}),
              QStringList{QString::fromLatin1(c.store)});
    EXPECT_EQ(data->ZipCodes.text(u"ZIP"), QString::fromLatin1(c.zip));
    EXPECT_EQ(data->Counties.text(u"COUNTYKEY"), countyKey);

    // The rows read above hold the store alone, so the filter has to change before the licence row
    // can be read.
    firms().FilterFirms(LicenseFirm);
    EXPECT_EQ(rows(data->Firm, {"StoreID", "FirmType", "FirmID", "FirmState"}),
              QStringList{QString::fromLatin1(c.license)});
    const QString number = data->Firm.text(u"FirmShipperID");
    if (c.licenseNumber)
        EXPECT_EQ(number, QString::fromLatin1(c.licenseNumber));
    else
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^00\\d{4}$")).match(number).hasMatch())
            << number.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Typed, FirstTimeSetup,
    ::testing::Values(FirstUse{"35630", "9126", "AL077",
                               "0S1001|3|0S1001|35630|Florence|AL|077|009126", "0S1001|0|AL|AL",
                               "009126"},
                      FirstUse{"35630", "", "AL077", "0S1001|3|0S1001|35630|Florence|AL|077|000000",
                               "0S1001|0|AL|AL", nullptr},
                      FirstUse{"30002", "1234567", "GA089",
                               "0S1001|3|0S1001|30002|Avondale Estates|GA|089|1234567",
                               "0S1001|0|GA|GA", "1234567"}));

class FirstTimeSetupTest : public FirmFixture {};

TEST_F(FirstTimeSetupTest, AnUnknownZipCodeTakesTheCityOfTheCurrentZipRow) {
    // 00000 has no row of its own, so the city comes from the row made current here. The ZIP code
    // is still stored as typed.
    ASSERT_TRUE(data->ZipCodes.locate(QStringLiteral("ZIP"), QStringLiteral("35630")));
    SetUpFirstStore(*data, QStringLiteral("00000"), QStringLiteral("1"), QStringLiteral("AL077"));
    firms().FilterFirms(StoreFirm);
    EXPECT_EQ(rows(data->Firm, {"FirmZipCode", "FirmCity", "FirmState", "FirmShipperID"}),
              QStringList{"00000|Florence|AL|000001"});
}

TEST_F(FirstTimeSetupTest, AStoreMadeBeforeKeepsItsData) {
    // The store made here takes 0S1001, so the set-up below has to number its own 0S1002 and leave
    // the Georgia row as it was.
    firms().SelectState(QStringLiteral("GA"));
    firms().AddStore();
    ASSERT_TRUE(data->ZipCodes.locate(QStringLiteral("ZIP"), QStringLiteral("35630")));
    SetUpFirstStore(*data, QStringLiteral("35630"), QStringLiteral("9126"),
                    QStringLiteral("AL077"));
    EXPECT_EQ(firms().CurrentStoreID, QStringLiteral("0S1002"));
    EXPECT_EQ(rows(data->Firm, {"StoreID", "FirmZipCode", "FirmCity", "FirmState", "FirmCounty"}),
              (QStringList{"0S1001|30002|Store 1001 City|GA|089", "0S1002|35630|Florence|AL|077"}));
}

} // namespace
