// The tonnage report (sums, printed report and record file lines) over 100,000 and 1,000,000
// sales of one period, the summing alone with few and with many report rows, and the import
// of a 100,000-line fixed-width file. Run: <build>/bin/tonvale_rules_bench
#include "data/SalesRecord.h"
#include "data/TuData.h"
#include "ledger/Ledger.h"
#include "reports/ReportFile.h"
#include "reports/ReportRun.h"
#include "reports/StdRecord.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

// Also the factor that splits a key in saleOf(): the remainder picks the county, the quotient the
// nitrogen value.
constexpr int alabamaCounties = 67;

DataFolders foldersUnder(const QString& userParent) {
    return DataFolders::under(QStringLiteral(TONVALE_BENCH_SHARE_DIR), userParent);
}

// A sale of Alabama, period 01 of 1516, in one of `reportRows` counties, codes and grades.
SalesRecord saleOf(int i, int reportRows) {
    // The multiplier shares no factor with 300 or 30000, so that many sales in a row meet every
    // key once: with 300 rows, sales 0, 1 and 2 get keys 0, 119 and 238. The product is taken in
    // 64 bits because sale 999,999 would overflow an int.
    const int key = int((qint64(i) * 7919) % reportRows);
    // Pads with zeros on the left, 7 in width 3 giving "007"; a longer number is not cut.
    const auto digits = [](int value, int width) {
        return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
    };
    SalesRecord sale;
    sale.StoreID = QStringLiteral("0S1001");
    sale.SHIPPERID = QStringLiteral("123456");
    sale.STATE = QStringLiteral("AL");
    sale.FERTYEAR = QStringLiteral("1516");
    sale.PERIOD = QStringLiteral("01");
    sale.FERTCODE = key % 3 ? QStringLiteral("245") : QStringLiteral("000");
    sale.UNITS = QStringLiteral("1");
    // Quotient and remainder by 67 together tell keys apart while they stay below 67,000. Key 299
    // gives N "004", K "050", grade "00-10-05" and county "063".
    sale.N = digits(key / alabamaCounties % 1000, 3);
    sale.P = QStringLiteral("100");
    sale.K = digits(key % 2 * 50, 3);
    sale.GRADE = sale.N.left(2) + QStringLiteral("-10-") + sale.K.left(2);
    // Runs from 1500 to 101499, then repeats, so it always fits the nine digits.
    sale.QUANTITY = digits(1500 + i % 100000, 9);
    // Container and use follow the sale, not the key. With 300 or 30000 rows, both multiples of 6,
    // sales of one key still share them, so they add no further combinations.
    sale.CONTAINER = QString::number(1 + i % 3);
    sale.USE = QString::number(1 + i % 2);
    sale.PESTICIDE = QStringLiteral("1");
    sale.COUNTY = digits(1 + 2 * (key % alabamaCounties), 3);
    sale.TAXCODE = QStringLiteral("1");
    sale.CUSTOMMIX =
        sale.FERTCODE == QLatin1String("000") ? QStringLiteral("2") : QStringLiteral("1");
    sale.SECONDARY = QStringLiteral("1");
    return sale;
}

// A data module over a user folder holding `rows` sales, made once for each size.
struct SalesFolder {
    // Declared before the data module, so the module is destroyed while its folder still exists.
    QTemporaryDir dir;
    std::unique_ptr<TuData> data;

    SalesFolder(int rows, int reportRows) {
        data = std::make_unique<TuData>(foldersUnder(dir.path()));
        std::vector<SalesRecord> sales;
        sales.reserve(size_t(rows));
        for (int i = 0; i < rows; ++i)
            sales.push_back(saleOf(i, reportRows));
        AppendSalesRecords(data->UFTRS, sales);
    }
};

// The period of every sale.
Period julyOf(const TuData& data) {
    // The four values must match what saleOf() writes, and the result is dereferenced, so a period
    // has to be found for them.
    return *PeriodOf(data, QStringLiteral("0S1001"), QStringLiteral("AL"), QStringLiteral("1516"),
                     QStringLiteral("01"));
}

TuData& dataWith(int rows, int reportRows) {
    // Benchmarks asking for the same two numbers share one module, so none of them may change its
    // sales. The entries are never erased, which keeps the returned reference good.
    static std::map<std::pair<int, int>, std::unique_ptr<SalesFolder>> folders;
    auto& folder = folders[{rows, reportRows}];
    if (!folder)
        folder = std::make_unique<SalesFolder>(rows, reportRows);
    return *folder->data;
}

void BM_TonnageReportFixedWidth(benchmark::State& state) {
    // Fetched ahead of the loop, so building the ledger is not timed.
    TuData& data = dataWith(int(state.range(0)), int(state.range(1)));
    qsizetype reportLines = 0;
    for (auto _ : state) {
        TonnageReportOutput output =
            MakeTonnageReport(data, julyOf(data), RecordFileFormat::FixedWidth, false);
        reportLines = output.reportLines.size();
        benchmark::DoNotOptimize(output.fileBytes.size());
    }
    state.counters["report lines"] = double(reportLines);
    // Counts sales rather than reports, so the rates of the two ledger sizes can be compared
    // directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TonnageReportFixedWidth)
    ->ArgNames({"sales", "keys"})
    ->Args({100000, 300})
    ->Args({1000000, 300})
    ->Unit(benchmark::kMillisecond);

void BM_TonnageReportCommaSeparated(benchmark::State& state) {
    TuData& data = dataWith(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        TonnageReportOutput output =
            MakeTonnageReport(data, julyOf(data), RecordFileFormat::CommaSeparated, false);
        benchmark::DoNotOptimize(output.fileBytes.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TonnageReportCommaSeparated)
    ->ArgNames({"sales", "keys"})
    ->Args({100000, 300})
    ->Unit(benchmark::kMillisecond);

// The cost of summing a sale does not depend on how many report rows there are.
void BM_SumTonnage(benchmark::State& state) {
    TuData& data = dataWith(int(state.range(0)), int(state.range(1)));
    // Looked up once outside the loop, unlike in the report benchmarks, so that only the summing
    // is timed.
    const Period july = julyOf(data);
    for (auto _ : state) {
        const PeriodSums sums = Ledger(data).sums(july);
        benchmark::DoNotOptimize(sums.tonnage.rows().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The same number of sales falls on 300 keys, about 333 to a key, and then on 30,000, three or
// four to a key.
BENCHMARK(BM_SumTonnage)
    ->ArgNames({"sales", "keys"})
    ->Args({100000, 300})
    ->Args({100000, 30000})
    ->Unit(benchmark::kMillisecond);

// A fixed-width file of 100,000 sales, written once.
const QString& fixedWidthFile() {
    // Static, because the folder is deleted with this object and the file must last through the
    // benchmark.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("AL0116123456.txt"));
        QStringList lines;
        TuData& data = dataWith(100000, 300);
        lines = StdRecordLines(data.UFTRS, false);
        WriteReportFile(file, lines);
        return file;
    }();
    return path;
}

// Reading the file's lines, converting them, appending them and saving the sales table.
void BM_ImportFixedWidthFile(benchmark::State& state) {
    const QString file = fixedWidthFile();
    for (auto _ : state) {
        // Each round imports into a fresh user folder, so no round finds the sales of the one
        // before. Making the module is kept out of the time.
        state.PauseTiming();
        QTemporaryDir userParent;
        auto data = std::make_unique<TuData>(foldersUnder(userParent.path()));
        state.ResumeTiming();

        ReadStdRecords(*data, ReadReportFileLines(file), QStringLiteral("0S1001"));

        state.PauseTiming();
        benchmark::DoNotOptimize(data->UFTRS.recordCount());
        // Destroyed by hand while the clock is stopped, and before its folder is removed at the
        // end of the round.
        data.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
// The round count is fixed at five, since each round also needs an untimed set-up of its own.
BENCHMARK(BM_ImportFixedWidthFile)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
