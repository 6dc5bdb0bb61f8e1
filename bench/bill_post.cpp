// Posting a 200-line purchase receipt against a 200-line purchase order (the
// header, the lines, stock and moving-average cost per line, the order's
// executed quantities and finished flag, the vendor's totals) through the
// posting services, against the same inserts and updates written raw with
// prepared statements in one transaction, on the template account set of
// each engine. Prints one ratio per engine against its target.
#include "BenchScale.h"
#include "RatioReporter.h"

#include "bills/clsMtl.h"
#include "bills/clsOrder.h"
#include "bills/posting/GoodsBillCommands.h"
#include "core/Connections.h"
#include "core/StructureVersions.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "startup/AccountSetParameters.h"
#include "dataset/DatabaseBuilder.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace bench_bill_post {

using platform::db::DbGate11;

namespace {

// Lines per bill and also the number of goods Prepare creates, so each line has goods of its own.
// The report text in Run spells out 200 separately.
constexpr int kLines = 200;
const QString kWarehouse = QStringLiteral("总仓");

QString Env(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

// Goods(7) is "B0007"; the posting lines, the goods table and the raw statements all build the
// code here, so they meet on the same rows.
QString Goods(int i) { return QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0')); }

// One engine's account set: the template with 200 goods and a stored order.
struct AccountSet {
    QString name;
    // Sets the engine's connection properties and opens the connection; Prepare checks whether
    // that worked.
    std::function<void(DbGate11&)> open;
    std::string connInfo; // the server's, for the raw run
    QString file;         // the file's, for the raw run
    std::unique_ptr<DbGate11> db; // the posting's connection while the other engine runs
};

// Makes the set's connection the account set of the posting services while it lives.
class Current {
public:
    // Swapping leaves the connection that was global before in mSet.db, and the destructor swaps
    // it back. While a Current lives, set.db is therefore not the set's own connection; use
    // core::gDbAdo.
    explicit Current(AccountSet& set) : mSet(set) { std::swap(core::gDbAdo, mSet.db); }
    ~Current() { std::swap(core::gDbAdo, mSet.db); }

private:
    AccountSet& mSet;
};

// Every run updates the same order lines, stock rows and goods and then
// takes its bill back: on the server each run leaves dead row versions
// behind, hundreds a run, far faster than the server's own cleaning comes
// round, and each later statement walks them all. Both sides clean the
// tables they write after each run, untimed, so every run starts as the
// first did.
void CleanServerTables(PGconn* conn)
{
    // VACUUM cannot run inside a transaction block, so this may be called only when conn has none
    // open. A null conn, as in the SQLite run, makes it do nothing.
    if (conn)
        PQclear(PQexec(conn, "VACUUM JXC_OrderCJB, JXC_Order, JXC_CKCJB, Pub_CJB, Pub_Vender, JXC_IOCK, JXC_IOCKCJB"));
}

// Builds the grid of lines that SaveGoodsBill reads. Without relBill these are the order's lines;
// with it they are receipt lines that point back at that order.
std::unique_ptr<platform::grid::GridControl> Lines(const char* relBill)
{
    auto grid = std::make_unique<platform::grid::GridControl>();
    grid->SetCols(2);
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
    // Row 0 is the fixed heading, so the lines sit in rows 1 to kLines.
    grid->SetRows(kLines + 1);
    grid->SetColKey(1, QStringLiteral("CLCode"));
    for (int i = 1; i <= kLines; ++i) {
        clsMtlPtr line = clsMtl::New();
        line->Code = Goods(i);
        line->name = line->Code;
        line->ID = -1;
        // The order asks for 10 of each goods and a receipt brings 4, so 6 stay outstanding on
        // every line.
        line->SetAmount(relBill ? 4 : 10);
        line->SetAgio(1);
        line->SetOriginPrice(10 + i % 7);
        line->SetCJPrice(10 + i % 7);
        if (relBill) {
            line->RelBillCode = QString::fromLatin1(relBill);
            // Matches the type Prepare gives the order, as relBill matches its code.
            line->RelOrderType = 1;
        }
        // The line object travels as the row's data; the text matrix holds just the code, in the
        // column keyed CLCode.
        grid->SetRowData(i, QVariant::fromValue(line));
        grid->SetTextMatrix(i, 1, line->Code);
    }
    return grid;
}

// Builds the head of either bill: type 1 is the order, type 31 the receipt. The receipt's type,
// its InOutType of 1 and the total of 8000 are repeated as literals in RawStatements and have to
// stay the same there.
clsOrder Header(long type, const QString& code)
{
    clsOrder bill;
    bill.SetOrderType(type);
    bill.Code = code;
    bill.CustomerCode = QStringLiteral("V001");
    bill.Vender = QStringLiteral("宏达钢铁贸易公司");
    bill.BillDate = QStringLiteral("2026-05-01");
    bill.OrderCaption = type == 1 ? QStringLiteral("采购订单") : QStringLiteral("采购入库单");
    bill.InCK = kWarehouse;
    bill.InOutType = type == 31 ? 1 : 0;
    bill.TotalPrice = 8000;
    return bill;
}

// Opens the set's connection, adds the goods and stores the order BENCH-PO that every receipt
// refers to. False when the connection did not open or the order was not saved.
bool Prepare(AccountSet& set)
{
    set.db = std::make_unique<DbGate11>();
    set.open(*set.db);
    if (!set.db->IsOpen())
        return false;
    // One transaction around the 200 inserts saves a commit for each.
    set.db->BeginTrans();
    for (int i = 1; i <= kLines; ++i)
        set.db->ExecSqlParams("Insert Into Pub_CJB (Code, Name, Unit, CostPrice) Values (?, ?, '个', 10)",
                              {Goods(i), QStringLiteral("商品%1").arg(i)});
    set.db->CommitTrans();
    // From here on the connection is reached through core::gDbAdo, which the posting services use;
    // the goods had to be written through set.db before this swap.
    const Current current(set);
    clsOrder order = Header(1, QStringLiteral("BENCH-PO"));
    auto grid = Lines(nullptr);
    return mdlJxc::SaveGoodsBill(order, *grid);
}

// Numbers the bills of all benchmarks together. The library calls a benchmark function several
// times, so a counter local to it would start over and repeat codes.
int gRun = 0;

// Times SaveGoodsBill alone: building the header and the grid, removing the receipt and cleaning
// the tables all fall in paused stretches.
void Posting(benchmark::State& state, AccountSet* set)
{
    const Current current(*set);
    // A connection apart from the posting's own, so the cleaning stays clear of any transaction
    // there. Null on SQLite, where connInfo is empty.
    PGconn* cleaner = set->connInfo.empty() ? nullptr : PQconnectdb(set->connInfo.c_str());
    // The timer may be paused only inside the state loop, so the warm-up pass, which runs before
    // it, calls this with timed false.
    const auto once = [&](bool timed) {
        if (timed)
            state.PauseTiming();
        clsOrder receipt = Header(31, QStringLiteral("BENCH-R%1").arg(++gRun));
        auto grid = Lines("BENCH-PO");
        if (timed)
            state.ResumeTiming();
        if (!mdlJxc::SaveGoodsBill(receipt, *grid))
            state.SkipWithError("the receipt was not posted");
        if (timed)
            state.PauseTiming();
        mdlJxc::RemoveGoodsBill(receipt, false);
        CleanServerTables(cleaner);
        if (timed)
            state.ResumeTiming();
    };
    once(false); // warms the caches, untimed
    for (auto _ : state)
        once(true);
    if (cleaner)
        PQfinish(cleaner);
}

// The statements posting ends up writing, prepared once, run in one transaction.
struct RawStatements {
    // The parameters are numbered as PostgreSQL wants them; Sqlite() rewrites them for the other
    // engine.
    const char* header = "INSERT INTO JXC_IOCK (OrderType, Code, CustomerCode, Vender, InCK, InOutType, TotalPrice, BillDate) "
                         "VALUES (31, $1, 'V001', 'x', '总仓', 1, 8000, '2026-05-01')";
    const char* line = "INSERT INTO JXC_IOCKCJB (ID, BillCode, OrderNo, CLCode, CLName, IOType, CKName, Amount, Price, "
                       "CostPrice, RelBillCode, RelOrderType) VALUES ($1, $2, $3, $4, $4, 1, '总仓', 4, 10, 10, 'BENCH-PO', 1)";
    // This and the next two take the same parameters, a number and then the goods code, so the raw
    // runs drive all three from one loop.
    const char* stock = "UPDATE JXC_CKCJB SET Amount = $1 WHERE CKName = '总仓' AND CLCode = $2";
    const char* cost = "UPDATE Pub_CJB SET CostPrice = $1 WHERE Code = $2";
    const char* exec = "UPDATE JXC_OrderCJB SET AmountExec = $1 WHERE BillCode = 'BENCH-PO' AND CLCode = $2";
    const char* flag = "UPDATE JXC_Order SET FlagF = 0 WHERE Code = 'BENCH-PO'";
    const char* partner = "UPDATE Pub_Vender SET TotalJE = $1, TotalYSFMoney = 0, TotalWSFMoney = $1 WHERE Code = 'V001'";
    // Finds the inserted rows by ID from 900000 up and by the prefix RAW-; the raw runs must keep
    // building their IDs and codes that way.
    const char* undo[2] = {"DELETE FROM JXC_IOCKCJB WHERE ID >= 900000", "DELETE FROM JXC_IOCK WHERE Code LIKE 'RAW-%'"};
};

std::string Sqlite(const char* sql)
{
    std::string text = sql;
    // Only the sign changes, the number stays: "$4, $4" becomes "?4, ?4", so one bound value still
    // fills both places.
    for (std::size_t p; (p = text.find('$')) != std::string::npos;)
        text[p] = '?';
    return text;
}

void RawSqlite(benchmark::State& state, AccountSet* set)
{
    sqlite3* db = nullptr;
    sqlite3_open(set->file.toUtf8().constData(), &db);
    const RawStatements s;
    std::vector<sqlite3_stmt*> st(7);
    // The position in this list is the statement's number below: 0 header, 1 line, 2 to 4 the
    // updates per goods, 5 flag, 6 partner. The size 7 above and in the loop goes with it.
    const char* all[] = {s.header, s.line, s.stock, s.cost, s.exec, s.flag, s.partner};
    for (int i = 0; i < 7; ++i)
        sqlite3_prepare_v2(db, Sqlite(all[i]).c_str(), -1, &st[i], nullptr);
    // A statement must be reset before it can be bound and run again.
    const auto step = [](sqlite3_stmt* stmt) {
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    };
    const auto once = [&](bool timed) {
        const std::string code = "RAW-" + std::to_string(++gRun);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_bind_text(st[0], 1, code.c_str(), -1, SQLITE_TRANSIENT);
        step(st[0]);
        for (int i = 1; i <= kLines; ++i) {
            // This string dies at the end of each pass, so it is bound with SQLITE_TRANSIENT,
            // which makes SQLite take a copy.
            const std::string goods = Goods(i).toStdString();
            // Lines get the IDs 900001 to 900200 in every run, which works because the run before
            // has deleted its own.
            sqlite3_bind_int(st[1], 1, 900000 + i);
            sqlite3_bind_text(st[1], 2, code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st[1], 3, i);
            sqlite3_bind_text(st[1], 4, goods.c_str(), -1, SQLITE_TRANSIENT);
            step(st[1]);
            for (int k = 2; k <= 4; ++k) {
                sqlite3_bind_double(st[k], 1, 4);
                sqlite3_bind_text(st[k], 2, goods.c_str(), -1, SQLITE_TRANSIENT);
                step(st[k]);
            }
        }
        step(st[5]);
        sqlite3_bind_double(st[6], 1, 8000);
        step(st[6]);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // The pause comes after COMMIT, so the cost of committing is measured and the removal of
        // the rows is not.
        if (timed)
            state.PauseTiming();
        for (const char* undo : s.undo)
            sqlite3_exec(db, undo, nullptr, nullptr, nullptr);
        if (timed)
            state.ResumeTiming();
    };
    once(false); // warms the caches, untimed
    for (auto _ : state)
        once(true);
    // Statements go first: sqlite3_close refuses to close a connection that still has some.
    for (sqlite3_stmt* stmt : st)
        sqlite3_finalize(stmt);
    sqlite3_close(db);
}

void RawPostgres(benchmark::State& state, AccountSet* set)
{
    PGconn* conn = PQconnectdb(set->connInfo.c_str());
    const RawStatements s;
    const char* all[] = {s.header, s.line, s.stock, s.cost, s.exec, s.flag, s.partner};
    // The statements are named s0 to s6 after their place in the list; with no types given, the
    // server infers them from the columns.
    for (int i = 0; i < 7; ++i)
        PQclear(PQprepare(conn, ("s" + std::to_string(i)).c_str(), all[i], 0, nullptr));
    // Sends every value as text. The pointers in p refer to the strings in values, which live
    // until the call has returned.
    const auto run = [&](int i, std::vector<std::string> values) {
        std::vector<const char*> p;
        for (const std::string& v : values)
            p.push_back(v.c_str());
        PQclear(PQexecPrepared(conn, ("s" + std::to_string(i)).c_str(), int(p.size()), p.data(), nullptr, nullptr, 0));
    };
    const auto once = [&](bool timed) {
        const std::string code = "RAW-" + std::to_string(++gRun);
        PQclear(PQexec(conn, "BEGIN"));
        run(0, {code});
        for (int i = 1; i <= kLines; ++i) {
            const std::string goods = Goods(i).toStdString();
            run(1, {std::to_string(900000 + i), code, std::to_string(i), goods});
            for (int k = 2; k <= 4; ++k)
                run(k, {"4", goods});
        }
        // The flag statement has no parameters, so it gets an empty list.
        run(5, {});
        run(6, {"8000"});
        PQclear(PQexec(conn, "COMMIT"));
        if (timed)
            state.PauseTiming();
        for (const char* undo : s.undo)
            PQclear(PQexec(conn, undo));
        // Comes after COMMIT and the deletes, when no transaction is open and the dead rows of
        // this run can be cleared.
        CleanServerTables(conn);
        if (timed)
            state.ResumeTiming();
    };
    once(false); // warms the caches, untimed
    for (auto _ : state)
        once(true);
    PQfinish(conn);
}

} // namespace

// Prepares an account set on each engine, registers the benchmarks, runs them and prints the
// ratios. SQLite is required and its failure ends the run with 1; without a server only the
// PostgreSQL ratio is missing.
int Run(int argc, char** argv) {
    // Must precede the QApplication, which picks its platform plugin when constructed; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The start-up sequence is not run here, so the globals are set by hand before anything is
    // posted.
    core::gDBVer = 18;
    startup::gGoodsPriceCalcType = 1;
    const QString folder = QStringLiteral(QV_TEMPLATE_FOLDER);
    QTemporaryDir dir;
    QString error;

    AccountSet file;
    file.name = QStringLiteral("SQLite");
    file.file = dir.filePath(QStringLiteral("bench.sys"));
    if (!dataset::CreateSqliteDatabase(folder, file.file, &error)) {
        std::fprintf(stderr, "qv_bench bill_post: %s\n", qPrintable(error));
        return 1;
    }
    // The lambda refers to file itself, and the benchmarks below keep its address, so the set has
    // to stay in place until they have run.
    file.open = [&](DbGate11& db) {
        db.DataSource = file.file;
        db.OpenDB();
    };
    if (!Prepare(file)) {
        std::fprintf(stderr, "qv_bench bill_post: the order could not be posted on SQLite\n");
        return 1;
    }
    benchmark::RegisterBenchmark("Posting/SQLite", Posting, &file)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(bench::kCloseRatioRepetitions);
    benchmark::RegisterBenchmark("Raw/SQLite", RawSqlite, &file)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(bench::kCloseRatioRepetitions);

    AccountSet server;
    const dataset::ServerLogin login{Env("QV_PG_HOST") + QLatin1Char(',') + Env("QV_PG_PORT"), Env("QV_PG_USER"), QString()};
    const QString serverDb = QStringLiteral("qv_bench_bill_post_%1").arg(QCoreApplication::applicationPid());
    // The database is built only when a host is named; the process number in its name keeps runs
    // at the same time apart.
    const bool onServer = !Env("QV_PG_HOST").isEmpty() && dataset::BuildServerDatabase(folder, login, serverDb, &error);
    if (onServer) {
        server.name = QStringLiteral("PostgreSQL");
        server.connInfo = QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                              .arg(Env("QV_PG_HOST"), Env("QV_PG_PORT"), Env("QV_PG_USER"), serverDb)
                              .toStdString();
        server.open = [&](DbGate11& db) {
            db.DBType = 1;
            db.DataSource = login.dataSource;
            db.UserID = login.user;
            db.DBName = serverDb;
            db.OpenDB();
        };
        // If the order cannot be stored, nothing is registered for PostgreSQL and its ratio prints
        // as not measured; the database is still dropped at the end.
        if (Prepare(server)) {
            // The server does much of the work: elapsed times count there.
            // Its ratio has room to spare: it keeps the usual repetitions.
            benchmark::RegisterBenchmark("Posting/PostgreSQL", Posting, &server)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark("Raw/PostgreSQL", RawPostgres, &server)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    } else {
        std::fprintf(stderr, "qv_bench bill_post: no PostgreSQL server; its ratio is not measured\n");
    }

    auto times = bench::RunBenchmarks(argc, argv);
    for (const char* engine : {"SQLite", "PostgreSQL"}) {
        // Looking up a benchmark that did not run yields 0, and the division then gives 0,
        // infinity or NaN, which PrintRatio reports as not measured. Measured times of 12 ms and 8
        // ms give 1.50x against the target of 2.
        const double posted = times[std::string("Posting/") + engine];
        const double raw = times[std::string("Raw/") + engine];
        bench::PrintRatio(std::string("posting a 200-line receipt on ") + engine,
                          "the same writes raw, prepared, in one transaction", kLines, posted / raw, 2.0);
    }
    // Both connections close while the application object still exists and before the temporary
    // folder goes. The server's must also be closed before the drop, which PostgreSQL refuses for
    // a database in use.
    file.db.reset();
    server.db.reset();
    if (onServer)
        dataset::DropServerDatabase(login, serverDb, &error);
    return 0;
}

} // namespace bench_bill_post
