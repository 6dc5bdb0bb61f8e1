// Loading a query of 100,000 rows into a grid (LoadGridBySQL: the query
// opened as a recordset, then LoadGridByRs), against the raw query (the same
// recordset opened and every value read); prints the ratio of the two.
#include "BenchTable.h"
#include "RatioReporter.h"

#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSupport.h"

#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>

using platform::db::DbGate11;

namespace {

using bench::kBenchCols;
using bench::kBenchColumns;
using bench::kBenchQuery;

// The table main made, for the benchmark functions.
const bench::BenchTable* gTable = nullptr;

// Reads the whole table once untimed, so the first benchmark does not pay
// alone for the state the table's making left behind (page cache, heap).
void WarmUp() {
    DbGate11 db;
    gTable->Open(db);
    auto rs = db.OpenRs(kBenchQuery);
    for (; rs && !rs->Eof(); rs->MoveNext())
        benchmark::DoNotOptimize(rs->Value(0));
}

// Opens the query at every iteration and hands each value to `read`.
template <typename Read>
void TimeQuery(benchmark::State& state, Read read) {
    DbGate11 db;
    gTable->Open(db);
    for (auto _ : state) {
        auto rs = db.OpenRs(kBenchQuery);
        long long checksum = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            for (int i = 0; i < kBenchCols; ++i)
                checksum += read(rs->Value(i));
        }
        benchmark::DoNotOptimize(checksum);
    }
}

void RawQuery(benchmark::State& state) {
    TimeQuery(state, [](const QVariant& value) { return value.typeId(); });
}

// The raw query plus the cell texts of every value: what a load must do at
// the least before the grid stores anything.
void RawQueryWithCellTexts(benchmark::State& state) {
    TimeQuery(state, [](const QVariant& value) { return mdlGridEx::support::CellText(value).size(); });
}

void LoadGridByRs(benchmark::State& state) {
    DbGate11 db;
    gTable->Open(db);
    platform::grid::GridControl grid;
    grid.SetCols(kBenchCols + 1);
    grid.SetFixedCols(1);
    grid.SetRows(1);
    grid.SetFixedRows(1);
    for (int col = 1; col <= kBenchCols; ++col)
        grid.SetColKey(col, QString::fromLatin1(kBenchColumns[col - 1]));
    for (auto _ : state) {
        auto rs = db.OpenRs(kBenchQuery);
        mdlGridEx::LoadGridByRs(grid, *rs, true, 0, true);
        benchmark::DoNotOptimize(grid.Rows());
    }
}

BENCHMARK(RawQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(RawQueryWithCellTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadGridByRs)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::BenchTable table;
    if (!table.Make())
        return 1;
    gTable = &table;
    WarmUp();
    auto times = bench::RunBenchmarks(argc, argv);
    const double raw = times["RawQuery"];
    const double load = times["LoadGridByRs"];
    const double texts = times["RawQueryWithCellTexts"];
    if (raw > 0)
        std::printf("LoadGridByRs / raw query: %.2fx (target at most 2x); raw query with cell texts / raw query: "
                    "%.2fx\n",
                    load / raw, texts / raw);
    return 0;
}
