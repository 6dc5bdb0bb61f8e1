/*
 * Runs translated SQL Server statements on a real PostgreSQL server and compares the rows that
 * come back. Each test gets a database of its own, created over an admin connection, filled with
 * the dialect functions and a two-row Contract table, and dropped afterwards. Test bodies write
 * SQL Server text and pass it through TranslateSql by way of Exec, Rows or One, so a failure may
 * come from the translation or from an installed function. Without the environment variables for
 * host and port the tests are skipped.
 */
#include "platform/db/SqlDialect.h"
#include "platform/db/dialect/PgFunctions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <memory>

namespace pgexecutiontests {

using platform::db::Engine;
using platform::db::TranslateSql;

namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Waits for the connection attempt to end and returns the handle even when it failed, so callers
// must check PQstatus before using it. The handle owns the connection and closes it with PQfinish.
Connection Connect(const QString& database) {
    const QString info = QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                             .arg(qEnvironmentVariable("QV_PG_HOST"), qEnvironmentVariable("QV_PG_PORT"),
                                  qEnvironmentVariable("QV_PG_USER"), database);
    return Connection(PQconnectdb(info.toUtf8().constData()), PQfinish);
}

// A fresh database with the functions installed, dropped at the end.
class PgExecutionTest : public testing::Test {
protected:
    // GoogleTest still calls TearDown after a skip or a failed ASSERT in here, though not the test
    // body. A database created before a later step fails is therefore still dropped.
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QV_PG_HOST") || qEnvironmentVariableIsEmpty("QV_PG_PORT"))
            GTEST_SKIP() << "PostgreSQL tests skipped: QV_PG_HOST and QV_PG_PORT are not set";
        admin_ = Connect(QStringLiteral("postgres"));
        ASSERT_EQ(PQstatus(admin_.get()), CONNECTION_OK) << PQerrorMessage(admin_.get());
        // The process id keeps parallel runs on one server apart, and the counter keeps the tests
        // of one process apart: process 4711 makes qv_dialect_4711_1, then qv_dialect_4711_2.
        name_ = QStringLiteral("qv_dialect_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter_);
        RunOn(admin_.get(), QStringLiteral("CREATE DATABASE %1").arg(name_));
        db_ = Connect(name_);
        ASSERT_EQ(PQstatus(db_.get()), CONNECTION_OK) << PQerrorMessage(db_.get());
        for (const QString& sql : platform::db::PgFunctionInstallStatements())
            RunOn(db_.get(), sql);
        // Installing twice must be harmless.
        for (const QString& sql : platform::db::PgFunctionInstallStatements())
            RunOn(db_.get(), sql);
        // The table is made through the translator too, so its column types and comments are those
        // the product's DDL would give.
        Exec("CREATE TABLE [Contract] ([ID] int identity(1,1) not null, [Code] [nvarchar] (20) NULL, Name "
             "varchar(50), [Order] int, [Value] decimal(18,4) DEFAULT (0), BeginDate datetime, EndDate datetime, "
             "Flag bit default 0)");
        Exec("Insert Into Contract (Code, Name, [Order], Value, BeginDate, EndDate, Flag) Values ('HT001', 'Alpha', "
             "3, 100.5, '2024-01-31', '2024-03-01 10:30:00', 1)");
        // EndDate and Flag are left out on purpose for the tests below: EndDate stays Null and
        // Flag takes its default of 0.
        Exec("Insert Into Contract (Code, Name, [Order], Value, BeginDate) Values ('HT002', Null, 1, 20, "
             "'2023-12-25')");
    }

    // After a skip there is no admin connection and nothing to drop.
    void TearDown() override {
        if (!admin_)
            return;
        // PostgreSQL refuses to drop a database that still has sessions, so the test's own
        // connection must close first.
        db_.reset();
        RunOn(admin_.get(), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name_));
    }

    // Sends the text as it stands, without translation. PQexec accepts several statements in one
    // string, as translated DDL with its comments needs, and returns the result of the last one or
    // of the one that failed.
    static void RunOn(PGconn* conn, const QString& sql) {
        Result r(PQexec(conn, sql.toUtf8().constData()), PQclear);
        const auto status = PQresultStatus(r.get());
        EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
            << PQresultErrorMessage(r.get()) << "\n" << sql.toStdString();
    }

    void Exec(const char* server) { RunOn(db_.get(), TranslateSql(QString::fromUtf8(server), Engine::Postgres).text); }

    // A failed query is reported and gives an empty list, so the caller's comparison usually fails
    // as well. Values arrive in PostgreSQL's text form, which is why a condition in the select
    // list reads as "t".
    QStringList Rows(const QByteArray& server) {
        const QString sql = TranslateSql(QString::fromUtf8(server), Engine::Postgres).text;
        Result r(PQexec(db_.get(), sql.toUtf8().constData()), PQclear);
        QStringList rows;
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
            ADD_FAILURE() << PQresultErrorMessage(r.get()) << "\n" << sql.toStdString();
            return rows;
        }
        for (int row = 0; row < PQntuples(r.get()); ++row) {
            QStringList cells;
            // PQgetvalue returns an empty string for Null, so Null has to be asked for separately
            // to tell the two apart.
            for (int col = 0; col < PQnfields(r.get()); ++col)
                cells << (PQgetisnull(r.get(), row, col) ? QStringLiteral("<null>")
                                                         : QString::fromUtf8(PQgetvalue(r.get(), row, col)));
            rows << cells.join(u'|');
        }
        return rows;
    }

    // With no rows this gives a null QString instead of reading past the end; rows after the first
    // are ignored.
    QString One(const QByteArray& server) { return Rows(server).value(0); }

    static inline int counter_ = 0;
    // The deleter is a plain function pointer, so it must be named even for an empty handle.
    Connection admin_{nullptr, PQfinish};
    Connection db_{nullptr, PQfinish};
    QString name_;
};

TEST_F(PgExecutionTest, SchemaKeepsSpellingAndDeclaredTypeInComments) {
    EXPECT_EQ(One("select obj_description('contract'::regclass, 'pg_class')"), QStringLiteral("Contract"));
    // The bar in the expected texts belongs to the stored comment, spelling then declared type;
    // the query itself has one column.
    EXPECT_EQ(Rows("select col_description('contract'::regclass, ordinal_position::int) from "
                   "information_schema.columns where table_name = 'contract' and column_name in ('code', 'value') "
                   "order by ordinal_position"),
              (QStringList{"Code|nvarchar(20)", "Value|decimal(18,4)"}));
    EXPECT_EQ(Rows("Select ID From Contract Order By ID"), (QStringList{"1", "2"}));
    // Text columns compare without case, as on the original server.
    EXPECT_EQ(Rows("Select CODE From CONTRACT Where Name = 'ALPHA' And Code Like 'ht%'"), QStringList{"HT001"});
}

TEST_F(PgExecutionTest, DateFunctions) {
    // Differences count calendar boundaries, not elapsed time. January 31 to March 1 crosses two
    // month starts, one day over New Year makes a year, and 10:59 to 11:01 makes an hour.
    EXPECT_EQ(One("Select DATEDIFF(day, BeginDate, EndDate), DATEDIFF(month, BeginDate, EndDate), DATEDIFF(yy, "
                  "'2023-12-31', '2024-01-01'), DATEDIFF(hour, '2024-01-01 10:59', '2024-01-01 11:01') From "
                  "Contract Where Code='HT001'"),
              QStringLiteral("30|2|1|1"));
    // January 31 plus a month has no day 31 to land on, so it stops at the leap day, February 29.
    EXPECT_EQ(One("Select DateAdd(Month, 1, BeginDate), DatePart(quarter, BeginDate), Year(BeginDate), "
                  "Month(EndDate), Day(EndDate) From Contract Where Code='HT001'"),
              QStringLiteral("2024-02-29 00:00:00|1|2024|3|1"));
    EXPECT_EQ(One("Select convert(varchar(10), EndDate, 120), convert(varchar(8), EndDate, 112), "
                  "convert(varchar(8), EndDate, 108), convert(varchar(10), BeginDate, 102) From Contract Where "
                  "Code='HT001'"),
              QStringLiteral("2024-03-01|20240301|10:30:00|2024.01.31"));
    // The anniversary condition builds a date text from parts.
    EXPECT_EQ(One("Select datediff(d, '2023-12-20', Rtrim(year(BeginDate))+'-'+Rtrim(month(BeginDate))+'-'+"
                  "Rtrim(day(BeginDate))) From Contract Where Code='HT002'"),
              QStringLiteral("5"));
    // HT002 has no EndDate, so its comparison is unknown and the row drops out, however far back
    // the limit lies.
    EXPECT_EQ(Rows("Select Code From Contract Where EndDate > getdate() - 100000"), QStringList{"HT001"});
    EXPECT_EQ(One("Select convert(varchar(10), getdate(), 120)"), QDate::currentDate().toString(Qt::ISODate));
}

// A float column gives the number of days as a double precision.
TEST_F(PgExecutionTest, DatesPlusOrMinusDaysOfAnyNumberType) {
    EXPECT_EQ(One("Select BeginDate + 1, BeginDate + 1.5, BeginDate + cast(0.25 as float), 2 + BeginDate, "
                  "BeginDate - cast(31 as float), date() + 0.5 > getdate() - 1 From Contract Where Code='HT001'"),
              QStringLiteral("2024-02-01 00:00:00|2024-02-01 12:00:00|2024-01-31 06:00:00|2024-02-02 00:00:00|"
                             "2023-12-31 00:00:00|t"));
    // HT001 has Order 3, so 366 days lead from 2024-01-31 to 2025-01-31, just past the limit.
    // HT002 has Order 1, and 122 days lead only to 2024-04-25.
    EXPECT_EQ(Rows("Select Code From Contract Where '2025-01-30' > BeginDate + cast([Order] as float) * 122"),
              QStringList{"HT002"});
}

TEST_F(PgExecutionTest, TextNullAndNumberFunctions) {
    // The row with the Null name shows both sides: isnull replaces it with '?', while a bare plus
    // makes the whole text Null. Trailing spaces do not count in len, so 'ab  ' gives 2.
    EXPECT_EQ(One("Select Code + '-' + isnull(Name, '?'), Code + Name, len('ab  '), charindex('T0', Code), "
                  "Left(Code, 2), Right(Code, 3), substring(Code, 2, 2), IIf(Flag = 1, 'y', 'n') From Contract "
                  "Where Code='HT002'"),
              QStringLiteral("HT002-?|<null>|2|2|HT|002|T0|n"));
    EXPECT_EQ(One("Select Code + Name From Contract Where Code='HT001'"), QStringLiteral("HT001Alpha"));
    // PostgreSQL's built-in round with a digit count takes numeric only, so the float argument
    // checks a form the server lacks by itself. Value prints four decimals because the column is
    // decimal(18,4).
    EXPECT_EQ(One("Select Top 1 [Order], Value, isnumeric('12.5'), isnumeric('x'), space(2) + 'x', "
                  "round(cast(2.345 as float), 2) From Contract Order By Value Desc"),
              QStringLiteral("3|100.5000|1|0|  x|2.35"));
}

TEST_F(PgExecutionTest, StatementForms) {
    Exec("Select * Into Contract_Copy From Contract Where Value > 50");
    EXPECT_EQ(Rows("Select Code From Contract_Copy"), QStringList{"HT001"});
    Exec("Delete From Contract_Copy");
    Exec("alter table Contract add Remark ntext, Qty int Default(0)");
    EXPECT_EQ(One("Select Qty From Contract Where Code='HT001'"), QStringLiteral("0"));
    // Column 2 is Code, after ID. The change must also rewrite the column's comment, where the
    // declared length is kept.
    Exec("Alter Table Contract Alter Column Code Varchar(250) not null");
    EXPECT_EQ(One("select col_description('contract'::regclass, 2)"), QStringLiteral("Code|varchar(250)"));
    // The catalog of the original server, read through its names; the
    // database's own name in any letter case.
    const QByteArray ownName = name_.toUpper().toUtf8();
    // The fixture's own open connection guarantees at least one session on this database.
    EXPECT_FALSE(Rows("select spid from master..sysprocesses where dbid=db_id('" + ownName + "')").isEmpty());
    EXPECT_EQ(Rows("select 1 from master..sysdatabases  where name='" + ownName + "'"), QStringList{"1"});
}

TEST_F(PgExecutionTest, PlaceholdersAreNumbered) {
    const QString sql = TranslateSql(QStringLiteral("Select Code From Contract Where [Order] = ? And Code Like ?"),
                                     Engine::Postgres)
                            .text;
    // Both parameters matter: HT% matches both rows, and the 3 narrows them to HT001. They go as
    // text with no types given, so the server infers each type from its place in the statement.
    const char* values[] = {"3", "HT%"};
    Result r(PQexecParams(db_.get(), sql.toUtf8().constData(), 2, nullptr, values, nullptr, nullptr, 0), PQclear);
    ASSERT_EQ(PQresultStatus(r.get()), PGRES_TUPLES_OK) << PQresultErrorMessage(r.get());
    // Must stop the test here, since the next line reads row 0.
    ASSERT_EQ(PQntuples(r.get()), 1);
    EXPECT_STREQ(PQgetvalue(r.get(), 0, 0), "HT001");
}

} // namespace

} // namespace pgexecutiontests
