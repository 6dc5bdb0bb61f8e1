// Building the salary rows of a period (InitGZZTInfo) for 2,000 members of a
// salary account set, 40 numeric salary columns taken over from the default
// period, against the same rows inserted and updated one by one with
// prepared statements on the bare SQLite connection in one transaction, in
// one run. Prints the ratio against its target.
#include "BenchScale.h"
#include "RatioReporter.h"

#include "core/StructureVersions.h"
#include "dictionaries/SalaryPeriods.h"
#include "platform/db/DbGate11.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

namespace bench_salary_period {

namespace {

constexpr int kMembers = 2000;
constexpr int kColumns = 40;
// The SQL in MakeDatabase and BarePrepared writes the set and period IDs as literals, so a change
// here must be made there as well.
constexpr int kSet = 1;
constexpr int kDefaultPeriod = 1;
constexpr int kNewPeriod = 2;

// Set by Run before the benchmarks; each of them opens its own connection to this file.
QString gFile;

// Every name comes with a comma before it, so the result can only follow another column. An empty
// suffix gives ", F1, F2" and so on up to F40 for a column list; a type as suffix gives the column
// definitions.
std::string SalaryColumns(const char* suffix) {
    std::string columns;
    for (int i = 1; i <= kColumns; ++i)
        columns += ", F" + std::to_string(i) + suffix;
    return columns;
}

bool Exec(sqlite3* conn, const std::string& sql) {
    return sqlite3_exec(conn, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Employees, members, the default period with one salary row a member.
bool MakeDatabase(const QString& file) {
    sqlite3* conn = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &conn) != SQLITE_OK)
        return false;
    // The chain stops at the first statement that fails. BEGIN comes last, so the 6,000 inserts of
    // the loop below share one transaction.
    bool ok = Exec(conn, "CREATE TABLE RS_Employee (ID INTEGER PRIMARY KEY, Name varchar(100), NewDepartMent varchar(100))") &&
              Exec(conn, "CREATE TABLE GZ_ZTRYB (ZTID int NOT NULL, EmpID int NOT NULL, PRIMARY KEY (ZTID, EmpID))") &&
              Exec(conn, "CREATE TABLE GZ_GZZT (ID INTEGER PRIMARY KEY, ZTID int DEFAULT 0, GZYear int DEFAULT 0, "
                         "GZMonth int DEFAULT 0, GZDays int DEFAULT 0, Name varchar(100), IsDft int DEFAULT 0)") &&
              Exec(conn, "CREATE TABLE GZ_GZDetail (ID INTEGER PRIMARY KEY, ObjID int DEFAULT 0, EmpID int DEFAULT 0, "
                         "GZDepartMent varchar(100), YFGZ decimal(18,4) DEFAULT 0, [SUM] decimal(18,4) DEFAULT 0" +
                             SalaryColumns(" decimal(18,4) DEFAULT 0") + ")") &&
              Exec(conn, "INSERT INTO GZ_GZZT (ID, ZTID, GZYear, GZMonth, Name, IsDft) VALUES (1, 1, 2026, 1, '2026年1月', 1)") &&
              Exec(conn, "INSERT INTO GZ_GZZT (ID, ZTID, GZYear, GZMonth, Name, IsDft) VALUES (2, 1, 2026, 2, '2026年2月', 0)") &&
              Exec(conn, "BEGIN");
    // Built with leading commas in the order of SalaryColumns, so the two line up in the insert:
    // F1 gets 10, F2 gets 20, F40 gets 400.
    std::string values;
    for (int i = 1; i <= kColumns; ++i)
        values += "," + std::to_string(i * 10);
    // Only period 1 gets salary rows; those of period 2 are left for the benchmarks to build.
    for (int emp = 1; ok && emp <= kMembers; ++emp) {
        const std::string id = std::to_string(emp);
        ok = Exec(conn, "INSERT INTO RS_Employee (ID, Name, NewDepartMent) VALUES (" + id + ", 'E" + id + "', '业务部')") &&
             Exec(conn, "INSERT INTO GZ_ZTRYB (ZTID, EmpID) VALUES (1, " + id + ")") &&
             Exec(conn, "INSERT INTO GZ_GZDetail (ObjID, EmpID" + SalaryColumns("") + ") VALUES (1, " + id + values + ")");
    }
    // After a failure there is no commit, and closing the connection rolls the open transaction
    // back.
    ok = ok && Exec(conn, "COMMIT");
    sqlite3_close(conn);
    return ok;
}

void InitGZZTInfo(benchmark::State& state) {
    // The connection is opened outside the timed pass, as on the bare side.
    platform::db::DbGate11 db;
    db.DBType = 0;
    db.DataSource = gFile;
    db.OpenDB();
    bench::TimeWarm(state, [&] {
        // A failed call would end early and look fast, so the run is marked as failed instead of
        // giving a time.
        if (!dictionaries::InitGZZTInfo(db, kNewPeriod, kSet))
            state.SkipWithError("InitGZZTInfo failed");
    });
}

// The same rows: the members with the default period's values read, then
// one insert a member and one update a row with its 40 values, in one
// transaction.
void BarePrepared(benchmark::State& state) {
    sqlite3* conn = nullptr;
    sqlite3_open(gFile.toUtf8().constData(), &conn);
    // Holds one member's values between the read and the writes; the insert binds the department
    // text straight from here.
    struct Member {
        int empID;
        std::string department;
        std::vector<double> values;
    };
    // Gives F1=? to F40=? and then WHERE ID=?, so parameters 1 to 40 are the salary values and 41
    // is the row's ID.
    std::string update = "UPDATE GZ_GZDetail SET ";
    for (int i = 1; i <= kColumns; ++i)
        update += (i > 1 ? ", F" : "F") + std::to_string(i) + "=?";
    update += " WHERE ID=?";
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* set = nullptr;
    // Both writing statements are prepared once and used again for every member in every pass;
    // only the read is prepared inside the timing.
    sqlite3_prepare_v2(conn, "INSERT INTO GZ_GZDetail (ObjID, EmpID, GZDepartMent) VALUES (2, ?, ?)", -1, &insert, nullptr);
    sqlite3_prepare_v2(conn, update.c_str(), -1, &set, nullptr);
    bench::TimeWarm(state, [&] {
        // The members with the default period's values, read as the command reads them.
        std::vector<Member> members;
        sqlite3_stmt* read = nullptr;
        // The joins leave the members of set 1 that have an employee and a row in period 1, which
        // here is all 2,000. Column 0 is the employee, 1 the department, and the salary values
        // start at 2.
        sqlite3_prepare_v2(conn,
                           ("SELECT A.EmpID, R.NewDepartMent" + SalaryColumns("") +
                            " FROM GZ_ZTRYB A JOIN RS_Employee R ON A.EmpID = R.ID JOIN GZ_GZDetail D ON D.EmpID = A.EmpID "
                            "AND D.ObjID = 1 WHERE A.ZTID = 1")
                               .c_str(),
                           -1, &read, nullptr);
        while (sqlite3_step(read) == SQLITE_ROW) {
            // The department can go straight into a string because MakeDatabase gives every
            // employee one; a null pointer could not.
            Member m{sqlite3_column_int(read, 0), reinterpret_cast<const char*>(sqlite3_column_text(read, 1)), {}};
            for (int i = 0; i < kColumns; ++i)
                m.values.push_back(sqlite3_column_double(read, 2 + i));
            members.push_back(std::move(m));
        }
        // The read is finished before the transaction starts, so no open cursor stands on the
        // table being changed.
        sqlite3_finalize(read);
        Exec(conn, "BEGIN");
        // Clears the rows of period 2 left by an earlier pass or by the other benchmark; without
        // it every pass would add 2,000 more.
        Exec(conn, "DELETE FROM GZ_GZDetail WHERE ObjID=2");
        for (const Member& m : members) {
            sqlite3_bind_int(insert, 1, m.empID);
            // SQLITE_STATIC means SQLite makes no copy. That holds because members stays unchanged
            // until the loop is over.
            sqlite3_bind_text(insert, 2, m.department.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
            // ID is the INTEGER PRIMARY KEY and so the rowid itself. It must be read before the
            // next insert replaces it.
            const sqlite3_int64 id = sqlite3_last_insert_rowid(conn);
            // Parameters count from 1 and the vector from 0: values[0] goes to parameter 1,
            // values[39] to 40, and the ID follows at 41.
            for (int i = 0; i < kColumns; ++i)
                sqlite3_bind_double(set, i + 1, m.values[size_t(i)]);
            sqlite3_bind_int64(set, kColumns + 1, id);
            sqlite3_step(set);
            sqlite3_reset(set);
        }
        // One commit covers the delete, 2,000 inserts and 2,000 updates.
        Exec(conn, "COMMIT");
    });
    // Statements are finalized before the close, which would otherwise be refused.
    sqlite3_finalize(insert);
    sqlite3_finalize(set);
    sqlite3_close(conn);
}

} // namespace

int Run(int argc, char** argv) {
    benchmark::RegisterBenchmark("InitGZZTInfo", InitGZZTInfo)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BarePrepared", BarePrepared)->Unit(benchmark::kMillisecond);
    QCoreApplication app(argc, argv);
    // Set before the benchmarks run; the bare insert writes the department too, so both sides fill
    // that column.
    core::gDBVer = 18; // the salary rows carry the department
    QTemporaryDir dir;
    gFile = dir.filePath(QStringLiteral("salary.sys"));
    // The folder is checked first, so no database is tried in a folder that could not be made.
    if (!dir.isValid() || !MakeDatabase(gFile)) {
        std::fprintf(stderr, "salary_period: could not make the salary rows\n");
        return 1;
    }
    auto times = bench::RunBenchmarks(argc, argv);
    // The keys are the names registered above, without a suffix, since no argument or iteration
    // count is fixed there.
    const double bare = times["BarePrepared"];
    bench::PrintRatio("salary rows of a period", "bare prepared inserts and updates", kMembers,
                      times["InitGZZTInfo"] / bare, 2.0);
    return 0;
}

} // namespace bench_salary_period
