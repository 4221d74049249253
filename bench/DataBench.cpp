// Start-up with the full reference data and 100,000 sales, a save after one more sale beside
// its floor (one durable SQLite commit), a save after another program saved, and the ZIP code
// search that runs on every keystroke. Run: build/test/bin/tonvale_bench (the saves run
// last: they leave the folder with more than 100,000 sales).
#include "data/TuData.h"
#include "store/FileNames.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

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

// A filter change closes and opens the table: with its rows unchanged, the order holds.
void BM_ReopenUnchangedSalesTable(benchmark::State& state) {
    TuData data(folders());
    for (auto _ : state) {
        data.UFTRS.close();
        data.UFTRS.open();
        benchmark::DoNotOptimize(data.UFTRS.recordCount());
    }
}
BENCHMARK(BM_ReopenUnchangedSalesTable)->Unit(benchmark::kMillisecond);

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

// The floor of a save: one row committed durably by SQLite itself, in a table file of the
// same size, with the same connection settings.
void BM_FloorDurableOneRowCommit(benchmark::State& state) {
    QTemporaryDir dir;
    const QByteArray path = (dir.path() + QStringLiteral("/floor.db")).toUtf8();
    sqlite3* db = nullptr;
    sqlite3_open(path.constData(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE records(__row INTEGER PRIMARY KEY, data BLOB NOT NULL);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                 "WHERE i < 100000) INSERT INTO records(data) SELECT randomblob(130) FROM n",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    for (auto _ : state) {
        sqlite3_open(path.constData(), &db);
        sqlite3_exec(db,
                     "BEGIN IMMEDIATE; INSERT INTO records(data) VALUES(randomblob(130)); COMMIT",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_FloorDurableOneRowCommit)->Unit(benchmark::kMillisecond);

// A save after another program saved a sale to the same file: the save applies its own row
// and takes in the file's 100,000 rows.
void BM_SaveAfterAnotherProgramSaved(benchmark::State& state) {
    TuData mine(folders());
    TuData other(folders());
    int i = 2 * salesRows;
    for (auto _ : state) {
        state.PauseTiming();
        appendSale(other.UFTRS, i++);
        other.UFTRS.saveToFile();
        state.ResumeTiming();
        appendSale(mine.UFTRS, i++);
        mine.UFTRS.saveToFile();
    }
    state.counters["rows"] = mine.UFTRS.recordCount();
}
BENCHMARK(BM_SaveAfterAnotherProgramSaved)->Unit(benchmark::kMillisecond);

} // namespace
