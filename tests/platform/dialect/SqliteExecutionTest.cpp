/*
 * Runs translated statements, mostly Access text, on an in-memory SQLite database and compares the
 * rows as text. Every test starts from a new database with the dialect functions registered and
 * three Contract rows, so changes made by one test never reach another. Statements go through
 * TranslateSql in Exec or Rows, which means the expected values depend on the rewriting and the
 * registered functions together. Dates are stored as ISO texts, and many of the checks rely on
 * that form.
 */
#include "platform/db/SqlDialect.h"
#include "platform/db/dialect/SqliteFunctions.h"

#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace sqliteexecutiontests {

using platform::db::Engine;
using platform::db::TranslateSql;

namespace {

// Being a type of its own rather than a function pointer, this lets the handle below start empty
// without naming a deleter.
struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

// An in-memory database with the functions registered and a small table
// made by translated Access DDL.
class SqliteExecutionTest : public testing::Test {
protected:
    // Functions belong to one connection in SQLite, so they are registered on the new handle
    // before any statement runs. The database vanishes when that handle closes, so no TearDown is
    // needed.
    void SetUp() override {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
        // Ownership is taken before the next check, so a failed registration still closes the
        // database.
        db_.reset(raw);
        ASSERT_TRUE(platform::db::RegisterSqliteFunctions(raw));
        Exec("Create Table Contract (ID counter, Code text(20), Name varchar(50), [Order] int, [Key] varchar(10), "
             "BeginDate datetime, EndDate datetime, Amount money, Flag bit default False)");
        // The three rows write their dates in different ways, ISO, month first and unpadded, and
        // all must end up as the same kind of ISO text. The columns left out of the later rows
        // supply the Null and default values the tests look for.
        Exec("Insert Into Contract (Code, Name, [Order], [Key], BeginDate, EndDate, Amount, Flag) Values "
             "('HT001', 'Alpha', 3, 'k1', #2024-01-31#, #2024-03-01 10:30:00#, 100.5, True)");
        Exec("Insert Into Contract (Code, Name, [Order], [Key], BeginDate, EndDate, Amount) Values "
             "('HT002', Null, 1, 'k2', #12/25/2023#, Null, 20)");
        Exec("Insert Into Contract (Code, Name, [Order], [Key], BeginDate, Amount) Values "
             "('XY003', 'gamma', 2, 'k3', #2024-2-29#, 7)");
    }

    // Runs an Access statement; fails the test on an engine error.
    void Exec(const char* access) {
        // sqlite3_exec runs all statements in the string. That matters where one input becomes
        // several, such as an Alter Table that adds two columns.
        const QString sql = TranslateSql(QString::fromUtf8(access), Engine::Sqlite).text;
        char* error = nullptr;
        const int rc = sqlite3_exec(db_.get(), sql.toUtf8().constData(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << "\n" << sql.toStdString();
        // SQLite allocated the message, so SQLite must free it, and only after the check above has
        // printed it. Null is allowed here.
        sqlite3_free(error);
    }

    // Every row of an Access query, its columns joined by "|", Null as "<null>".
    QStringList Rows(const char* access) {
        const QString sql = TranslateSql(QString::fromUtf8(access), Engine::Sqlite).text;
        sqlite3_stmt* raw = nullptr;
        QStringList rows;
        // Prepares just the first statement of the text, unlike Exec, so this is for single
        // queries.
        if (sqlite3_prepare_v2(db_.get(), sql.toUtf8().constData(), -1, &raw, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db_.get()) << "\n" << sql.toStdString();
            return rows;
        }
        // Finalizes the statement on the way out; the raw pointer stays in use for stepping.
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
        int rc;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            QStringList cells;
            for (int i = 0; i < sqlite3_column_count(raw); ++i) {
                // The type is asked for first, because reading a column as text may convert it and
                // leave its reported type undefined.
                cells << (sqlite3_column_type(raw, i) == SQLITE_NULL
                              ? QStringLiteral("<null>")
                              : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, i))));
            }
            rows << cells.join(u'|');
        }
        // The loop also ends on an error. A function that fails while rows are being read shows up
        // here, not at the prepare step.
        EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db_.get()) << "\n" << sql.toStdString();
        return rows;
    }

    QString One(const char* access) { return Rows(access).value(0); }

    std::unique_ptr<sqlite3, SqliteCloser> db_;
};

// The collation is kept apart from the declared type SQLite reports.
TEST_F(SqliteExecutionTest, CanonicalDeclaredTypesReadBack) {
    // Written as text(20) and counter, Code and ID read back in the canonical spelling. The key
    // and autoincrement parts are not in the reported type.
    const char* const columns[][2] = {{"Code", "VARCHAR(20)"}, {"ID", "INTEGER"},
                                      {"Amount", "MONEY"},                     {"BeginDate", "DATETIME"},
                                      {"Flag", "BIT"}};
    for (const auto& column : columns) {
        const char* type = nullptr;
        // A null database name searches the attached databases, and null outputs skip the details
        // not wanted. The ASSERT protects the use of the type text that follows.
        ASSERT_EQ(sqlite3_table_column_metadata(db_.get(), nullptr, "Contract", column[0], &type, nullptr, nullptr,
                                                nullptr, nullptr),
                  SQLITE_OK);
        EXPECT_STREQ(type, column[1]);
    }
    EXPECT_EQ(Rows("Select ID From Contract Order By ID"), (QStringList{"1", "2", "3"}));
}

TEST_F(SqliteExecutionTest, DatesAreIsoTextsAndDateFunctionsWork) {
    EXPECT_EQ(One("Select BeginDate, EndDate From Contract Where Code='HT001'"),
              QStringLiteral("2024-01-31|2024-03-01 10:30:00"));
    EXPECT_EQ(One("Select BeginDate From Contract Where Code='HT002'"), QStringLiteral("2023-12-25"));
    EXPECT_EQ(One("Select DateDiff('d', BeginDate, EndDate), DateDiff('m', BeginDate, EndDate), "
                  "DateDiff('yyyy', #2023-12-31#, #2024-01-01#), DateDiff('h', #2024-01-01 10:59#, #2024-01-01 11:01#) "
                  "From Contract Where Code='HT001'"),
              QStringLiteral("30|2|1|1"));
    // From the leap day, a month later is March 29, but a year later has no February 29 and falls
    // back to the 28th.
    EXPECT_EQ(One("Select DateAdd('m', 1, BeginDate), DateAdd('d', -1, #2024-03-01#), DateAdd('yyyy', 1, "
                  "BeginDate) From Contract Where Code='XY003'"),
              QStringLiteral("2024-03-29|2024-02-29|2025-02-28"));
    EXPECT_EQ(One("Select DateAdd('m', 1, BeginDate) From Contract Where Code='HT001'"), QStringLiteral("2024-02-29"));
    // Weekdays count from Sunday as 1, so Wednesday, 2024-01-31, gives 4. Month 14 of 2024 runs
    // over into February 2025.
    EXPECT_EQ(One("Select Year(BeginDate), Month(BeginDate), Day(BeginDate), DatePart('q', BeginDate), "
                  "DatePart('w', BeginDate), DateSerial(2024, 14, 1) From Contract Where Code='HT001'"),
              QStringLiteral("2024|1|31|1|4|2025-02-01"));
    // Between compares texts here, which works because ISO dates sort in calendar order.
    EXPECT_EQ(Rows("Select Code From Contract Where BeginDate Between #2024-01-01# And #2024-12-31# Order By Code"),
              (QStringList{"HT001", "XY003"}));
    // Unpadded texts built in the statement read as dates too.
    EXPECT_EQ(One("Select DateDiff('d', #2024-02-28#, Rtrim(Year(BeginDate))+'-'+Rtrim(Month(BeginDate))+'-'+"
                  "Rtrim(Day(BeginDate))) From Contract Where Code='XY003'"),
              QStringLiteral("1"));
    const QString today = One("Select Date(), Now()");
    EXPECT_EQ(today.section(u'|', 0, 0), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_TRUE(today.section(u'|', 1, 1).startsWith(QDate::currentDate().toString(Qt::ISODate)));
}

TEST_F(SqliteExecutionTest, PlusAndMinusCountDaysOnDates) {
    // The difference of two dates keeps the time as a fraction: 30 days and 10.5 hours are 30 +
    // 10.5 / 24 = 30.4375. A result with no time of day is written as a bare date.
    EXPECT_EQ(One("Select BeginDate + 1, BeginDate + 1.5, BeginDate - 31, EndDate - BeginDate, #2024-02-28# + 1, "
                  "2 + BeginDate, EndDate + 0.25 From Contract Where Code='HT001'"),
              QStringLiteral("2024-02-01|2024-02-01 12:00:00|2023-12-31|30.4375|2024-02-29|2024-02-02|"
                             "2024-03-01 16:30:00"));
    // The results are in the text form dates are kept in, so they compare as dates.
    EXPECT_EQ(Rows("Select Code From Contract Where #2025-01-30# > BeginDate + 365"), QStringList{"HT002"});
    // These two limits sit on either side of the 30.4375 days: 30.5 reaches 12:00 on March 1,
    // after the stored 10:30, while 30.4 reaches only 09:36. Rows without an EndDate match
    // neither.
    EXPECT_EQ(Rows("Select Code From Contract Where EndDate < BeginDate + 30.5"), QStringList{"HT001"});
    EXPECT_EQ(Rows("Select Code From Contract Where EndDate < BeginDate + 30.4"), QStringList());
}

// A sum the translator could not tell from day arithmetic keeps SQLite's
// own results, types included.
TEST_F(SqliteExecutionTest, PlusAndMinusAddNumbersAsBefore) {
    // SQLite reads a number from the start of a text, so 'HT002' counts as 0 and '2023-12-25' as
    // 2023, giving 1 - 2023 = -2022. Adding 1 to the largest 64-bit integer turns the sum into a
    // real instead of wrapping.
    EXPECT_EQ(One("Select [Order] + 1, typeof([Order] + 1), Amount - 0.5, Code + 1, Name + 1, [Order] - BeginDate, "
                  "9223372036854775807 + [Order] From Contract Where Code='HT002'"),
              QStringLiteral("2|integer|19.5|1|<null>|-2022|9.22337203685478e+18"));
}

TEST_F(SqliteExecutionTest, FormatAndConvert) {
    // In these masks mm is the month and nn the minutes. The percent sign multiplies by 100, so
    // 0.256 becomes 25.6%.
    EXPECT_EQ(One("Select Format(EndDate, 'yyyy-mm-dd'), Format(EndDate, 'yyyy-mm'), Format(EndDate, 'yyyymm'), "
                  "Format(EndDate, 'hh:nn:ss'), Format(Amount, '0.00'), Format(1234.5, '#,##0.00'), "
                  "Format(0.256, '0.0%') From Contract Where Code='HT001'"),
              QStringLiteral("2024-03-01|2024-03|202403|10:30:00|100.50|1,234.50|25.6%"));
    // Format rounds the half up, 2.5 to 3, whereas Round in a later test gives 2.
    EXPECT_EQ(One("Select Format(BeginDate, 'yyyy年m月d日'), Format(2.5, '0'), Format(Null, '0') From Contract "
                  "Where Code='HT001'"),
              QStringLiteral("2024年1月31日|3|<null>"));
    EXPECT_EQ(One("Select convert(varchar(10), EndDate, 120), convert(varchar(8), EndDate, 112), "
                  "convert(varchar(8), EndDate, 108) From Contract Where Code='HT001'"),
              QStringLiteral("2024-03-01|20240301|10:30:00"));
}

TEST_F(SqliteExecutionTest, NullHandlingConcatenationAndConditionals) {
    // The ampersand treats Null as empty text, while plus passes Null on. The two bars side by
    // side are the empty text that Nz gives without a second argument.
    EXPECT_EQ(One("Select Code & '/' & Name, Code + '/' + Name, Nz(Name), Nz(EndDate, 'none'), "
                  "IIf(IsNull(Name), 'empty', Name) From Contract Where Code='HT002'"),
              QStringLiteral("HT002/|<null>||none|empty"));
    EXPECT_EQ(Rows("Select Code From Contract Where Name Is Null"), QStringList{"HT002"});
    EXPECT_EQ(One("Select Count(*), Sum(Amount), Max(Code) From Contract Where Flag = True"),
              QStringLiteral("1|100.5|HT001"));
    // Round and CInt take a half to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Int goes
    // down to -3 while Fix just cuts the fraction to -2.
    EXPECT_EQ(One("Select 7 / 2, 7 \\ 2, 7 Mod 2, Round(2.5), Round(3.5), CInt(2.5), CLng('12'), Val('12ab'), "
                  "Int(-2.5), Fix(-2.5), Sgn(-3)"),
              QStringLiteral("3.5|3|1|2|4|2|12|12|-3|-2|-1"));
}

TEST_F(SqliteExecutionTest, TextFunctionsAndLikeWildcards) {
    // InStr ignores case, so 't0' is found at position 2 of HT001.
    EXPECT_EQ(One("Select Left(Code, 2), Right(Code, 3), Mid(Code, 2, 2), Len(Code), InStr(Code, 't0'), "
                  "UCase(Name), Trim('  x ') From Contract Where Code='HT001'"),
              QStringLiteral("HT|001|T0|5|2|ALPHA|x"));
    // The Access wildcards and the percent sign used further down must both work.
    EXPECT_EQ(Rows("Select Code From Contract Where Code Like 'HT*' Order By Code"), (QStringList{"HT001", "HT002"}));
    EXPECT_EQ(Rows("Select Code From Contract Where Code Like '?Y*'"), QStringList{"XY003"});
    EXPECT_EQ(Rows("Select Code From Contract Where Name Like '%PH%'"), QStringList{"HT001"});
    // Text columns compare without case, as the originals did.
    EXPECT_EQ(Rows("Select Code From Contract Where Name = 'GAMMA'"), QStringList{"XY003"});
}

TEST_F(SqliteExecutionTest, TopSelectIntoDeleteAndReservedNames) {
    EXPECT_EQ(Rows("Select Top 2 Code From Contract Order By [Order] Desc"), (QStringList{"HT001", "XY003"}));
    // The row limit has to stay inside the subquery. The smallest Amount, 7, belongs to XY003.
    EXPECT_EQ(Rows("Select Code From Contract Where ID In (Select Top 1 ID From Contract Order By Amount)"),
              QStringList{"XY003"});
    // Key and Order stand here without brackets, which SQLite would reject unless the translator
    // quoted them.
    EXPECT_EQ(One("Select Key, Order From Contract Where Order = 1"), QStringLiteral("k2|1"));
    Exec("Select   *   into   Contract_Copy   From   Contract Where Amount > 10");
    EXPECT_EQ(One("Select Count(*) From Contract_Copy"), QStringLiteral("2"));
    Exec("Delete * From Contract_Copy Where Code='HT001'");
    EXPECT_EQ(Rows("Select Code From Contract_Copy"), QStringList{"HT002"});
    // Rows that exist already must read the new column's default, 0, not Null.
    Exec("Alter Table Contract Add Remark memo, Qty int Default(0)");
    EXPECT_EQ(One("Select Qty From Contract Where Code='HT001'"), QStringLiteral("0"));
}

} // namespace

} // namespace sqliteexecutiontests
