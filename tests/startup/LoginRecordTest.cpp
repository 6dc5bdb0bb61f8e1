/*
 * Checks how a run's login is written to Sys_Log, ended there and compared with newer logins from
 * elsewhere, and how the user's department and the account set's lock are worked out. A login row
 * is tied to its run by three columns: BillCode holds core::gLoginTime, LoginUserName the user and
 * ComputerIP core::gLocalIP. The fixture fixes those globals, and the tests call mdlSystem and
 * then read back the tables, the startup globals or the boxes shown. Message boxes go to the
 * scripted ui, so their answers are queued before the call that shows them.
 */
#include "LoginTestAccountSet.h"

#include <QDateTime>
#include <vector>

namespace {

class LoginRecordTest : public LoginTestAccountSet {
protected:
    // Writes a login row straight into the table, past AddLoginRecord and its gAutoLog switch, so
    // that it can stand for a run at another time, on another computer or by another user.
    void AddRow(const QString& billCode, const QString& user, const QString& ip, const QString& state) {
        Exec(QStringLiteral("Insert Into Sys_Log (BillCode, Action, Operation, LoginUserName, ComputerIP, Resultion) "
                            "Values (?, 'Login', '登陆', ?, ?, ?)"),
             {billCode, user, ip, state});
    }
    // The login time is fixed to this run's, so user and IP alone tell apart rows of the same
    // second. When no row matches, the result is an empty string, which equals neither "0" nor "1"
    // and so fails the comparison.
    QString StateOf(const QString& user, const QString& ip) {
        return Scalar(QStringLiteral("Select Resultion From Sys_Log Where BillCode=? And LoginUserName=? And ComputerIP=?"),
                      {core::gLoginTime, user, ip}).toString();
    }
};

TEST_P(LoginRecordTest, TheLoginRowIsWrittenOpenAndEndingItLeavesOtherRunsAlone) {
    core::gAutoLog = 1;
    ASSERT_TRUE(mdlSystem::AddLoginRecord());
    ASSERT_TRUE(mdlSystem::AddLoginRecord()) << "a second call reopens, never duplicates";
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From Sys_Log Where Action='Login'")).toInt(), 1);
    EXPECT_EQ(StateOf(QStringLiteral("Admin"), core::gLocalIP), QStringLiteral("1"));
    // Same second: another computer, and another user on this one.
    AddRow(core::gLoginTime, QStringLiteral("Admin"), QStringLiteral("10.0.0.2"), QStringLiteral("1"));
    // Three open rows now share one BillCode. An update that matched on time alone, or left out
    // either the user or the computer, would also end one of the two added here.
    AddRow(core::gLoginTime, QStringLiteral("Clerk"), core::gLocalIP, QStringLiteral("1"));
    ASSERT_TRUE(mdlSystem::UpdateLoginState(QString(), 0));
    EXPECT_EQ(StateOf(QStringLiteral("Admin"), core::gLocalIP), QStringLiteral("0"));
    EXPECT_EQ(StateOf(QStringLiteral("Admin"), QStringLiteral("10.0.0.2")), QStringLiteral("1"));
    EXPECT_EQ(StateOf(QStringLiteral("Clerk"), core::gLocalIP), QStringLiteral("1"));
}

// The login row is one of the operation log's rows: with the log switched
// off the run leaves none, and no login is counted for the month.
TEST_P(LoginRecordTest, TheOperationLogSwitchedOffLeavesNoLoginRow) {
    core::gAutoLog = 0;
    EXPECT_FALSE(mdlSystem::AddLoginRecord());
    EXPECT_FALSE(mdlSystem::AddLoginRecord());
    // Counts every row, not just logins, so this also relies on the template bringing an empty
    // Sys_Log.
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From Sys_Log")).toInt(), 0);
    core::gAutoLog = 1;
    ASSERT_TRUE(mdlSystem::AddLoginRecord());
    // After two refused calls and one accepted call the sum is 1: the refused ones are not made up
    // for later.
    EXPECT_EQ(Scalar(QStringLiteral("Select Sum(FlagL) From Sys_Log Where Action='Login'")).toInt(), 1);
}

TEST_P(LoginRecordTest, ANewerOpenLoginFromElsewhereEndsThisRun) {
    core::gAutoLog = 1;
    struct Case {
        const char* name;
        std::vector<std::tuple<const char*, const char*, const char*>> rows; // time, ip, state
        bool mayStay;
    };
    const Case cases[] = {
        {"none", {}, true},
        {"newer elsewhere", {{"2024-05-06 09:00:00", "10.0.0.9", "1"}}, false},
        {"newer here", {{"2024-05-06 09:00:00", "10.0.0.1", "1"}}, true},
        {"newer elsewhere but ended", {{"2024-05-06 09:00:00", "10.0.0.9", "0"}}, true},
        {"same second elsewhere", {{"2024-05-06 08:00:00", "10.0.0.9", "1"}}, true},
        {"earliest newer is here", {{"2024-05-06 09:00:00", "10.0.0.1", "1"}, {"2024-05-06 10:00:00", "10.0.0.9", "1"}}, true},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty log and a fresh row of this run; rows left from the case
        // before would change which later login is found.
        Exec(QStringLiteral("Delete From Sys_Log"));
        ASSERT_TRUE(mdlSystem::AddLoginRecord());
        for (const auto& [time, ip, state] : c.rows)
            AddRow(QString::fromLatin1(time), QStringLiteral("Admin"), QString::fromLatin1(ip), QString::fromLatin1(state));
        // The list of shown boxes grows over all the cases, so each one counts from its own
        // starting size.
        const size_t shownBefore = ui.Shown().size();
        if (!c.mayStay)
            ui.AnswerMsgBox(platform::ui::vbOK);
        // The second of slack on either side allows for a stamp cut to whole seconds: a check at
        // 10:00:05.7 stored as 10:00:05 still lies after the lower bound of 10:00:04.7.
        const QDateTime checkedFrom = QDateTime::currentDateTime().addSecs(-1);
        EXPECT_EQ(mdlSystem::CheckUserLogin(QString(), QString()), c.mayStay) << c.name;
        EXPECT_EQ(ui.Shown().size() - shownBefore, c.mayStay ? 0u : 1u) << c.name;
        // Found or not, the check leaves its time on this run's row.
        const QDateTime stamp = Scalar(QStringLiteral("Select OccurTime From Sys_Log Where BillCode=? And ComputerIP=?"),
                                       {core::gLoginTime, core::gLocalIP}).toDateTime();
        EXPECT_TRUE(stamp >= checkedFrom && stamp <= QDateTime::currentDateTime().addSecs(1))
            << c.name << ": " << stamp.toString(Qt::ISODate).toStdString();
        // The size is tested again because the EXPECT above does not stop the test; without a new
        // box, back() would give an older message or read from an empty list.
        if (!c.mayStay && ui.Shown().size() > shownBefore) {
            EXPECT_EQ(ui.Shown().back().text,
                      QStringLiteral("系统检测到用户名【Admin】,在IP=[10.0.0.9]上登录！您将被迫下线！"));
        }
    }
    EXPECT_EQ(ui.ScriptProblems(), "");
}

// A check whose query gives no recordset reopens the connection and lets the
// run go on; only when the connection cannot be had again is the user told.
TEST_P(LoginRecordTest, ACheckWithoutARecordsetLetsTheRunGoOn) {
    const struct {
        const char* name;
        bool connectionGone;
    } cases[] = {{"query fails, connection works", false}, {"connection gone", true}};
    // The order matters: dropping the table needs a working connection, so the case that closes
    // the connection comes last.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.connectionGone) {
            Db().CloseDB();
            ui.AnswerMsgBox(platform::ui::vbOK);
        } else {
            Exec(QStringLiteral("Drop Table Sys_Log"));
        }
        const size_t shownBefore = ui.Shown().size();
        EXPECT_TRUE(mdlSystem::CheckUserLogin(QString(), QString()));
        // Fatal on purpose, as the checks below read the last shown box and need it to be this
        // case's.
        ASSERT_EQ(ui.Shown().size() - shownBefore, c.connectionGone ? 1u : 0u);
        if (c.connectionGone) {
            EXPECT_EQ(ui.Shown().back().text,
                      QStringLiteral("因为长时间不动，PostgreSQL连接自动断开了,请关闭软件之后再重新打开！"));
            // The mask 0x70 keeps the icon bits of a Visual Basic message box style, where the
            // exclamation icon is 48 (0x30). Button bits in the low four places do not affect the
            // comparison.
            EXPECT_EQ(ui.Shown().back().style & 0x70, platform::ui::vbExclamation);
        }
    }
    EXPECT_EQ(ui.ScriptProblems(), "");
}

TEST_P(LoginRecordTest, TheUsersDepartmentCountsOnlyWhenListed) {
    Exec(QStringLiteral("Insert Into Pub_TypeDetail (ObjID, Code, Name) Values (51, 'D01', '销售部')"));
    Exec(QStringLiteral("Insert Into RS_Employee (Name, NewDepartMent) Values ('张三', '销售部')"));
    Exec(QStringLiteral("Insert Into RS_Employee (Name, NewDepartMent) Values ('O''Brien', '不存在部')"));
    mdlSystem::InitUserInfo(QStringLiteral("张三"));
    EXPECT_EQ(startup::gDeptName, QStringLiteral("销售部"));
    EXPECT_EQ(startup::gDeptCode, QStringLiteral("D01"));
    // His department is not in Pub_TypeDetail, so the globals stay as 张三 left them; that is why
    // the listed user has to come first. The apostrophe also takes a name with a quote through the
    // lookup.
    mdlSystem::InitUserInfo(QStringLiteral("O'Brien"));
    EXPECT_EQ(startup::gDeptName, QStringLiteral("销售部")) << "kept from the previous user";
    EXPECT_EQ(startup::gBranch, QStringLiteral("销售部"));
}

// Where departments are user groups, the user's group, its parent's name and
// its leader (the first of its users who may approve) come with the login;
// elsewhere they are none.
TEST_P(LoginRecordTest, TheUsersGroupStandsForHisDepartmentOnlyWhereGroupsAreDepartments) {
    Exec(QStringLiteral("Insert Into Sys_UGroup (ID, ParentID, Name) Values (20, 1, '工程中心')"));
    Exec(QStringLiteral("Insert Into Sys_UGroup (ID, ParentID, Name) Values (21, 20, '机械班')"));
    Exec(QStringLiteral("Insert Into Sys_Users (Name, ParentID, GroupID, AuthGrade, OrderNo) Values ('班员', 1, 21, 0, 1)"));
    Exec(QStringLiteral("Insert Into Sys_Users (Name, ParentID, GroupID, AuthGrade, OrderNo) Values ('班长', 1, 21, 2, 2)"));
    // The pass with 1 finds group 21, its parent 20 (工程中心) and 班长 as leader, since 班员 comes
    // earlier by OrderNo but has AuthGrade 0. The pass with 0 comes second, so it also shows that
    // these values are cleared and not kept from the previous call.
    for (const long groups : {1L, 0L}) {
        startup::gUseSysUGruopDept = groups;
        mdlSystem::InitUserInfo(QStringLiteral("班员"));
        EXPECT_EQ(startup::gDeptID, groups == 1 ? 21 : 0) << groups;
        EXPECT_EQ(startup::gDeptParentName, groups == 1 ? QStringLiteral("工程中心") : QString()) << groups;
        EXPECT_EQ(startup::gDeptLeader, groups == 1 ? QStringLiteral("班长") : QString()) << groups;
        // InitUserInfo leaves the switch at 0 even when it came in as 1, so it has to be set again
        // before each call.
        EXPECT_EQ(startup::gUseSysUGruopDept, 0);
    }
}

TEST_P(LoginRecordTest, TheLockCommandTogglesSysLock) {
    mdlSystem::InitParmSet();
    // Two answers for each toggle: one for the question and one for the notice that follows it.
    ui.AnswerMsgBox(platform::ui::vbOK).AnswerMsgBox(platform::ui::vbOK);
    mdlSystem::ProcSysLock();
    EXPECT_EQ(mdlSystem::ReadParmValue(QStringLiteral("SysLock"), QString()).toString(), QStringLiteral("1"));
    EXPECT_TRUE(startup::IsAccountSetLocked());
    ui.AnswerMsgBox(platform::ui::vbOK).AnswerMsgBox(platform::ui::vbOK);
    mdlSystem::ProcSysLock();
    // The first toggle used entries 0 and 1, so entry 2 is the question of the second.
    EXPECT_EQ(ui.Shown()[2].text, QStringLiteral("当前系统已经锁定，是否确定解锁？"));
    EXPECT_FALSE(startup::IsAccountSetLocked());
    EXPECT_EQ(ui.ScriptProblems(), "");
}

// Cancel leaves the lock as it is; a lock value that is no number is told
// and counts as unlocked.
TEST_P(LoginRecordTest, TheLockCommandKeepsTheLockOnCancelAndReadsJunkAsUnlocked) {
    const QString lockQuestion = QStringLiteral("是否确定锁定系统？\r锁定之后，将只有具有系统锁定功能的人进入帐套哦，"
                                                "其他用户均无法进入帐套操作？");
    const QString unlockQuestion = QStringLiteral("当前系统已经锁定，是否确定解锁？");
    // A cancelled question shows one box and keeps the stored value. The value 锁 takes three
    // boxes: the type mismatch, the lock question asked as if the value were 0, and the notice,
    // after which "1" is stored.
    const struct {
        const char* stored;
        std::vector<int> answers;
        QStringList shown;
        const char* after;
    } cases[] = {
        {"0", {platform::ui::vbCancel}, {lockQuestion}, "0"},
        {"1", {platform::ui::vbCancel}, {unlockQuestion}, "1"},
        {"锁", {platform::ui::vbOK, platform::ui::vbOK, platform::ui::vbOK},
         {QStringLiteral("类型不匹配"), lockQuestion, QStringLiteral("系统已锁定！")}, "1"},
    };
    mdlSystem::InitParmSet();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        mdlSystem::SaveParmValue(QStringLiteral("SysLock"), QString::fromUtf8(c.stored));
        for (const int answer : c.answers)
            ui.AnswerMsgBox(answer);
        const size_t shownBefore = ui.Shown().size();
        mdlSystem::ProcSysLock();
        QStringList shown;
        for (size_t i = shownBefore; i < ui.Shown().size(); ++i)
            shown << ui.Shown()[i].text;
        // Comparing whole lists checks the texts, their number and their order at once.
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(mdlSystem::ReadParmValue(QStringLiteral("SysLock"), QString()).toString(),
                  QString::fromUtf8(c.after));
    }
    EXPECT_EQ(ui.ScriptProblems(), "");
}

// The values are those the fixture's SetUp reads: 0 for the file engine, 1 for the server, where
// the tests are skipped if no test server is there.
INSTANTIATE_TEST_SUITE_P(Engines, LoginRecordTest, ::testing::Values(0, 1), EngineName);

} // namespace
