/*
 * Checks how sales rows, history texts and report file names map to one another. The history
 * offers one entry for each reported period, and choosing an entry filters the sales table to the
 * rows behind it. The data module is the shared state: a selection sets the sales filter, the
 * current store and the state row, and the tests read these back afterwards. Sales are added
 * through addSale, and addStore is used where a shipper ID has to be found in a store record.
 */
#include "rules/ReportSelection.h"

#include "data/SalesRecord.h"
#include "tests/rules/RulesFixture.h"

namespace {

class ReportSelectionTest : public RulesFixture {
protected:
    // Shipper ID and quantity are fixed, so the rows differ only in the four fields a selection
    // filters by. The quantity is in thousandths of a ton, here 1 ton.
    void addSale(const char* store, const char* state, const char* fertYear, const char* period) {
        SalesRecord sale;
        sale.StoreID = QString::fromLatin1(store);
        sale.STATE = QString::fromLatin1(state);
        sale.FERTYEAR = QString::fromLatin1(fertYear);
        sale.PERIOD = QString::fromLatin1(period);
        sale.SHIPPERID = QStringLiteral("123456");
        sale.QUANTITY = QStringLiteral("000001000");
        AppendSalesRecord(sales(), sale);
    }

    // A store in the state with the shipper ID; returns its ID.
    QString addStore(const char* state, const char* shipperId) {
        FirmRoutines& firms = data->firms;
        firms.SelectState(QString::fromLatin1(state));
        firms.ClearStoreFilters();
        firms.AddStore();
        const QString storeId = firms.CurrentStoreID;
        firms.FilterFirms(StoreFirm);
        // edit() and post() act on the current row, so the cursor has to stand on the new store
        // before the shipper ID is written.
        EXPECT_TRUE(data->Firm.locate(QStringLiteral("StoreID"), storeId));
        data->Firm.edit();
        data->Firm.field(u"FirmShipperID").setText(QString::fromLatin1(shipperId));
        data->Firm.post();
        return storeId;
    }
};

TEST_F(ReportSelectionTest, NoSalesGiveNoHistoryAndAnUnfilteredTable) {
    EXPECT_EQ(ReportHistory(*data), QStringList());
    EXPECT_FALSE(sales().filtered());
}

// Four sales give three entries, as the two of period 02 share one. They are added out of order,
// yet AL comes before GA and 01 before 02. In year 1516 period 01 is July 2015 and period 14 is
// the quarter from October to December.
TEST_F(ReportSelectionTest, HistoryHasOneEntryPerPeriodInTableOrder) {
    addSale("0S1002", "GA", "1516", "14");
    addSale("0S1001", "AL", "1516", "02");
    addSale("0S1001", "AL", "1516", "01");
    addSale("0S1001", "AL", "1516", "02");
    EXPECT_EQ(ReportHistory(*data),
              (QStringList{QStringLiteral("0S1001 in AL  Jul 1, 2015 - Jul 31, 2015"),
                           QStringLiteral("0S1001 in AL  Aug 1, 2015 - Aug 31, 2015"),
                           QStringLiteral("0S1002 in GA  Oct 1, 2015 - Dec 31, 2015")}));
}

TEST_F(ReportSelectionTest, ChoosingAnEntryFiltersToItsPeriodAndStore) {
    addSale("0S1001", "AL", "1516", "01");
    addSale("0S1001", "AL", "1516", "02");
    addSale("0S1002", "GA", "1516", "14");
    addSale("0S1002", "GA", "1516", "14");
    const ReportSelection july =
        SelectReport(*data, QStringLiteral("0S1001 in AL  Jul 1, 2015 - Jul 31, 2015"));
    EXPECT_TRUE(july.selected);
    EXPECT_EQ(
        sales().filter(),
        QStringLiteral("StoreID='0S1001' and State='AL' and Period='01' and FertYear='1516'"));
    EXPECT_TRUE(sales().filtered());
    EXPECT_EQ(sales().recordCount(), 1);
    EXPECT_EQ(data->firms.CurrentStoreID, QStringLiteral("0S1001"));
    // State, period, last two digits of the year and six-digit shipper ID: AL, 01, 16, 000000.
    EXPECT_EQ(july.baseName, QStringLiteral("AL0116000000")); // no store record

    // The July filter is still on here. The new selection has to replace it, since no GA row would
    // pass both.
    const ReportSelection quarter =
        SelectReport(*data, QStringLiteral("0S1002 in GA  Oct 1, 2015 - Dec 31, 2015"));
    EXPECT_EQ(quarter.period, QStringLiteral("14"));
    EXPECT_EQ(quarter.fertYear, QStringLiteral("1516"));
    EXPECT_EQ(sales().recordCount(), 2);
    EXPECT_EQ(data->cStates.text(u"STATEID"), QStringLiteral("GA"));

    // With a selection in place the history is complete and the selection stays.
    EXPECT_EQ(ReportHistory(*data).size(), 3);
    EXPECT_EQ(sales().recordCount(), 2);
}

// The entry-like texts fail on an unknown state, a year with a letter and a misspelt month. They
// name store 0S1002 while 0S1001 is current, so setting the store before the whole text is read
// would show up here.
TEST_F(ReportSelectionTest, TextsThatAreNoPeriodChangeNothing) {
    addSale("0S1001", "AL", "1516", "01");
    data->firms.CurrentStoreID = QStringLiteral("0S1001");
    for (const QString& text :
         {noHistorySelected, QStringLiteral("0S1002 in ZZ  Jul 1, 2015 - Jul 31, 2015"),
          QStringLiteral("0S1002 in AL  Jul 1, 20x5 - Jul 31, 2015"),
          QStringLiteral("0S1002 in AL  Jly 1, 2015 - Jul 31, 2015"), QString()}) {
        const ReportSelection selection = SelectReport(*data, text);
        EXPECT_FALSE(selection.selected) << text.toStdString();
        EXPECT_EQ(selection.baseName, text);
        EXPECT_FALSE(sales().filtered());
        EXPECT_EQ(data->firms.CurrentStoreID, QStringLiteral("0S1001"));
    }
}

TEST_F(ReportSelectionTest, ShipperIDsAreSixDigitsFromTheStoreRecord) {
    const QString store = addStore("AL", "4711");
    EXPECT_EQ(ShipperIDOf(*data, store, QStringLiteral("AL")), QStringLiteral("004711"));
    // addStore left the firms filtered to stores; after the lookup the filter is on all firms.
    EXPECT_EQ(data->firms.CurrentFirmType, int(AllFirms));
    EXPECT_EQ(ShipperIDOf(*data, QStringLiteral("0S9999"), QStringLiteral("AL")),
              QStringLiteral("000000"));
    // Only the end of the year counts, so " 516" gives 16 just as 1516 would.
    EXPECT_EQ(ReportFileBaseName(*data, store, QStringLiteral("AL"), QStringLiteral("03"),
                                 QStringLiteral(" 516")),
              QStringLiteral("AL0316004711"));
}

// A key is read by position: AL, period 03, year 16, shipper 123456. The year that ends in 2016
// begins in July 2015, so period 03 is September 2015. A shipper ID that no store has is shown as
// it is.
TEST_F(ReportSelectionTest, LabelsOfFileKeysShowTheShippersStore) {
    const QString store = addStore("AL", "123456");
    data->firms.FilterFirms(AllFirms);
    EXPECT_EQ(ReportLabel(*data, QStringLiteral("AL0316123456")),
              store + QStringLiteral(" in AL  Sep 1, 2015 - Sep 30, 2015"));
    EXPECT_EQ(ReportLabel(*data, QStringLiteral("AL0316654321")),
              QStringLiteral("654321 in AL  Sep 1, 2015 - Sep 30, 2015"));
    for (const char* unreadable : {"ZZ0316123456", "AL0x16123456", "AL03yy123456", "AB12"})
        EXPECT_EQ(ReportLabel(*data, QString::fromLatin1(unreadable)),
                  QString::fromLatin1(unreadable));
}

// Found by the key fields of its period or, for sales kept under a shipper ID, in the whole
// history.
TEST_F(ReportSelectionTest, TheHistoryHoldsWhatItListsAndNothingElse) {
    addStore("AL", "123456");
    data->firms.FilterFirms(AllFirms);
    addSale("0S1002", "GA", "1516", "14");
    addSale("123456", "AL", "1516", "03"); // read from a report file named by the shipper
    const QStringList history = ReportHistory(*data);
    ASSERT_EQ(history.size(), 2);
    for (const QString& text : history)
        EXPECT_TRUE(ReportHistoryHolds(*data, text)) << qPrintable(text);
    // The first text names a real store, but its only sale lies in the quarter from October to
    // December.
    for (const char* text : {"0S1002 in GA  Jul 1, 2015 - Sep 30, 2015", "0S1002", ""})
        EXPECT_FALSE(ReportHistoryHolds(*data, QString::fromLatin1(text))) << text;
}

TEST(SafeReportBaseName, KeepsOnlyAsciiLettersAndDigits) {
    // The bytes c3 84 are one character in UTF-8 and so give one underscore. The literal is split
    // after them because a hex escape takes in every hex digit that follows, and the 1 would
    // become part of it.
    const std::pair<const char*, const char*> cases[] = {
        {"AL0116123456", "AL0116123456"},
        {"AL0116../../x", "AL0116______x"},
        {"GA1416 12\\45", "GA1416_12_45"},
        {"AL0116\xc3\x84"
         "1",
         "AL0116_1"},
        {"", ""},
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(SafeReportBaseName(QString::fromUtf8(name)), QString::fromUtf8(safe)) << name;
}

} // namespace
