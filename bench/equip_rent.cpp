// Recomputing the rent of 20,000 lending rows as the equipment list's command
// does (the query of the lent assets, the day count and one update a row in
// one transaction), against the same updates as one prepared statement on the
// bare SQLite connection, in one run. Prints the ratio against its target.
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

// The values the command writes, worked out once: the baseline times the writing alone.
std::vector<Update> Updates() {
    std::vector<Update> updates;
    for (int id = 1; id <= kLendingRows; ++id)
        if (id % 10 != 0) {
            const int objID = 1 + id % kAssets;
            updates.push_back({double(id % 365) * (10.0 + objID % 7), id, objID});
        }
    return updates;
}

void BarePrepared(benchmark::State& state) {
    sqlite3* conn = nullptr;
    sqlite3_open(gFile.toUtf8().constData(), &conn);
    const std::vector<Update> updates = Updates();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(conn, "UPDATE Equip_IO SET SumRent=? WHERE ID=? AND ObjID=?", -1, &stmt, nullptr);
    bench::TimeWarm(state, [&] {
        sqlite3_exec(conn, "BEGIN", nullptr, nullptr, nullptr);
        for (const Update& u : updates) {
            sqlite3_bind_double(stmt, 1, u.rent);
            sqlite3_bind_int(stmt, 2, u.id);
            sqlite3_bind_int(stmt, 3, u.objID);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        sqlite3_exec(conn, "COMMIT", nullptr, nullptr, nullptr);
    });
    sqlite3_finalize(stmt);
    sqlite3_close(conn);
}

BENCHMARK(Command)->Unit(benchmark::kMillisecond)->Repetitions(bench::kCloseRatioRepetitions);
BENCHMARK(BarePrepared)->Unit(benchmark::kMillisecond)->Repetitions(bench::kCloseRatioRepetitions);

} // namespace

int main(int argc, char** argv) {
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
    bench::PrintRatio("rent of the lent assets", "bare prepared updates", kLendingRows, times["Command"] / bare, 2.0);
    return 0;
}
