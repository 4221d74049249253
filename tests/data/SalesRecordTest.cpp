/*
 * Checks that the sales fields have the same names and order in the record and in the table
 * definitions, and that records survive being stored. The first test compares definitions only and
 * needs no session. The others append to UFTRS through the fixture's session and read the rows
 * back, the last one from a second session as well.
 */
#include "data/SalesRecord.h"

#include "data/TableDefs.h"
#include "tests/data/DataFixture.h"

#include <gtest/gtest.h>

namespace {

// A sales table is made with the fields of the record; the later ones come with the first sale
// that fills them.
TEST(SalesRecord, NamesEveryStoredFieldOfTheSalesTableInItsOrder) {
    const auto& fields = tables::salesFields();
    // Asserted because the loop below indexes fields up to this bound.
    ASSERT_EQ(int(fields.size()), int(firstLaterSalesField));
    for (int i = 0; i < int(firstLaterSalesField); ++i)
        EXPECT_EQ(SalesFieldName(SalesField(i)), fields[size_t(i)].name);
    // Runs over the later fields too, which salesFields() does not hold but salesFieldDef() must
    // know.
    for (int i = 0; i < salesFieldCount; ++i)
        EXPECT_EQ(tables::salesFieldDef(SalesField(i)).name, SalesFieldName(SalesField(i)));
}

// A record whose every field is filled to its width with a letter of its own.
SalesRecord distinctRecord() {
    SalesRecord record;
    for (int i = 0; i < salesFieldCount; ++i) {
        // Field 0 gets A, field 25 gets Z, field 26 gets a. The letters stay distinct for up to 52
        // fields, so two swapped fields show.
        const QChar letter = i < 26 ? QChar(u'A' + i) : QChar(u'a' + i - 26);
        record[SalesField(i)] = QString(tables::salesFieldDef(SalesField(i)).size, letter);
    }
    return record;
}

class SalesRecordTable : public DataFixture {};

TEST_F(SalesRecordTable, AnAppendedRecordReadsBackFieldByField) {
    auto data = start();
    const SalesRecord record = distinctRecord();
    AppendSalesRecord(data->UFTRS, record);
    ASSERT_EQ(data->UFTRS.recordCount(), 1);
    // Reads two fields by their table names: a mix-up made alike in writing and in reading back
    // would pass the whole-record comparison below.
    EXPECT_EQ(data->UFTRS.text(u"QUANTITY"), record.QUANTITY);
    EXPECT_EQ(data->UFTRS.text(u"FIRMZIPCODE"), record.FIRMZIPCODE);
    EXPECT_TRUE(SalesRecordOf(data->UFTRS.rowAt(0)) == record);
}

TEST_F(SalesRecordTable, RecordsAppendedTogetherAreSavedOnceAndInIndexOrder) {
    {
        auto data = start();
        SalesRecord later;
        later.StoreID = QStringLiteral("0S1002");
        later.REFNUM = QStringLiteral("second");
        SalesRecord earlier;
        earlier.StoreID = QStringLiteral("0S1001");
        earlier.REFNUM = QStringLiteral("first");
        // The later store goes in first, so finding "first" in row 0 shows the index order and not
        // the order of appending.
        AppendSalesRecords(data->UFTRS, {later, earlier});
        // No save is called here, so the append itself must leave nothing pending.
        EXPECT_FALSE(data->UFTRS.hasChanges());
        ASSERT_EQ(data->UFTRS.recordCount(), 2);
        EXPECT_EQ(data->UFTRS.rowAt(0).text(u"REFNUM"), QStringLiteral("first"));
    }
    auto again = start();
    EXPECT_EQ(again->UFTRS.recordCount(), 2);
}

} // namespace
