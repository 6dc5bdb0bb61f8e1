/*
 * Builds the benchmark table in a SQLite file or in a PostgreSQL database of its own, and opens
 * connections on whichever was made. In both cases DbGate11 creates the table and the engine's own
 * library fills it with one generated INSERT. MakeOnServer sets mServerDb, and that name decides
 * afterwards where Open connects and whether the destructor has a database to drop. Connections to
 * the server database must be closed before the BenchTable goes, since PostgreSQL does not drop a
 * database in use.
 */
#include "BenchTable.h"

#include "platform/db/DbGate11.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>

using platform::db::DbGate11;

namespace bench {

// Same names and order as the SELECT in BenchQuery and the columns in kCreate; a change to one
// needs the others.
const char* const kBenchColumns[kBenchCols] = {"ID",     "Code",     "Name", "Qty",  "Price",
                                               "Amount", "BillDate", "Flag", "Memo", "GroupID"};

QString BenchQuery(int rows) {
    return QStringLiteral("SELECT ID, Code, Name, Qty, Price, Amount, BillDate, Flag, Memo, GroupID FROM BenchRows "
                          "WHERE ID <= %1")
        .arg(rows);
}

namespace {

// Declared through the component, so the columns carry the types the
// program's own tables do; every tenth memo is Null.
const char kCreate[] = "CREATE TABLE BenchRows (ID int NOT NULL PRIMARY KEY, Code varchar(20), Name varchar(50), "
                       "Qty float, Price money, Amount money, BillDate datetime, Flag bit, Memo varchar(100), "
                       "GroupID int)";

// The rows are made by the engine itself in one statement: a million rows
// through single inserts would cost more than the benchmarks.
const char kFillSqlite[] =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
    "INSERT INTO BenchRows SELECT i, printf('C%06d', i), '商品名称' || i, i % 97 + 0.5, (i % 1000) / 4.0, "
    "(i % 5000) * 1.25, printf('2024-%02d-%02d 10:30:00', i % 12 + 1, i % 28 + 1), i % 2, "
    "CASE WHEN i % 10 = 0 THEN NULL ELSE '备注 ' || i END, i % 50 FROM n";
// Values follow from the row number. Row 7 gets code C000007, Qty 7.5, Price 1.75, Amount 8.75,
// the date 2024-08-08, Flag 1 and GroupID 7. Taking the day modulo 28 keeps it valid in every
// month.
const char kFillServer[] =
    "INSERT INTO BenchRows SELECT i, 'C' || lpad(i::text, 6, '0'), '商品名称' || i, i % 97 + 0.5, (i % 1000) / 4.0, "
    "(i % 5000) * 1.25, make_timestamp(2024, i % 12 + 1, i % 28 + 1, 10, 30, 0), i % 2, "
    "CASE WHEN i % 10 = 0 THEN NULL ELSE '备注 ' || i END, i % 50 FROM generate_series(1, $1::int) AS i";

bool FillFile(const QString& file, int rows) {
    sqlite3* db = nullptr;
    // Opened without the create flag, so a file that CreateFileDB did not make is an error here
    // and not a new empty database.
    bool ok = sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    sqlite3_stmt* st = nullptr;
    ok = ok && sqlite3_prepare_v2(db, kFillSqlite, -1, &st, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_bind_int(st, 1, rows) == SQLITE_OK && sqlite3_step(st) == SQLITE_DONE;
    // Reached on failure too: finalizing a null statement does nothing, and a handle from a failed
    // open still has to be closed.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

QString Env(const char* name) {
    return qEnvironmentVariable(name);
}

// No password is passed, so the server must accept the user without one or libpq must find it by
// its own means.
std::string ConnInfo(const QString& dbName) {
    return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
        .arg(Env("QV_PG_HOST"), Env("QV_PG_PORT"), Env("QV_PG_USER"), dbName)
        .toStdString();
}

// Runs one statement on the server with libpq; false when it fails.
bool ServerExec(const QString& dbName, const char* sql, const char* param = nullptr) {
    PGconn* conn = PQconnectdb(ConnInfo(dbName).c_str());
    bool ok = PQstatus(conn) == CONNECTION_OK;
    if (ok) {
        PGresult* r = PQexecParams(conn, sql, param ? 1 : 0, nullptr, &param, nullptr, nullptr, 0);
        // Only commands that return no rows count as success; a SELECT would be reported as
        // failed.
        ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok)
            std::fprintf(stderr, "%s", PQresultErrorMessage(r));
        PQclear(r);
    }
    PQfinish(conn);
    return ok;
}

} // namespace

BenchTable::~BenchTable() {
    // Connects to the postgres database because a session cannot drop the database it is in.
    if (!mServerDb.isEmpty())
        ServerExec(QStringLiteral("postgres"),
                   QStringLiteral("DROP DATABASE IF EXISTS %1").arg(mServerDb).toUtf8().constData());
}

bool BenchTable::ServerAtHand() {
    return !Env("QV_PG_HOST").isEmpty() && !Env("QV_PG_PORT").isEmpty();
}

bool BenchTable::Make(int rows) {
    mFile = mDir.filePath(QStringLiteral("bench.sys"));
    DbGate11 db;
    db.DataSource = mFile;
    // The comma expression closes the component's connection before FillFile opens the file
    // through sqlite3, so the two do not hold it at once.
    if (DbGate11::CreateFileDB(mFile) && db.OpenDB() && db.ExecSql(QString::fromLatin1(kCreate)) &&
        (db.CloseDB(), FillFile(mFile, rows)))
        return true;
    std::fprintf(stderr, "could not make the benchmark table\n");
    return false;
}

bool BenchTable::MakeOnServer(int rows) {
    // Set before the database exists, so a half-finished attempt is dropped as well; IF EXISTS
    // covers the case where CREATE DATABASE failed. The process number keeps parallel runs apart.
    mServerDb = QStringLiteral("qv_bench_%1").arg(getpid());
    const QByteArray count = QByteArray::number(rows);
    DbGate11 db;
    if (ServerExec(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(mServerDb).toUtf8().constData())) {
        Open(db);
        // ANALYZE comes after the fill, so the planner has statistics of the full table when the
        // queries are timed.
        if (db.IsOpen() && db.ExecSql(QString::fromLatin1(kCreate)) &&
            ServerExec(mServerDb, kFillServer, count.constData()) && ServerExec(mServerDb, "ANALYZE BenchRows"))
            return true;
    }
    std::fprintf(stderr, "could not make the benchmark table on the server: %s\n", qPrintable(db.ErrorText()));
    return false;
}

std::string BenchTable::ServerConnInfo() const {
    return ConnInfo(mServerDb);
}

void BenchTable::Open(DbGate11& db) const {
    if (mServerDb.isEmpty()) {
        db.DataSource = mFile;
    } else {
        // The settings must be in place before OpenDB. Its outcome is not returned, so callers ask
        // db.IsOpen().
        db.DBType = 1;
        db.DataSource = Env("QV_PG_HOST") + QLatin1Char(',') + Env("QV_PG_PORT");
        db.UserID = Env("QV_PG_USER");
        db.DBName = mServerDb;
    }
    db.OpenDB();
}

} // namespace bench
