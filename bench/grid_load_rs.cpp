// Loading a query into a grid (the query opened as a recordset, then
// LoadGridByRs), against the raw query (the same recordset opened and every
// value read) and the raw query plus the cell text of every value: the least
// a load must do before the grid stores anything. Prints the ratios and the
// scaling table.
#include "BenchScale.h"
#include "BenchTable.h"
#include "RatioReporter.h"

#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSupport.h"

#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

using platform::db::DbGate11;

namespace {

using bench::kBenchCols;
using bench::kBenchColumns;

// The table main made, for the benchmark functions.
const bench::BenchTable* gTable = nullptr;

// Opens the query at every iteration and hands each value to `read`.
template <typename Read>
void TimeQuery(benchmark::State& state, Read read) {
    DbGate11 db;
    gTable->Open(db);
    const QString sql = bench::BenchQuery(static_cast<int>(state.range(0)));
    bench::TimeWarm(state, [&] {
        auto rs = db.OpenRs(sql);
        long long checksum = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            for (int i = 0; i < kBenchCols; ++i)
                checksum += read(rs->Value(i));
        }
        benchmark::DoNotOptimize(checksum);
    });
}

void RawQuery(benchmark::State& state) {
    TimeQuery(state, [](const QVariant& value) { return value.typeId(); });
}

void RawQueryWithCellTexts(benchmark::State& state) {
    TimeQuery(state, [](const QVariant& value) { return mdlGridEx::support::CellText(value).size(); });
}

// A grid with a column for every field of the table, keyed by its name.
std::unique_ptr<platform::grid::GridControl> KeyedGrid() {
    auto grid = std::make_unique<platform::grid::GridControl>();
    grid->SetCols(kBenchCols + 1);
    grid->SetFixedCols(1);
    grid->SetRows(1);
    grid->SetFixedRows(1);
    for (int col = 1; col <= kBenchCols; ++col)
        grid->SetColKey(col, QString::fromLatin1(kBenchColumns[col - 1]));
    return grid;
}

void LoadGridByRs(benchmark::State& state) {
    DbGate11 db;
    gTable->Open(db);
    const QString sql = bench::BenchQuery(static_cast<int>(state.range(0)));
    auto grid = KeyedGrid();
    bench::TimeWarm(state, [&] {
        auto rs = db.OpenRs(sql);
        mdlGridEx::LoadGridByRs(*grid, *rs, true, 0, true);
        benchmark::DoNotOptimize(grid->Rows());
    });
}

void AtEverySize(benchmark::internal::Benchmark* b) {
    for (const int rows : bench::kScaleRows)
        b->Arg(rows);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(RawQuery)->Apply(AtEverySize);
BENCHMARK(RawQueryWithCellTexts)->Apply(AtEverySize);
BENCHMARK(LoadGridByRs)->Apply(AtEverySize);

// What a loaded grid keeps, the recordset it was loaded from gone.
long long LoadedGridBytes(int rows) {
    DbGate11 db;
    gTable->Open(db);
    return bench::ResidentGrowth([&] {
        auto grid = KeyedGrid();
        mdlGridEx::LoadGridByRs(*grid, *db.OpenRs(bench::BenchQuery(rows)), true, 0, true);
        bench::ReleaseFreeHeap();
        return grid;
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

    bench::Scaling load = bench::ScalingOf("LoadGridByRs", "LoadGridByRs", times, LoadedGridBytes);
    bench::PrintScaling({load});
    const int rows = bench::kTargetRows;
    const double texts = times[bench::RunName("RawQueryWithCellTexts", rows)];
    const double raw = times[bench::RunName("RawQuery", rows)];
    if (texts > 0 && load.ms.count(rows))
        bench::PrintRatio("LoadGridByRs", "raw query plus cell texts", rows, load.ms[rows] / texts, 1.5);
    if (raw > 0 && load.ms.count(rows))
        std::printf("  for reference: LoadGridByRs / raw query, %d rows: %.2fx\n", rows, load.ms[rows] / raw);
    return 0;
}
