// Opening a statistics month for 10,000 pieces of equipment as the report
// window's command does (a month row for each, the intact days' season and
// year totals and derived columns), against the same statements prepared once
// on the bare SQLite connection and run in one transaction, in one run.
// Prints the ratio against its target.
#include "BenchScale.h"
#include "RatioReporter.h"

#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "reports/analyses/equipment/EquipmentStatistics.h"
#include "startup/AccountSetParameters.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace bench_equip_stats {

namespace {

// Both the size of the register that MakeDatabase fills and the row count handed to PrintRatio, so
// the two stay in step.
constexpr int kEquipment = 10000;
constexpr int kYear = 2027;
// February is the second month of the first quarter, and the bare side has that worked into its
// SQL: the column suffixes 2 and 1 in Totals, the literal dates 2027-01-01 and 2027-02-01, and the
// 2027 and 2 in the list query. Another month or year must be changed in all of those places and
// in kSeason.
constexpr int kMonth = 2;
constexpr int kSeason = 1;
// The bare insert of the month row writes this number as a literal 22, so both must change
// together.
constexpr double kIntactDays = 22;

QString gFile;

const char* const kStatisticColumns = "ZDDays float DEFAULT 0, WHDays float DEFAULT 0, CKDays float DEFAULT 0, "
                                      "SYDays float DEFAULT 0, LYDays float DEFAULT 0, XCGZDays float DEFAULT 0, "
                                      "XCWHDays float DEFAULT 0";

// Each column starts with its own comma, so the result can follow kStatisticColumns directly. A
// count of 3 gives nine columns, WHDays1 to WHDays3 and likewise for the other two keys; a count
// of 4 gives twelve.
QString QuarterColumns(int count) {
    QString columns;
    for (const char* key : {"WHDays", "XCGZDays", "XCWHDays"})
        for (int i = 1; i <= count; ++i)
            columns += QStringLiteral(", %1%2 float DEFAULT 0").arg(QLatin1String(key)).arg(i);
    return columns;
}

// Returns false at the first step that fails, since the && chain and the loop both stop on it. The
// season table gets three numbered columns per key, one for each month, and the year table four,
// one for each quarter.
bool MakeDatabase(const QString& file) {
    if (!platform::db::DbGate11::CreateFileDB(file))
        return false;
    platform::db::DbGate11 db;
    db.DBType = 0;
    db.DataSource = file;
    if (!db.OpenDB())
        return false;
    // INTEGER PRIMARY KEY makes ID the SQLite rowid, so inserts into the three statistics tables
    // may leave it out and get one assigned. EquipMent's plain int key does not work that way, so
    // the loop below supplies its IDs.
    bool ok = db.ExecSql("CREATE TABLE EquipMent (ID int NOT NULL PRIMARY KEY, Code varchar(50))") &&
              db.ExecSql(QStringLiteral("CREATE TABLE Equip_TJD (ID INTEGER PRIMARY KEY, ObjID int DEFAULT 0, TJYear "
                                        "int DEFAULT 0, TJMonth int DEFAULT 0, TJSeason int DEFAULT 0, TJDate "
                                        "datetime, %1)")
                             .arg(QLatin1String(kStatisticColumns))) &&
              db.ExecSql(QStringLiteral("CREATE TABLE Equip_TJS (ID INTEGER PRIMARY KEY, ObjID int DEFAULT 0, TJYear "
                                        "int DEFAULT 0, TJSeason int DEFAULT 0, TJDate varchar(10), %1%2)")
                             .arg(QLatin1String(kStatisticColumns), QuarterColumns(3))) &&
              db.ExecSql(QStringLiteral("CREATE TABLE Equip_TJY (ID INTEGER PRIMARY KEY, ObjID int DEFAULT 0, TJYear "
                                        "int DEFAULT 0, %1%2)")
                             .arg(QLatin1String(kStatisticColumns), QuarterColumns(4))) &&
              db.ExecSql("CREATE INDEX TJD_Key ON Equip_TJD (ObjID, TJYear, TJMonth)") &&
              db.ExecSql("CREATE INDEX TJS_Key ON Equip_TJS (ObjID, TJYear, TJSeason)") &&
              db.ExecSql("CREATE INDEX TJY_Key ON Equip_TJY (ObjID, TJYear)") && db.BeginTrans();
    for (int id = 1; ok && id <= kEquipment; ++id)
        ok = db.ExecSqlParams("Insert Into EquipMent (ID, Code) Values (?, ?)", {id, QStringLiteral("SB%1").arg(id)});
    return ok && db.CommitTrans();
}

// CalcEquipTJ is given no connection, so the open one is put into core::gDbAdo before the timing
// starts.
void Command(benchmark::State& state) {
    auto db = std::make_unique<platform::db::DbGate11>();
    db->DBType = 0;
    db->DataSource = gFile;
    db->OpenDB();
    core::gDbAdo = std::move(db);
    startup::gUseZRDaysWH = 0;
    startup::gWHDays = long(kIntactDays);
    bench::TimeWarm(state, [&] {
        // The deletes belong to the timed body, as they do in BarePrepared: each run starts with
        // empty statistics tables and has to make its rows anew instead of finding those of the
        // run before.
        for (const char* table : {"Equip_TJD", "Equip_TJS", "Equip_TJY"})
            core::gDbAdo->ExecSql(QStringLiteral("Delete From %1").arg(QLatin1String(table)));
        mdlRpt::CalcEquipTJ(kYear, kMonth, QString());
    });
    // Lets go of this side's connection, so that it does not stay open on the file beside the bare
    // side's.
    core::gDbAdo.reset();
}

// The same statements, prepared once.
class Bare {
public:
    // The connection is borrowed: the caller opens and closes it, and must destroy this object
    // first, because sqlite3_close refuses while statements are unfinalized.
    explicit Bare(sqlite3* conn) : mConn(conn) {}
    ~Bare() {
        for (auto& [text, stmt] : mStatements)
            sqlite3_finalize(stmt);
    }
    // The SQL text is the key, so a statement is prepared at its first use and found in the map
    // afterwards. That works only while changing values go in as parameters. The reset makes the
    // statement ready for new bindings; it doesn't clear the old ones, so callers bind each
    // parameter again.
    sqlite3_stmt* Get(const std::string& text) {
        auto& stmt = mStatements[text];
        if (!stmt)
            sqlite3_prepare_v2(mConn, text.c_str(), -1, &stmt, nullptr);
        sqlite3_reset(stmt);
        return stmt;
    }
    // Runs with whole-number parameters; the first column of the first row.
    double Run(const std::string& text, std::initializer_list<double> params) {
        sqlite3_stmt* stmt = Get(text);
        int i = 1;
        for (double p : params)
            sqlite3_bind_double(stmt, i++, p);
        // Inserts and updates finish in this one step and give -1, which their callers ignore. A
        // Sum over no rows still returns a row, holding NULL, which reads as 0.
        const double value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_double(stmt, 0) : -1;
        // Ends the statement at once, so no half-read query stays open across the writes that
        // follow or the COMMIT.
        sqlite3_reset(stmt);
        return value;
    }
    bool Exists(const std::string& text, std::initializer_list<double> params) {
        sqlite3_stmt* stmt = Get(text);
        int i = 1;
        for (double p : params)
            sqlite3_bind_double(stmt, i++, p);
        const bool found = sqlite3_step(stmt) == SQLITE_ROW;
        sqlite3_reset(stmt);
        return found;
    }

    // Carries one key of one piece of equipment from the month rows up to its season and year
    // rows. The month row must be written first, as the sums are read from it. With WHDays and 22,
    // Equip_TJS gets WHDays and WHDays2 of 22, and Equip_TJY gets WHDays and WHDays1 of 22.
    void Totals(double equip, const std::string& key, double value) {
        // A column name can't be bound as a parameter, so the key is joined into the text; each of
        // the three keys thus gets its own prepared statement.
        const double seasonSum =
            Run("Select Sum(" + key + ") From Equip_TJD Where ObjID=? And TJYear=? And TJSeason=?", {equip, kYear, kSeason});
        const double zd = Run("Select Sum(ZDDays) From Equip_TJD Where ObjID=? And TJYear=? And TJSeason=?",
                              {equip, kYear, kSeason});
        const double wh = Run("Select Sum(WHDays) From Equip_TJD Where ObjID=? And TJYear=? And TJSeason=?",
                              {equip, kYear, kSeason});
        // Only the first of the three calls for a piece of equipment inserts the season row; the
        // later two find it and just update.
        if (!Exists("Select ID From Equip_TJS Where ObjID=? And TJYear=? And TJSeason=?", {equip, kYear, kSeason}))
            Run("Insert Into Equip_TJS (ObjID, TJYear, TJSeason, TJDate, ZDDays, WHDays) Values (?, ?, ?, '2027-01-01', "
                "?, ?)",
                {equip, kYear, kSeason, zd, wh});
        // Suffix 2 holds the month's own value, February being the quarter's second month, while
        // the plain column holds the season's sum.
        Run("Update Equip_TJS Set " + key + "=?, " + key + "2=? Where ObjID=? And TJYear=? And TJSeason=?",
            {seasonSum, value, equip, kYear, kSeason});
        Run("Update Equip_TJS Set ZDDays=?, WHDays=? Where ObjID=? And TJYear=? And TJSeason=?",
            {zd, wh, equip, kYear, kSeason});
        const double yearSum = Run("Select Sum(" + key + ") From Equip_TJD Where ObjID=? And TJYear=?", {equip, kYear});
        if (!Exists("Select ID From Equip_TJY Where ObjID=? And TJYear=?", {equip, kYear}))
            Run("Insert Into Equip_TJY (ObjID, TJYear) Values (?, ?)", {equip, kYear});
        // Suffix 1 is the first quarter, so it takes the season's sum, and the plain column takes
        // the year's.
        Run("Update Equip_TJY Set " + key + "=?, " + key + "1=? Where ObjID=? And TJYear=?",
            {yearSum, seasonSum, equip, kYear});
    }

private:
    sqlite3* mConn;
    std::map<std::string, sqlite3_stmt*> mStatements;
};

void BarePrepared(benchmark::State& state) {
    sqlite3* conn = nullptr;
    sqlite3_open(gFile.toUtf8().constData(), &conn);
    {
        // The inner block ends before sqlite3_close, so the statements are finalized while the
        // connection is still open.
        Bare bare(conn);
        bench::TimeWarm(state, [&] {
            sqlite3_exec(conn, "Delete From Equip_TJD; Delete From Equip_TJS; Delete From Equip_TJY", nullptr, nullptr,
                         nullptr);
            sqlite3_exec(conn, "BEGIN", nullptr, nullptr, nullptr);
            // The left join keeps equipment that has no month row, which after the deletes is all
            // of it. The list is read to its end and reset before the loop, because the loop
            // inserts into Equip_TJD, which this query reads.
            sqlite3_stmt* list = bare.Get("Select M.ID, T.ID From EquipMent As M Left Join (Select ID, ObjID From "
                                          "Equip_TJD Where TJYear=2027 And TJMonth=2) As T On M.ID=T.ObjID Order By M.ID");
            std::vector<double> equipment;
            while (sqlite3_step(list) == SQLITE_ROW)
                equipment.push_back(sqlite3_column_double(list, 0));
            sqlite3_reset(list);
            for (double equip : equipment) {
                // The answer is not used: the deletes left no such row, and the lookup counts only
                // for its cost.
                bare.Exists("Select ID From Equip_TJD Where ObjID=? And TJYear=? And TJMonth=?", {equip, kYear, kMonth});
                bare.Run("Insert Into Equip_TJD (ObjID, TJYear, TJMonth, TJSeason, TJDate, ZDDays, WHDays, LYDays) "
                         "Values (?, ?, ?, ?, '2027-02-01', 22, 22, 0)",
                         {equip, kYear, kMonth, kSeason});
                bare.Totals(equip, "WHDays", kIntactDays);
                bare.Run("Update Equip_TJD Set XCGZDays=? Where ObjID=? And TJYear=? And TJMonth=?",
                         {0, equip, kYear, kMonth});
                bare.Totals(equip, "XCGZDays", 0);
                // CKDays was left out of the insert and stays at its default 0, and XCGZDays was
                // just set to 0, so the result is 0 - 0 = 0. It is read back below to serve as the
                // month's value in Totals.
                bare.Run("Update Equip_TJD Set XCWHDays=CKDays-XCGZDays Where ObjID=? And TJYear=? And TJMonth=?",
                         {equip, kYear, kMonth});
                const double derived = bare.Run("Select XCWHDays From Equip_TJD Where ObjID=? And TJYear=? And TJMonth=?",
                                                {equip, kYear, kMonth});
                bare.Totals(equip, "XCWHDays", derived);
            }
            sqlite3_exec(conn, "COMMIT", nullptr, nullptr, nullptr);
        });
    }
    sqlite3_close(conn);
}

} // namespace

int Run(int argc, char** argv) {
    benchmark::RegisterBenchmark("Command", Command)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BarePrepared", BarePrepared)->Unit(benchmark::kMillisecond);
    // Must be set before QApplication is constructed, which is when Qt picks its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Removes the folder and the database in it when Run returns, so it has to outlive the
    // benchmarks.
    QTemporaryDir dir;
    gFile = dir.filePath(QStringLiteral("stats.sys"));
    if (!dir.isValid() || !MakeDatabase(gFile)) {
        std::fprintf(stderr, "equip_stats: could not make the equipment register\n");
        return 1;
    }
    auto times = bench::RunBenchmarks(argc, argv);
    // The names must match those registered above.
    const double bare = times["BarePrepared"];
    bench::PrintRatio("equipment month statistics", "bare prepared statements", kEquipment, times["Command"] / bare,
                      2.0);
    return 0;
}

} // namespace bench_equip_stats
