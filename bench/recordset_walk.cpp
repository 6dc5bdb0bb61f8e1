// Opening a table as a recordset and walking it, against the bare engine
// reading the same values into the same value types: the SQLite step loop
// and, when a PostgreSQL server is at hand, one libpq query (elapsed times
// there). Prints the ratios and the scaling table.
#include "BenchScale.h"
#include "BenchTable.h"
#include "RatioReporter.h"

#include "platform/base/Variant.h"
#include "platform/db/DbGate11.h"
#include "platform/db/engine/DateText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench_recordset {

using platform::db::DbGate11;

namespace {

using bench::kBenchCols;

// The tables main made, for the benchmark functions.
const bench::BenchTable* gFile = nullptr;
const bench::BenchTable* gServer = nullptr;

// The value type each column of the bench table reads as.
enum class Kind { Integer, Text, Real, Date, Flag };
constexpr Kind kKinds[kBenchCols] = {Kind::Integer, Kind::Text, Kind::Text, Kind::Real, Kind::Real,
                                     Kind::Real,    Kind::Date, Kind::Flag, Kind::Text, Kind::Integer};

// A value from its text, as the libpq loop reads every value.
QVariant ValueOfText(Kind kind, const char* text, int length) {
    switch (kind) {
    case Kind::Integer: return QVariant(int(std::strtol(text, nullptr, 10)));
    case Kind::Real: return QVariant(std::strtod(text, nullptr));
    case Kind::Flag: return QVariant(text[0] == 't' || text[0] == '1');
    case Kind::Date: {
        QDateTime at;
        platform::db::ParseIsoDateTime(text, length, &at);
        return QVariant(at);
    }
    case Kind::Text: break;
    }
    return QVariant(QString::fromUtf8(text, length));
}

QVariant ValueOfColumn(sqlite3_stmt* st, int i) {
    if (sqlite3_column_type(st, i) == SQLITE_NULL)
        return platform::Null();
    switch (kKinds[i]) {
    case Kind::Integer: return QVariant(sqlite3_column_int(st, i));
    case Kind::Real: return QVariant(sqlite3_column_double(st, i));
    case Kind::Flag: return QVariant(sqlite3_column_int(st, i) != 0);
    case Kind::Date:
    case Kind::Text: break;
    }
    return ValueOfText(kKinds[i], reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                       sqlite3_column_bytes(st, i));
}

// The bare loop as the recordset works: every value read into the value type
// the recordset holds it in and kept, then the kept values walked.
long long KeepAndWalkRawFile(sqlite3* db, const QByteArray& sql, int rows) {
    std::vector<QVariant> values;
    values.reserve(size_t(rows) * kBenchCols);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < kBenchCols; ++i)
            values.push_back(ValueOfColumn(st, i));
    sqlite3_finalize(st);
    long long checksum = 0;
    for (const QVariant& v : values)
        checksum += v.typeId();
    return checksum;
}

// What the walk reads of a value: its type, so reading it is the work.
long long Checksum(const QVariant& value) {
    return value.typeId();
}

// The bare loops read every value into the value type the recordset holds it
// in and hand it to the walk at once: they keep nothing, the recordset keeps
// every row.
long long WalkRawFile(sqlite3* db, const QByteArray& sql) {
    long long checksum = 0;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < kBenchCols; ++i)
            checksum += Checksum(ValueOfColumn(st, i));
    sqlite3_finalize(st);
    return checksum;
}

long long WalkRawServer(PGconn* conn, const QByteArray& sql) {
    long long checksum = 0;
    PGresult* r = PQexec(conn, sql.constData());
    const int rows = PQntuples(r);
    for (int row = 0; row < rows; ++row)
        for (int i = 0; i < kBenchCols; ++i)
            checksum += Checksum(PQgetisnull(r, row, i) ? platform::Null()
                                                        : ValueOfText(kKinds[i], PQgetvalue(r, row, i),
                                                                      PQgetlength(r, row, i)));
    PQclear(r);
    return checksum;
}

// The statement as the recordset runs it, so both sides run the same text.
QByteArray EngineText(const bench::BenchTable& table, int rows) {
    DbGate11 db;
    table.Open(db);
    return db.TranslatedText(bench::BenchQuery(rows)).toUtf8();
}

void RawStepLoop(benchmark::State& state) {
    const QByteArray sql = EngineText(*gFile, int(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open_v2(gFile->File().toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    bench::TimeWarm(state, [&] { benchmark::DoNotOptimize(WalkRawFile(db, sql)); });
    sqlite3_close(db);
}

void RawStepLoopKept(benchmark::State& state) {
    const QByteArray sql = EngineText(*gFile, int(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open_v2(gFile->File().toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    bench::TimeWarm(state, [&] { benchmark::DoNotOptimize(KeepAndWalkRawFile(db, sql, int(state.range(0)))); });
    sqlite3_close(db);
}

void RawLibpqQuery(benchmark::State& state) {
    const QByteArray sql = EngineText(*gServer, int(state.range(0)));
    PGconn* conn = PQconnectdb(gServer->ServerConnInfo().c_str());
    bench::TimeWarm(state, [&] { benchmark::DoNotOptimize(WalkRawServer(conn, sql)); });
    PQfinish(conn);
}

void WalkRecordset(benchmark::State& state, const bench::BenchTable& table) {
    DbGate11 db;
    table.Open(db);
    const QString sql = bench::BenchQuery(int(state.range(0)));
    bench::TimeWarm(state, [&] {
        auto rs = db.OpenRs(sql);
        long long checksum = 0;
        for (; !rs->Eof(); rs->MoveNext())
            for (int i = 0; i < kBenchCols; ++i)
                checksum += Checksum(rs->Value(i));
        benchmark::DoNotOptimize(checksum);
    });
}

void RecordsetOpenAndWalk(benchmark::State& state) {
    WalkRecordset(state, *gFile);
}

void ServerRecordsetOpenAndWalk(benchmark::State& state) {
    WalkRecordset(state, *gServer);
}

void AtEverySize(benchmark::internal::Benchmark* b) {
    for (const int rows : bench::kScaleRows)
        b->Arg(rows);
    b->Unit(benchmark::kMillisecond);
    b->Repetitions(bench::kCloseRatioRepetitions);
}

long long RecordsetBytes(const bench::BenchTable& table, int rows) {
    DbGate11 db;
    table.Open(db);
    return bench::ResidentGrowth([&] { return db.OpenRs(bench::BenchQuery(rows)); });
}

} // namespace

int Run(int argc, char** argv) {
    benchmark::RegisterBenchmark("RawStepLoop", RawStepLoop)->Apply(AtEverySize);
    benchmark::RegisterBenchmark("RecordsetOpenAndWalk", RecordsetOpenAndWalk)->Apply(AtEverySize);
    benchmark::RegisterBenchmark("RawStepLoopKept", RawStepLoopKept)
        ->Arg(bench::kTargetRows)
        ->Unit(benchmark::kMillisecond);
    QCoreApplication app(argc, argv);
    bench::BenchTable file;
    if (!file.Make(bench::kScaleRows[std::size(bench::kScaleRows) - 1]))
        return 1;
    gFile = &file;
    bench::BenchTable server;
    if (bench::BenchTable::ServerAtHand()) {
        if (!server.MakeOnServer(bench::kTargetRows))
            return 1;
        gServer = &server;
        benchmark::RegisterBenchmark("RawLibpqQuery", RawLibpqQuery)
            ->Arg(bench::kTargetRows)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("ServerRecordsetOpenAndWalk", ServerRecordsetOpenAndWalk)
            ->Arg(bench::kTargetRows)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    } else {
        std::fprintf(stderr, "qv_bench recordset: no PostgreSQL server; its ratio is not measured\n");
    }
    auto times = bench::RunBenchmarks(argc, argv);

    bench::Scaling walk = bench::ScalingOf("recordset open and walk", "RecordsetOpenAndWalk", times,
                                           [&](int rows) { return RecordsetBytes(file, rows); });
    bench::PrintScaling({walk});
    const int rows = bench::kTargetRows;
    const double raw = times[bench::RunName("RawStepLoop", rows)];
    bench::PrintRatio("recordset open and walk", "raw sqlite3 step loop", rows, walk.ms[rows] / raw, 1.25);
    const double kept = times[bench::RunName("RawStepLoopKept", rows)];
    if (kept > 0 && walk.ms.count(rows))
        std::printf("  for reference: recordset open and walk / raw sqlite3 step loop keeping the values, %d rows: "
                    "%.2fx\n",
                    rows, walk.ms[rows] / kept);
    const double rawServer = times[bench::RunName("RawLibpqQuery", rows)];
    bench::PrintRatio("recordset open and walk on PostgreSQL", "raw libpq query", rows,
                      times[bench::RunName("ServerRecordsetOpenAndWalk", rows)] / rawServer, 1.25);
    return 0;
}

} // namespace bench_recordset
