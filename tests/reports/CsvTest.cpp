/*
 * Checks the CSV form of sales reports in both directions: single values and lines as they are
 * written, and whole files as ReadCsvReport takes them into the sales table. The short layout
 * leaves state, year, period and shipper to the file name, while the long layout has them in each
 * line and falls back on the name where they are empty. Most tests read lines into the fixture's
 * table and compare the stored records, some write them out again to compare the text. Refused
 * files must leave the table empty.
 */
#include "data/SalesRecord.h"
#include "reports/CsvFormat.h"
#include "reports/CsvReader.h"
#include "store/Error.h"
#include "tests/rules/RulesFixture.h"
#include "tests/support/SampleSale.h"

#include <gtest/gtest.h>

namespace {

// A stored text, the number of its digits that stand after the decimal point, and the CSV text
// expected for it, comma included.
struct ValueCase {
    const char* text;
    int decimals;
    const char* value;
};

class CsvValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(CsvValueTest, WritesThePlainValueAndItsComma) {
    EXPECT_EQ(CsvValue(QString::fromUtf8(GetParam().text), GetParam().decimals),
              QString::fromUtf8(GetParam().value));
}

// The same digits give different values by their decimals: 0050 is 0.05 with three and 0.5 with
// two. With no decimals the text is kept, so county 077 does not lose its zero. Blank text gives
// just the comma, not 0. Outer spaces are dropped, and a comma inside puts the value in quotes,
// while quotes inside alone do not.
INSTANTIATE_TEST_SUITE_P(
    Values, CsvValueTest,
    ::testing::Values(ValueCase{"000012500", 3, "12.5,"}, ValueCase{"100", 1, "10,"},
                      ValueCase{"000", 1, "0,"}, ValueCase{"105", 1, "10.5,"},
                      ValueCase{"0050", 3, "0.05,"}, ValueCase{"0050", 2, "0.5,"},
                      ValueCase{"5", 3, "0.005,"}, ValueCase{"077", 0, "077,"},
                      ValueCase{"", 0, ","}, ValueCase{"  ", 2, ","},
                      ValueCase{" Smith, Jones & Co ", 0, "\"Smith, Jones & Co\","},
                      ValueCase{"O'Neil \"Farms\"", 0, "O'Neil \"Farms\","},
                      ValueCase{"Großhandel", 0, "Großhandel,"}));

// Fourteen values, each ended by a comma. The empty ones stand under the "-" columns of the
// header; of the two 12.5 the first is K and the second the quantity.
const QString exampleLine = QStringLiteral("245,1,,10,,5,,12.5,12.5,2,1,1,077,1,");
const QString shortHeader =
    QStringLiteral("Code,Units,-,N,-,P,-,K,Quantity,Container,Use,Pesticide,County,Tax Code");

// The record behind exampleLine. K is held in tenths, so 125 is written as 12.5, and the quantity
// in thousandths. GRADE has no column in the line, so here it may differ from what reading makes
// of it.
SalesRecord exampleSale() {
    SalesRecord sale = SampleSale();
    sale.FERTCODE = QStringLiteral("245");
    sale.P = QStringLiteral("050");
    sale.K = QStringLiteral("125");
    sale.GRADE = QStringLiteral("10-5-12");
    sale.QUANTITY = QStringLiteral("000012500");
    sale.CUSTOMMIX = QStringLiteral("1");
    sale.SECONDARY = QStringLiteral("1");
    // These four are stored with three digits and the six below with four; the width matters,
    // since the tests compare the texts.
    for (SalesField f : {SalesField::CA, SalesField::MG, SalesField::S, SalesField::CL})
        sale[f] = QStringLiteral("000");
    for (SalesField f : {SalesField::B, SalesField::CU, SalesField::FE, SalesField::MN,
                         SalesField::ZN, SalesField::MO})
        sale[f] = QStringLiteral("0000");
    return sale;
}

// Fills what the short line has no room for: the firm that pays the tax and the secondary
// nutrients. The comma in the firm's name makes the writer quote it.
SalesRecord firmSale() {
    SalesRecord sale = exampleSale();
    sale.TAXCODE = QStringLiteral("2");
    sale.FIRMNAME = QStringLiteral("Smith, Jones & Co");
    sale.FIRMADDRESS = QStringLiteral("12 Main St");
    sale.FIRMCITY = QStringLiteral("Florence");
    sale.FIRMSTATE = QStringLiteral("AL");
    sale.FIRMZIPCODE = QStringLiteral("35630");
    sale.SECONDARY = QStringLiteral("2");
    sale.CA = QStringLiteral("020");
    sale.MG = QStringLiteral("015");
    // B and MO hold the same digits but differ in scale: B is written as 0.5 and MO as 0.05.
    sale.B = QStringLiteral("0050");
    sale.ZN = QStringLiteral("0025");
    sale.MO = QStringLiteral("0050");
    return sale;
}

class CsvTest : public RulesFixture {
protected:
    // Uses EXPECT_EQ because gtest's fatal assertions need a function that returns void; a wrong
    // count is reported and row 0 is read all the same.
    SalesRecord onlyRecord() {
        EXPECT_EQ(sales().recordCount(), 1);
        return SalesRecordOf(sales().rowAt(0));
    }
    // CsvLine takes a table row, not a record, so the sale is appended, written from the current
    // row and removed again. The table is then as before, and a test can go on to read the line
    // and find one record.
    QString lineOf(const SalesRecord& sale, bool longLayout) {
        AppendSalesRecord(sales(), sale);
        const QString line = CsvLine(sales().current(), longLayout);
        sales().remove();
        return line;
    }
};

TEST_F(CsvTest, TheShortLineOfASale) {
    EXPECT_EQ(lineOf(exampleSale(), false), exampleLine);
}

TEST_F(CsvTest, TheShortLineReadsBackWithItsGradeAsWritten) {
    ReadCsvReport(*data, QStringLiteral("AL0116123456"), {shortHeader, exampleLine},
                  QStringLiteral("0S1001"));
    // Reading builds the grade anew from N, P and K, so the 10-5-12 of the sale comes back as
    // 10-5-12.5; all other fields must be unchanged.
    SalesRecord expected = exampleSale();
    expected.GRADE = QStringLiteral("10-5-12.5");
    const SalesRecord read = onlyRecord();
    // Going field by field names the one that differs, which comparing whole records would not.
    for (int i = 0; i < salesFieldCount; ++i)
        EXPECT_EQ(read[SalesField(i)], expected[SalesField(i)])
            << SalesFieldName(SalesField(i)).toStdString();
    EXPECT_EQ(CsvLine(sales().rowAt(0), false), exampleLine);
}

TEST_F(CsvTest, TheLongLineRoundTripsWithQuotedFirmName) {
    const QString line = lineOf(firmSale(), true);
    // The long line puts shipper, state, year and period before the values that start the short
    // line.
    EXPECT_TRUE(line.startsWith(QStringLiteral("123456,AL,1516,01,245,1,,10,,5,,12.5,")));
    EXPECT_TRUE(line.contains(QStringLiteral(",\"Smith, Jones & Co\",12 Main St,")));
    EXPECT_TRUE(line.endsWith(QStringLiteral(",0.5,0,0,0,0.25,0.05,")));

    // Without a header the file is in the long layout; its values beat the file name's.
    ReadCsvReport(*data, QStringLiteral("GA0217999999"), {line}, QStringLiteral("0S1001"));
    SalesRecord expected = firmSale();
    expected.GRADE = QStringLiteral("10-5-12.5");
    const SalesRecord read = onlyRecord();
    for (int i = 0; i < salesFieldCount; ++i)
        EXPECT_EQ(read[SalesField(i)], expected[SalesField(i)])
            << SalesFieldName(SalesField(i)).toStdString();
}

// The four leading commas leave shipper, state, year and period empty, so they come from
// GA0217999999: state GA, period 02, year 17, which is stored as 1617, and shipper 999999.
TEST_F(CsvTest, TheLongHeaderIsSkippedAndEmptyLeadingValuesComeFromTheFileName) {
    ReadCsvReport(*data, QStringLiteral("GA0217999999"),
                  {CsvHeaderLine(true), QStringLiteral(",,,,") + exampleLine},
                  QStringLiteral("0S1001"));
    const SalesRecord read = onlyRecord();
    EXPECT_EQ(read.SHIPPERID, QStringLiteral("999999"));
    EXPECT_EQ(read.STATE, QStringLiteral("GA"));
    EXPECT_EQ(read.FERTYEAR, QStringLiteral("1617"));
    EXPECT_EQ(read.PERIOD, QStringLiteral("02"));
    EXPECT_EQ(read.FERTCODE, QStringLiteral("245"));
    // Long-layout lines carry their own flags: these ones gave none.
    EXPECT_EQ(read.SECONDARY, QString());
    // The same code 245 gives CUSTOMMIX 1 in the short layout, where the flag is worked out from
    // the code; here the empty value stays empty.
    EXPECT_EQ(read.CUSTOMMIX, QString());
}

TEST_F(CsvTest, ALineWithoutItsLastCommaGivesTheSameRecord) {
    ReadCsvReport(*data, QStringLiteral("AL0116123456"), {shortHeader, exampleLine},
                  QStringLiteral("0S1001"));
    const SalesRecord withComma = onlyRecord();
    // Takes out the first reading, so that onlyRecord() finds a single row again after the second.
    sales().remove();
    ReadCsvReport(*data, QStringLiteral("AL0116123456"), {shortHeader, exampleLine.chopped(1)},
                  QStringLiteral("0S1001"));
    EXPECT_TRUE(onlyRecord() == withComma);
}

// Eight commas come before 2.5, which makes it the ninth value, the quantity; all others are
// empty.
TEST_F(CsvTest, EmptyValuesTakeTheirDefaults) {
    ReadCsvReport(*data, QStringLiteral("AL0116123456"),
                  {shortHeader, QStringLiteral(",,,,,,,,2.5,,,,,,")}, QStringLiteral("0S1001"));
    const SalesRecord read = onlyRecord();
    EXPECT_EQ(read.FERTCODE, QStringLiteral("000"));
    EXPECT_EQ(read.UNITS, QStringLiteral("1"));
    EXPECT_EQ(read.N, QStringLiteral("000"));
    EXPECT_EQ(read.QUANTITY, QStringLiteral("000002500"));
    EXPECT_EQ(read.CONTAINER, QStringLiteral("2"));
    EXPECT_EQ(read.USE, QStringLiteral("1"));
    EXPECT_EQ(read.PESTICIDE, QStringLiteral("1"));
    EXPECT_EQ(read.COUNTY, QStringLiteral("000"));
    EXPECT_EQ(read.TAXCODE, QStringLiteral("1"));
    EXPECT_EQ(read.CUSTOMMIX, QStringLiteral("2"));
    // The grade joins the values as the line gives them, so three empty ones leave just the
    // hyphens, although N is stored as 000.
    EXPECT_EQ(read.GRADE, QStringLiteral("--"));
}

// The quantity is the one value of the short line without a default: a sale without an amount
// stops the import.
TEST_F(CsvTest, AnEmptyQuantityIsRefused) {
    EXPECT_THROW(ReadCsvReport(*data, QStringLiteral("AL0116123456"),
                               {shortHeader, QStringLiteral(",,,,,,,,,,,,,,")}, {}),
                 store::Error);
    EXPECT_EQ(sales().recordCount(), 0);
}

struct MixCase {
    const char* code;
    const char* customMix;
};

// Adds the parameter to CsvTest, which is a gtest fixture already, to keep its table and
// onlyRecord().
class CsvCustomMixTest : public CsvTest, public ::testing::WithParamInterface<MixCase> {};

TEST_P(CsvCustomMixTest, IsTheCodeOfNoMaterial) {
    // mid(3) cuts the code 245 off the example line, and the code of the case takes its place.
    ReadCsvReport(*data, QStringLiteral("AL0116123456"),
                  {shortHeader, QString::fromLatin1(GetParam().code) + exampleLine.mid(3)},
                  QStringLiteral("0S1001"));
    EXPECT_EQ(onlyRecord().CUSTOMMIX, QString::fromLatin1(GetParam().customMix));
}

// A code of zero, with or without its leading zeros, gives 2; any other code here gives 1.
INSTANTIATE_TEST_SUITE_P(Codes, CsvCustomMixTest,
                         ::testing::Values(MixCase{"000", "2"}, MixCase{"0", "2"},
                                           MixCase{"245", "1"}, MixCase{"1", "1"}));

// A comma ends a value rather than starting the next: "d," gives no empty value after d, while the
// two commas before d do give one. An empty line has no values at all, not one empty value.
TEST(CsvValuesOf, SplitsOutsideQuotesAndDropsTheQuotes) {
    EXPECT_EQ(CsvValuesOf(u"a,\"b, c\",,d,"), QStringList({"a", "b, c", "", "d"}));
    EXPECT_EQ(CsvValuesOf(u"a,b"), QStringList({"a", "b"}));
    EXPECT_EQ(CsvValuesOf(u""), QStringList());
}

// The short lines say nothing of state, period, year or shipper, so both rows must have them from
// the name: AL, 01, 16 as 1516, and 123456.
TEST_F(CsvTest, TheFileNameGivesEveryShortRecordItsPeriod) {
    ReadCsvReport(*data, QStringLiteral("AL0116123456"), {shortHeader, exampleLine, exampleLine},
                  QStringLiteral("0S1001"));
    ASSERT_EQ(sales().recordCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const store::RowRef row = sales().rowAt(i);
        EXPECT_EQ(row.text(u"STATE"), QStringLiteral("AL"));
        EXPECT_EQ(row.text(u"PERIOD"), QStringLiteral("01"));
        EXPECT_EQ(row.text(u"FERTYEAR"), QStringLiteral("1516"));
        EXPECT_EQ(row.text(u"SHIPPERID"), QStringLiteral("123456"));
    }
}

TEST_F(CsvTest, AFailingLineAppendsNothingAndIsNamed) {
    const QString bad = QStringLiteral("245,1,,1a.5,,5,,12.5,12.5,2,1,1,077,1,");
    // Caught by hand instead of with EXPECT_THROW, so that the message can be compared.
    try {
        ReadCsvReport(*data, QStringLiteral("AL0116123456"),
                      {shortHeader, exampleLine, bad, exampleLine}, QStringLiteral("0S1001"));
        FAIL() << "the line was taken";
    } catch (const store::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Line 3: value 4 (N): \"1a.5\" is not a number"));
    }
    EXPECT_EQ(sales().recordCount(), 0);
}

// The blank line before the header must not keep the header from being recognised; row 0 holding N
// as 100, the stored form of 10, shows that a sale came first. A line of spaces counts as blank
// too.
TEST_F(CsvTest, BlankLinesAreNotSales) {
    ReadCsvReport(
        *data, QStringLiteral("AL0116123456"),
        {QString(), shortHeader, exampleLine, QStringLiteral("  "), exampleLine, QString()},
        QStringLiteral("0S1001"));
    EXPECT_EQ(sales().recordCount(), 2);
    EXPECT_EQ(sales().rowAt(0).text(u"N"), QStringLiteral("100"));
}

TEST_F(CsvTest, AFileWithoutLinesIsRefused) {
    EXPECT_THROW(ReadCsvReport(*data, QStringLiteral("AL0116123456"), {}, {}), store::Error);
    EXPECT_EQ(sales().recordCount(), 0);
}

TEST_F(CsvTest, TheWrittenFileReadsBackToTheSameFile) {
    const QStringList file = testDataLines("AL0116123456.csv");
    ReadCsvReport(*data, QStringLiteral("AL0116123456"), file, QStringLiteral("0S1001"));
    EXPECT_EQ(CsvFileLines(sales()), file);
    // The first data module is closed before a new one is started, so the five sales counted next
    // are those that were saved.
    data.reset();
    auto again = start();
    EXPECT_EQ(again->UFTRS.recordCount(), 5);
}

} // namespace
