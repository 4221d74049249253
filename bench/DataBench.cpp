// Start-up with the full reference data and 100,000 sales, a save after one more sale, and the
// ZIP code search that runs on every keystroke. Run: build/test/bin/tonvale_bench
// (the save runs last: it leaves the folder with more than 100,000 sales).
#include "data/TuData.h"
#include "store/FileNames.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int salesRows = 100000;

void appendSale(store::Table& sales, int i) {
    static const char* const states[] = {"AL", "GA", "FL"};
    sales.append();
    const auto set = [&](const char16_t* field, const QString& value) {
        sales.field(QStringView(field)).setText(value);
    };
    set(u"StoreID", QStringLiteral("0S10%1").arg(1 + i % 3, 2, 10, QLatin1Char('0')));
    set(u"GRADE", QStringLiteral("%1-%2-10").arg(i % 30).arg(i % 17));
    set(u"REFNUM", QStringLiteral("INV%1").arg(i));
    set(u"SHIPPERID", QStringLiteral("009126"));
    set(u"STATE", QString::fromLatin1(states[i % 3]));
    set(u"FERTYEAR", QStringLiteral("%1%2").arg(15 + i % 5).arg(16 + i % 5));
    set(u"PERIOD", QStringLiteral("%1").arg(1 + i % 12, 2, 10, QLatin1Char('0')));
    set(u"FERTCODE", QStringLiteral("000"));
    set(u"UNITS", QStringLiteral("1"));
    for (const char16_t* f : {u"N", u"P", u"K", u"CA", u"MG", u"S", u"CL"})
        set(f, QStringLiteral("100"));
    for (const char16_t* f : {u"B", u"CU", u"FE", u"MN", u"ZN", u"MO"})
        set(f, QStringLiteral("0005"));
    set(u"QUANTITY", QStringLiteral("%1").arg(1500 + i, 9, 10, QLatin1Char('0')));
    set(u"CONTAINER", QString::number(1 + i % 3));
    set(u"USE", QString::number(1 + i % 2));
    set(u"PESTICIDE", QStringLiteral("1"));
    set(u"COUNTY", QStringLiteral("%1").arg(1 + 2 * (i % 60), 3, 10, QLatin1Char('0')));
    set(u"TAXCODE", QStringLiteral("1"));
    set(u"CUSTOMMIX", QStringLiteral("2"));
    set(u"SECONDARY", QStringLiteral("1"));
    sales.post();
}

// A user folder holding 100,000 sales, made once for all benchmarks.
const QString& userParent() {
    static QTemporaryDir dir;
    static const bool made = [] {
        TuData data(DataFolders::under(QStringLiteral(TONVALE_BENCH_SHARE_DIR), dir.path()));
        data.UFTRS.disableControls();
        for (int i = 0; i < salesRows; ++i)
            appendSale(data.UFTRS, i);
        data.UFTRS.enableControls();
        data.UFTRS.saveToFile();
        return true;
    }();
    Q_UNUSED(made);
    static const QString path = dir.path();
    return path;
}

DataFolders folders() {
    return DataFolders::under(QStringLiteral(TONVALE_BENCH_SHARE_DIR), userParent());
}

void BM_StartUpWith100000Sales(benchmark::State& state) {
    const DataFolders where = folders();
    for (auto _ : state) {
        auto data = std::make_unique<TuData>(where);
        benchmark::DoNotOptimize(data->UFTRS.recordCount());
        state.PauseTiming();
        data.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpWith100000Sales)->Unit(benchmark::kMillisecond);

void BM_ZipPrefixLocate(benchmark::State& state) {
    TuData data(folders());
    const QStringList typed{QStringLiteral("3"),    QStringLiteral("35"),    QStringLiteral("356"),
                            QStringLiteral("3563"), QStringLiteral("35630"), QStringLiteral("9"),
                            QStringLiteral("981"),  QStringLiteral("0")};
    qsizetype i = 0;
    for (auto _ : state) {
        const bool found =
            data.ZipCodes.locate(QStringLiteral("ZIP"), typed[i++ % typed.size()], {true});
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ZipPrefixLocate)->Unit(benchmark::kMicrosecond);

void BM_SaveAfterOneMoreSale(benchmark::State& state) {
    TuData data(folders());
    int i = salesRows;
    for (auto _ : state) {
        appendSale(data.UFTRS, i++);
        data.UFTRS.saveToFile();
    }
    state.counters["rows"] = data.UFTRS.recordCount();
}
BENCHMARK(BM_SaveAfterOneMoreSale)->Unit(benchmark::kMillisecond);

} // namespace
