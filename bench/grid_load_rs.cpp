// Loading a query into a grid (the query opened as a recordset, then
// LoadGridByRs), against the raw query (the same recordset opened and every
// value read) and the raw query plus the cell text of every value: the least
// a load must do before the grid stores anything, on SQLite and, when a test
// server is set up, on PostgreSQL (elapsed times there). Prints the ratios
// and the scaling tables.
#include "BenchScale.h"
#include "BenchTable.h"
#include "RatioReporter.h"

#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSupport.h"

#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace bench_gridex_load {

using platform::db::DbGate11;

namespace {

using bench::kBenchCols;
using bench::kBenchColumns;

// Opens the query at every iteration and hands each value to `read`.
template <typename Read>
void TimeQuery(benchmark::State& state, const bench::BenchTable& table, Read read) {
    DbGate11 db;
    table.Open(db);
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

void RawQuery(benchmark::State& state, const bench::BenchTable* table) {
    TimeQuery(state, *table, [](const QVariant& value) { return value.typeId(); });
}

void RawQueryWithCellTexts(benchmark::State& state, const bench::BenchTable* table) {
    TimeQuery(state, *table, [](const QVariant& value) { return mdlGridEx::support::CellText(value).size(); });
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

void LoadGridByRs(benchmark::State& state, const bench::BenchTable* table) {
    DbGate11 db;
    table->Open(db);
    const QString sql = bench::BenchQuery(static_cast<int>(state.range(0)));
    auto grid = KeyedGrid();
    bench::TimeWarm(state, [&] {
        auto rs = db.OpenRs(sql);
        mdlGridEx::LoadGridByRs(*grid, *rs, true, 0, true);
        benchmark::DoNotOptimize(grid->Rows());
    });
}

// The three loads at every size, on the table's engine.
void Register(const bench::BenchTable& table, const std::string& suffix, bool server) {
    using Run = std::pair<const char*, decltype(&RawQuery)>;
    for (const auto& [name, run] :
         {Run{"RawQuery", RawQuery}, Run{"RawQueryWithCellTexts", RawQueryWithCellTexts}, Run{"LoadGridByRs", LoadGridByRs}}) {
        auto* b = benchmark::RegisterBenchmark((name + suffix).c_str(), run, &table);
        for (const int rows : bench::kScaleRows)
            b->Arg(rows);
        b->Unit(benchmark::kMillisecond);
        // A million rows from the server take one run of about two seconds,
        // whose time the load of a shared machine moves by a tenth: the
        // scaling step needs more runs to find a quiet one.
        if (server)
            b->UseRealTime()->Repetitions(bench::kCloseRatioRepetitions);
    }
}

// What a loaded grid keeps, the recordset it was loaded from gone.
long long LoadedGridBytes(const bench::BenchTable& table, int rows) {
    DbGate11 db;
    table.Open(db);
    return bench::ResidentGrowth([&] {
        auto grid = KeyedGrid();
        mdlGridEx::LoadGridByRs(*grid, *db.OpenRs(bench::BenchQuery(rows)), true, 0, true);
        bench::ReleaseFreeHeap();
        return grid;
    });
}

} // namespace

int Run(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int kLargest = bench::kScaleRows[std::size(bench::kScaleRows) - 1];
    bench::BenchTable table;
    if (!table.Make(kLargest))
        return 1;
    Register(table, "", false);
    bench::BenchTable server;
    if (!bench::BenchTable::ServerAtHand())
        std::fprintf(stderr, "qv_bench gridex_load: no PostgreSQL server; its ratio is not measured\n");
    else if (server.MakeOnServer(kLargest))
        Register(server, "OnPostgreSQL", true);
    auto times = bench::RunBenchmarks(argc, argv);

    bench::Scaling load = bench::ScalingOf("LoadGridByRs", "LoadGridByRs", times,
                                           [&](int rows) { return LoadedGridBytes(table, rows); });
    bench::Scaling serverLoad = bench::ScalingOf("LoadGridByRs on PostgreSQL", "LoadGridByRsOnPostgreSQL", times,
                                                 [&](int rows) { return LoadedGridBytes(server, rows); });
    bench::PrintScaling({load, serverLoad});
    const int rows = bench::kTargetRows;
    using Subject = std::pair<bench::Scaling*, const char*>;
    for (const auto& [subject, suffix] : {Subject{&load, ""}, Subject{&serverLoad, "OnPostgreSQL"}}) {
        const std::string engine = *suffix ? " on PostgreSQL" : "";
        const double texts = times[bench::RunName(("RawQueryWithCellTexts" + std::string(suffix)).c_str(), rows)];
        const double raw = times[bench::RunName(("RawQuery" + std::string(suffix)).c_str(), rows)];
        bench::PrintRatio("LoadGridByRs" + engine, "raw query plus cell texts", rows, subject->ms[rows] / texts, 1.5);
        if (raw > 0 && subject->ms.count(rows))
            std::printf("  for reference: LoadGridByRs%s / raw query, %d rows: %.2fx\n", engine.c_str(), rows,
                        subject->ms[rows] / raw);
    }
    return 0;
}

} // namespace bench_gridex_load
