// Opening the first page of a 100,000-record list as the list window does
// (the query into a client-side result, the page slice into the grid, the
// page label and the totals row), against the bare query of the same run;
// prints the ratio of the two.
#include "BenchTable.h"
#include "RatioReporter.h"

#include "grid/mdlGridExTotals.h"
#include "objlist/ListPages.h"

#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"

#include <QApplication>
#include <QLabel>
#include <benchmark/benchmark.h>

#include <cstdio>

using platform::db::DbGate11;

namespace {

using bench::kBenchCols;
using bench::kBenchColumns;
using bench::kBenchQuery;

const bench::BenchTable* gTable = nullptr;

// A list grid over the table's columns, its money and quantity columns summed.
void SetUpGrid(platform::grid::GridControl& grid) {
    grid.SetCols(kBenchCols + 1);
    grid.SetFixedCols(1);
    grid.SetRows(1);
    grid.SetFixedRows(1);
    for (int col = 1; col <= kBenchCols; ++col) {
        const QString key = QString::fromLatin1(kBenchColumns[col - 1]);
        grid.SetColKey(col, key);
        const bool summed = key == QLatin1String("Qty") || key == QLatin1String("Price") || key == QLatin1String("Amount");
        grid.SetColDataType(col, summed ? platform::grid::DataDouble : platform::grid::DataText);
    }
}

void WarmUp() {
    DbGate11 db;
    gTable->Open(db);
    benchmark::DoNotOptimize(db.OpenRs(kBenchQuery));
}

void BareQuery(benchmark::State& state) {
    DbGate11 db;
    gTable->Open(db);
    for (auto _ : state) {
        auto rs = db.OpenRs(kBenchQuery);
        benchmark::DoNotOptimize(rs->RecordCount());
    }
}

void FirstPage(benchmark::State& state) {
    DbGate11 db;
    gTable->Open(db);
    platform::grid::GridControl grid;
    platform::grid::GridControl totals;
    SetUpGrid(grid);
    SetUpGrid(totals);
    QLabel label;
    for (auto _ : state) {
        objlist::ListPages pages;
        pages.rs = db.OpenRs(kBenchQuery);
        objlist::ShowFirstPage(pages, QStringLiteral("600"), grid, label);
        mdlGridEx::CalcGridSumRow(grid, totals);
        benchmark::DoNotOptimize(grid.Rows());
    }
}

BENCHMARK(BareQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstPage)->Unit(benchmark::kMillisecond);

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
    const double bare = times["BareQuery"];
    const double page = times["FirstPage"];
    if (bare > 0)
        std::printf("first page of the list / bare query: %.2fx (target at most 2x)\n", page / bare);
    return 0;
}
