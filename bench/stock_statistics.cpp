// The stock statistics (all warehouses, a period holding half the lines) over
// 10,000 to 1,000,000 bill lines of v_cjkc, through the analysis (work tables
// copied, statements translated and run, the result loaded into a grid)
// against its bare SQL: the same statements run straight on the engine and
// the final query read without a grid. One ratio per engine at 1,000,000
// lines and a scaling table per engine (PostgreSQL when a test server is set
// up; its times are elapsed times, the server doing most of the work).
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
#include <map>
#include <memory>
#include <vector>

namespace bench_stock_statistics {

using platform::db::DbGate11;

namespace {

// The ratio is measured at the largest size of the scaling table.
constexpr int kLines = bench::kScaleRows[std::size(bench::kScaleRows) - 1];
constexpr int kLinesPerBill = 50;
const QString kFields = QStringLiteral("CLCode,Unit,CLName,XHType ");
const QString kStart = QStringLiteral("2026-01-01");
const QString kEnd = QStringLiteral("2026-12-31");

QString Env(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

// Bill b's type cycles through purchases, sales, both returns and transfers;
// the dates run evenly over 2025 and 2026, so the period holds half of the lines.
const char* kTypeOf = "CASE b % 8 WHEN 0 THEN 31 WHEN 1 THEN 41 WHEN 2 THEN 41 WHEN 3 THEN 33 WHEN 4 THEN 42 "
                      "WHEN 5 THEN 57 WHEN 6 THEN 31 ELSE 41 END";
const char* kIOTypeOf = "CASE (i / 50) % 8 WHEN 0 THEN 1 WHEN 1 THEN -1 WHEN 2 THEN -1 WHEN 3 THEN -1 WHEN 4 THEN 1 "
                        "WHEN 5 THEN (CASE i % 2 WHEN 0 THEN 1 ELSE -1 END) WHEN 6 THEN 1 ELSE -1 END";

QStringList FillStatements(bool server, int count) {
    const QString bills = server ? QStringLiteral("SELECT b FROM generate_series(0, %1) AS b").arg(count / kLinesPerBill - 1)
                                 : QStringLiteral("WITH RECURSIVE n(b) AS (SELECT 0 UNION ALL SELECT b + 1 FROM n WHERE b < "
                                                  "%1) SELECT b FROM n")
                                       .arg(count / kLinesPerBill - 1);
    const QString lines = server ? QStringLiteral("SELECT i FROM generate_series(0, %1) AS i").arg(count - 1)
                                 : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                                  "%1) SELECT i FROM n")
                                       .arg(count - 1);
    // The bills are spread evenly over the two years whatever their number,
    // so the period holds half of them at every size.
    const QString day = QStringLiteral("(b * 730 / %1)").arg(count / kLinesPerBill);
    const QString date = server ? QStringLiteral("DATE '2025-01-01' + %1").arg(day)
                                : QStringLiteral("date('2025-01-01', '+' || %1 || ' days')").arg(day);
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

// One engine's account set with `lines` bill lines, and the bare run's
// statements in the engine's own text.
struct Engine {
    std::unique_ptr<DbGate11> db;
    std::function<bool(const QString&)> exec; // bare statement
    std::function<long(const QString&)> read; // bare query read to the end; the rows
    std::function<void()> close;               // the bare connection
    QStringList bare;
    QString query;

    ~Engine() {
        db.reset();
        if (close)
            close();
    }
};

// The account sets of one engine by their number of lines.
using Sizes = std::map<int, std::unique_ptr<Engine>>;

std::unique_ptr<platform::grid::GridControl> ResultGrid() {
    auto grid = std::make_unique<platform::grid::GridControl>();
    const QStringList keys{"CLCode", "CLName", "XHType", "Unit", "QCAmount", "QCSumPrice", "BQAmountIn", "BQSumPriceIn",
                           "BQAmountOut", "BQSumPriceOut", "QMAmount", "QMSumPrice"};
    grid->SetCols(int(keys.size()) + 1);
    grid->SetFixedRows(1);
    grid->SetRows(1);
    for (int i = 0; i < keys.size(); ++i)
        grid->SetColKey(i + 1, keys[i]);
    return grid;
}

// The analysis as the report window runs it, on the engine's account set.
bool RunAnalysis(Engine& engine, platform::grid::GridControl& grid) {
    std::swap(core::gDbAdo, engine.db);
    platform::db::RecordsetPtr rs;
    QString condition;
    mdlRpt::AnlyCKCJB({}, rs, grid, kStart, kEnd, condition, kFields);
    std::swap(core::gDbAdo, engine.db);
    return grid.Rows() > grid.FixedRows();
}

void Analysis(benchmark::State& state, Sizes* sizes) {
    Engine& engine = *sizes->at(int(state.range(0)));
    const auto grid = ResultGrid();
    bench::TimeWarm(state, [&] {
        if (!RunAnalysis(engine, *grid))
            state.SkipWithError("the analysis showed no row");
    });
}

void Bare(benchmark::State& state, Sizes* sizes) {
    Engine& engine = *sizes->at(int(state.range(0)));
    bench::TimeWarm(state, [&] {
        for (const QString& sql : engine.bare)
            engine.exec(sql);
        if (engine.read(engine.query) <= 0)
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

// An account set file with `lines` lines, made by the engine itself (its own
// date function, not the Access one); null when it could not be made.
std::unique_ptr<Engine> FileEngine(const QString& folder, const QString& path, int lines) {
    QString error;
    if (!dataset::CreateSqliteDatabase(folder, path, &error)) {
        std::fprintf(stderr, "qv_bench stock_statistics: %s\n", qPrintable(error));
        return nullptr;
    }
    sqlite3* raw = nullptr;
    sqlite3_open(path.toUtf8().constData(), &raw);
    for (const QString& sql : FillStatements(false, lines)) {
        char* message = nullptr;
        if (sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            std::fprintf(stderr, "qv_bench stock_statistics: %s\n", message);
            sqlite3_free(message);
            sqlite3_close(raw);
            return nullptr;
        }
    }
    auto engine = std::make_unique<Engine>();
    engine->db = std::make_unique<DbGate11>();
    engine->db->DataSource = path;
    if (!engine->db->OpenDB()) {
        sqlite3_close(raw);
        return nullptr;
    }
    engine->exec = [raw](const QString& sql) {
        return sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    engine->read = [raw](const QString& sql) {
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
    engine->close = [raw] { sqlite3_close(raw); };
    PrepareBare(*engine, false);
    return engine;
}

// A database on the test server with `lines` lines; null when it could not be made.
std::unique_ptr<Engine> ServerEngine(const QString& folder, const dataset::ServerLogin& login, const QString& name,
                                     int lines) {
    QString error;
    if (!dataset::BuildServerDatabase(folder, login, name, &error)) {
        std::fprintf(stderr, "qv_bench stock_statistics: %s\n", qPrintable(error));
        return nullptr;
    }
    auto engine = std::make_unique<Engine>();
    engine->db = std::make_unique<DbGate11>();
    engine->db->DBType = 1;
    engine->db->DataSource = login.dataSource;
    engine->db->UserID = login.user;
    engine->db->DBName = name;
    if (!engine->db->OpenDB())
        return nullptr;
    for (const QString& sql : FillStatements(true, lines)) {
        if (!engine->db->ExecSql(sql, 3600)) {
            std::fprintf(stderr, "qv_bench stock_statistics: %s\n", qPrintable(engine->db->ErrorText()));
            return nullptr;
        }
    }
    PGconn* conn = PQconnectdb(QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                                   .arg(Env("QV_PG_HOST"), Env("QV_PG_PORT"), Env("QV_PG_USER"), name)
                                   .toUtf8()
                                   .constData());
    engine->exec = [conn](const QString& sql) {
        PGresult* result = PQexec(conn, sql.toUtf8().constData());
        const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
        PQclear(result);
        return ok;
    };
    engine->read = [conn](const QString& sql) {
        PGresult* result = PQexec(conn, sql.toUtf8().constData());
        const long rows = PQntuples(result);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < PQnfields(result); ++c)
                benchmark::DoNotOptimize(PQgetvalue(result, r, c));
        PQclear(result);
        return rows;
    };
    engine->close = [conn] { PQfinish(conn); };
    PrepareBare(*engine, true);
    return engine;
}

// Registers the analysis and its bare run at every size the engine has.
void Register(const std::string& engineName, Sizes& sizes, bool server) {
    using Run = std::pair<const char*, decltype(&Analysis)>;
    for (const auto& [name, run] : {Run{"Analysis/", Analysis}, Run{"Bare/", Bare}}) {
        auto* b = benchmark::RegisterBenchmark((name + engineName).c_str(), run, &sizes);
        for (const auto& size : sizes)
            b->Arg(size.first);
        b->Unit(benchmark::kMillisecond);
        if (server)
            b->UseRealTime();
    }
}

// What the result of one analysis keeps in memory.
long long AnalysisBytes(Sizes& sizes, int lines) {
    if (!sizes.count(lines))
        return 0;
    return bench::ResidentGrowth([&] {
        auto grid = ResultGrid();
        RunAnalysis(*sizes.at(lines), *grid);
        bench::ReleaseFreeHeap();
        return grid;
    });
}

} // namespace

int Run(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    core::gUserID = 1;
    const QString folder = QStringLiteral(QV_TEMPLATE_FOLDER);
    QTemporaryDir dir;

    Sizes files;
    for (const int lines : bench::kScaleRows) {
        auto engine = FileEngine(folder, dir.filePath(QStringLiteral("bench%1.sys").arg(lines)), lines);
        if (!engine)
            return 1;
        files[lines] = std::move(engine);
    }
    Register("SQLite", files, false);

    Sizes servers;
    std::vector<QString> serverDbs; // dropped at the end, whatever became of them
    const dataset::ServerLogin login{Env("QV_PG_HOST") + QLatin1Char(',') + Env("QV_PG_PORT"), Env("QV_PG_USER"), QString()};
    if (!Env("QV_PG_HOST").isEmpty()) {
        for (const int lines : bench::kScaleRows) {
            serverDbs.push_back(QStringLiteral("qv_bench_stock_%1_%2").arg(QCoreApplication::applicationPid()).arg(lines));
            auto engine = ServerEngine(folder, login, serverDbs.back(), lines);
            if (!engine) {
                servers.clear();
                break;
            }
            servers[lines] = std::move(engine);
        }
    } else {
        std::fprintf(stderr, "qv_bench stock_statistics: no PostgreSQL server; its ratio is not measured\n");
    }
    if (!servers.empty())
        Register("PostgreSQL", servers, true);

    auto times = bench::RunBenchmarks(argc, argv);
    std::vector<bench::Scaling> scaling;
    for (auto& [engineName, sizes] : {std::pair<const char*, Sizes*>{"SQLite", &files}, {"PostgreSQL", &servers}})
        scaling.push_back(bench::ScalingOf(std::string("stock statistics on ") + engineName,
                                           (std::string("Analysis/") + engineName).c_str(), times,
                                           [sizes](int lines) { return AnalysisBytes(*sizes, lines); }));
    bench::PrintScaling(scaling);
    for (const char* engineName : {"SQLite", "PostgreSQL"}) {
        const double analysis = times[bench::RunName((std::string("Analysis/") + engineName).c_str(), kLines)];
        const double bare = times[bench::RunName((std::string("Bare/") + engineName).c_str(), kLines)];
        bench::PrintRatio(std::string("stock statistics over v_cjkc on ") + engineName,
                          "the same statements run bare, the result read without a grid", kLines, analysis / bare, 2.0);
    }

    files.clear();
    servers.clear();
    QString error;
    for (const QString& name : serverDbs)
        dataset::DropServerDatabase(login, name, &error);
    return 0;
}

} // namespace bench_stock_statistics
