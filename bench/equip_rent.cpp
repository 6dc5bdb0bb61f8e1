// Recomputing the rent of 20,000 lending rows as the equipment list's command
// does (the query of the lent assets, the day count and one update a row in
// one transaction), against the same query and updates as prepared statements
// on the bare SQLite connection, in one run. Prints the ratio against its target.
#include "BenchScale.h"
#include "RatioReporter.h"

#include "core/Clock.h"
#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/ScriptedUi.h"
#include "rules/equipment/EquipmentRules.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace bench_equip_rent {

namespace {

constexpr int kLendingRows = 20000;
constexpr int kAssets = 2000;
const QDate kToday(2026, 6, 30);

QString gFile;

// The tables the command reads and writes, with the lending rows.
bool MakeDatabase(const QString& file) {
    if (!platform::db::DbGate11::CreateFileDB(file))
        return false;
    platform::db::DbGate11 db;
    db.DBType = 0;
    db.DataSource = file;
    if (!db.OpenDB())
        return false;
    bool ok = db.ExecSql("CREATE TABLE EquipMent (ID int NOT NULL PRIMARY KEY, DayRent decimal(18,4) DEFAULT 0)") &&
              db.ExecSql("CREATE VIEW v_EquipMent AS SELECT * FROM EquipMent") &&
              db.ExecSql("CREATE TABLE Equip_IO (ID int NOT NULL PRIMARY KEY, ObjID int DEFAULT 0, ZCIOType varchar(50), "
                         "JCDate datetime, SumRent decimal(18,4) DEFAULT 0)") &&
              db.BeginTrans();
    for (int id = 1; ok && id <= kAssets; ++id)
        ok = db.ExecSqlParams("Insert Into EquipMent (ID, DayRent) Values (?, ?)", {id, 10.0 + id % 7});
    for (int id = 1; ok && id <= kLendingRows; ++id)
        ok = db.ExecSqlParams("Insert Into Equip_IO (ID, ObjID, ZCIOType, JCDate) Values (?, ?, ?, ?)",
                              {id, 1 + id % kAssets, id % 10 == 0 ? QStringLiteral("归还") : QStringLiteral("借出"),
                               kToday.addDays(-(id % 365))});
    return ok && db.CommitTrans();
}

void Command(benchmark::State& state) {
    auto db = std::make_unique<platform::db::DbGate11>();
    db->DBType = 0;
    db->DataSource = gFile;
    db->OpenDB();
    core::gDbAdo = std::move(db);
    const core::FixedClock clock(QDateTime(kToday, QTime(9, 0)));
    platform::ui::ScriptedUi ui;
    bench::TimeWarm(state, [&] {
        mdlSystem::EquipAutoCalcRent();
        ui.Reset();
    });
    core::gDbAdo.reset();
}

struct Update {
    double rent;
    int id;
    int objID;
};

// The whole days from a stored date ("yyyy-MM-dd", a time of day may follow) to today.
int DaysToToday(const unsigned char* text, int length) {
    if (length < 10)
        return 0;
    const auto number = [&](int from, int digits) {
        int n = 0;
        for (int i = from; i < from + digits; ++i)
            n = n * 10 + (text[i] - '0');
        return n;
    };
    return int(QDate(number(0, 4), number(5, 2), number(8, 2)).daysTo(kToday));
}

// The command's own work done straight on the engine: the query of the lent
// assets stepped once, each rent worked out from the row, and the updates
// as one prepared statement in one transaction.
void BarePrepared(benchmark::State& state) {
    sqlite3* conn = nullptr;
    sqlite3_open(gFile.toUtf8().constData(), &conn);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(conn,
                       "Select M.DayRent,P.ObjID,P.ID,P.JCDate From v_EquipMent As M Inner Join Equip_IO As P "
                       "On M.ID=P.ObjID Where P.ZCIOType=?",
                       -1, &query, nullptr);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(conn, "UPDATE Equip_IO SET SumRent=? WHERE ID=? AND ObjID=?", -1, &update, nullptr);
    const QByteArray lent = QStringLiteral("借出").toUtf8();
    std::vector<Update> updates;
    bench::TimeWarm(state, [&] {
        updates.clear();
        sqlite3_bind_text(query, 1, lent.constData(), int(lent.size()), SQLITE_STATIC);
        while (sqlite3_step(query) == SQLITE_ROW)
            updates.push_back({DaysToToday(sqlite3_column_text(query, 3), sqlite3_column_bytes(query, 3)) *
                                   sqlite3_column_double(query, 0),
                               sqlite3_column_int(query, 2), sqlite3_column_int(query, 1)});
        sqlite3_reset(query);
        sqlite3_exec(conn, "BEGIN", nullptr, nullptr, nullptr);
        for (const Update& u : updates) {
            sqlite3_bind_double(update, 1, u.rent);
            sqlite3_bind_int(update, 2, u.id);
            sqlite3_bind_int(update, 3, u.objID);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        sqlite3_exec(conn, "COMMIT", nullptr, nullptr, nullptr);
    });
    sqlite3_finalize(update);
    sqlite3_finalize(query);
    sqlite3_close(conn);
}

} // namespace

int Run(int argc, char** argv) {
    benchmark::RegisterBenchmark("Command", Command)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(bench::kCloseRatioRepetitions);
    benchmark::RegisterBenchmark("BarePrepared", BarePrepared)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(bench::kCloseRatioRepetitions);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    gFile = dir.filePath(QStringLiteral("rent.sys"));
    if (!dir.isValid() || !MakeDatabase(gFile)) {
        std::fprintf(stderr, "equip_rent: could not make the lending rows\n");
        return 1;
    }
    auto times = bench::RunBenchmarks(argc, argv);
    const double bare = times["BarePrepared"];
    bench::PrintRatio("rent of the lent assets", "the bare prepared query and updates", kLendingRows, times["Command"] / bare, 2.0);
    return 0;
}

} // namespace bench_equip_rent
