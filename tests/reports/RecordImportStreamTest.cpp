/*
 * Feeds the fixed-width and the comma-separated reader a generated file of 20000 lines and checks
 * that it is taken line by line. A line source that counts what it hands out stands in for the
 * file, so the tests can tell how far a reader went as well as what it appended. The test
 * parameter picks the reader together with lines in its format, and both tests run for both
 * formats. One test reads to the end; the other puts a bad line near the end and checks that the
 * sales table is left as it was.
 */
#include "reports/CsvReader.h"
#include "reports/ReportFile.h"
#include "reports/StdRecord.h"
#include "store/Error.h"
#include "tests/data/DataFixture.h"
#include "tests/support/SampleSale.h"

#include <gtest/gtest.h>

namespace {

const QString storeId = QStringLiteral("0S1001");
const QString stdLine = QStringLiteral("123456AL1516012451 100 100 1000000125002110771");
const QString csvHeader =
    QStringLiteral("Code,Units,-,N,-,P,-,K,Quantity,Container,Use,Pesticide,County,Tax Code");
const QString csvLine = QStringLiteral("245,1,,10,,10,,10,12.5,2,1,1,077,1,");

// The lines of a long file handed one at a time, one of them refused, counting how many the
// reader asked for.
class CountedLines : public ReportLines {
public:
    CountedLines(QString first, QString line, qsizetype total, qsizetype refusedAt)
        : m_first(std::move(first)), m_line(std::move(line)), m_total(total),
          m_refusedAt(refusedAt) {}
    // The count goes up before it is compared, so lines are numbered from 1 as in the readers'
    // messages. At the end the count stays as it is, so asking again after the last line does not
    // show in read().
    bool next(QString& line) override {
        if (m_read == m_total)
            return false;
        ++m_read;
        if (m_read == m_refusedAt)
            line = QStringLiteral("refused");
        else
            line = m_read == 1 && !m_first.isEmpty() ? m_first : m_line;
        return true;
    }
    qsizetype read() const { return m_read; }

private:
    QString m_first; // a header line, when not empty
    QString m_line;
    qsizetype m_total;
    qsizetype m_refusedAt; // 0: none
    qsizetype m_read = 0;
};

struct StreamCase {
    const char* name;
    bool csv;
};

class RecordImportStreamTest : public DataFixture,
                               public ::testing::WithParamInterface<StreamCase> {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        data = start();
    }
    // The lines come in by reference, so the caller can still ask how many were read after the
    // reader has thrown.
    int import(CountedLines& lines) {
        return GetParam().csv ? ReadCsvReport(*data, QStringLiteral("AL0116123456"), lines, storeId)
                              : ReadStdRecords(*data, lines, storeId);
    }
    CountedLines lines(qsizetype total, qsizetype refusedAt) {
        return GetParam().csv ? CountedLines(csvHeader, csvLine, total, refusedAt)
                              : CountedLines({}, stdLine, total, refusedAt);
    }
    std::unique_ptr<TuData> data;
};

constexpr qsizetype fileLines = 20000;

TEST_P(RecordImportStreamTest, ReadsEveryLineOnceAndAppendsEveryRecord) {
    CountedLines file = lines(fileLines, 0);
    // The header takes one of the 20000 lines of the comma-separated file, which leaves 19999
    // records.
    const int records = GetParam().csv ? fileLines - 1 : fileLines;
    EXPECT_EQ(import(file), records);
    EXPECT_EQ(file.read(), fileLines);
    EXPECT_EQ(data->UFTRS.recordCount(), records);
}

TEST_P(RecordImportStreamTest, StopsAtTheRefusedLineAndTakesEveryRecordBackOut) {
    // A sale recorded before, saved as every recorded sale is.
    AppendSalesRecord(data->UFTRS, SampleSale());
    data->UFTRS.saveToFile();
    const qsizetype refusedAt = fileLines - 10;
    CountedLines file = lines(fileLines, refusedAt);
    try {
        import(file);
        FAIL() << "the refused line was taken";
    } catch (const store::Error& e) {
        // The number counts lines of the file and not records, so it is 19990 for both formats
        // although one of them starts with a header.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Line %1: ").arg(refusedAt)))
            << e.message().toStdString();
    }
    // The lines after the refused one are never read, and the sales before the import stay.
    EXPECT_EQ(file.read(), refusedAt);
    EXPECT_EQ(data->UFTRS.recordCount(), 1);
    // The count alone could be right with the wrong sale left, so the remaining row is compared
    // whole.
    EXPECT_EQ(SalesRecordOf(data->UFTRS.rowAt(0)), SampleSale());
}

INSTANTIATE_TEST_SUITE_P(Formats, RecordImportStreamTest,
                         ::testing::Values(StreamCase{"FixedWidth", false},
                                           StreamCase{"CommaSeparated", true}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
