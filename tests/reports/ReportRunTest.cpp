/*
 * Checks MakeTonnageReport, which turns the sales of one period into report lines, a Report table
 * and the contents of a record file. Sales get into the sales table either by importing sample
 * lines through ReadStdRecords or by appending altered records directly. The period passed in, not
 * the filter or cursor of the sales table, decides which sales count. The file contents come back
 * inside the output, or go piece by piece to a callback when one is given.
 */
#include "reports/ReportRun.h"

#include "data/SalesRecord.h"
#include "reports/CsvReader.h"
#include "reports/ReportFile.h"
#include "reports/StdRecord.h"
#include "rules/Period.h"
#include "store/Error.h"
#include "tests/rules/RulesFixture.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class ReportRunTest : public RulesFixture {
protected:
    void importPeriod() {
        ReadStdRecords(*data, testDataLines("AL0116123456.txt"), QStringLiteral("0S1001"));
    }
    QString reportFile() const { return userFile(QStringLiteral("Report.CDS")); }
    // The period of the file's sales, or another month of the store in Alabama.
    Period period(const char* code = "01") const {
        // The result is dereferenced unchecked, so a code must name a period that PeriodOf can
        // find for this store, state and year.
        return *PeriodOf(*data, QStringLiteral("0S1001"), QStringLiteral("AL"),
                         QStringLiteral("1516"), QString::fromLatin1(code));
    }
};

TEST_F(ReportRunTest, ReportsThePeriodAndGivesItsFixedWidthLines) {
    importPeriod();
    const TonnageReportOutput output =
        MakeTonnageReport(*data, period(), RecordFileFormat::FixedWidth, false);
    EXPECT_EQ(output.reportLines, testDataLines("AL0116123456.report.txt"));
    // With the optional part left out, the lines written equal the lines imported, so import and
    // report form a round trip.
    EXPECT_EQ(output.fileLines(), testDataLines("AL0116123456.txt"));
    EXPECT_EQ(output.saleCount(), 5);
}

TEST_F(ReportRunTest, TheReportTableIsWrittenAndMadeAnewEachTime) {
    importPeriod();
    MakeTonnageReport(*data, period(), RecordFileFormat::FixedWidth, false);
    // The report leaves its table closed, so the table has to be opened before its rows are
    // counted or read.
    EXPECT_FALSE(data->Report.active());
    ASSERT_TRUE(QFileInfo::exists(reportFile()));
    data->Report.open();
    EXPECT_EQ(data->Report.recordCount(), 4);
    EXPECT_EQ(data->Report.rowAt(2).text(u"Grade"), QStringLiteral("  0-46-0"));
    EXPECT_EQ(data->Report.rowAt(2).toDouble(u"Total"), 123456.7);

    // Code 02 has no sales, so zero rows afterwards show that the four rows of the first run were
    // replaced rather than added to.
    MakeTonnageReport(*data, period("02"), RecordFileFormat::FixedWidth, false);
    data->Report.open();
    EXPECT_EQ(data->Report.recordCount(), 0);
}

// The window's grid may show part of the period, its cursor on a sale: the report is the
// period's, and the grid keeps what it shows.
TEST_F(ReportRunTest, TheReportIsThePeriodsWhateverTheSalesTableShows) {
    importPeriod();
    const QString filter = QStringLiteral("COUNTY=") + store::Filter::quoted(QStringLiteral("077"));
    sales().setFilter(filter);
    sales().setFiltered(true);
    sales().last();
    const int shown = sales().recordCount();
    // Guards the test itself: if the filter let all five sales through, a report built from the
    // shown rows would pass as well.
    ASSERT_LT(shown, 5);
    const TonnageReportOutput output =
        MakeTonnageReport(*data, period(), RecordFileFormat::FixedWidth, false);
    EXPECT_EQ(output.reportLines, testDataLines("AL0116123456.report.txt"));
    EXPECT_EQ(output.saleCount(), 5);
    EXPECT_EQ(sales().filter(), filter);
    EXPECT_EQ(sales().recordCount(), shown);
    // The cursor was put on the last shown row and record numbers start at 1, so an undisturbed
    // cursor still gives the shown count.
    EXPECT_EQ(sales().recNo(), shown);
}

TEST_F(ReportRunTest, TheOptionalViewWritesFullLines) {
    importPeriod();
    const TonnageReportOutput output =
        MakeTonnageReport(*data, period(), RecordFileFormat::FixedWidth, true);
    ASSERT_EQ(output.fileLines().size(), 5);
    for (const QString& line : output.fileLines())
        EXPECT_EQ(line.size(), stdFullLength);
}

TEST_F(ReportRunTest, TheCommaSeparatedFileHasTheShortHeaderAndLines) {
    importPeriod();
    const TonnageReportOutput output =
        MakeTonnageReport(*data, period(), RecordFileFormat::CommaSeparated, false);
    EXPECT_EQ(output.reportLines, testDataLines("AL0116123456.report.txt"));
    EXPECT_EQ(output.fileLines(), testDataLines("AL0116123456.csv"));
}

TEST_F(ReportRunTest, StoredGradeTextsDoNotSplitARow) {
    SalesRecord sale = StdRecordOf(testDataLines("AL0116123456.txt")[1], QStringLiteral("0S1001"));
    AppendSalesRecord(sales(), sale);
    // Only the stored grade text differs between the two records; nutrients and quantity are the
    // same. Grouping by that text would give two rows, while a single row holds twice the
    // quantity, the 25.00 checked below.
    sale.GRADE = QStringLiteral("10-10-10 X");
    AppendSalesRecord(sales(), sale);
    const TonnageReportOutput output =
        MakeTonnageReport(*data, period(), RecordFileFormat::FixedWidth, false);
    ASSERT_EQ(output.reportLines.size(), 6);
    EXPECT_EQ(output.reportLines[3].mid(17, 9), QStringLiteral("    25.00"));
}

TEST_F(ReportRunTest, APeriodWithoutSalesGivesTheTotalsAndNoLines) {
    importPeriod();
    const TonnageReportOutput output =
        MakeTonnageReport(*data, period("02"), RecordFileFormat::FixedWidth, false);
    EXPECT_EQ(output.reportLines.size(), 2);
    EXPECT_TRUE(output.fileLines().isEmpty());
    EXPECT_EQ(output.saleCount(), 0);
}

TEST_F(ReportRunTest, AQuantityThatIsNotANumberStopsTheReport) {
    SalesRecord sale = StdRecordOf(testDataLines("AL0116123456.txt")[0], QStringLiteral("0S1001"));
    // Set on the parsed record because StdRecordOf itself refuses a non-digit in the quantity
    // columns. The bad text therefore reaches the report through the table.
    sale.QUANTITY = QStringLiteral("1a5");
    AppendSalesRecord(sales(), sale);
    try {
        MakeTonnageReport(*data, period(), RecordFileFormat::FixedWidth, false);
        FAIL() << "no failure";
    } catch (const store::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'1a5' is not a valid floating point value"));
    }
}

// Written out as it is made, a file larger than the pieces it goes out in has the bytes the
// report would have held, and the report holds none of them.
TEST_F(ReportRunTest, AFileWrittenAsItIsMadeHasTheBytesOfOneHeldWhole) {
    QStringList lines;
    // Ten thousand copies of the five sample lines make 50000 sales. At 46 characters a line that
    // is at least 2.3 million bytes, so the file goes out in several pieces.
    for (int copy = 0; copy < 10000; ++copy)
        lines += testDataLines("AL0116123456.txt");
    ReportLineList ledger(lines);
    ReadStdRecords(*data, ledger, QStringLiteral("0S1001"));
    for (const auto& [format, withOptional] :
         {std::pair{RecordFileFormat::FixedWidth, false},
          std::pair{RecordFileFormat::FixedWidth, true},
          std::pair{RecordFileFormat::CommaSeparated, false}}) {
        const TonnageReportOutput whole = MakeTonnageReport(*data, period(), format, withOptional);
        QByteArray written;
        int pieces = 0;
        const TonnageReportOutput streamed =
            MakeTonnageReport(*data, period(), format, withOptional, [&](QByteArrayView piece) {
                // A piece is a view that owns no bytes, so its content is copied before the
                // callback returns.
                written += piece;
                ++pieces;
            });
        EXPECT_EQ(written, whole.fileBytes);
        EXPECT_GT(pieces, 1);
        EXPECT_TRUE(streamed.fileBytes.isEmpty());
        EXPECT_EQ(streamed.reportLines, whole.reportLines);
        EXPECT_EQ(streamed.saleCount(), 50000);
    }
}

} // namespace
