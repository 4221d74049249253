// Periods, their sales and sums, and the names of their files, read by value: whatever the
// window's views of the sales and firm tables show, and leaving them as they are.
#include "data/FirmRoutines.h"
#include "ledger/Ledger.h"
#include "ledger/ReportNames.h"
#include "tests/data/DataFixture.h"
#include "tests/support/HillFarmSupply.h"

namespace {

// Store 0S1001 at Florence, Alabama (monthly), shipper ID 123456, licensed in Georgia
// (quarterly) as 654321, with sales of July and August 2015 in Alabama and one of November in
// Georgia; the window shows the August sales, its cursor on the second, and the store's
// wholesale customers.
class LedgerPeriods : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        data = start();
        SetUpHillFarmSupply(*data);
        data->firms.SelectState(QStringLiteral("GA"));
        data->firms.AddLicenseFirm(QStringLiteral("654321"));
        data->Firm.saveToFile();
        store = data->firms.CurrentStoreID;
        record(QDate(2015, 7, 10), "35630", "12.5");
        record(QDate(2015, 8, 3), "35630", "2");
        record(QDate(2015, 8, 20), "35630", "0.25");
        record(QDate(2015, 11, 3), "30301", "3");

        salesFilter = QStringLiteral("StoreID='0S1001' and State='AL' and Period='02'");
        data->UFTRS.setFilter(salesFilter);
        data->UFTRS.setFiltered(true);
        data->UFTRS.last();
        data->firms.FilterFirms(WholesaleFirm);
        firmFilter = data->Firm.filter();
    }

    void record(const QDate& date, const char* zip, const char* tons) {
        SaleInput input;
        input.storeId = store;
        input.date = date;
        input.zip = QString::fromLatin1(zip);
        input.n = input.p = input.k = QStringLiteral("10");
        input.tons = QString::fromLatin1(tons);
        const SaleOutcome outcome = Ledger(*data).recordSale(input);
        ASSERT_TRUE(outcome.sale) << outcome.messages().join(u'\n').toStdString();
    }

    Period period(const char* state, const char* code) const {
        return *PeriodOf(*data, store, QString::fromLatin1(state), QStringLiteral("1516"),
                         QString::fromLatin1(code));
    }

    // The window's views are as it left them.
    void expectViewsUnmoved() const {
        EXPECT_EQ(data->UFTRS.filter(), salesFilter);
        EXPECT_TRUE(data->UFTRS.filtered());
        EXPECT_EQ(data->UFTRS.recordCount(), 2);
        EXPECT_EQ(data->UFTRS.recNo(), 2);
        EXPECT_EQ(data->Firm.filter(), firmFilter);
    }

    std::unique_ptr<TuData> data;
    QString store;
    QString salesFilter;
    QString firmFilter;
};

TEST_F(LedgerPeriods, ThePeriodsOfAStoreAreThoseHoldingItsSalesInTableOrder) {
    std::vector<QString> texts;
    for (const Period& p : Ledger(*data).periods(store))
        texts.push_back(p.historyText);
    EXPECT_EQ(texts,
              (std::vector<QString>{QStringLiteral("0S1001 in AL  Jul 1, 2015 - Jul 31, 2015"),
                                    QStringLiteral("0S1001 in AL  Aug 1, 2015 - Aug 31, 2015"),
                                    QStringLiteral("0S1001 in GA  Oct 1, 2015 - Dec 31, 2015")}));
    EXPECT_TRUE(Ledger(*data).periods(QStringLiteral("0S1002")).empty());
    expectViewsUnmoved();
}

TEST_F(LedgerPeriods, APeriodsSalesAndSumsAreItsOwn) {
    Ledger ledger(*data);
    EXPECT_EQ(ledger.sales(period("AL", "01")).table().recordCount(), 1);
    EXPECT_EQ(ledger.sales(period("GA", "14")).table().recordCount(), 1);
    EXPECT_EQ(ledger.sales(period("AL", "03")).table().recordCount(), 0);

    const PeriodSums august = ledger.sums(period("AL", "02"));
    EXPECT_EQ(august.sales, 2);
    EXPECT_DOUBLE_EQ(august.tons, 2.25);
    ASSERT_EQ(august.tonnage.rows().size(), 1u); // one county, code and grade
    const TonnageSums::Row& row = august.tonnage.rows().front();
    EXPECT_EQ(row.countyKey, QStringLiteral("AL077"));
    EXPECT_DOUBLE_EQ(row.total, 2.25);
    EXPECT_DOUBLE_EQ(row.bulk, 2.25);
    EXPECT_DOUBLE_EQ(row.farm, 2.25);

    const PeriodSums none = ledger.sums(period("AL", "03"));
    EXPECT_EQ(none.sales, 0);
    EXPECT_TRUE(none.tonnage.rows().empty());
    expectViewsUnmoved();
}

TEST_F(LedgerPeriods, FilesAreNamedByTheStoresShipperIdInSixDigits) {
    EXPECT_EQ(ShipperIDOf(*data, store, QStringLiteral("AL")), QStringLiteral("123456"));
    EXPECT_EQ(ShipperIDOf(*data, QStringLiteral("0S9999"), QStringLiteral("AL")),
              QStringLiteral("000000"));
    EXPECT_EQ(ReportFileBaseName(*data, period("AL", "01")), QStringLiteral("AL0116123456"));
    EXPECT_EQ(ReportFileBaseName(*data, store, QStringLiteral("AL"), QStringLiteral("03"),
                                 QStringLiteral(" 516")),
              QStringLiteral("AL0316123456"));
    expectViewsUnmoved();
}

} // namespace
