/*
 * Runs the work-table helpers against a live account set, once for each engine the fixture is
 * instantiated with. The set-up builds small template tables; the tests call a helper and read the
 * result back with queries, so a wrong statement shows up as wrong rows. Errors that a helper
 * keeps to itself are looked for in the error log text. The closing test needs no database and
 * checks that SQL text is rewritten in place.
 */
#include "SqlLookupFixture.h"

#include "core/Connections.h"
#include "core/RunGlobals.h"
#include "core/SqlWorkTables.h"
#include "platform/base/Variant.h"

namespace {

class WorkTableTest : public LookupAccountSetTest {
protected:
    void SetUp() override {
        LookupAccountSetTest::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function. Without this
        // check the statements below would run with no usable account set.
        if (IsSkipped() || HasFatalFailure())
            return;
        Exec(QStringLiteral("CREATE TABLE T_Anly (ID int NOT NULL PRIMARY KEY, Name varchar(50), Amount float)"));
        Exec(QStringLiteral("INSERT INTO T_Anly (ID, Name, Amount) VALUES (1, 'a', 1.5)"));
        Exec(QStringLiteral("INSERT INTO T_Anly (ID, Name, Amount) VALUES (2, 'b', 2.5)"));
        Exec(QStringLiteral("CREATE TABLE T_Group (ID int NOT NULL PRIMARY KEY, Code varchar(20), Name varchar(50))"));
        Exec(QStringLiteral("CREATE TABLE T_Goods (ID int NOT NULL PRIMARY KEY, Name varchar(50), GroupID int)"));
        Exec(QStringLiteral("INSERT INTO T_Group (ID, Code, Name) VALUES (1, '01', '原料')"));
        Exec(QStringLiteral("INSERT INTO T_Goods (ID, Name, GroupID) VALUES (10, '钢板', 1)"));
        // Group 9 does not exist in T_Group, so this row survives only in a view that uses an
        // outer join.
        Exec(QStringLiteral("INSERT INTO T_Goods (ID, Name, GroupID) VALUES (11, '螺丝', 9)"));
    }
    int Count(const QString& table) { return Scalar(QStringLiteral("Select Count(*) From ") + table).toInt(); }
};

TEST_P(WorkTableTest, TheUsersCopyOfATemplateTable) {
    // The user number is the source of the suffix: 12 is padded to 012, and the extra text "1"
    // follows it, which gives T_Anly0121.
    core::gUserID = 12;
    const QString first = mdlSystem::GetUserTmpTable("T_Anly", false, "");
    if (Server()) {
        EXPECT_EQ(first, "T_Anly012");
        EXPECT_EQ(Count("T_Anly012"), 2);
    } else {
        EXPECT_EQ(first, "T_Anly") << "an Access account set works in the template itself";
        EXPECT_FALSE(Db().IsTableExist("T_Anly012"));
    }
    // Further copies are always made, and made afresh: rows added to a copy are gone the next time.
    EXPECT_EQ(mdlSystem::GetUserTmpTable("T_Anly", true, "1"), "T_Anly0121");
    // This row carries Amount 0, so the sum stays 1.5 + 2.5 = 4.0 with or without it. It is the
    // count that shows whether the old copy was thrown away.
    Exec(QStringLiteral("INSERT INTO T_Anly0121 (ID, Name, Amount) VALUES (3, 'c', 0)"));
    EXPECT_EQ(mdlSystem::GetUserTmpTable("T_Anly", true, "1"), "T_Anly0121");
    EXPECT_EQ(Count("T_Anly0121"), 2);
    EXPECT_DOUBLE_EQ(Scalar("Select Sum(Amount) From T_Anly0121").toDouble(), 4.0);

    EXPECT_EQ(mdlSystem::UserTmpTableName("Anly_CKCJB", 7, "1"), "Anly_CKCJB0071");
    // Three digits are the least width, not a limit: 7 becomes 007, while 1234 is kept whole.
    EXPECT_EQ(mdlSystem::UserTmpTableName("Anly_CKCJB", 1234, ""), "Anly_CKCJB1234");
}

TEST_P(WorkTableTest, TheCopyGivesNewRowsTheTemplatesDefaultsAndCounter) {
    Exec(QStringLiteral("CREATE TABLE T_Ledger (ID COUNTER PRIMARY KEY, Caption varchar(20), OrderType int DEFAULT 0, "
                        "Amount float DEFAULT 0)"));
    Exec(QStringLiteral("INSERT INTO T_Ledger (Caption) VALUES ('a')"));
    core::gUserID = 3;
    ASSERT_EQ(mdlSystem::GetUserTmpTable("T_Ledger", true, "1"), "T_Ledger0031");
    // Only Caption is given, so the other columns show what the copy took over from the template.
    // A copy of columns and rows without defaults would leave OrderType and Amount Null.
    Exec(QStringLiteral("INSERT INTO T_Ledger0031 (Caption) VALUES ('b')"));
    const platform::db::RecordsetPtr rs = Db().OpenRs("Select * From T_Ledger0031 Order By ID");
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 2);
    // The row copied from the template comes first by ID. The one inserted into the copy is
    // second, and the checks below are about that one.
    rs->MoveNext();
    EXPECT_EQ(rs->Value("Caption").toString(), "b");
    EXPECT_EQ(rs->Value("OrderType").toInt(), 0) << "a new row gets the template's default, not Null";
    EXPECT_DOUBLE_EQ(rs->Value("Amount").toDouble(), 0.0);
    EXPECT_GT(rs->Value("ID").toInt(), 0) << "the counter numbers new rows";
    EXPECT_EQ(ErrorLogText(), "");
}

TEST_P(WorkTableTest, DeletingEveryRowInTheFormOfTheGivenConnection) {
    mdlSystem::DBAdoDelTable(core::gDbAdo.get(), "T_Anly");
    EXPECT_EQ(Count("T_Anly"), 0);
    EXPECT_EQ(ErrorLogText(), "");

    // The form follows the connection handed in, not the account set.
    platform::db::DbGate11 file;
    // This connection is opened apart from the global one and points to a file database, so on the
    // server engine the two differ in kind within a single test.
    file.DataSource = folder->DataFile(QStringLiteral("qvcfg.sys"));
    ASSERT_TRUE(file.OpenDB());
    ASSERT_TRUE(file.ExecSql("CREATE TABLE T_Scratch (ID int)"));
    ASSERT_TRUE(file.ExecSql("INSERT INTO T_Scratch (ID) VALUES (1)"));
    mdlSystem::DBAdoDelTable(&file, "T_Scratch");
    EXPECT_TRUE(file.OpenRs("SELECT * FROM T_Scratch")->Eof());

    // A null connection raises nothing to the caller. The helper leaves error 91, the VB number
    // for an object that is not set, in the log, so the log is read here instead of catching an
    // exception.
    mdlSystem::DBAdoDelTable(nullptr, "T_Anly");
    EXPECT_TRUE(ErrorLogText().contains("mdlSystemDBAdoDelTable() Err(91)"));
}

TEST_P(WorkTableTest, AGroupViewKeepsRecordsWithoutAGroup) {
    // Both tables have a Name column. The view gives the group's columns a prefix, GroupName and
    // GroupCode, so that Name remains the record's own.
    mdlSystem::CreateGroupView(core::gDbAdo.get(), "T_Group", "T_Goods", "v_Goods", "GroupID");
    ASSERT_TRUE(Db().IsViewExist("v_Goods"));
    const platform::db::RecordsetPtr rs = Db().OpenRs("Select * From v_Goods Order By ID");
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->Value("GroupName").toString(), "原料");
    EXPECT_EQ(rs->Value("GroupCode").toString(), "01");
    rs->MoveNext();
    EXPECT_EQ(rs->Value("Name").toString(), "螺丝");
    EXPECT_TRUE(platform::IsNull(rs->Value("GroupName")));

    // An existing view or an empty name: nothing runs, nothing fails.
    mdlSystem::CreateGroupView(core::gDbAdo.get(), "T_Missing", "T_Goods", "v_Goods", "GroupID");
    mdlSystem::CreateGroupView(core::gDbAdo.get(), "T_Group", "T_Goods", "", "GroupID");
    mdlSystem::CreateGroupView(nullptr, "T_Group", "T_Goods", "v_Other", "GroupID");
    // The view still answers with GroupName, so the call that named T_Missing neither replaced nor
    // damaged it.
    EXPECT_TRUE(Db().OpenRs("Select GroupName From v_Goods"));
    EXPECT_EQ(ErrorLogText(), "");
}

QV_LOOKUP_ON_BOTH_ENGINES(WorkTableTest);

TEST(ConvertSqlForServer, RewritesTheCallersTextAndAnswersIt) {
    // One statement mixes what must change, date() and the bare date literal, with what must not:
    // the capitalised Now() and the quoted '#now()#'.
    QString sql = QStringLiteral("Alter Table T Add D datetime DEFAULT (date()), E datetime DEFAULT (Now()), "
                                 "F varchar(9) DEFAULT ('#now()#') CHECK (D>#2000-01-01#)");
    const QString result = mdlSystem::ConvertSqlForServer(sql);
    EXPECT_EQ(sql, "Alter Table T Add D datetime DEFAULT (getdate()), E datetime DEFAULT (Now()), "
                   "F varchar(9) DEFAULT ('#now()#') CHECK (D>'2000-01-01')");
    EXPECT_EQ(result, sql);
}

} // namespace
