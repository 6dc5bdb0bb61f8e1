/*
 * Runs the record, sum, value and existence lookups against two small tables, on both the file and
 * the server engine. The helpers mostly reach the database through core::gDbAdo, which the base
 * fixture fills. Much of the checking concerns outcomes that look alike: no row, a Null field, a
 * missing table and a missing connection can differ in return value, in log lines or in a message
 * shown.
 */
#include "SqlLookupFixture.h"

#include "core/Connections.h"
#include "core/SqlLookup.h"
#include "platform/base/Variant.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"

#include <QDateTime>

namespace {

// Two records and three detail lines: record 5 has lines of 10.5 (type 47)
// and 4.5 (type 1), record 6 one line of 100.
class LookupTest : public LookupAccountSetTest {
protected:
    void SetUp() override {
        LookupAccountSetTest::SetUp();
        // A fatal failure or skip in the base SetUp returns from that function alone, so it is
        // asked for here; otherwise the statements below would use a connection that is not there.
        if (IsSkipped() || HasFatalFailure())
            return;
        Exec(QStringLiteral("CREATE TABLE T_Obj (ID int NOT NULL PRIMARY KEY, Code varchar(50), Name varchar(50), "
                            "GridType int, Memo varchar(50), BillDate datetime)"));
        Exec(QStringLiteral("CREATE TABLE T_Line (ID int NOT NULL PRIMARY KEY, ObjID int, Amount float, "
                            "OrderType int)"));
        // Values go in as parameters, so the quotes in "O'Brien" and "B'02" need no doubling here;
        // building valid SQL from them is left to the lookups under test.
        Insert("INSERT INTO T_Obj (ID, Code, Name, GridType, Memo, BillDate) VALUES (?, ?, ?, ?, ?, ?)",
               {5, "A01", "O'Brien", 12, "12.5kg", QDateTime(QDate(2024, 3, 5), QTime(0, 0))});
        // The Null fields of record 6 serve the tests that tell Null from a missing row.
        Insert("INSERT INTO T_Obj (ID, Code, Name, GridType, Memo, BillDate) VALUES (?, ?, ?, ?, ?, ?)",
               {6, "B'02", "华东", platform::Null(), platform::Null(), platform::Null()});
        Insert("INSERT INTO T_Line (ID, ObjID, Amount, OrderType) VALUES (?, ?, ?, ?)", {1, 5, 10.5, 47});
        Insert("INSERT INTO T_Line (ID, ObjID, Amount, OrderType) VALUES (?, ?, ?, ?)", {2, 5, 4.5, 1});
        Insert("INSERT INTO T_Line (ID, ObjID, Amount, OrderType) VALUES (?, ?, ?, ?)", {3, 6, 100, 47});
    }
    void Insert(const char* sql, const QVariantList& values) {
        ASSERT_TRUE(Db().ExecSqlParams(QString::fromLatin1(sql), values)) << Db().ErrorText().toStdString();
    }
    // Log entries end in CR LF, so counting those counts lines; 0 shows that the calls so far
    // logged nothing.
    int LogLines() const { return int(ErrorLogText().count(QStringLiteral("\r\n"))); }
};

TEST_P(LookupTest, RecordsByIdAndByName) {
    platform::db::DbGate11* db = nullptr;
    // Three outcomes follow: a row, an open recordset at its end for an unknown ID, and a null
    // recordset for an unknown table.
    platform::db::RecordsetPtr rs = mdlJxc::GetRsByID(5, db, "T_Obj");
    EXPECT_EQ(db, core::gDbAdo.get()) << "the caller's connection variable is set to the account set";
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Value("Code").toString(), "A01");
    EXPECT_TRUE(mdlJxc::GetRsByID(99, db, "T_Obj")->Eof());
    EXPECT_FALSE(mdlJxc::GetRsByID(5, db, "T_Missing"));

    rs = mdlJxc::GetRsByName("O'Brien", "T_Obj");
    ASSERT_TRUE(rs) << "a quote inside the name stays inside the value";
    EXPECT_EQ(rs->Value("ID").toInt(), 5);
    EXPECT_TRUE(mdlJxc::GetRsByName("nobody", "T_Obj")->Eof());
    // This also covers the failed GetRsByID above, which reports nothing; GetRsByName does log its
    // failure below.
    EXPECT_EQ(LogLines(), 0);
    EXPECT_FALSE(mdlJxc::GetRsByName("x", "T_Missing"));
    EXPECT_TRUE(ErrorLogText().contains("mdlJXCGetRsByName() Err("));
}

TEST_P(LookupTest, SumsOverTheLinesOfARecord) {
    struct Case {
        int objID;
        const char* cond;
        double sum;
        // The condition is passed by reference and comes back changed: outer blanks are trimmed,
        // and " and " is put in front when it does not begin with And in any letter case used
        // here. "  OrderType=1 " becomes " and OrderType=1".
        const char* condAfter;
    };
    const Case cases[] = {
        {5, "", 15, ""},
        {5, " And OrderType=47", 10.5, "And OrderType=47"},
        {5, "  OrderType=1 ", 4.5, " and OrderType=1"},
        {5, "AND OrderType=2", 0, "AND OrderType=2"},
        {7, "", 0, ""},
    };
    for (const Case& c : cases) {
        QString cond = QString::fromLatin1(c.cond);
        // A null connection means the account set: record 5 adds up to 10.5 + 4.5 = 15, and ID 7,
        // which has no lines, to 0.
        EXPECT_DOUBLE_EQ(mdlJxc::GetSumByObjID(nullptr, "T_Line", c.objID, "Amount", cond), c.sum) << c.cond;
        EXPECT_EQ(cond, QString::fromLatin1(c.condAfter)) << c.cond;
    }
    EXPECT_EQ(LogLines(), 0);
    QString cond;
    // A failed query also returns 0, so the log line is what separates it from an empty sum.
    EXPECT_EQ(mdlJxc::GetSumByObjID(nullptr, "T_Line", 5, "NoSuchColumn", cond), 0);
    EXPECT_TRUE(ErrorLogText().contains("mdlJXCGetSumByObjID() Err("));

    // The column may be an expression, and the lines of both records count: 10.5 * 2 + 100 * 2 =
    // 221.
    EXPECT_DOUBLE_EQ(mdlJxc::GetSumByWhere(nullptr, "T_Line", "Amount*2", "OrderType=47"), 221);
    EXPECT_EQ(mdlJxc::GetSumByWhere(nullptr, "T_Line", "Amount", "ObjID=99"), 0);
    EXPECT_EQ(mdlJxc::GetSumByWhere(nullptr, "T_Missing", "Amount", "1=1"), 0);
}

TEST_P(LookupTest, ValueOfAStatementWithAccessDates) {
    // Record 5 alone matches, since a comparison with the Null date of record 6 is not true. The
    // quoted '#1#' looks like a date mark but is text, and must survive the rewriting.
    QString sql = QStringLiteral("Select Count(*) From T_Obj Where BillDate>=#2024-03-01# And Name<>'#1#'");
    EXPECT_EQ(mdlJxc::GetValueBySql(core::gDbAdo.get(), sql), 1);
    if (Server())
        EXPECT_EQ(sql, "Select Count(*) From T_Obj Where BillDate>='2024-03-01' And Name<>'#1#'");
    else
        EXPECT_EQ(sql, "Select Count(*) From T_Obj Where BillDate>=#2024-03-01# And Name<>'#1#'");

    QString memo = QStringLiteral("Select Memo From T_Obj Where ID=5");
    EXPECT_DOUBLE_EQ(mdlJxc::GetValueBySql(core::gDbAdo.get(), memo), 12.5) << "the leading number of the text";
    QString none = QStringLiteral("Select Memo From T_Obj Where ID=6");
    // Null, a failing statement and a null connection all give 0, and none of them is logged.
    EXPECT_EQ(mdlJxc::GetValueBySql(core::gDbAdo.get(), none), 0);
    QString broken = QStringLiteral("Select Nothing From T_Missing");
    EXPECT_EQ(mdlJxc::GetValueBySql(core::gDbAdo.get(), broken), 0);
    EXPECT_EQ(mdlJxc::GetValueBySql(nullptr, broken), 0);
    EXPECT_EQ(LogLines(), 0);
}

TEST_P(LookupTest, TheConnectionThatRunsTheStatementDecidesItsDateForm) {
    // A file database beside a server account set keeps its Access dates.
    platform::db::DbGate11 file;
    file.DataSource = folder->DataFile(QStringLiteral("qvcfg.sys"));
    ASSERT_TRUE(file.OpenDB()) << file.ErrorText().toStdString();
    // The condition compares two constants and is true for each row, so the count must equal that
    // of the plain query below, provided the file engine still receives its # dates.
    QString sql = QStringLiteral("Select Count(*) From SysInfo Where #2024-01-01#<#2024-02-01#");
    const double count = mdlJxc::GetValueBySql(&file, sql);
    EXPECT_EQ(sql, "Select Count(*) From SysInfo Where #2024-01-01#<#2024-02-01#");
    const platform::db::RecordsetPtr all = file.OpenRs(QStringLiteral("Select Count(*) From SysInfo"));
    ASSERT_TRUE(all);
    // A failed statement would give 0 as well, so this rules out two equal zeros.
    EXPECT_GT(count, 0);
    EXPECT_EQ(count, all->Value(0).toDouble());
}

TEST_P(LookupTest, ValuesByNameAndByID) {
    // GetValueByNameEx searches by name and GetValueByName by ID. Both return text: the number 12
    // becomes "12", and the date loses its midnight time.
    EXPECT_EQ(mdlJxc::GetValueByNameEx("O'Brien", "T_Obj", "Code"), QVariant("A01"));
    EXPECT_EQ(mdlJxc::GetValueByNameEx("华东", "T_Obj", "Memo"), QVariant(QString())) << "Null reads as empty text";
    EXPECT_EQ(mdlJxc::GetValueByName(5, "T_Obj", "GridType"), QVariant("12"));
    EXPECT_EQ(mdlJxc::GetValueByName(5, "T_Obj", "BillDate"), QVariant("2024-03-05"));
    // No matching row gives an invalid value, unlike Null, which gives a valid empty text.
    EXPECT_FALSE(mdlJxc::GetValueByNameEx("nobody", "T_Obj", "Code").isValid());
    EXPECT_FALSE(mdlJxc::GetValueByName(99, "T_Obj", "Code").isValid());
    EXPECT_EQ(LogLines(), 0);
    EXPECT_FALSE(mdlJxc::GetValueByName(5, "T_Obj", "NoSuchField").isValid());
    EXPECT_FALSE(mdlJxc::GetValueByNameEx("x", "T_Missing", "Code").isValid());
    // The record exists but the field does not, which is logged as error 3265.
    EXPECT_TRUE(ErrorLogText().contains("mdlJXCGetValueByName() Err(3265)"));
    EXPECT_TRUE(ErrorLogText().contains("mdlJXCGetValueByNameEx() Err("));
}

TEST_P(LookupTest, IdsCountsAndExistence) {
    EXPECT_EQ(mdlSystem::GetIDByCode("A01", "T_Obj"), 5);
    EXPECT_EQ(mdlSystem::GetIDByCode("B'02", "T_Obj"), 6);
    // 0 stands for both an unknown code and a missing table.
    EXPECT_EQ(mdlSystem::GetIDByCode("C03", "T_Obj"), 0);
    EXPECT_EQ(mdlSystem::GetIDByCode("A01", "T_Missing"), 0);

    EXPECT_EQ(mdlSystem::GetRecCount("T_Obj"), 2);
    // The argument is placed after From, so it may carry its own condition.
    EXPECT_EQ(mdlSystem::GetRecCount("T_Line Where ObjID=5"), 2);
    EXPECT_EQ(mdlSystem::GetRecCount("T_Missing"), 0);

    EXPECT_TRUE(mdlSystem::IsExistRs("T_Obj", "O'Brien", "Name"));
    EXPECT_FALSE(mdlSystem::IsExistRs("T_Obj", "O'Neil", "Name"));
    EXPECT_EQ(LogLines(), 0);
    // Returns false just as for an absent name, but logs the failure together with the value
    // searched for.
    EXPECT_FALSE(mdlSystem::IsExistRs("T_Missing", "O'Neil", "Name"));
    EXPECT_TRUE(ErrorLogText().contains("mdlSystemIsExistRs(O'Neil) Err(")) << ErrorLogText().toStdString();
}

// A Null type and a missing row both give a valid 0, while a missing table gives an invalid value;
// none of these shows a message.
TEST_P(LookupTest, GridTypeOfARecord) {
    platform::ui::ScriptedUi ui;
    EXPECT_EQ(mdlSystem::GetGridTypeByID("T_Obj", 5), QVariant(12));
    EXPECT_EQ(mdlSystem::GetGridTypeByID("T_Obj", 6), QVariant(0)) << "Null";
    EXPECT_EQ(mdlSystem::GetGridTypeByID("T_Obj", 99), QVariant(0)) << "no row";
    EXPECT_FALSE(mdlSystem::GetGridTypeByID("T_Missing", 5).isValid()) << "no recordset";
    EXPECT_TRUE(ui.Shown().empty());

    // Takes the connection away in the middle of the test. The lookup then shows an exclamation
    // message and returns an invalid value; TearDown's second reset finds nothing left to close.
    core::ResetConnections();
    ui.AnswerMsgBox(platform::ui::vbOK);
    EXPECT_FALSE(mdlSystem::GetGridTypeByID("T_Obj", 5).isValid());
    EXPECT_EQ(ui.ScriptProblems(), "");
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].style, platform::ui::vbExclamation);
    EXPECT_EQ(ui.Shown()[0].text, "对象变量或 With 块变量未设置");
}

// Instantiates the suite with 0 and 1, so each TEST_P above runs once per engine.
QV_LOOKUP_ON_BOTH_ENGINES(LookupTest);

} // namespace
