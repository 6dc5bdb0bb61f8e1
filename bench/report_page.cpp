// Running a stored analysis of 1,000,000 bill lines as the report window
// does (the statement merged with its period and sort, the result opened,
// the page count and the first page of 600 rows into the result grid),
// against the bare statement opened and every row read, in the same run on
// the template account set. Prints the ratio against its target.
#include "BenchScale.h"
#include "RatioReporter.h"

#include "core/Connections.h"
#include "core/Edition.h"
#include "dataset/DatabaseBuilder.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "reports/ReportState.h"
#include "reports/frmReport.h"
#include "security/PermissionLoad.h"
#include "security/UserPermissions.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace bench_report_page {

using platform::db::DbGate11;

namespace {

// At 1,000 lines a bill this makes 1,000 bills.
constexpr int kLines = 1000000;
constexpr int kLinesPerBill = 1000;
constexpr long kPagedAnalysis = 5313; // 单据明细查询: bill lines, page by page

// Benchmark functions registered by name get only the state, so the report reaches them through
// this. It points at a local of Run and holds only while Run is on the stack.
frmReport* gReport = nullptr;

// The bill lines, written raw in one transaction: the fixture, not the subject.
bool FillLines(const QString& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    // The digits and colons are no date format letters, so they pass through as they are: every
    // bill is dated today at nine.
    const QByteArray today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 09:00:00")).toUtf8();
    // Without one transaction around them SQLite would commit every insert on its own, a million
    // times over.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* bill = nullptr;
    sqlite3_stmt* line = nullptr;
    sqlite3_prepare_v2(db, "Insert Into JXC_Order (Code, OrderType, BillDate, Customer) Values (?, 2, ?, '甲公司')", -1,
                       &bill, nullptr);
    sqlite3_prepare_v2(db,
                       "Insert Into JXC_OrderCJB (BillCode, OrderNo, CLCode, CLName, Unit, Amount, Price, SumP) "
                       "Values (?, ?, ?, '中性笔', '支', 2, 1.5, 3)",
                       -1, &line, nullptr);
    for (int i = 0; i < kLines; ++i) {
        const QByteArray code = QStringLiteral("XS-%1").arg(i / kLinesPerBill, 6, 10, QLatin1Char('0')).toUtf8();
        if (i % kLinesPerBill == 0) {
            // SQLITE_TRANSIENT makes SQLite take its own copy; the code text is built anew on
            // every turn of the loop.
            sqlite3_bind_text(bill, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(bill, 2, today.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(bill);
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(bill);
        }
        // 5,000 different goods, each on 200 lines.
        const QByteArray goods = QStringLiteral("P%1").arg(i % 5000, 5, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_text(line, 1, code.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(line, 2, i % kLinesPerBill);
        sqlite3_bind_text(line, 3, goods.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(line);
        sqlite3_reset(line);
    }
    // sqlite3_close refuses a connection that still has statements, so both go first.
    sqlite3_finalize(bill);
    sqlite3_finalize(line);
    const bool done = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

void BareStatement(benchmark::State& state) {
    // The report builds the text, so both sides query the same analysis. It is built before the
    // timing, which leaves only opening and reading in the bare time.
    const QString sql = gReport->BuildRunSql();
    bench::TimeWarm(state, [&] {
        auto rs = core::gDbAdo->OpenRs(sql);
        long cells = 0;
        // Testing each value for null makes the loop fetch every column of every row, not just
        // step through them.
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            for (int i = 0; i < rs->FieldCount(); ++i)
                cells += rs->Value(i).isNull() ? 0 : 1;
        benchmark::DoNotOptimize(cells);
    });
}

void ReportFirstPage(benchmark::State& state) {
    bench::TimeWarm(state, [&] {
        // Every pass loads the analysis again through the same window; the page count is read as
        // the result to keep.
        gReport->LoadRsToGrid(kPagedAnalysis);
        benchmark::DoNotOptimize(gReport->State().mlngPageCount);
    });
}

} // namespace

int Run(int argc, char** argv) {
    benchmark::RegisterBenchmark("BareStatement", BareStatement)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("ReportFirstPage", ReportFirstPage)->Unit(benchmark::kMillisecond)->Iterations(1);
    // Must be set before the QApplication, which chooses the platform plugin as it is made.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Deletes the folder with both databases when Run returns.
    QTemporaryDir dir;
    const QString accountSet = dir.filePath(QStringLiteral("bench.sys"));
    const QString configuration = dir.filePath(QStringLiteral("qvcfg.sys"));
    QString error;
    // The order matters: the account set must have its tables before FillLines inserts into them,
    // and the chain stops at the first step that fails.
    if (!dataset::BuildSqliteFile(QStringLiteral(QV_DATA_FOLDER "/qvtmp"), accountSet, &error) ||
        !dataset::BuildSqliteFile(QStringLiteral(QV_DATA_FOLDER "/qvcfg"), configuration, &error) ||
        !FillLines(accountSet)) {
        std::fprintf(stderr, "report_page: %s\n", qPrintable(error));
        return 1;
    }
    // BareStatement queries through gDbAdo, so it must hold the filled account set; gDbSys holds
    // the configuration. Both are open before the report is made.
    core::gDbAdo = std::make_unique<DbGate11>();
    core::gDbAdo->DataSource = accountSet;
    core::gDbSys = std::make_unique<DbGate11>();
    core::gDbSys->DataSource = configuration;
    if (!core::gDbAdo->OpenDB() || !core::gDbSys->OpenDB())
        return 1;
    // The user may run the analysis.
    core::gSoftID = 4;
    // The rights are filed under user 2 and the report role of 4, the number given to gSoftID
    // above, with the text |5313|. They are in place before the report is set up.
    security::gPermUserID = 2;
    security::clsPerm rights;
    rights.UserID = 2;
    rights.PermString = QStringLiteral("|%1|").arg(kPagedAnalysis);
    security::gDicPerm.insert(security::PermKey(2, security::ReportRoleID(4)), rights);

    frmReport report;
    // Init and Form_Load come before the benchmarks, since BareStatement asks the report for its
    // statement.
    report.Init(kPagedAnalysis, QStringLiteral("AnlyList"), QString(), true);
    report.Form_Load();
    gReport = &report;
    auto times = bench::RunBenchmarks(argc, argv);

    // A fixed iteration count becomes part of the run's name, so the keys carry it; changing
    // Iterations above means changing them too.
    const double bare = times["BareStatement/iterations:1"];
    const double page = times["ReportFirstPage/iterations:1"];
    // A bare time of 800 ms and a page time of 1,200 ms, for example, give 1.5 against the target
    // of 2.0.
    bench::PrintRatio("stored analysis, first page of 600", "bare statement read", kLines, page / bare, 2.0);
    // A million rows at 600 a page would be 1,667 pages, the last one with 400 rows.
    std::printf("pages: %ld of %ld rows each\n", report.State().mlngPageCount, report.State().mlngPageSize);
    // The connections are globals and would outlive the temporary folder, so they are let go
    // before it is deleted.
    core::ResetConnections();
    return 0;
}

} // namespace bench_report_page
