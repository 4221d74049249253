// The date of a sale, stored in a column of its own: written by the ledger, absent from sales
// read from report files, and added to a sales table that has none (every table until its
// first dated sale, and those written before the column existed), on every backend.
#include "data/TableDefs.h"
#include "ledger/Ledger.h"
#include "reports/ReportRun.h"
#include "store/Error.h"
#include "tests/data/DataFixture.h"
#include "tests/store/BackendFixture.h"
#include "tests/support/HillFarmSupply.h"
#include "tests/support/SampleSale.h"

using namespace testing_tables;

namespace {

// A user folder whose sales table holds one sale of July 2015 read from a report file, without
// the date's column; store 0S1001 at Florence, Alabama.
class OlderSalesTable : public DataFixture, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        TONVALE_USE_BACKEND(backend, GetParam());
        ASSERT_TRUE(QDir().mkpath(folders().usrPath));
        salesPath = userFile(QStringLiteral("UFTRS.CDS"));
        store::Table older(QStringLiteral("UFTRS"));
        for (const store::FieldDef& f : tables::salesFields())
            older.addFieldDef(f.name, f.type, f.size);
        ASSERT_EQ(tables::salesFields().size(), 36u);
        OnBackend::bind(older, salesPath);
        older.createDataSet();
        AppendSalesRecord(older, SampleSale());
        older.close();
        data = start();
        SetUpHillFarmSupply(*data);
    }
    Period july(const TuData& of) const {
        return *PeriodOf(of, QStringLiteral("0S1001"), QStringLiteral("AL"), QStringLiteral("1516"),
                         QStringLiteral("01"));
    }
    static QStringList dates(TuData& of) {
        QStringList found;
        const StoredSales sales(of);
        for (int i = 0; i < sales.table().recordCount(); ++i)
            found << SalesRecordOf(sales.table().rowAt(i)).SALEDATE;
        return found;
    }

    OnBackend backend;
    QString salesPath;
    std::unique_ptr<TuData> data;
};

INSTANTIATE_TEST_SUITE_P(Backends, OlderSalesTable,
                         ::testing::Values(Backend::File, Backend::Database), backendName);

TEST_P(OlderSalesTable, IsReadAndReportedAsItIsAndGainsTheColumnWithTheNextSale) {
    const QByteArray before = OnBackend::fingerprint(salesPath);
    EXPECT_EQ(data->UFTRS.fieldIndex(u"SALEDATE"), -1);
    EXPECT_EQ(dates(*data), QStringList{QString()});
    EXPECT_EQ(
        MakeTonnageReport(*data, july(*data), RecordFileFormat::FixedWidth, false).saleCount(), 1);
    EXPECT_EQ(OnBackend::fingerprint(salesPath), before) << "reading writes nothing";

    SaleInput input;
    input.storeId = QStringLiteral("0S1001");
    input.date = QDate(2015, 7, 10);
    input.zip = QStringLiteral("35630");
    input.n = input.p = input.k = QStringLiteral("10");
    input.tons = QStringLiteral("2");
    const SaleOutcome outcome = Ledger(*data).recordSale(input);
    ASSERT_TRUE(outcome.sale) << outcome.messages().join(u'\n').toStdString();
    EXPECT_EQ(outcome.sale->record.SALEDATE, QStringLiteral("20150710"));

    // Another program reads both sales, the earlier one without a date, and reports them.
    const std::unique_ptr<TuData> other = start();
    EXPECT_EQ(dates(*other), (QStringList{QString(), QStringLiteral("20150710")}));
    EXPECT_EQ(
        MakeTonnageReport(*other, july(*other), RecordFileFormat::FixedWidth, false).saleCount(),
        2);
    EXPECT_EQ(OnBackend::stored(salesPath)->loadHeader().fields.back().name,
              QStringLiteral("SALEDATE"));
}

// A table that cannot take the column now (a change of its own waits to be written) still
// takes sales without a date, and refuses one with a date rather than drop it.
TEST_P(OlderSalesTable, RefusesADateItCannotHoldRatherThanDropIt) {
    store::Table& sales = data->UFTRS;
    sales.append();
    sales.field(u"StoreID").setText(QStringLiteral("0S1001"));
    sales.post();
    ASSERT_TRUE(sales.hasChanges());
    AppendSalesRecord(sales, SampleSale());
    ASSERT_EQ(sales.fieldIndex(u"SALEDATE"), -1);
    SalesRecord dated = SampleSale();
    dated.SALEDATE = QStringLiteral("20150710");
    EXPECT_THROW(AppendSalesRecord(sales, dated), store::Error);
    EXPECT_EQ(sales.recordCount(), 3);
}

} // namespace
