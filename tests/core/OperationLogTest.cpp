/*
 * Checks the rows that the operation log writes to Sys_Log. The fixture sets the run globals for
 * user, machine, login time, logging and database version; the tests call the log functions, which
 * draw on those globals, and then read the table back in ID order. A failure while logging must
 * not reach the caller, so the tests look for it in the error log. The cases run on both database
 * engines.
 */
#include "SqlLookupFixture.h"

#include "core/OperationLog.h"
#include "core/RunGlobals.h"
#include "core/StructureVersions.h"
#include "core/UserOptions.h"
#include "platform/base/Variant.h"

#include <QDate>

namespace {

class OperationLogTest : public LookupAccountSetTest {
protected:
    void SetUp() override {
        LookupAccountSetTest::SetUp();
        // A skip or fatal failure in the base SetUp leaves only that function, so it has to be
        // asked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Fixed values take the place of the real user and machine, so the tests know exactly what
        // each row should hold.
        core::gUserName = QStringLiteral("张三");
        core::gComputerName = QStringLiteral("CW-PC01");
        core::gLocalIP = QStringLiteral("192.168.1.20");
        core::gWinUserName = QStringLiteral("zhang");
        core::gLoginTime = QStringLiteral("2024-03-05 08:30:00");
        // Logging is on and the version is 13, at which the statistics columns are filled in.
        // Single tests turn one or the other down to see the difference.
        core::gAutoLog = 1;
        core::gDBVer = 13;
    }
    platform::db::RecordsetPtr Rows() {
        // Ordering by the identity column gives the rows in the order they were written, which is
        // what the comparison row by row relies on.
        const platform::db::RecordsetPtr rs = Db().OpenRs(QStringLiteral("Select * From Sys_Log Order By ID"));
        EXPECT_TRUE(rs) << Db().ErrorText().toStdString();
        return rs;
    }
};

// The least a logged object must offer: its code ends up in BillCode and its caption in Operation.
struct Bill final : core::LoggedObject {
    QString Code() const override { return QStringLiteral("XS-20240305-001"); }
    QString OrderCaption() const override { return QStringLiteral("销售出库单"); }
};

TEST_P(OperationLogTest, RowsCarryTheActionTheUserAndTheMachine) {
    const Bill bill;
    // A login has no bill, so its row carries the login time from gLoginTime as its BillCode.
    mdlJxc::AddLoginLog();
    mdlJxc::AddLogInfo(&bill, QStringLiteral("修改操作"));
    mdlJxc::AddLogInfoEx("LoginOut", "退出登陆", "退出", 0);
    mdlJxc::AddLogInfoEx("C-7", "合同", "login", 0);

    const platform::db::RecordsetPtr rs = Rows();
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 4);
    struct Expected {
        const char* billCode;
        const char* operation;
        const char* action;
        int flagL;
        int flagO;
    };
    // The action decides the flags: exactly "Login" sets FlagL, "退出" sets neither, and the other
    // two actions set FlagO.
    const Expected expected[] = {
        {"2024-03-05 08:30:00", "登陆", "Login", 1, 0},
        {"XS-20240305-001", "销售出库单", "修改操作", 0, 1},
        {"LoginOut", "退出登陆", "退出", 0, 0},
        {"C-7", "合同", "login", 0, 1}, // the comparison is exact: a lower-case login is an operation
    };
    // Year and month are those of the day the row is written, not those of the login time, which
    // the fixture puts in March 2024.
    const QDate today = QDate::currentDate();
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.billCode);
        EXPECT_EQ(rs->Value("BillCode").toString(), QString::fromUtf8(e.billCode));
        EXPECT_EQ(rs->Value("Operation").toString(), QString::fromUtf8(e.operation));
        EXPECT_EQ(rs->Value("Action").toString(), QString::fromUtf8(e.action));
        EXPECT_EQ(rs->Value("LoginUserName").toString(), "张三");
        EXPECT_EQ(rs->Value("ComputerName").toString(), "CW-PC01");
        EXPECT_EQ(rs->Value("ComputerIP").toString(), "192.168.1.20");
        EXPECT_EQ(rs->Value("ComputerUser").toString(), "zhang");
        EXPECT_EQ(rs->Value("TJYear").toInt(), today.year());
        EXPECT_EQ(rs->Value("TJMonth").toInt(), today.month());
        EXPECT_EQ(rs->Value("FlagL").toInt(), e.flagL);
        EXPECT_EQ(rs->Value("FlagO").toInt(), e.flagO);
        EXPECT_FALSE(platform::IsNullOrEmpty(rs->Value("OccurTime"))) << "the table stamps the time";
        rs->MoveNext();
    }
    EXPECT_EQ(ErrorLogText(), "");
}

TEST_P(OperationLogTest, AutoLogOffWritesOnlyForcedRows) {
    core::gAutoLog = 0;
    const Bill bill;
    mdlJxc::AddLoginLog();
    mdlJxc::AddLogInfo(&bill, QStringLiteral("增加操作"));
    mdlJxc::AddLogInfoEx("C-7", "合同", "删除操作", 0);
    EXPECT_EQ(Rows()->RecordCount(), 0);
    // The last argument forces the row. The same call with 0 just above wrote nothing, so the
    // count goes from 0 to 1.
    mdlJxc::AddLogInfoEx("C-7", "合同", "删除操作", 1);
    EXPECT_EQ(Rows()->RecordCount(), 1);
}

TEST_P(OperationLogTest, OlderAccountSetsGetNoStatisticsColumns) {
    // Version 12 is one below the fixture's 13. The table still has the columns, so their Null or
    // default values show that the insert left them out.
    core::gDBVer = 12;
    mdlJxc::AddLoginLog();
    mdlJxc::AddLogInfoEx("C-7", "合同", "增加操作", 0);
    const platform::db::RecordsetPtr rs = Rows();
    ASSERT_EQ(rs->RecordCount(), 2);
    for (; !rs->Eof(); rs->MoveNext()) {
        EXPECT_TRUE(platform::IsNull(rs->Value("TJYear")));
        EXPECT_TRUE(platform::IsNull(rs->Value("TJMonth")));
        EXPECT_EQ(rs->Value("FlagL").toInt(), 0) << "the table's default";
        EXPECT_EQ(rs->Value("FlagO").toInt(), 0);
    }
}

TEST_P(OperationLogTest, ColumnsTheTableLacksAreSkipped) {
    // The new table lacks the machine columns and the statistics columns, while the version still
    // says 13. The row must be written with what remains, and without an entry in the error log.
    Exec(QStringLiteral("DROP TABLE Sys_Log"));
    Exec(QStringLiteral("CREATE TABLE Sys_Log (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, BillCode varchar(100), "
                        "Action varchar(50), Operation varchar(255), LoginUserName varchar(50))"));
    mdlJxc::AddLogInfoEx("C-7", "合同", "增加操作", 0);
    const platform::db::RecordsetPtr rs = Rows();
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Value("LoginUserName").toString(), "张三");
    EXPECT_EQ(ErrorLogText(), "");
}

TEST_P(OperationLogTest, FailuresAreLoggedAndTheCallerGoesOn) {
    // A null object must end as error 91 in the log and not as a crash or an exception.
    mdlJxc::AddLogInfo(nullptr, QStringLiteral("删除操作"));
    EXPECT_TRUE(ErrorLogText().contains("mdlJXCAddLogInfo() Err(91)")) << ErrorLogText().toStdString();
    // With the table gone even a forced row has nowhere to go. The call still has to return
    // normally, as an exception would fail the test.
    Exec(QStringLiteral("DROP TABLE Sys_Log"));
    mdlJxc::AddLogInfoEx("C-7", "合同", "增加操作", 1);
    EXPECT_TRUE(ErrorLogText().contains("mdlJXCAddLogInfoEx() Err(")) << ErrorLogText().toStdString();
}

QV_LOOKUP_ON_BOTH_ENGINES(OperationLogTest);

} // namespace
