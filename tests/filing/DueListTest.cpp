#include "data/TuData.h"
#include "filing/DuePeriods.h"
#include "tests/data/DataFixture.h"
#include "tests/support/HillFarmSupply.h"
#include "tests/support/SampleSale.h"

namespace {

// Store 0S1001 at Florence with its Alabama licence, two sales of July 2015 and one of
// August, as of 10 September 2015.
class DueListTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        data = start();
        SetUpHillFarmSupply(*data);
        addSale("01", "000002500");
        addSale("01", "000001000");
        addSale("02", "000004000");
    }
    void addSale(const char* period, const char* quantity) {
        SalesRecord sale = SampleSale();
        sale.PERIOD = QString::fromLatin1(period);
        sale.QUANTITY = QString::fromLatin1(quantity);
        AppendSalesRecord(data->UFTRS, sale);
    }
    // "history text|sales|tons" of every entry.
    static QStringList entries(const std::vector<DuePeriod>& periods) {
        QStringList texts;
        for (const DuePeriod& p : periods)
            texts << QStringLiteral("%1|%2|%3").arg(p.historyText).arg(p.sales).arg(p.tons);
        return texts;
    }

    const QDate today{2015, 9, 10};
    std::unique_ptr<TuData> data;
};

// Kept between calls, the list always says what a list made anew says, whatever changed.
TEST_F(DueListTest, KeptUpToDateItSaysWhatAListMadeAnewSays) {
    DueList kept;
    const QStringList first = entries(kept.update(*data, today));
    EXPECT_EQ(first, (QStringList{"0S1001 in AL  Jul 1, 2015 - Jul 31, 2015|2|3.5",
                                  "0S1001 in AL  Aug 1, 2015 - Aug 31, 2015|1|4"}));
    const std::function<void()> changes[] = {
        [&] { addSale("02", "000000500"); },
        [&] {
            data->UFTRS.first();
            data->UFTRS.edit();
            data->UFTRS.field(u"QUANTITY").setText(QStringLiteral("000009000"));
            data->UFTRS.post();
        },
        [&] {
            data->UFTRS.last();
            data->UFTRS.remove();
        },
        [&] { data->firms.CurrentStoreID = QStringLiteral("0S1002"); },
        [&] { data->firms.CurrentStoreID = QStringLiteral("0S1001"); },
    };
    for (const auto& change : changes) {
        change();
        EXPECT_EQ(entries(kept.update(*data, today)), entries(DuePeriods(*data, today)));
    }
    EXPECT_EQ(entries(kept.update(*data, QDate(2015, 10, 2))).size(), 3) << "September ended";
}

// A sale into a state where the store holds no licence is still owed there: its period is
// listed, saying so, while the other states without a licence list nothing.
TEST_F(DueListTest, APeriodOfSalesInAStateWithoutALicenceIsListedAndSaysSo) {
    const QDate february{2016, 2, 10};
    DueList kept;
    const std::vector<DuePeriod> before = kept.update(*data, february);
    ASSERT_FALSE(before.empty());
    SalesRecord sale = SampleSale(); // Davidson County, Tennessee, which reports by the year
    sale.STATE = QStringLiteral("TN");
    sale.COUNTY = QStringLiteral("037");
    sale.FERTYEAR = QStringLiteral("1515");
    sale.PERIOD = QStringLiteral("19");
    AppendSalesRecord(data->UFTRS, sale);

    const std::vector<DuePeriod> after = kept.update(*data, february);
    EXPECT_EQ(entries(after), entries(DuePeriods(*data, february)));
    ASSERT_EQ(after.size(), before.size() + 1);
    const DuePeriod& tennessee = after.back();
    EXPECT_EQ(entries({tennessee}), QStringList{"0S1001 in TN  Jan 1, 2015 - Dec 31, 2015|1|2.5"});
    EXPECT_EQ(tennessee.notes.value(0),
              QStringLiteral("no licence: store 0S1001 holds no licence in TN"));
    EXPECT_TRUE(DueLine(tennessee).endsWith(
        QStringLiteral("\tno licence: store 0S1001 holds no licence in TN")));
    for (const DuePeriod& period : after) {
        EXPECT_TRUE(period.state == u"AL" || period.state == u"TN") << period.state.toStdString();
        EXPECT_EQ(period.state == u"TN", period.notes.join(u';').contains(u"no licence"))
            << period.historyText.toStdString();
    }
    // Not yet ended, the period is listed for its sales and says so; a period without sales
    // is not listed before it has ended.
    const std::vector<DuePeriod>& september = kept.update(*data, today);
    ASSERT_FALSE(september.empty());
    EXPECT_EQ(entries({september.back()}),
              QStringList{"0S1001 in TN  Jan 1, 2015 - Dec 31, 2015|1|2.5"});
    EXPECT_EQ(september.back().notes,
              (QStringList{NoLicenceNote("0S1001", "TN"), NotEndedNote(QDate(2015, 12, 31))}));
    EXPECT_EQ(entries(september), entries(DuePeriods(*data, today)));
    EXPECT_TRUE(std::none_of(september.begin(), september.end(),
                             [&](const DuePeriod& p) { return p.last >= today && p.sales == 0; }));
}

} // namespace
