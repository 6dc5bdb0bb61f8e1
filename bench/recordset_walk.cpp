// Opening a large table as a recordset and walking it, against the bare
// SQLite step loop over the same query; prints the ratio of the two.
#include "platform/db/DbGate11.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>

using platform::db::DbGate11;

namespace {

constexpr int kRows = 100000;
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
                               QStringLiteral("2024-%1-%2 10:30:00").arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                               i % 2,
                               QStringLiteral("备注 %1").arg(i),
                               i % 50};
        if (!db.ExecSqlParams("INSERT INTO BenchRows VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", row))
            return false;
    }
    return db.CommitTrans();
}

void RawStepLoop(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(gFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kQuery, -1, &st, nullptr);
        long long checksum = 0;
        std::string text;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < 10; ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER: checksum += sqlite3_column_int64(st, i); break;
                case SQLITE_FLOAT: checksum += static_cast<long long>(sqlite3_column_double(st, i)); break;
                case SQLITE_TEXT:
                    text.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), size_t(sqlite3_column_bytes(st, i)));
                    checksum += static_cast<long long>(text.size());
                    break;
                default: break;
                }
            }
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(checksum);
    }
    sqlite3_close(db);
}

void RecordsetOpenAndWalk(benchmark::State& state) {
    DbGate11 db;
    db.DataSource = gFile;
    db.OpenDB();
    for (auto _ : state) {
        auto rs = db.OpenRs(kQuery);
        long long checksum = 0;
        while (!rs->Eof()) {
            for (int i = 0; i < 10; ++i) {
                // The recordset already holds typed values: reading one is the work.
                const QVariant& v = rs->Value(i);
                checksum += v.typeId();
            }
            rs->MoveNext();
        }
        benchmark::DoNotOptimize(checksum);
    }
}

BENCHMARK(RawStepLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(RecordsetOpenAndWalk)->Unit(benchmark::kMillisecond);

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
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    gFile = dir.filePath(QStringLiteral("bench.sys"));
    if (!MakeTable(gFile)) {
        std::fprintf(stderr, "could not make the benchmark table\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double raw = reporter.times["RawStepLoop"];
    const double recordset = reporter.times["RecordsetOpenAndWalk"];
    if (raw > 0)
        std::printf("recordset / raw step loop: %.2fx (target at most 1.5x)\n", recordset / raw);
    benchmark::Shutdown();
    return 0;
}
