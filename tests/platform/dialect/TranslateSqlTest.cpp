/*
 * Pins down the exact text TranslateSql produces, without running it on a database. A table pairs
 * Access or SQL Server statements with the text expected for one engine, and a single
 * parameterized test compares the two character by character. Further tests cover the map of name
 * spellings returned beside the text, and input the translator cannot read, which must come back
 * as it was. Since the comparison is exact, a change in spacing or quoting fails here even if the
 * engine would accept both forms.
 */
#include "platform/db/SqlDialect.h"

#include <gtest/gtest.h>

namespace translatesqltests {

using platform::db::Engine;
using platform::db::TranslateSql;

namespace {

// In the rows for this engine TOP moves to a LIMIT at the end, date literals become ISO texts and
// names keep their letter case. A plus that might count days goes to qv_add, because a column may
// hold a date as text. Sums that can only be numbers, such as Count(*) + 1, stay as written.
// Division gains a factor of 1.0, so 100*1/3 gives 33.33 rather than 33, and the backslash becomes
// the plain slash.
constexpr Engine kFile = Engine::Sqlite;
// In the rows for this engine bracketed and reserved names become quoted lower-case names, so
// [Order] turns into "order" and matches what PostgreSQL makes of an unquoted Order. Date parts
// written bare become texts, day to 'd' and Month to 'm', since they would otherwise be read as
// columns. Created and altered columns are followed by COMMENT statements that keep the original
// spelling and declared type, which citext or smallint alone would lose.
constexpr Engine kServer = Engine::Postgres;

// The rows fill the fields by position. Three of the four are plain C strings of the same type, so
// the compiler would not notice if input and expected were swapped.
struct Case {
    // Becomes part of the test's name, so it must be unique in the table and use only ASCII
    // letters, digits and underscores.
    const char* name;
    // The same idea often needs a row for each engine, because the outcome differs: UseYears*365
    // added to a date calls qv_add on the file engine but keeps its plus on the server, which has
    // operators for it.
    Engine engine;
    // UTF-8 text, with C++ escapes applied first: the doubled backslash in a row reaches the
    // translator as one. Odd spacing in a row is part of the test and should not be tidied.
    const char* input;
    // Text that needs no rewriting keeps its spacing, so double blanks before Where reappear here.
    // Table definitions are the exception, as they are written anew with regular spacing. One
    // input may give several statements, joined by a semicolon and a line break. Where nothing can
    // be done the result is still a statement: changing a column's type on the file engine gives
    // SELECT 0 WHERE 0, which runs and returns no rows.
    const char* expected;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Case. Without
// it, a failing row would be printed as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Holds no state. Rows are independent and may be added, removed or reordered freely. Updates that
// read a second table deserve care when adding rows: the table whose columns are set becomes the
// target, the others move to FROM, and join conditions move to WHERE, each in parentheses when
// there are several so that an Or inside one cannot spread. An outer join, or a Set list that
// writes two tables, is expected back as written.
class TranslateTest : public testing::TestWithParam<Case> {};

// Rows can be checked by hand. For TopPercent the limit is (COUNT(*) * 50 + 99) / 100 in whole
// numbers, which rounds up: 5 rows give 349 / 100 = 3. For TopInUnionPart the limited select is
// wrapped in another one, because a LIMIT at the end of a union would cut the whole union. For
// PlusTermWithProductIsGrouped the product gets parentheses, since the joining operator binds
// tighter than multiplication in SQLite.
TEST_P(TranslateTest, Rewrites) {
    const Case& c = GetParam();
    // Both sides are compared as UTF-8 bytes, so Chinese text in a statement has to survive the
    // trip through QString. Converting to std::string also lets GoogleTest print the two texts in
    // readable form when they differ.
    EXPECT_EQ(TranslateSql(QString::fromUtf8(c.input), c.engine).text.toStdString(), std::string(c.expected));
}

// Statements as the system writes them, Access text for the file engine and
// SQL Server text for the server.
const Case kCases[] = {
    // TOP
    {"TopBeforeOrderBy", kFile, "Select Top 1 * From HT_YJS Where ObjID=5 Order By JSDate Desc",
     "Select * From HT_YJS Where ObjID=5 Order By JSDate Desc LIMIT 1"},
    {"TopServer", kServer, "select Top 1 * from OA_AuthStep  where ObjID=5 And DBID=3 Order By ID Desc",
     "select * from OA_AuthStep  where ObjID=5 And DBID=3 Order By ID Desc LIMIT 1"},
    {"TopWithoutOrder", kFile, "Select Top 80 ID,Code,Name From Pub_Vender",
     "Select ID,Code,Name From Pub_Vender LIMIT 80"},
    {"TopInSubquery", kFile, "select * from (select top 3 * from t order by a) as q where b=1",
     "select * from (select * from t order by a LIMIT 3) as q where b=1"},
    {"TopInUnionPart", kFile, "select a from t union select top 2 a from u",
     "select a from t union SELECT * FROM (select a from u LIMIT 2) AS qv_top"},
    {"TopPercent", kFile, "select top 50 percent * from t order by a",
     "select * from t order by a LIMIT (SELECT (COUNT(*) * 50 + 99) / 100 FROM (select * from t) AS qv_percent)"},
    {"TopHundredPercent", kServer, "Create View v As Select Top 100 Percent * From t Order By a",
     "Create View v As Select * From t Order By a"},
    {"TopWithSemicolon", kFile, "Select Top 5 * From t;", "Select * From t LIMIT 5;"},

    // Date literals: ISO text whatever order they were written in
    {"DateLiterals", kFile,
     "Select Top 20 * From Sys_Log Where  OccurTime> #2024-1-5# And OccurTime<=#1/5/2024 10:20:30 PM#  Order By "
     "OccurTime Desc",
     "Select * From Sys_Log Where  OccurTime> '2024-01-05' And OccurTime<='2024-01-05 22:20:30'  Order By "
     "OccurTime Desc LIMIT 20"},
    {"DateInBetween", kFile, "Select * From v_Equip_IOD Where BillDate Between #2024-01-01# And #2024-01-31 23:59:59#",
     "Select * From v_Equip_IOD Where BillDate Between '2024-01-01' And '2024-01-31 23:59:59'"},
    {"HashInsideTextIsText", kFile, "Select * From t Where Code='#2024-01-05#'",
     "Select * From t Where Code='#2024-01-05#'"},

    // Date functions and the current date
    {"DateDiffAccess", kFile, "Update Rs_Employee Set WorkYears =DATEDIFF('yyyy',RZDate,date())  Where  ZZState= '在职'",
     "Update Rs_Employee Set WorkYears =DATEDIFF('yyyy',RZDate,date('now', 'localtime'))  Where  ZZState= '在职'"},
    {"DateDiffServer", kServer, "Update Rs_Employee Set WorkYears =DATEDIFF(yyyy,RZDate,getdate())  Where  ZZState= '在职'",
     "Update Rs_Employee Set WorkYears =DATEDIFF('yyyy',RZDate,LOCALTIMESTAMP(0))  Where  ZZState= '在职'"},
    {"DateDiffDayServer", kServer, "Update HTB Set Amount = DATEDIFF(day,QJBeginDate,QJEndDate)  ",
     "Update HTB Set Amount = DATEDIFF('d',QJBeginDate,QJEndDate)  "},
    {"DateAddServer", kServer, "Update EquipMent Set WXDateN =DateAdd(Month,WXPeriod,BeginDate) Where EditDate is null And ID=5",
     "Update EquipMent Set WXDateN =DateAdd('m',WXPeriod,BeginDate) Where EditDate is null And ID=5"},
    {"DateAddAccessUnchanged", kFile, "Update EquipMent Set WXDateN =DateAdd('m',WXPeriod,BeginDate) Where ID=5",
     "Update EquipMent Set WXDateN =DateAdd('m',WXPeriod,BeginDate) Where ID=5"},
    {"NowAccess", kFile, "select code from v_htzlb where now() >begindate",
     "select code from v_htzlb where datetime('now', 'localtime') >begindate"},
    {"AnniversaryAccess", kFile,
     "select * from t where ( datediff('d',date(),Rtrim(year(date()))+'-'+Rtrim(month(D))+'-'+Rtrim(day(D)))<=7 )",
     "select * from t where ( datediff('d',date('now', 'localtime'),Rtrim(year(date('now', "
     "'localtime')))||'-'||Rtrim(month(D))||'-'||Rtrim(day(D)))<=7 )"},
    {"AnniversaryServer", kServer,
     "select * from t where ( datediff(d,getdate(),Rtrim(year(getdate())+1)+'-'+Rtrim(month(D))+'-'+Rtrim(day(D)))>=0 )",
     "select * from t where ( datediff('d',LOCALTIMESTAMP(0),Rtrim(year(LOCALTIMESTAMP(0))+1)||'-'||Rtrim(month(D))||'-"
     "'||Rtrim(day(D)))>=0 )"},
    {"ConvertStyle", kServer, "select convert(varchar(10), getdate(), 120), convert(varchar(7), BillDate, 23) from t",
     "select qv_convert(LOCALTIMESTAMP(0), 120, 10), qv_convert(BillDate, 23, 7) from t"},
    {"ConvertWithoutStyle", kServer, "select convert(int, Code), cast(x as datetime) from t",
     "select CAST(Code AS integer), CAST(x AS timestamp) from t"},
    {"CastOnFile", kFile, "select cast(x as money), cast(y as nvarchar(20)) from t",
     "select CAST(x AS NUMERIC), CAST(y AS TEXT) from t"},

    // Concatenation
    {"PlusJoinsTexts", kServer, "Select Code + '-' + Name As Title From Pub_Customer",
     "Select Code || '-' || Name As Title From Pub_Customer"},
    {"PlusStaysNumeric", kServer, "Update TP_OrderCode Set OrderNumber = OrderNumber+1 Where OrderType =5",
     "Update TP_OrderCode Set OrderNumber = OrderNumber+1 Where OrderType =5"},
    {"PlusTermWithProductIsGrouped", kFile, "select 'No.' + n * 2 from t", "select 'No.' || (n * 2) from t"},
    {"AmpersandReadsNullAsEmpty", kFile, "select Code & '-' & Name as c from t",
     "select IFNULL(Code,'') || '-' || IFNULL(Name,'') as c from t"},
    {"AmpersandBelowArithmetic", kFile, "select 'n' & a + 1 from t where x & y = 'ab'",
     "select 'n' || IFNULL(qv_add(a, 1),'') from t where IFNULL(x,'') || IFNULL(y,'') = 'ab'"},

    // Day arithmetic: the file engine counts days in registered functions
    // (a column may hold a date), the server has operators for it
    {"DaysAfterDateAccess", kFile,
     "select ID,Code,Name, BeginDate,UseYears,(BeginDate+UseYears*365) As newyears from equipment where "
     "date()>(begindate+UseYears*365)  And UseState<>'已报废'",
     "select ID,Code,Name, BeginDate,UseYears,(qv_add(BeginDate, UseYears*365)) As newyears from equipment where "
     "date('now', 'localtime')>(qv_add(begindate, UseYears*365))  And UseState<>'已报废'"},
    {"DaysAfterDateServer", kServer,
     "select ID,Code,Name, BeginDate,UseYears,(BeginDate+UseYears*365) As newyears from equipment where "
     "getdate()>(begindate+UseYears*365)  And UseState<>'已报废'",
     "select ID,Code,Name, BeginDate,UseYears,(BeginDate+UseYears*365) As newyears from equipment where "
     "LOCALTIMESTAMP(0)>(begindate+UseYears*365)  And UseState<>'已报废'"},
    {"DaysFromLiteralsAndChains", kFile, "select * from t where d < #1/31/2024# + 1.5 - x Or d >= Now() - 7",
     "select * from t where d < qv_subtract(qv_add('2024-01-31', 1.5), x) Or d >= qv_subtract(datetime('now', "
     "'localtime'), 7)"},
    {"DaysInSetList", kFile, "Update EquipMent Set WXDateN = BeginDate + 30, Hours = -Hours - 1 Where ID=5",
     "Update EquipMent Set WXDateN = qv_add(BeginDate, 30), Hours = qv_subtract(-Hours, 1) Where ID=5"},
    {"DaysAfterTopCount", kFile, "Select Top 1 t.BeginDate + 30 From t Order By ID",
     "Select qv_add(t.BeginDate, 30) From t Order By ID LIMIT 1"},
    {"NumberSumsStayAsWritten", kFile, "select Count(*) + 1, 2 * a - 1, Sum(a) - Sum(b), (1 + 2) * 3 - DateDiff('d', a, b) from t",
     "select Count(*) + 1, 2 * a - 1, Sum(a) - Sum(b), (1 + 2) * 3 - DateDiff('d', a, b) from t"},

    // Functions
    {"AccessNullFunctions", kFile, "select IIf(IsNull(a), 0, a), Nz(b), Nz(c, 0), isnull(d, 2) from t",
     "select IIf((a IS NULL), 0, a), COALESCE(b,''), COALESCE(c, 0), COALESCE(d, 2) from t"},
    {"ServerIsNullAndIif", kServer, "select isnull(a, 0), IIf(b > 1, 'x', 'y') from t",
     "select COALESCE(a, 0), (CASE WHEN b > 1 THEN 'x' ELSE 'y' END) from t"},
    {"LeftRightOnFile", kFile, "Select * From t Where Left(Code, 2) = 'ab' And Right(Code,1)='z'",
     "Select * From t Where qv_left(Code, 2) = 'ab' And qv_right(Code,1)='z'"},
    {"LeftJoinStaysJoin", kServer,
     "SELECT S.PermID,  U.Name AS UserAuthName   FROM Sys_Users AS S LEFT JOIN Sys_PermGroup AS U ON S.PermID = "
     "U.ID Where S.ID=3",
     "SELECT S.PermID,  U.Name AS UserAuthName   FROM Sys_Users AS S LEFT JOIN Sys_PermGroup AS U ON S.PermID = "
     "U.ID Where S.ID=3"},
    {"CaseFunctions", kFile, "select UCase(a), LCase(b), Mid(c, 2, 3) from t",
     "select UPPER(a), LOWER(b), Mid(c, 2, 3) from t"},
    {"MidOnServer", kServer, "select Mid(c, 2, 3), DataLength(d) from t",
     "select substring(c, 2, 3), octet_length(d) from t"},

    // Operators and literals
    {"DivisionAndMod", kFile, "Update HTB Set PerYearExec =100*YearSJExec/YearJHExec, R = a Mod b, Q = a \\ b",
     "Update HTB Set PerYearExec =100*YearSJExec*1.0/YearJHExec, R = a % b, Q = a / b"},
    {"TrueFalse", kFile, "Update Sys_Users Set IsTemp=True Where IsGroup=False",
     "Update Sys_Users Set IsTemp=1 Where IsGroup=0"},
    {"LikeWildcards", kFile, "Select * From Pub_CJB where Code Like 'A*' Or Name Like '%b?%' Or SName Like '[*]x'",
     "Select * From Pub_CJB where Code Like 'A%' Or Name Like '%b_%' Or SName Like '*x'"},
    {"LikeOnServerUnchanged", kServer, "Select * From Pub_CJB where Code Like '%a*%'",
     "Select * From Pub_CJB where Code Like '%a*%'"},
    {"DoubleQuotedAccessText", kFile, "select \"abc\" as x from t", "select 'abc' as x from t"},
    {"Placeholders", kServer, "select a from t where x = ? and y = '?' and z = ?",
     "select a from t where x = $1 and y = '?' and z = $2"},
    {"PlaceholdersFile", kFile, "select a from t where x = ?", "select a from t where x = ?"},
    {"Distinctrow", kFile, "select distinctrow a from t", "select DISTINCT a from t"},

    // Names
    {"ReservedNamesServer", kServer, "Select Key, Value, [Order], User From Pub_ParmSet Where [Value] > 0 Order By Key Desc",
     "Select \"key\", \"value\", \"order\", \"user\" From Pub_ParmSet Where \"value\" > 0 Order By \"key\" Desc"},
    {"ReservedNamesFile", kFile, "Select Key, Value, [Order], Desc From t Group By Key Order By t.Order",
     "Select \"Key\", Value, [Order], \"Desc\" From t Group By \"Key\" Order By t.\"Order\""},
    {"OwnerPrefixDropped", kServer, "select * from dbo.t where [dbo].[T].a = 1",
     "select * from t where \"t\".a = 1"},
    {"InsertColumnList", kServer, "Insert Into Pub_ParmSet (Code, Value, [Name]) Values ('a', 1, 'b')",
     "Insert Into Pub_ParmSet (Code, \"value\", \"name\") Values ('a', 1, 'b')"},

    // Statement forms
    {"SelectInto", kFile, "Select   *   into   T_Copy_Admin   From   Pub_Customer",
     "CREATE TABLE T_Copy_Admin AS Select   *   From   Pub_Customer"},
    {"DeleteStar", kFile, "Delete * From Sys_Permission Where UserID=3", "Delete From Sys_Permission Where UserID=3"},
    {"DeleteTableStar", kFile, "Delete t.* From t Where ID=3", "Delete From t Where ID=3"},
    // Updates that read another table
    {"JoinedUpdateAccess", kFile,
     "UPDATE HT_XMB AS B INNER JOIN HT_SFJHEx AS A ON B.Name=A.XMName SET A.GCJZMJ = B.GCJZMJ, A.GCJRMJ = B.GCJRMJ "
     "Where A.ID > 0",
     "UPDATE HT_SFJHEx AS A SET GCJZMJ = B.GCJZMJ, GCJRMJ = B.GCJRMJ FROM HT_XMB AS B Where (B.Name=A.XMName) AND "
     "(A.ID > 0)"},
    {"JoinedUpdateAccessOnServer", kServer,
     "UPDATE HT_XMB AS B INNER JOIN HT_SFJHEx AS A ON B.Name=A.XMName SET A.GCJZMJ = B.GCJZMJ",
     "UPDATE HT_SFJHEx AS A SET GCJZMJ = B.GCJZMJ FROM HT_XMB AS B WHERE B.Name=A.XMName"},
    {"ListedUpdateAccess", kFile, "update EquipMent a ,T_Hours b set a.LJYZHours=b.LJYZHours  where a.id=b.objid",
     "update EquipMent AS a set LJYZHours=b.LJYZHours FROM T_Hours AS b  where a.id=b.objid"},
    {"ThreeTablesAccess", kFile,
     "UPDATE (A INNER JOIN B ON A.k = B.k) INNER JOIN [Order] ON B.j = [Order].j SET [Order].x = A.y",
     "UPDATE [Order] SET x = A.y FROM A, B WHERE (A.k = B.k) AND (B.j = [Order].j)"},
    {"UpdateFromListServer", kServer,
     "UPDATE A  Set A.GCJZMJ=B.GCJZMJ,A.GCKGJZMJ=B.GCKGJZMJ From HT_SFJHEx As A,HT_XMB As B Where A.XMName=B.Name",
     "UPDATE HT_SFJHEx AS A  Set GCJZMJ=B.GCJZMJ,GCKGJZMJ=B.GCKGJZMJ FROM HT_XMB AS B Where A.XMName=B.Name"},
    {"UpdateFromJoinServer", kServer,
     "UPDATE A SET A.GCJZMJ = B.GCJZMJ FROM HT_SFJHEx A INNER JOIN HT_XMB B ON B.Name = A.XMName WHERE A.ID > 0",
     "UPDATE HT_SFJHEx AS A SET GCJZMJ = B.GCJZMJ FROM HT_XMB AS B WHERE (B.Name = A.XMName) AND (A.ID > 0)"},
    // The analyses' joined updates: the server names the target by its table
    // and lists it again under an alias; run as written it would update every row.
    {"UpdateTargetAliasedInFromServer", kServer,
     "update Anly_CKCJB0071 set BQAmountIn=b.BQAmountIn,BQSumPriceIn=b.BQSumPriceIn From Anly_CKCJB0071 a ,"
     "Anly_CKCJB0072 b where a.clcode=b.clcode and a.unit=b.unit",
     "update Anly_CKCJB0071 AS a set BQAmountIn=b.BQAmountIn,BQSumPriceIn=b.BQSumPriceIn FROM Anly_CKCJB0072 AS b "
     "where a.clcode=b.clcode and a.unit=b.unit"},
    {"ListedUpdateNullSafeMatch", kFile,
     "update Anly_CKCJB a, Anly_CKCJB2 b set a.BQAmountIn=b.BQAmountIn where (a.Color=b.Color Or (a.Color Is Null "
     "And b.Color Is Null))",
     "update Anly_CKCJB AS a set BQAmountIn=b.BQAmountIn FROM Anly_CKCJB2 AS b where (a.Color=b.Color Or (a.Color Is "
     "Null And b.Color Is Null))"},
    {"UpdateFromOtherTableServer", kServer, "Update HTB Set HTB.Amount = P.Amount From PayList P Where P.ID = HTB.ID",
     "Update HTB Set Amount = P.Amount From PayList P Where P.ID = HTB.ID"},
    {"QualifiedSetColumn", kFile, "Update Sys_Users Set Sys_Users.IsTemp=1 Where ID=3",
     "Update Sys_Users Set IsTemp=1 Where ID=3"},
    {"OuterJoinUpdateAsWritten", kFile, "UPDATE A LEFT JOIN B ON A.k = B.k SET A.x = B.y",
     "UPDATE A LEFT JOIN B ON A.k = B.k SET A.x = B.y"},
    {"UpdateOfTwoTablesAsWritten", kFile, "UPDATE A INNER JOIN B ON A.k = B.k SET A.x = 1, B.y = 2",
     "UPDATE A INNER JOIN B ON A.k = B.k SET A.x = 1, B.y = 2"},

    {"BackupUntouched", kServer, "BACKUP DATABASE [X] TO DISK='c:\\a.bak'", "BACKUP DATABASE [X] TO DISK='c:\\a.bak'"},
    {"CreateDatabase", kServer, "CREATE DATABASE [QvBiz0]", "CREATE DATABASE \"qvbiz0\""},
    {"Sysprocesses", kServer, "select spid from master..sysprocesses where dbid=db_id('QvBiz0')",
     "select spid from (SELECT pid AS spid, datid AS dbid, datname AS dbname FROM pg_stat_activity) AS sysprocesses "
     "where dbid=(SELECT oid FROM pg_database WHERE datname = lower('qvbiz0'))"},
    {"Sysdatabases", kServer, "select 1 from master..sysdatabases  where name='QvBiz0'",
     "select 1 from (SELECT datname AS name, oid AS dbid FROM pg_database) AS sysdatabases  where name='qvbiz0'"},
    {"Kill", kServer, "kill 55", "SELECT pg_terminate_backend(55)"},

    // DDL
    {"CreateTableServerTypes", kFile,
     "CREATE TABLE [Pub_ParmSet] (  [ParentID] [int] NULL  DEFAULT (0), [Code] [nvarchar] (50) NULL , [Value] "
     "[decimal](18, 8) NULL  DEFAULT (0) )ON [PRIMARY]",
     "CREATE TABLE [Pub_ParmSet] ([ParentID] INTEGER NULL DEFAULT (0), [Code] VARCHAR(50) COLLATE NOCASE NULL, "
     "[Value] DECIMAL(18,8) NULL DEFAULT (0))"},
    {"CreateTableAccessTypes", kFile,
     "create table t (ID counter, Name text(50) not null, Memo memo, Flag bit default False, Amt money, D datetime "
     "default (date()), G uniqueidentifier, B image, S smallint, Y byte, F float, R single)",
     "CREATE TABLE t (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(50) COLLATE NOCASE NOT NULL, Memo TEXT "
     "COLLATE NOCASE, Flag BIT default 0, Amt MONEY, D DATETIME default (date('now', 'localtime')), G GUID, B BLOB, S "
     "SMALLINT, Y TINYINT, F DOUBLE, R REAL)"},
    {"IdentityKeyedByTable", kFile,
     "create table t (ID int identity(1,1) not null, Code varchar(20), CONSTRAINT PK_t PRIMARY KEY CLUSTERED (ID))",
     "CREATE TABLE t (ID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, Code VARCHAR(20) COLLATE NOCASE)"},
    {"CreateTableServer", kServer,
     "create table t (ID int identity(1,1) not null, Name varchar(50) not null, Flag bit default 0, Amt money, D "
     "datetime default (getdate()))",
     "CREATE TABLE t (ID integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY NOT NULL, Name citext NOT NULL, Flag "
     "smallint default 0, Amt numeric(19,4), D timestamp default (LOCALTIMESTAMP(0)));\n"
     "COMMENT ON TABLE t IS 't';\n"
     "COMMENT ON COLUMN t.ID IS 'ID|int';\n"
     "COMMENT ON COLUMN t.Name IS 'Name|varchar(50)';\n"
     "COMMENT ON COLUMN t.Flag IS 'Flag|bit';\n"
     "COMMENT ON COLUMN t.Amt IS 'Amt|money';\n"
     "COMMENT ON COLUMN t.D IS 'D|datetime'"},
    {"CreateTableServerBrackets", kServer, "CREATE TABLE [Pub_ParmSet] ([Code] [nvarchar] (50) NULL, [Order] int)",
     "CREATE TABLE \"pub_parmset\" (\"code\" citext NULL, \"order\" integer);\n"
     "COMMENT ON TABLE \"pub_parmset\" IS 'Pub_ParmSet';\n"
     "COMMENT ON COLUMN \"pub_parmset\".\"code\" IS 'Code|nvarchar(50)';\n"
     "COMMENT ON COLUMN \"pub_parmset\".\"order\" IS 'Order|int'"},
    {"AlterAddFile", kFile, "alter table Sys_Users add IsGroup int Default(0)",
     "ALTER TABLE Sys_Users ADD COLUMN IsGroup INTEGER Default(0)"},
    {"AlterAddTwoFile", kFile, "Alter Table GridDisp Add Name Varchar(250), SortMode varchar(50)",
     "ALTER TABLE GridDisp ADD COLUMN Name VARCHAR(250) COLLATE NOCASE;\n"
     "ALTER TABLE GridDisp ADD COLUMN SortMode VARCHAR(50) COLLATE NOCASE"},
    {"AlterAddServer", kServer, "alter table Sys_Users add UserAuthID int default 0",
     "ALTER TABLE Sys_Users ADD COLUMN UserAuthID integer default 0;\n"
     "COMMENT ON COLUMN Sys_Users.UserAuthID IS 'UserAuthID|int'"},
    {"AlterColumnServer", kServer, "Alter Table GridDisp Alter Column Name Varchar(250) not null",
     "ALTER TABLE GridDisp ALTER COLUMN Name TYPE citext USING Name::citext, ALTER COLUMN Name SET NOT NULL;\n"
     "COMMENT ON COLUMN GridDisp.Name IS 'Name|varchar(250)'"},
    {"AlterColumnFile", kFile, "Alter Table GridDisp Alter Column Name Varchar(250)", "SELECT 0 WHERE 0"},
    {"CreateIndexServer", kServer, "CREATE UNIQUE NONCLUSTERED INDEX IX_t ON t (Code)",
     "CREATE UNIQUE INDEX IX_t ON t (Code)"},
    {"CreateView", kFile,
     " Create View v_x As SELECT G.Code As GroupCode, G.Name As GroupName, M.*  FROM Pub_Group AS G RIGHT JOIN "
     "Pub_Customer AS M ON G.ID = M.GroupID",
     " Create View v_x As SELECT G.Code As GroupCode, G.Name As GroupName, M.*  FROM Pub_Group AS G RIGHT JOIN "
     "Pub_Customer AS M ON G.ID = M.GroupID"},
};

// The last argument names each test after its row instead of its index, so a row can be run alone
// with a filter and keeps its name when others are inserted before it. GoogleTest stops the run if
// two names are equal or one has a character it does not allow.
INSTANTIATE_TEST_SUITE_P(Statements, TranslateTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// PostgreSQL folds unquoted names to lower case, so result columns lose the spelling the statement
// used. The map restores it: the key is the name in lower case and the value is the name as
// written. Names are collected from columns, bracketed names and aliases alike.
TEST(TranslateSpellingsTest, KeepsTheStatementsSpellingOfNamesAndAliases) {
    const auto sql = TranslateSql(
        QStringLiteral("Select Sum(Amount) As Total, [UserName], Value From Sys_Users Where ID=1 Order By Total"),
        Engine::Postgres);
    EXPECT_EQ(sql.spellings.value(QStringLiteral("total")), QStringLiteral("Total"));
    // The brackets are not part of the recorded spelling.
    EXPECT_EQ(sql.spellings.value(QStringLiteral("username")), QStringLiteral("UserName"));
    // Value is also a reserved name that the server text carries as "value", yet the map must
    // still hold the spelling from the input, not the rewritten one.
    EXPECT_EQ(sql.spellings.value(QStringLiteral("value")), QStringLiteral("Value"));
    // A column counts even when it appears only as the argument of a function.
    EXPECT_EQ(sql.spellings.value(QStringLiteral("amount")), QStringLiteral("Amount"));
    // Keywords and function names must stay out. The test uses contains here because value would
    // return an empty default for a missing key and hide the difference.
    EXPECT_FALSE(sql.spellings.contains(QStringLiteral("select")));
    EXPECT_FALSE(sql.spellings.contains(QStringLiteral("sum")));
}

// The two spellings differ only in case and so share one key. The alias names the result column,
// so it has to replace the spelling stored by the first, plain use of the name. This runs for the
// file engine, which shows that the map is filled there too.
TEST(TranslateSpellingsTest, AliasSpellingWinsOverAnEarlierUse) {
    const auto sql = TranslateSql(QStringLiteral("Select total, x As TOTAL From t"), Engine::Sqlite);
    EXPECT_EQ(sql.spellings.value(QStringLiteral("total")), QStringLiteral("TOTAL"));
}

// The translator must not guess at text it cannot take apart. Handing it over unchanged lets the
// engine report its own error about the statement the caller really wrote, and a half-done rewrite
// never reaches the database.
TEST(TranslateRobustnessTest, UnreadableTextPassesThrough) {
    // Covers nothing at all, blanks only, a parenthesis left open, a quote left open, a closing
    // parenthesis without a partner, and characters that form no statement. The select with the
    // open parenthesis would need no rewriting anyway, but the blanks show that even white space
    // is not trimmed.
    for (const char* text : {"", "   ", "select (a from t", "select 'open", "select a) from t", "@@@"}) {
        const QString sql = QString::fromUtf8(text);
        // Compares with the input itself, so a partial change such as an added quote or a lost
        // blank fails. Both engines are tried because their rewriting rules differ.
        EXPECT_EQ(TranslateSql(sql, Engine::Sqlite).text, sql) << text;
        EXPECT_EQ(TranslateSql(sql, Engine::Postgres).text, sql) << text;
    }
}

} // namespace

} // namespace translatesqltests
