/*
 * Sales and stores are put into a fresh data module and checked through the texts a user picks a
 * report by. ReportHistory turns the sales table into one line per store, state and period,
 * ReportHistoryHolds tells whether a line belongs to that list, and ReportLabel makes the same
 * kind of line from the key of a report file. The sales table is shared with whatever displays it,
 * so reading the history has to leave its filter and cursor alone. The last test covers the
 * cleaning of file base names and needs no data.
 */
#include "rules/ReportSelection.h"

#include "data/SalesRecord.h"
#include "tests/rules/RulesFixture.h"

namespace {

class ReportSelectionTest : public RulesFixture {
protected:
    // Shipper and quantity are the same for every sale, so two sales with equal arguments are
    // duplicates that the history has to merge.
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
        // The ID is kept before the firms are filtered, and the row to edit is then located by it
        // instead of relying on where the cursor stands.
        const QString storeId = firms.CurrentStoreID;
        firms.FilterFirms(StoreFirm);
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

TEST_F(ReportSelectionTest, HistoryHasOneEntryPerPeriodInTableOrder) {
    addSale("0S1002", "GA", "1516", "14");
    addSale("0S1001", "AL", "1516", "02");
    addSale("0S1001", "AL", "1516", "01");
    addSale("0S1001", "AL", "1516", "02");
    // Four sales give three lines: the two of period 02 merge, and AL comes before GA although it
    // was added later. In year 1516 period 01 is July 2015, and 14 is the quarter from October to
    // December.
    EXPECT_EQ(ReportHistory(*data),
              (QStringList{QStringLiteral("0S1001 in AL  Jul 1, 2015 - Jul 31, 2015"),
                           QStringLiteral("0S1001 in AL  Aug 1, 2015 - Aug 31, 2015"),
                           QStringLiteral("0S1002 in GA  Oct 1, 2015 - Dec 31, 2015")}));
}

// The window's grid may show one period with its cursor on a sale: the history is still every
// period, and the grid keeps what it shows.
TEST_F(ReportSelectionTest, TheHistoryIsReadWhateverTheSalesTableShowsAndMovesNothing) {
    addSale("0S1001", "AL", "1516", "01");
    addSale("0S1001", "AL", "1516", "02");
    addSale("0S1001", "AL", "1516", "02");
    addSale("0S1002", "GA", "1516", "14");
    const QString filter = QStringLiteral("StoreID='0S1001' and Period='02'");
    sales().setFilter(filter);
    sales().setFiltered(true);
    sales().last();
    // The cursor stands on the second of two visible rows, so a reading that went back to the
    // first row would show below.
    ASSERT_EQ(sales().recNo(), 2);

    EXPECT_EQ(ReportHistory(*data).size(), 3);
    EXPECT_TRUE(
        ReportHistoryHolds(*data, QStringLiteral("0S1002 in GA  Oct 1, 2015 - Dec 31, 2015")));
    EXPECT_EQ(sales().filter(), filter);
    EXPECT_TRUE(sales().filtered());
    EXPECT_EQ(sales().recordCount(), 2);
    EXPECT_EQ(sales().recNo(), 2);
}

TEST_F(ReportSelectionTest, LabelsOfFileKeysShowTheShippersStore) {
    const QString store = addStore("AL", "123456");
    data->firms.FilterFirms(AllFirms);
    // The key splits into state AL, period 03, year 16 and shipper 123456. Year 16 is the one that
    // began in July 2015, so period 03 is September 2015. A shipper without a store, such as
    // 654321, is shown by its own ID.
    EXPECT_EQ(ReportLabel(*data, QStringLiteral("AL0316123456")),
              store + QStringLiteral(" in AL  Sep 1, 2015 - Sep 30, 2015"));
    EXPECT_EQ(ReportLabel(*data, QStringLiteral("AL0316654321")),
              QStringLiteral("654321 in AL  Sep 1, 2015 - Sep 30, 2015"));
    // A key with an unknown state, a period or year that is not a number, or too few characters
    // comes back unchanged.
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
    for (const char* text : {"0S1002 in GA  Jul 1, 2015 - Sep 30, 2015", "0S1002", ""})
        EXPECT_FALSE(ReportHistoryHolds(*data, QString::fromLatin1(text))) << text;
}

TEST(SafeReportBaseName, KeepsOnlyAsciiLettersAndDigits) {
    // Each character that is not kept becomes one underscore, so the six of "../../" give six. The
    // two UTF-8 bytes c3 84 are one character and give one. That literal is split because the 1
    // after \x84 would otherwise be read as part of the escape.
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
