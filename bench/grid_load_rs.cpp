// Loading a query of 100,000 rows into a grid (LoadGridBySQL: the query
// opened as a recordset, then LoadGridByRs), against the raw query (the same
// recordset opened and every value read); prints the ratio of the two.
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSupport.h"

#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using platform::db::DbGate11;

namespace {

constexpr int kRows = 100000;
const char* const kColumns[] = {"ID", "Code", "Name", "Qty", "Price", "Amount", "BillDate", "Flag", "Memo", "GroupID"};
const char* const kQuery = "SELECT ID, Code, Name, Qty, Price, Amount, BillDate, Flag, Memo, GroupID FROM BenchRows";
QString gFile;

bool MakeTable(const QString& file) {
    if (!DbGate11::CreateFileDB(file))
        return false;
    DbGate11 db;
    db.DataSource = file;
    if (!db.OpenDB() ||
        !db.ExecSql("CREATE TABLE BenchRows (ID int NOT NULL PRIMARY KEY, Code varchar(20), Name varchar(50), "
                    "Qty float, Price money, Amount money, BillDate datetime, Flag bit, Memo varchar(100), "
                    "GroupID int)"))
        return false;
    db.BeginTrans();
    for (int i = 1; i <= kRows; ++i) {
        const QVariantList row{i,
                               QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')),
                               QStringLiteral("商品名称%1").arg(i),
                               i % 97 + 0.5,
                               (i % 1000) / 4.0,
                               (i % 5000) * 1.25,
                               QStringLiteral("2024-%1-%2 10:30:00")
                                   .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                                   .arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                               i % 2,
                               QStringLiteral("备注 %1").arg(i),
                               i % 50};
        if (!db.ExecSqlParams("INSERT INTO BenchRows VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", row))
            return false;
    }
    return db.CommitTrans();
}

// Reads the whole table once untimed, so the first benchmark does not pay
// alone for the state the table's making left behind (page cache, heap).
void WarmUp() {
    DbGate11 db;
    db.DataSource = gFile;
    db.OpenDB();
    auto rs = db.OpenRs(kQuery);
    for (; rs && !rs->Eof(); rs->MoveNext())
        benchmark::DoNotOptimize(rs->Value(0));
}

void RawQuery(benchmark::State& state) {
    DbGate11 db;
    db.DataSource = gFile;
    db.OpenDB();
    for (auto _ : state) {
        auto rs = db.OpenRs(kQuery);
        long long checksum = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            for (int i = 0; i < 10; ++i)
                checksum += rs->Value(i).typeId();
        }
        benchmark::DoNotOptimize(checksum);
    }
}

// The raw query plus the cell texts of every value: what a load must do at
// the least before the grid stores anything.
void RawQueryWithCellTexts(benchmark::State& state) {
    DbGate11 db;
    db.DataSource = gFile;
    db.OpenDB();
    for (auto _ : state) {
        auto rs = db.OpenRs(kQuery);
        qsizetype length = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            for (int i = 0; i < 10; ++i)
                length += mdlGridEx::support::CellText(rs->Value(i)).size();
        }
        benchmark::DoNotOptimize(length);
    }
}

void LoadGridByRs(benchmark::State& state) {
    DbGate11 db;
    db.DataSource = gFile;
    db.OpenDB();
    platform::grid::GridControl grid;
    grid.SetCols(11);
    grid.SetFixedCols(1);
    grid.SetRows(1);
    grid.SetFixedRows(1);
    for (int col = 1; col <= 10; ++col)
        grid.SetColKey(col, QString::fromLatin1(kColumns[col - 1]));
    for (auto _ : state) {
        auto rs = db.OpenRs(kQuery);
        mdlGridEx::LoadGridByRs(grid, *rs, true, 0, true);
        benchmark::DoNotOptimize(grid.Rows());
    }
}

BENCHMARK(RawQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(RawQueryWithCellTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadGridByRs)->Unit(benchmark::kMillisecond);

// Keeps each run's time so the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    gFile = dir.filePath(QStringLiteral("bench.sys"));
    if (!MakeTable(gFile)) {
        std::fprintf(stderr, "could not make the benchmark table\n");
        return 1;
    }
    WarmUp();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double raw = reporter.times["RawQuery"];
    const double load = reporter.times["LoadGridByRs"];
    const double texts = reporter.times["RawQueryWithCellTexts"];
    if (raw > 0)
        std::printf("LoadGridByRs / raw query: %.2fx (target at most 2x); raw query with cell texts / raw query: "
                    "%.2fx\n",
                    load / raw, texts / raw);
    benchmark::Shutdown();
    return 0;
}
