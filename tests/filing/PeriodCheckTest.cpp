// What the check finds in the store and licence a period names.
#include "filing/PeriodCheck.h"

#include "data/FirmRoutines.h"
#include "data/TuData.h"
#include "ledger/Ledger.h"
#include "tests/data/DataFixture.h"
#include "tests/support/SampleSale.h"

namespace {

// A store made as the Firms page's "+" and the example data make one, with its Alabama licence
// and a sale of July 2015.
class PlaceholderFirms : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        data = start();
        FirmRoutines& firms = data->firms;
        // AddLicenseFirm is given no state, so Alabama has to be selected before it is called.
        firms.SelectState(QStringLiteral("AL"));
        firms.AddStore(QStringLiteral("35630"));
        firms.AddLicenseFirm(QStringLiteral("123456"));
        AppendSalesRecords(data->UFTRS, {SampleSale()});
        // The result is dereferenced at once, so these codes must name a period that exists:
        // period 01 of year 1516 is July 2015 in Alabama.
        july = *PeriodOf(*data, QStringLiteral("0S1001"), QStringLiteral("AL"),
                         QStringLiteral("1516"), QStringLiteral("01"));
    }
    // Keeps only the findings about placeholders, in the order the check gives them, so its other
    // findings do not matter here. The fixed date keeps the result free of the clock.
    QStringList placeholderLines() {
        QStringList found;
        for (const QString& line : CheckPeriod(*data, july, QDate(2016, 2, 10)))
            if (line.contains(QStringLiteral("placeholder")))
                found << line;
        return found;
    }
    void setFirmText(FirmType type, const char16_t* field, const QString& text) {
        // Narrows Firm to one type, so first() lands on the only store or the only licence. The
        // filter stays set afterwards, and the check must still find both firms.
        data->firms.FilterFirms(type);
        data->Firm.first();
        data->Firm.edit();
        data->Firm.field(field).setText(text);
        data->Firm.post();
    }

    std::unique_ptr<TuData> data;
    Period july;
};

TEST_F(PlaceholderFirms, AStoreOrLicenceStillNamedAsMadeIsRefused) {
    // A new store yields three findings, for name, address and city in that order, and the new
    // licence yields none.
    EXPECT_EQ(placeholderLines(),
              (QStringList{"The name of store 0S1001 is still \"Store 1001 Name\", a placeholder: "
                           "enter the real one on the Firms page.",
                           "The address of store 0S1001 is still \"Store 1001 Address\", a "
                           "placeholder: enter the real one on the Firms page.",
                           "The city of store 0S1001 is still \"Store 1001 City\", a placeholder: "
                           "enter the real one on the Firms page."}));
    // Replaces all three texts, since one left as made would still be reported.
    setFirmText(StoreFirm, u"FirmName", QStringLiteral("Hill Farm Supply"));
    setFirmText(StoreFirm, u"FirmAddress", QStringLiteral("12 Court St"));
    setFirmText(StoreFirm, u"FirmCity", QStringLiteral("Florence"));
    EXPECT_EQ(placeholderLines(), QStringList());
    // A licence given a made firm's text is refused too.
    setFirmText(LicenseFirm, u"FirmAddress", QStringLiteral("Wholesale 1001 Address"));
    EXPECT_EQ(placeholderLines(),
              QStringList{"The address of the licence in AL is still \"Wholesale 1001 Address\", "
                          "a placeholder: enter the real one on the Firms page."});
}

// A made text is a kind of firm, a number and a field word, and all three must be there.
TEST(IsPlaceholderFirmText, KnowsTheTextsOfMadeFirmsOnly) {
    // The last sample shows that spaces around the text do not hide a placeholder.
    for (const char* made : {"Store 1001 Name", "Store 1002 Address", "Store 1001 City",
                             "AL Retail 1003 Name", "Wholesale 1001 Address", " Store 1001 Name "})
        EXPECT_TRUE(IsPlaceholderFirmText(QString::fromLatin1(made))) << made;
    // Near misses: "Store 1001" lacks the field word, "Store Name" lacks the number, and "Names"
    // is one letter too long. Empty text is no placeholder either.
    for (const char* real : {"Hill Farm Supply", "Store 1001", "Store Name", "12 Store St Address",
                             "Store 1001 Names", ""})
        EXPECT_FALSE(IsPlaceholderFirmText(QString::fromLatin1(real))) << real;
}

} // namespace
