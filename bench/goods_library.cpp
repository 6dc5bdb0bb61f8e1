// Exporting the goods of an account set of 100,000 goods into a goods-library
// file and importing that library back, each against the same rows copied
// raw with one prepared INSERT in one transaction (after the same delete).
// Prints two ratios against their targets.
#include "BenchScale.h"
#include "RatioReporter.h"

#include "dataset/DatabaseBuilder.h"
#include "goods/GoodsLibrary.h"
#include "platform/db/DbGate11.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace bench_goods_library {

namespace {

// Run makes an account file and a library file in a temporary directory, fills the account with
// generated goods, and registers four benchmarks that find both files through one shared pointer.
// The exports are registered ahead of the imports, because the library takes its goods from an
// export and an import reads them back. The measured times are then looked up by benchmark name to
// form the two ratios.
constexpr int kGoods = 100000;

struct Fixture {
    QString account; // the account set with the goods
    QString library; // a library made from the edition's template
};

// The benchmarks are plain functions taking only a State, so the paths reach them through this
// pointer. It points at a local of Run and is valid only until Run returns.
Fixture* gFixture = nullptr;

void Exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Clears both tables first, so the row counts don't depend on what the template holds. The inserts
// share one transaction, which spares SQLite a commit for every row.
void FillGoods(const QString& file) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    Exec(db, "DELETE FROM Pub_CJB");
    Exec(db, "DELETE FROM Pub_CJGroup");
    Exec(db, "BEGIN");
    for (int g = 1; g <= 20; ++g) {
        // A single arg() replaces every %1, so g = 3 gives (3, 0, 'G3', '分组3', 3).
        const QByteArray sql = QStringLiteral("INSERT INTO Pub_CJGroup (ID, ParentID, Code, Name, OrderNo) VALUES "
                                              "(%1, 0, 'G%1', '分组%1', %1)")
                                   .arg(g)
                                   .toUtf8();
        Exec(db, sql.constData());
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Pub_CJB (ID, Code, Name, GroupID, Unit, XHType, BarCode, BuyPrice, SalePrice, "
                       "CostPrice) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &st, nullptr);
    for (int i = 1; i <= kGoods; ++i) {
        // Padded to six digits, enough for kGoods itself: 42 becomes G000042 and 100000 becomes
        // G100000.
        const QByteArray code = QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
        const QByteArray name = QStringLiteral("商品%1").arg(i).toUtf8();
        sqlite3_bind_int(st, 1, i);
        // SQLITE_TRANSIENT makes SQLite copy the text, since the buffer dies with this pass of the
        // loop while the binding outlives it. The literals below live for the whole program and
        // need no copy.
        sqlite3_bind_text(st, 2, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, name.constData(), -1, SQLITE_TRANSIENT);
        // Spreads the goods evenly over groups 1 to 20, 5000 in each: i = 19 goes to group 20, i =
        // 20 to group 1.
        sqlite3_bind_int(st, 4, i % 20 + 1);
        sqlite3_bind_text(st, 5, "个", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 6, "标准型", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 7, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 8, i * 0.5);
        sqlite3_bind_double(st, 9, i * 0.75);
        sqlite3_bind_double(st, 10, i * 0.55);
        sqlite3_step(st);
        // A stepped statement must be reset before it accepts new bindings.
        sqlite3_reset(st);
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements.
    sqlite3_finalize(st);
    Exec(db, "COMMIT");
    sqlite3_close(db);
}

// The database is opened ahead of the callable, so only the export itself is repeated inside it.
void LibraryExport(benchmark::State& state) {
    platform::db::DbGate11 db;
    db.DataSource = gFixture->account;
    db.OpenDB();
    bench::TimeWarm(state, [&] { goods::ExportLibrary(db, gFixture->library, nullptr); });
}

void LibraryImport(benchmark::State& state) {
    platform::db::DbGate11 db;
    db.DataSource = gFixture->account;
    db.OpenDB();
    bench::TimeWarm(state, [&] { goods::ImportLibrary(db, gFixture->library, nullptr); });
}

// The four tables of the library copied from one file to the other: each
// emptied and refilled through one prepared INSERT of the source's columns,
// all in one transaction.
void BareCopy(const QString& from, const QString& to) {
    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    sqlite3_open(QFile::encodeName(from).constData(), &source);
    sqlite3_open(QFile::encodeName(to).constData(), &target);
    Exec(target, "BEGIN");
    for (const char* table : {"Pub_CJGroup", "Pub_CJB", "SC_BOM", "Pub_CJPrice"}) {
        Exec(target, (QByteArray("DELETE FROM ") + table).constData());
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(source, (QByteArray("SELECT * FROM ") + table).constData(), -1, &read, nullptr);
        // The column count and names are known once the statement is prepared, before any row is
        // read.
        const int columns = sqlite3_column_count(read);
        QByteArray names;
        QByteArray marks;
        for (int c = 0; c < columns; ++c) {
            // Naming the columns matches them by name, not position, so their order may differ
            // between the files. Columns ID and Code give "ID,Code" and "?,?".
            names += (c ? "," : "") + QByteArray(sqlite3_column_name(read, c));
            marks += c ? ",?" : "?";
        }
        sqlite3_stmt* write = nullptr;
        sqlite3_prepare_v2(target, "INSERT INTO " + QByteArray(table) + " (" + names + ") VALUES (" + marks + ")", -1,
                           &write, nullptr);
        while (sqlite3_step(read) == SQLITE_ROW) {
            // Result columns count from 0 but parameters from 1. Binding the value itself keeps
            // its storage type, NULL included.
            for (int c = 0; c < columns; ++c)
                sqlite3_bind_value(write, c + 1, sqlite3_column_value(read, c));
            sqlite3_step(write);
            sqlite3_reset(write);
        }
        sqlite3_finalize(write);
        sqlite3_finalize(read);
    }
    Exec(target, "COMMIT");
    sqlite3_close(target);
    sqlite3_close(source);
}

// Each call of BareCopy opens and closes both files, so that work is part of what is repeated
// here.
void BareExport(benchmark::State& state) {
    bench::TimeWarm(state, [&] { BareCopy(gFixture->account, gFixture->library); });
}

void BareImport(benchmark::State& state) {
    bench::TimeWarm(state, [&] { BareCopy(gFixture->library, gFixture->account); });
}

} // namespace

int Run(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Removes the directory and both databases when Run returns.
    QTemporaryDir dir;
    Fixture fixture;
    gFixture = &fixture;
    QString error;
    fixture.account = dir.filePath(QStringLiteral("bench.sys"));
    fixture.library = dir.filePath(QStringLiteral("bench.mtl"));
    // The second database is not attempted if the first fails, so the message belongs to the one
    // that failed.
    if (!dataset::CreateSqliteDatabase(QStringLiteral(QV_TEMPLATE_FOLDER), fixture.account, &error) ||
        !dataset::CreateSqliteDatabase(QStringLiteral(QV_LIBRARY_FOLDER), fixture.library, &error)) {
        std::fprintf(stderr, "qv_bench goods_library: %s\n", qPrintable(error));
        return 1;
    }
    FillGoods(fixture.account);
    // These names are also the keys the ratios are looked up by below, so rename them in both
    // places.
    for (const auto& [name, fn] : std::vector<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"LibraryExport", LibraryExport}, {"BareExport", BareExport},
             {"LibraryImport", LibraryImport}, {"BareImport", BareImport}})
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond);

    auto times = bench::RunBenchmarks(argc, argv);
    // Gives 0.0 when either time is not positive, which avoids dividing by zero. Times of 300 and
    // 200 give 1.5, within the target of 2.0.
    const auto ratio = [&](const char* a, const char* b) {
        return times[a] > 0 && times[b] > 0 ? times[a] / times[b] : 0.0;
    };
    bench::PrintRatio("exporting the goods into a library", "one prepared INSERT in one transaction", kGoods,
                      ratio("LibraryExport", "BareExport"), 2.0);
    bench::PrintRatio("importing a library into the account set", "one prepared INSERT in one transaction", kGoods,
                      ratio("LibraryImport", "BareImport"), 2.0);
    return 0;
}

} // namespace bench_goods_library
