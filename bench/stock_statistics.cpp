// The stock statistics (all warehouses, a period holding half the lines) over
// 1,000,000 bill lines of v_cjkc, through the analysis (work tables copied,
// statements translated and run, the result loaded into a grid) against its
// bare SQL: the same statements run straight on the engine and the final
// query read without a grid. One ratio per engine (PostgreSQL when a test
// server is set up).
#include "BenchScale.h"
#include "RatioReporter.h"

#include "core/Connections.h"
#include "core/RunGlobals.h"
#include "dataset/DatabaseBuilder.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "reports/analyses/StockAnalyses.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <memory>

using platform::db::DbGate11;

namespace {

constexpr int kLines = 1000000;
constexpr int kLinesPerBill = 50;
const QString kFields = QStringLiteral("CLCode,Unit,CLName,XHType ");
const QString kStart = QStringLiteral("2026-01-01");
const QString kEnd = QStringLiteral("2026-12-31");

QString Env(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

// Bill b's type cycles through purchases, sales, both returns and transfers;
// the dates run over 2025 and 2026, so the period holds half of the lines.
const char* kTypeOf = "CASE b % 8 WHEN 0 THEN 31 WHEN 1 THEN 41 WHEN 2 THEN 41 WHEN 3 THEN 33 WHEN 4 THEN 42 "
                      "WHEN 5 THEN 57 WHEN 6 THEN 31 ELSE 41 END";
const char* kIOTypeOf = "CASE (i / 50) % 8 WHEN 0 THEN 1 WHEN 1 THEN -1 WHEN 2 THEN -1 WHEN 3 THEN -1 WHEN 4 THEN 1 "
                        "WHEN 5 THEN (CASE i % 2 WHEN 0 THEN 1 ELSE -1 END) WHEN 6 THEN 1 ELSE -1 END";

QStringList FillStatements(bool server) {
    const QString bills = server ? QStringLiteral("SELECT b FROM generate_series(0, %1) AS b").arg(kLines / kLinesPerBill - 1)
                                 : QStringLiteral("WITH RECURSIVE n(b) AS (SELECT 0 UNION ALL SELECT b + 1 FROM n WHERE b < "
                                                  "%1) SELECT b FROM n")
                                       .arg(kLines / kLinesPerBill - 1);
    const QString lines = server ? QStringLiteral("SELECT i FROM generate_series(0, %1) AS i").arg(kLines - 1)
                                 : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                                  "%1) SELECT i FROM n")
                                       .arg(kLines - 1);
    const QString date = server ? QStringLiteral("DATE '2025-01-01' + (b % 730)")
                                : QStringLiteral("date('2025-01-01', '+' || (b % 730) || ' days')");
    return {QStringLiteral("DELETE FROM JXC_IOCKCJB"), QStringLiteral("DELETE FROM JXC_IOCK"),
            QStringLiteral("INSERT INTO JXC_IOCK (Code, OrderType, BillDate, FlagE) SELECT 'B' || b, %1, %2, 0 FROM (%3) AS q")
                .arg(QString::fromLatin1(kTypeOf), date, bills),
            QStringLiteral("INSERT INTO JXC_IOCKCJB (BillCode, CKName, CLCode, CLName, Unit, XHType, Color, IOType, Amount, "
                           "CostPrice, CusVal1) SELECT 'B' || (i / 50), 'W' || (i % 4), 'G' || (i % 1000), 'G' || (i % 1000), "
                           "'个', CASE WHEN i % 3 = 0 THEN NULL ELSE 'M' END, CASE WHEN i % 5 = 0 THEN '红' END, %1, "
                           "(i % 7) + 1, 2.5, 1 FROM (%2) AS q")
                .arg(QString::fromLatin1(kIOTypeOf), lines),
            QStringLiteral("ANALYZE")};
}

// One engine's account set with the lines, and the bare run's statements in the engine's own text.
struct Engine {
    QString name;
    std::unique_ptr<DbGate11> db;
    std::function<bool(const QString&)> exec; // bare statement
    std::function<long(const QString&)> read; // bare query read to the end; the rows
    QStringList bare;
    QString query;
};

void Analysis(benchmark::State& state, Engine* engine) {
    std::swap(core::gDbAdo, engine->db);
    platform::grid::GridControl grid;
    const QStringList keys{"CLCode", "CLName", "XHType", "Unit", "QCAmount", "QCSumPrice", "BQAmountIn", "BQSumPriceIn",
                           "BQAmountOut", "BQSumPriceOut", "QMAmount", "QMSumPrice"};
    grid.SetCols(int(keys.size()) + 1);
    grid.SetFixedRows(1);
    grid.SetRows(1);
    for (int i = 0; i < keys.size(); ++i)
        grid.SetColKey(i + 1, keys[i]);
    platform::db::RecordsetPtr rs;
    bench::TimeWarm(state, [&] {
        QString condition;
        mdlRpt::AnlyCKCJB({}, rs, grid, kStart, kEnd, condition, kFields);
        if (grid.Rows() <= grid.FixedRows())
            state.SkipWithError("the analysis showed no row");
    });
    std::swap(core::gDbAdo, engine->db);
}

void Bare(benchmark::State& state, Engine* engine) {
    bench::TimeWarm(state, [&] {
        for (const QString& sql : engine->bare)
            engine->exec(sql);
        if (engine->read(engine->query) <= 0)
            state.SkipWithError("the bare query read no row");
    });
}

// The statements the analysis runs, as the engine reads them: the work tables
// made from the template, then the analysis' own statements.
void PrepareBare(Engine& engine, bool server) {
    const QStringList tables{QStringLiteral("Anly_CKCJB0011"), QStringLiteral("Anly_CKCJB0012"),
                             QStringLiteral("Anly_CKCJB0013")};
    engine.bare << QStringLiteral("DELETE FROM Anly_CKCJB");
    for (const QString& table : tables) {
        engine.bare << QStringLiteral("DROP TABLE IF EXISTS %1").arg(table);
        if (server) {
            engine.bare << QStringLiteral("CREATE TABLE %1 (LIKE Anly_CKCJB INCLUDING ALL)").arg(table);
        } else {
            const auto ddl = engine.db->OpenRs(QStringLiteral("Select sql From sqlite_master Where name='Anly_CKCJB'"));
            QString text = ddl->Value(0).toString();
            text.replace(QStringLiteral("Anly_CKCJB"), table);
            engine.bare << text;
        }
        engine.bare << QStringLiteral("INSERT INTO %1 SELECT * FROM Anly_CKCJB").arg(table);
    }
    const QString filter = QStringLiteral(" And OrderType<>57");
    for (const QString& sql : mdlRpt::StockStatisticsStatements({}, {tables[0], tables[1], tables[2]},
                                                                QStringLiteral("#2026-01-01#"),
                                                                QStringLiteral("#2026-12-31 23:59:59#"), filter,
                                                                kFields.trimmed()))
        engine.bare << engine.db->TranslatedText(sql);
    engine.query = QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(tables[0], kFields.trimmed());
}

bool Fill(DbGate11& db, bool server) {
    for (const QString& sql : FillStatements(server)) {
        if (!db.ExecSql(sql, 3600)) {
            std::fprintf(stderr, "qv_bench_stock_statistics: %s\n", qPrintable(db.ErrorText()));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    core::gUserID = 1;
    const QString folder = QStringLiteral(QV_TEMPLATE_FOLDER);
    QTemporaryDir dir;
    QString error;

    Engine file;
    file.name = QStringLiteral("SQLite");
    const QString path = dir.filePath(QStringLiteral("bench.sys"));
    if (!dataset::CreateSqliteDatabase(folder, path, &error)) {
        std::fprintf(stderr, "qv_bench_stock_statistics: %s\n", qPrintable(error));
        return 1;
    }
    sqlite3* raw = nullptr;
    sqlite3_open(path.toUtf8().constData(), &raw);
    // The lines are made by the engine itself (its own date function, not the Access one).
    for (const QString& sql : FillStatements(false)) {
        char* message = nullptr;
        if (sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            std::fprintf(stderr, "qv_bench_stock_statistics: %s\n", message);
            return 1;
        }
    }
    file.db = std::make_unique<DbGate11>();
    file.db->DataSource = path;
    if (!file.db->OpenDB())
        return 1;
    file.exec = [raw](const QString& sql) {
        return sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    file.read = [raw](const QString& sql) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(raw, sql.toUtf8().constData(), -1, &stmt, nullptr);
        long rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        }
        sqlite3_finalize(stmt);
        return rows;
    };
    PrepareBare(file, false);
    benchmark::RegisterBenchmark("Analysis/SQLite", Analysis, &file)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Bare/SQLite", Bare, &file)->Unit(benchmark::kMillisecond);

    Engine server;
    PGconn* conn = nullptr;
    const dataset::ServerLogin login{Env("QV_PG_HOST") + QLatin1Char(',') + Env("QV_PG_PORT"), Env("QV_PG_USER"), QString()};
    const QString serverDb = QStringLiteral("qv_bench_stock_%1").arg(QCoreApplication::applicationPid());
    const bool onServer = !Env("QV_PG_HOST").isEmpty() && dataset::BuildServerDatabase(folder, login, serverDb, &error);
    if (onServer) {
        server.name = QStringLiteral("PostgreSQL");
        server.db = std::make_unique<DbGate11>();
        server.db->DBType = 1;
        server.db->DataSource = login.dataSource;
        server.db->UserID = login.user;
        server.db->DBName = serverDb;
        if (server.db->OpenDB() && Fill(*server.db, true)) {
            conn = PQconnectdb(QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                                   .arg(Env("QV_PG_HOST"), Env("QV_PG_PORT"), Env("QV_PG_USER"), serverDb)
                                   .toUtf8()
                                   .constData());
            server.exec = [conn](const QString& sql) {
                PGresult* result = PQexec(conn, sql.toUtf8().constData());
                const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
                PQclear(result);
                return ok;
            };
            server.read = [conn](const QString& sql) {
                PGresult* result = PQexec(conn, sql.toUtf8().constData());
                const long rows = PQntuples(result);
                for (int r = 0; r < rows; ++r)
                    for (int c = 0; c < PQnfields(result); ++c)
                        benchmark::DoNotOptimize(PQgetvalue(result, r, c));
                PQclear(result);
                return rows;
            };
            PrepareBare(server, true);
            benchmark::RegisterBenchmark("Analysis/PostgreSQL", Analysis, &server)->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("Bare/PostgreSQL", Bare, &server)->Unit(benchmark::kMillisecond);
        }
    } else {
        std::fprintf(stderr, "qv_bench_stock_statistics: no PostgreSQL server; its ratio is left out\n");
    }

    auto times = bench::RunBenchmarks(argc, argv);
    for (const char* engine : {"SQLite", "PostgreSQL"}) {
        const double analysis = times[std::string("Analysis/") + engine];
        const double bare = times[std::string("Bare/") + engine];
        if (analysis > 0 && bare > 0)
            bench::PrintRatio((std::string("stock statistics over v_cjkc on ") + engine).c_str(),
                              "the same statements run bare, the result read without a grid", kLines, analysis / bare,
                              2.0);
    }
    sqlite3_close(raw);
    file.db.reset();
    server.db.reset();
    if (conn)
        PQfinish(conn);
    if (onServer)
        dataset::DropServerDatabase(login, serverDb, &error);
    return 0;
}
