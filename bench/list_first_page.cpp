// Opening the first page of a list as the list window does (the count of the
// list, the first page read into the grid, the page label and the totals
// row), against the bare query of the whole list in the same run. Prints the
// ratio and the scaling table, with what an opened list keeps in memory: the
// page, not the table.
#include "BenchScale.h"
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
#include <memory>

using platform::db::DbGate11;

namespace {

using bench::kBenchCols;
using bench::kBenchColumns;

const bench::BenchTable* gTable = nullptr;

// The page size a list window opens with when none is stored.
const QString kPageSize = QStringLiteral("600");

// A list grid over the table's columns, its money and quantity columns summed.
std::unique_ptr<platform::grid::GridControl> ListGrid() {
    auto grid = std::make_unique<platform::grid::GridControl>();
    grid->SetCols(kBenchCols + 1);
    grid->SetFixedCols(1);
    grid->SetRows(1);
    grid->SetFixedRows(1);
    for (int col = 1; col <= kBenchCols; ++col) {
        const QString key = QString::fromLatin1(kBenchColumns[col - 1]);
        grid->SetColKey(col, key);
        const bool summed =
            key == QLatin1String("Qty") || key == QLatin1String("Price") || key == QLatin1String("Amount");
        grid->SetColDataType(col, summed ? platform::grid::DataDouble : platform::grid::DataText);
    }
    return grid;
}

// What an opened list holds: its result, its grid, its totals and its label.
struct OpenedList {
    objlist::ListPages pages;
    std::unique_ptr<platform::grid::GridControl> grid = ListGrid();
    std::unique_ptr<platform::grid::GridControl> totals = ListGrid();
    std::unique_ptr<QLabel> label = std::make_unique<QLabel>();

    void Open(DbGate11& db, const QString& sql) {
        objlist::ShowFirstPage(pages, db, {sql, QStringLiteral(" ORDER BY ID"), {}, false}, kPageSize, *grid, *label);
        mdlGridEx::CalcGridSumRow(*grid, *totals);
    }
};

void BareQuery(benchmark::State& state) {
    DbGate11 db;
    gTable->Open(db);
    const QString sql = bench::BenchQuery(static_cast<int>(state.range(0)));
    bench::TimeWarm(state, [&] {
        auto rs = db.OpenRs(sql);
        benchmark::DoNotOptimize(rs->RecordCount());
    });
}

void FirstPage(benchmark::State& state) {
    DbGate11 db;
    gTable->Open(db);
    const QString sql = bench::BenchQuery(static_cast<int>(state.range(0)));
    OpenedList list;
    bench::TimeWarm(state, [&] {
        list.Open(db, sql);
        benchmark::DoNotOptimize(list.grid->Rows());
    });
}

void AtEverySize(benchmark::internal::Benchmark* b) {
    for (const int rows : bench::kScaleRows)
        b->Arg(rows);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BareQuery)->Apply(AtEverySize);
BENCHMARK(FirstPage)->Apply(AtEverySize);

long long OpenedListBytes(int rows) {
    DbGate11 db;
    gTable->Open(db);
    return bench::ResidentGrowth([&] {
        auto list = std::make_unique<OpenedList>();
        list->Open(db, bench::BenchQuery(rows));
        bench::ReleaseFreeHeap();
        return list;
    });
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::BenchTable table;
    if (!table.Make(bench::kScaleRows[std::size(bench::kScaleRows) - 1]))
        return 1;
    gTable = &table;
    auto times = bench::RunBenchmarks(argc, argv);

    bench::Scaling page = bench::ScalingOf("FirstPage", "FirstPage", times, OpenedListBytes);
    bench::PrintScaling({page});
    const int rows = bench::kTargetRows;
    const double bare = times[bench::RunName("BareQuery", rows)];
    if (bare > 0 && page.ms.count(rows))
        bench::PrintRatio("first page of the list", "bare query", rows, page.ms[rows] / bare, 2.0);
    return 0;
}
