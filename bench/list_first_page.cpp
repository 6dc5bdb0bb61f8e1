// Opening the first page of a list as the list window does (the count of the
// list, the first page read into the grid, the page label and the totals
// row), against the bare query of the whole list in the same run, on SQLite
// and, when a test server is set up, on PostgreSQL (elapsed times there, the
// server doing much of the work). Prints the ratios and the scaling tables,
// with what an opened list keeps in memory: the page, not the table.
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
#include <string>
#include <utility>

namespace bench_list_first_page {

using platform::db::DbGate11;

namespace {

using bench::kBenchCols;
using bench::kBenchColumns;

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

void BareQuery(benchmark::State& state, const bench::BenchTable* table) {
    DbGate11 db;
    table->Open(db);
    const QString sql = bench::BenchQuery(static_cast<int>(state.range(0)));
    bench::TimeWarm(state, [&] {
        auto rs = db.OpenRs(sql);
        benchmark::DoNotOptimize(rs->RecordCount());
    });
}

void FirstPage(benchmark::State& state, const bench::BenchTable* table) {
    DbGate11 db;
    table->Open(db);
    const QString sql = bench::BenchQuery(static_cast<int>(state.range(0)));
    OpenedList list;
    bench::TimeWarm(state, [&] {
        list.Open(db, sql);
        benchmark::DoNotOptimize(list.grid->Rows());
    });
}

// The bare query and the first page at every size, on the table's engine.
void Register(const bench::BenchTable& table, const std::string& suffix, bool server) {
    using Run = std::pair<const char*, decltype(&BareQuery)>;
    for (const auto& [name, run] : {Run{"BareQuery", BareQuery}, Run{"FirstPage", FirstPage}}) {
        auto* b = benchmark::RegisterBenchmark((name + suffix).c_str(), run, &table);
        for (const int rows : bench::kScaleRows)
            b->Arg(rows);
        b->Unit(benchmark::kMillisecond);
        // On the server the row count of the largest size is a parallel scan
        // whose workers the load of a shared machine delays now and then, so
        // its scaling step needs more runs to find a quiet one.
        if (server)
            b->UseRealTime()->Repetitions(bench::kCloseRatioRepetitions);
    }
}

long long OpenedListBytes(const bench::BenchTable& table, int rows) {
    DbGate11 db;
    table.Open(db);
    return bench::ResidentGrowth([&] {
        auto list = std::make_unique<OpenedList>();
        list->Open(db, bench::BenchQuery(rows));
        bench::ReleaseFreeHeap();
        return list;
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
        std::fprintf(stderr, "qv_bench list_first_page: no PostgreSQL server; its ratio is not measured\n");
    else if (server.MakeOnServer(kLargest))
        Register(server, "OnPostgreSQL", true);
    auto times = bench::RunBenchmarks(argc, argv);

    bench::Scaling page = bench::ScalingOf("FirstPage", "FirstPage", times,
                                           [&](int rows) { return OpenedListBytes(table, rows); });
    bench::Scaling serverPage = bench::ScalingOf("FirstPage on PostgreSQL", "FirstPageOnPostgreSQL", times,
                                                 [&](int rows) { return OpenedListBytes(server, rows); });
    bench::PrintScaling({page, serverPage});
    const int rows = bench::kTargetRows;
    bench::PrintRatio("first page of the list", "bare query", rows,
                      page.ms[rows] / times[bench::RunName("BareQuery", rows)], 2.0);
    bench::PrintRatio("first page of the list on PostgreSQL", "bare query", rows,
                      serverPage.ms[rows] / times[bench::RunName("BareQueryOnPostgreSQL", rows)], 2.0);
    return 0;
}

} // namespace bench_list_first_page
