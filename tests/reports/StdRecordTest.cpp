/*
 * Checks the fixed-width sales record in both directions: StdRecordLine writes a stored sale as a
 * line, StdRecordOf parses one line, and ReadStdRecords imports a list of lines into the sales
 * table. A line has either a required part of 46 characters or that part plus an optional one, 175
 * in all. The tests build on one example line and the sale that matches it, changing single
 * columns to see what is kept, derived or refused. An import takes all its lines or none.
 */
#include "reports/StdRecord.h"

#include "data/SalesRecord.h"
#include "rules/NumberText.h"
#include "store/Error.h"
#include "tests/data/DataFixture.h"
#include "tests/support/SampleSale.h"

#include <gtest/gtest.h>

namespace {

// Columns counted from 1: shipper 1-6, state 7-8, year 9-12, period 13-14, code 15-17, units 18,
// then N, P and K at 20-22, 24-26 and 28-30 with a blank before each, quantity 31-39, container
// 40, use 41, pesticide 42, county 43-45 and tax code 46. Tests that change the line by position
// depend on this layout.
const QString exampleLine = QStringLiteral("123456AL1516012451 100 100 1000000125002110771");

// The stored form of exampleLine. ZIP and REFNUM are filled although the line has no columns for
// them, so the read-back test can show that they are lost.
SalesRecord exampleSale() {
    SalesRecord sale = SampleSale();
    sale.ZIP = QStringLiteral("35630");
    sale.REFNUM = QStringLiteral("INV-7");
    sale.FERTCODE = QStringLiteral("245");
    sale.QUANTITY = QStringLiteral("000012500");
    return sale;
}

// The example sale paid by another firm, with secondary nutrients.
SalesRecord fullSale() {
    SalesRecord sale = exampleSale();
    sale.TAXCODE = QStringLiteral("2");
    sale.FIRMNAME = QStringLiteral("Tri-County Farm Supply");
    sale.FIRMADDRESS = QStringLiteral("12 Main St");
    sale.FIRMCITY = QStringLiteral("Florence");
    sale.FIRMSTATE = QStringLiteral("AL");
    sale.FIRMZIPCODE = QStringLiteral("35630");
    sale.CUSTOMMIX = QStringLiteral("1");
    sale.SECONDARY = QStringLiteral("2");
    sale.CA = QStringLiteral("020");
    sale.MG = QStringLiteral("015");
    sale.S = QStringLiteral("100");
    sale.CL = QStringLiteral("000");
    sale.B = QStringLiteral("0005");
    sale.CU = QStringLiteral("0010");
    sale.FE = QStringLiteral("0100");
    sale.MN = QStringLiteral("0050");
    sale.ZN = QStringLiteral("0025");
    sale.MO = QStringLiteral("0005");
    return sale;
}

class StdRecordTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        data = start();
    }
    store::Table& sales() { return data->UFTRS; }
    // Relies on the append leaving the cursor on the new row, which current() then reads.
    QString lineOf(const SalesRecord& sale, bool withOptional) {
        AppendSalesRecord(sales(), sale);
        return StdRecordLine(sales().current(), withOptional);
    }
    std::unique_ptr<TuData> data;
};

TEST_F(StdRecordTest, TheRequiredPartHoldsTheFieldsAsStored) {
    const QString line = lineOf(exampleSale(), false);
    EXPECT_EQ(line, exampleLine);
    EXPECT_EQ(line.size(), stdRequiredLength);
}

TEST_F(StdRecordTest, AShortShipperIDShiftsTheLaterColumns) {
    SalesRecord sale = exampleSale();
    sale.SHIPPERID = QStringLiteral("12345");
    const QString line = lineOf(sale, false);
    // The required part is not padded: five characters instead of six move each later field one
    // column to the left, giving 45 characters.
    EXPECT_EQ(line, QStringLiteral("12345") + exampleLine.mid(6));
    EXPECT_EQ(line.size(), 45);
}

TEST_F(StdRecordTest, TheOptionalPartBlankFillsTheFirmTexts) {
    const QString line = lineOf(fullSale(), true);
    ASSERT_EQ(line.size(), stdFullLength);
    // Offsets count from 0, so the optional part starts at 46, right after the required part. Firm
    // texts are filled with blanks on the right to their full width.
    EXPECT_EQ(line.mid(46, 30), QStringLiteral("Tri-County Farm Supply        "));
    EXPECT_EQ(line.mid(106, 20), QStringLiteral("Florence            "));
    EXPECT_EQ(line.mid(126, 2), QStringLiteral("AL"));
    EXPECT_EQ(line.mid(128, 9), QStringLiteral("35630    "));
    EXPECT_EQ(line.mid(137), QStringLiteral("1"
                                            "2"
                                            "020015100000"
                                            "000500100100005000250005"));
}

TEST_F(StdRecordTest, ALineReadBackGivesTheSameFieldsButGradeStoreZipAndReference) {
    const QString line = lineOf(fullSale(), true);
    ReadStdRecords(*data, {line}, QStringLiteral("0S1002"));
    ASSERT_EQ(sales().recordCount(), 2);
    // The original sale is still in the table under its own store, so the imported copy is looked
    // up by the store it was read for.
    ASSERT_TRUE(sales().locate(QStringLiteral("StoreID"), QStringLiteral("0S1002")));
    const SalesRecord read = SalesRecordOf(sales().current());

    SalesRecord expected = fullSale();
    expected.StoreID = QStringLiteral("0S1002");
    expected.ZIP.clear();
    expected.REFNUM.clear();
    // The line has no grade column; the grade is made from the nutrients, where 100 stands for
    // 10.0.
    expected.GRADE = QStringLiteral("10-10-10");
    for (int i = 0; i < salesFieldCount; ++i)
        EXPECT_EQ(read[SalesField(i)], expected[SalesField(i)])
            << SalesFieldName(SalesField(i)).toStdString();
    // Writing the imported sale again gives the same line, so none of the differences above
    // affects a field that the line holds.
    EXPECT_EQ(StdRecordLine(sales().current(), true), line);
}

TEST_F(StdRecordTest, ARequiredOnlyLineLeavesTheOptionalFieldsEmpty) {
    const SalesRecord read = StdRecordOf(exampleLine, QStringLiteral("0S1001"));
    EXPECT_EQ(read.QUANTITY, QStringLiteral("000012500"));
    EXPECT_EQ(read.COUNTY, QStringLiteral("077"));
    for (SalesField f : {SalesField::FIRMNAME, SalesField::FIRMZIPCODE, SalesField::CUSTOMMIX,
                         SalesField::SECONDARY, SalesField::CA, SalesField::MO})
        EXPECT_TRUE(read[f].isEmpty()) << SalesFieldName(f).toStdString();
}

TEST_F(StdRecordTest, ARequiredOnlyRecordWrittenInFullKeepsTheLengthAndReadsBack) {
    ReadStdRecords(*data, {exampleLine}, QStringLiteral("0S1001"));
    const QString full = StdRecordLine(sales().rowAt(0), true);
    // Empty optional fields become 175 - 46 = 129 blanks. Reading that line back below shows that
    // blanks are accepted in the optional number columns, unlike the required ones.
    EXPECT_EQ(full, exampleLine + QString(stdFullLength - stdRequiredLength, u' '));
    // The same sale again, which only a dealer who means it imports.
    EXPECT_THROW(ReadStdRecords(*data, {full}, QStringLiteral("0S1001")), SalesInLedgerAlready);
    ReadStdRecords(*data, {full}, QStringLiteral("0S1001"), {.again = true});
    EXPECT_EQ(sales().recordCount(), 2);
}

struct GradeCase {
    const char* npk;
    const char* grade;
};

class StdGradeTest : public ::testing::TestWithParam<GradeCase> {};

// Nutrients are written in tenths and the fraction is dropped, not rounded: 125 is 12.5 and gives
// 12, 005 is 0.5 and gives 0.
TEST_P(StdGradeTest, IsMadeOfTheWholePartsOfTheNutrients) {
    QString line = exampleLine;
    const QString npk = QString::fromLatin1(GetParam().npk);
    // Offset 19 and length 11 cover columns 20 to 30, the three nutrients with the blanks between
    // them.
    line.replace(19, 11, npk);
    EXPECT_EQ(StdRecordOf(line, {}).GRADE, QString::fromLatin1(GetParam().grade));
}

INSTANTIATE_TEST_SUITE_P(Nutrients, StdGradeTest,
                         ::testing::Values(GradeCase{"100 050 125", "10-5-12"},
                                           GradeCase{"005 000 600", "0-0-60"},
                                           GradeCase{"000 460 000", "0-46-0"}));

TEST_F(StdRecordTest, BlankLinesAreNotSales) {
    // The same line twice in one import gives two sales; the refusal of known sales concerns those
    // already in the ledger.
    ReadStdRecords(*data, {exampleLine, QString(), QStringLiteral("   "), exampleLine},
                   QStringLiteral("0S1001"));
    EXPECT_EQ(sales().recordCount(), 2);
}

TEST_F(StdRecordTest, AFailingLineAppendsNothingAndIsNamed) {
    QString bad = exampleLine;
    // Offset 33 is column 34, the fourth digit of the quantity, so 000012500 becomes 000x12500.
    bad[33] = u'x';
    try {
        ReadStdRecords(*data, {exampleLine, exampleLine, bad}, QStringLiteral("0S1001"));
        FAIL() << "the line was taken";
    } catch (const store::Error& e) {
        EXPECT_EQ(
            e.message(),
            QStringLiteral("Line 3: columns 31-39 (QUANTITY) hold \"000x12500\", not digits"));
    }
    // The two good lines before the bad one are not kept either. Otherwise importing the mended
    // file would meet sales already in the ledger.
    EXPECT_EQ(sales().recordCount(), 0);

    // Importing the mended file gives each sale once.
    bad[33] = u'0';
    ReadStdRecords(*data, {exampleLine, exampleLine, bad}, QStringLiteral("0S1001"));
    EXPECT_EQ(sales().recordCount(), 3);
}

struct RefusedCase {
    int column; // 1-based
    char replacement;
    const char* field;
};

class StdRefusedColumnTest : public ::testing::TestWithParam<RefusedCase> {};

// Puts one wrong character into an otherwise valid line and expects the error to name the field in
// parentheses, so a column assigned to the wrong field fails too.
TEST_P(StdRefusedColumnTest, ANumericColumnHoldsOnlyDigits) {
    QString line = exampleLine;
    line[GetParam().column - 1] = QLatin1Char(GetParam().replacement);
    try {
        StdRecordOf(line, {});
        FAIL() << "taken: " << line.toStdString();
    } catch (const store::Error& e) {
        EXPECT_TRUE(
            e.message().contains(QStringLiteral("(%1)").arg(QString::fromLatin1(GetParam().field))))
            << e.message().toStdString();
    }
}

// The cases cover each numeric field of the required part, with blanks among the wrong characters:
// a blank is not read as zero there.
INSTANTIATE_TEST_SUITE_P(
    Columns, StdRefusedColumnTest,
    ::testing::Values(RefusedCase{9, 'Y', "FERTYEAR"}, RefusedCase{14, ' ', "PERIOD"},
                      RefusedCase{15, 'A', "FERTCODE"}, RefusedCase{18, '-', "UNITS"},
                      RefusedCase{20, ' ', "N"}, RefusedCase{26, '.', "P"},
                      RefusedCase{28, 'k', "K"}, RefusedCase{39, ' ', "QUANTITY"},
                      RefusedCase{40, 'B', "CONTAINER"}, RefusedCase{41, 'F', "USE"},
                      RefusedCase{42, 'n', "PESTICIDE"}, RefusedCase{43, ' ', "COUNTY"},
                      RefusedCase{46, 'T', "TAXCODE"}));

TEST_F(StdRecordTest, ALineOfAnotherLengthIsRefused) {
    // Lengths 45 and 47 lie just beside the valid 46; the third text is a heading of a
    // comma-separated file.
    for (const QString& line : {exampleLine.left(45), exampleLine + u' ',
                                QStringLiteral("Code,Units,-,N,-,P,-,K,Quantity")}) {
        try {
            ReadStdRecords(*data, {exampleLine, line}, QStringLiteral("0S1001"));
            // ADD_FAILURE records the failure and goes on, so the remaining lines are still tried.
            ADD_FAILURE() << "taken: " << line.toStdString();
        } catch (const store::Error& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Line 2: a record is 46 or 175 characters long, this line "
                                     "has %1")
                          .arg(line.size()));
        }
    }
    EXPECT_EQ(sales().recordCount(), 0);
}

TEST_F(StdRecordTest, TheImportIsSavedToTheSalesFile) {
    ReadStdRecords(*data, {exampleLine}, QStringLiteral("0S1001"));
    EXPECT_FALSE(sales().hasChanges());
    // The first data set is released before the folder is opened again, so the sale found
    // afterwards must have come from the saved file.
    data.reset();
    auto again = start();
    ASSERT_EQ(again->UFTRS.recordCount(), 1);
    EXPECT_EQ(again->UFTRS.text(u"GRADE"), QStringLiteral("10-10-10"));
}

TEST_F(StdRecordTest, TheLinesOfTheViewFollowItsOrder) {
    SalesRecord second = exampleSale();
    second.COUNTY = QStringLiteral("079");
    // The sale of county 079 is appended first but comes out second: the lines follow the order of
    // the table's view, not the order of appending.
    AppendSalesRecords(sales(), {second, exampleSale()});
    const QStringList lines = StdRecordLines(sales(), false);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], exampleLine);
    // The line ends with county 079 and tax code 1.
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("0791")));
}

} // namespace
