// Opening a large table as a recordset and walking it, against the bare
// SQLite step loop over the same query; prints the ratio of the two.
#include "BenchTable.h"
#include "RatioReporter.h"

#include "platform/db/DbGate11.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

using platform::db::DbGate11;

namespace {

using bench::kBenchCols;
using bench::kBenchQuery;

// The table main made, for the benchmark functions.
const bench::BenchTable* gTable = nullptr;

void RawStepLoop(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(gTable->File().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kBenchQuery, -1, &st, nullptr);
        long long checksum = 0;
        std::string text;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < kBenchCols; ++i) {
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
    gTable->Open(db);
    for (auto _ : state) {
        auto rs = db.OpenRs(kBenchQuery);
        long long checksum = 0;
        while (!rs->Eof()) {
            for (int i = 0; i < kBenchCols; ++i) {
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::BenchTable table;
    if (!table.Make())
        return 1;
    gTable = &table;
    auto times = bench::RunBenchmarks(argc, argv);
    const double raw = times["RawStepLoop"];
    const double recordset = times["RecordsetOpenAndWalk"];
    if (raw > 0)
        std::printf("recordset / raw step loop: %.2fx (target at most 1.5x)\n", recordset / raw);
    return 0;
}
