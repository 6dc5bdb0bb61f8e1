#include "JourneyOnEngines.h"

namespace testsupport::journeys {
namespace rightsjourney {

class RightsJourney : public JourneyOnEngines {};

const QString kClerkRole = QStringLiteral("录入员");
const QString kClerk = QStringLiteral("张三");
const QString kClerkPassword = QStringLiteral("zs2026");
const QString kClerkContract = QStringLiteral("张三录入的维保合同");
const QString kRefusalOfClerk = QStringLiteral("用户张三没有对该操作的权限，请联系管理员为您开通权限！");
const QString kWhereToGrant = QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");

// Ticks (or clears) the cell of a right in the row of a function in the
// permission editor's grid.
void ToggleRight(User& user, const QString& function, const QString& right) {
    user.ClickCell(QStringLiteral("功能"), function, right);
}

void SaveRights(User& user) {
    user.Click(QStringLiteral("保存"));
    EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经成功保存！"));
}

// 增加权限 in the rights editor: the clerks' role, named and then shown with
// its own rights.
void AddClerksRole(User& user) {
    user.Click(QStringLiteral("增加权限"));
    user.WaitForWindow(QStringLiteral("增加权限组"));
    user.Type(kClerkRole);
    user.Click(QStringLiteral("确定"));
    user.WaitForWindow(QStringLiteral("权限管理[录入员]"));
}

// The clerk added inside the role, given a copy of the role's rights, and
// the rights editor left for the contract list.
void AddClerkWithTheRolesRights(User& user) {
    user.Click(QStringLiteral("增加用户"));
    user.WaitForWindow(QStringLiteral("增加用户"));
    user.Fill(QStringLiteral("用 户 名"), kClerk);
    user.Fill(QStringLiteral("密    码"), kClerkPassword);
    user.Fill(QStringLiteral("确认密码"), kClerkPassword);
    user.Click(QStringLiteral("确定"));
    user.WaitForWindow(QStringLiteral("权限管理"));
    user.Click(kClerk);
    user.RightClick(kClerk);
    user.Click(QStringLiteral("复制分组权限"));
    EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经成功复制了权限！"));
    user.Click(QStringLiteral("退出"));
    user.WaitForWindow(QStringLiteral("合同管理"));
}

// An administrator sets up a clerk's role through 文件/用户设置: the role
// may view and add contracts (合同管理 and the record list 资料列表) and
// nothing else, the clerk in it takes its
// rights. The clerk logs in through the login window, adds a contract, and
// is refused deleting it and the system options with the rights messages;
// once the administrator grants deleting, the clerk deletes it.
TEST_P(RightsJourney, AClerksRoleAllowsWhatTheAdministratorGranted) {
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.Menu(QStringLiteral("文件/用户设置"));
        user.WaitForWindow(QStringLiteral("用户权限设置"));

        // The role: a named group of users, with no password of its own.
        AddClerksRole(user);
        // The contract list is a record list: its records take the rights of
        // 资料列表 as well as those of 合同管理.
        for (const QString& function : {QStringLiteral("合同管理"), QStringLiteral("资料列表")}) {
            ToggleRight(user, function, QStringLiteral("浏览"));
            ToggleRight(user, function, QStringLiteral("新增"));
        }
        SaveRights(user);

        // The clerk, inside the role, with the role's rights.
        AddClerkWithTheRolesRights(user);

        const QString roleID = session->Value(QStringLiteral("Select ID From Sys_Users Where Name='录入员'"));
        EXPECT_EQ(session->Value(QStringLiteral("Select ParentID From Sys_Users Where Name='张三'")), roleID);
        EXPECT_EQ(session->Value(QStringLiteral("Select P.PermString From Sys_Permission P Inner Join Sys_Roles R On "
                                                "P.RoleID = R.ID Inner Join Sys_Users U On P.UserID = U.ID "
                                                "Where U.Name='张三' And R.Code In ('1212', '1133')")),
                  QStringLiteral("AAXXXXXXXXXXXXX"));
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From Sys_Permission P Inner Join Sys_Users U On "
                                                "P.UserID = U.ID Where U.Name='张三' And P.PermString Like '%A%' "
                                                "And P.IsRpt = 0")),
                  QStringLiteral("2"))
            << "nothing else is granted";
        EXPECT_NE(session->Value(QStringLiteral("Select Pwd From Sys_Users Where Name='张三'")), kClerkPassword);

        // The clerk at work: adding is his.
        session->SwitchUser(user, kClerk, kClerkPassword);
        EXPECT_TRUE(user.Sees(QStringLiteral("当前用户：张三")));
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.Menu(QStringLiteral("操作/增加"));
        user.WaitForWindow(QStringLiteral("合同资料_增加"));
        const QString code = user.FieldText(QStringLiteral("合同编号"));
        user.Fill(QStringLiteral("合同名称"), kClerkContract);
        user.Choose(QStringLiteral("合同分组"), QStringLiteral("销售类"));
        user.Click(QStringLiteral("保存"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.WaitForGrid(QStringLiteral("合同编号"), [&](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("合同编号"), code).isEmpty();
        });
        EXPECT_EQ(session->Value(QStringLiteral("Select Name From HTB Where Code='%1'").arg(code)), kClerkContract);

        // Deleting and the system options are not his.
        user.ClickCell(QStringLiteral("合同编号"), code, QStringLiteral("合同名称"));
        user.Menu(QStringLiteral("操作/删除"));
        QString refusal = user.Answer(QStringLiteral("确定"));
        EXPECT_TRUE(refusal.startsWith(kRefusalOfClerk)) << refusal.toStdString();
        EXPECT_TRUE(refusal.endsWith(kWhereToGrant)) << refusal.toStdString();
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From HTB Where Code='%1'").arg(code)),
                  QStringLiteral("1"));
        user.Menu(QStringLiteral("工具/系统选项"));
        refusal = user.Answer(QStringLiteral("确定"));
        EXPECT_TRUE(refusal.startsWith(kRefusalOfClerk)) << refusal.toStdString();

        // The administrator grants deleting contracts.
        session->SwitchUser(user, QStringLiteral("Admin"), QString());
        user.Menu(QStringLiteral("文件/用户设置"));
        user.WaitForWindow(QStringLiteral("用户权限设置"));
        user.Click(kClerk);
        user.WaitForWindow(QStringLiteral("权限管理[张三]"));
        ToggleRight(user, QStringLiteral("合同管理"), QStringLiteral("删除"));
        ToggleRight(user, QStringLiteral("资料列表"), QStringLiteral("删除"));
        SaveRights(user);
        user.Click(QStringLiteral("退出"));
        user.WaitForWindow(QStringLiteral("合同管理"));

        session->SwitchUser(user, kClerk, kClerkPassword);
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.ClickCell(QStringLiteral("合同编号"), code, QStringLiteral("合同名称"));
        user.Menu(QStringLiteral("操作/删除"));
        const QString question = user.Answer(QStringLiteral("是"));
        EXPECT_TRUE(question.startsWith(QStringLiteral("是否删除下列行？"))) << question.toStdString();
        user.WaitForGrid(QStringLiteral("合同编号"), [&](const Grid& g) {
            return g.RowsWhere(QStringLiteral("合同编号"), code).isEmpty();
        });
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From HTB Where Code='%1'").arg(code)),
                  QStringLiteral("0"));
    });
}

// A clerk's role that may only look at contracts: the clerk is refused every
// add and delete on a contract's payment plan and receipts and every money
// bill of the 单据 menu, and nothing is written. A group is no login, and
// the login window keeps no password unless asked to.
TEST_P(RightsJourney, AClerkWhoMayOnlyLookIsRefusedTheTabsAndMoneyBills) {
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.Menu(QStringLiteral("文件/用户设置"));
        user.WaitForWindow(QStringLiteral("用户权限设置"));
        user.Click(QStringLiteral("Admin"));
        user.WaitForWindow(QStringLiteral("权限管理[Admin]"));

        // The new role is shown at once with its own, empty rights: saving
        // it stores what was ticked for it, never Admin's rights.
        AddClerksRole(user);
        for (const QString& function : {QStringLiteral("合同管理"), QStringLiteral("资料列表")})
            ToggleRight(user, function, QStringLiteral("浏览"));
        SaveRights(user);
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From Sys_Permission P Inner Join Sys_Users U On "
                                                "P.UserID = U.ID Where U.Name='录入员' And P.PermString Like '%A%' "
                                                "And P.IsRpt = 0")),
                  QStringLiteral("2"))
            << "only what was ticked for the role";

        AddClerkWithTheRolesRights(user);

        const QString countsSql = QStringLiteral("Select (Select Count(*) From HT_SFJH), (Select Count(*) From HT_SFB), "
                                                 "(Select Count(*) From JXC_Order)");
        const QList<QStringList> countsBefore = session->Rows(countsSql);
        session->SwitchUser(user, kClerk, kClerkPassword);
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.ClickCell(QStringLiteral("合同编号"), QStringLiteral("HT2026001"), QStringLiteral("合同名称"));
        for (const QString& tab : {QStringLiteral("收付款计划"), QStringLiteral("收付款记录")}) {
            user.Click(tab);
            for (const QString& command : {QStringLiteral("增加"), QStringLiteral("删除")}) {
                SCOPED_TRACE((tab + QLatin1Char(' ') + command).toStdString());
                user.ClickOnBar(command, QStringLiteral("导出"));
                const QString refusal = user.Answer(QStringLiteral("确定"));
                EXPECT_TRUE(refusal.startsWith(kRefusalOfClerk)) << refusal.toStdString();
                EXPECT_TRUE(user.WindowTitle().endsWith(QStringLiteral("[合同管理]"))) << "no form opened";
            }
        }
        for (const QString& bill : {QStringLiteral("单据/收付款/其他收入单"), QStringLiteral("单据/收付款/其他支出单"),
                                    QStringLiteral("单据/收付款/费用报销单"), QStringLiteral("单据/收付款/资金转账单"),
                                    QStringLiteral("单据/收付款/记账凭证")}) {
            SCOPED_TRACE(bill.toStdString());
            user.Menu(bill);
            const QString refusal = user.Answer(QStringLiteral("确定"));
            EXPECT_TRUE(refusal.startsWith(kRefusalOfClerk)) << refusal.toStdString();
        }
        EXPECT_EQ(session->Rows(countsSql), countsBefore) << "nothing added or deleted";

        // The next person at the PC: 记住密码 was left ticked, so the
        // clerk's login is remembered and shows only as a mask; a group
        // cannot log in, a user can.
        user.Menu(QStringLiteral("文件/切换用户"));
        user.WaitForWindow(QStringLiteral("登录"));
        EXPECT_EQ(user.FieldText(QStringLiteral("用户名")), kClerk);
        EXPECT_EQ(user.FieldText(QStringLiteral("密码")), QStringLiteral("********"));
        for (const QString& group : {QStringLiteral("系统管理员"), kClerkRole}) {
            user.Fill(QStringLiteral("用户名"), group);
            user.Fill(QStringLiteral("密码"), QString());
            user.Click(QStringLiteral("确定"));
            EXPECT_EQ(user.Answer(QStringLiteral("确定")),
                      QStringLiteral("用户分组") + group + QStringLiteral("不能登录！请用该分组中的用户名登录"));
        }
        user.Fill(QStringLiteral("用户名"), QStringLiteral("Admin"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        EXPECT_TRUE(user.Sees(QStringLiteral("当前用户：Admin")));
    });
}

// Authorisation mode: rights are set on a permission group, and a user put
// into the group through 用户设置 takes them without rights of his own.
TEST_P(RightsJourney, APermissionGroupsRightsReachTheUsersInIt) {
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.Menu(QStringLiteral("文件/用户设置"));
        user.WaitForWindow(QStringLiteral("用户权限设置"));
        user.Click(QStringLiteral("采用权限授权模式"));
        user.Click(QStringLiteral("退出"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        EXPECT_EQ(session->Value(QStringLiteral("Select [Value] From Pub_ParmSet Where Code='UsePermGroup'")),
                  QStringLiteral("1"));

        user.Menu(QStringLiteral("文件/用户设置"));
        user.WaitForWindow(QStringLiteral("用户权限设置"));
        user.Click(QStringLiteral("操作员组"));
        user.WaitForWindow(QStringLiteral("权限管理[操作员组]"));
        for (const QString& function : {QStringLiteral("合同管理"), QStringLiteral("资料列表")}) {
            ToggleRight(user, function, QStringLiteral("浏览"));
            ToggleRight(user, function, QStringLiteral("新增"));
        }
        SaveRights(user);

        user.Click(QStringLiteral("用户设置"));
        user.WaitForWindow(QStringLiteral("用户设置"));
        user.Click(QStringLiteral("操作员组"));
        user.ClickOnBar(QStringLiteral("增加"), QStringLiteral("删除"));
        user.WaitForWindow(QStringLiteral("用户设置_增加"));
        user.Fill(QStringLiteral("用户编码"), QStringLiteral("LS01"));
        user.Fill(QStringLiteral("用户名"), QStringLiteral("李四"));
        user.Fill(QStringLiteral("密码"), QStringLiteral("ls2026"));
        user.Fill(QStringLiteral("确认密码"), QStringLiteral("ls2026"));
        user.Choose(QStringLiteral("权限组"), QStringLiteral("操作员组"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("用户设置"));
        user.WaitForGrid(QStringLiteral("用户名"), [](const Grid& g) {
            return g.Cell(QStringLiteral("用户名"), QStringLiteral("李四"), QStringLiteral("权限组")) ==
                   QStringLiteral("操作员组");
        });
        user.CloseWindow();
        user.WaitForWindow(QStringLiteral("权限管理"));
        user.Click(QStringLiteral("退出"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        EXPECT_EQ(session->Value(QStringLiteral("Select PermID From Sys_Users Where Name='李四'")), QStringLiteral("1002"));
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From Sys_Permission P Inner Join Sys_Users U On "
                                                "P.UserID = U.ID Where U.Name='李四'")),
                  QStringLiteral("0"))
            << "no rights of his own";

        session->SwitchUser(user, QStringLiteral("李四"), QStringLiteral("ls2026"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.Menu(QStringLiteral("操作/增加"));
        user.WaitForWindow(QStringLiteral("合同资料_增加"));
        user.CloseWindow();
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.ClickCell(QStringLiteral("合同编号"), QStringLiteral("HT2026001"), QStringLiteral("合同名称"));
        user.Menu(QStringLiteral("操作/删除"));
        const QString refusal = user.Answer(QStringLiteral("确定"));
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("用户李四没有对该操作的权限"))) << refusal.toStdString();
    });
}

// In authorisation mode the administrator adds a group below 操作员组 from
// the tree's menu and deletes it again with 删除权限组; a group at the root
// is refused.
TEST_P(RightsJourney, APermissionGroupBelowTheRootIsDeletedAndOneAtTheRootIsKept) {
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.Menu(QStringLiteral("文件/用户设置"));
        user.WaitForWindow(QStringLiteral("用户权限设置"));
        user.Click(QStringLiteral("采用权限授权模式"));
        user.Click(QStringLiteral("操作员组"));
        user.WaitForWindow(QStringLiteral("权限管理[操作员组]"));
        user.RightClick(QStringLiteral("操作员组"));
        user.Click(QStringLiteral("增加角色组"));
        user.WaitForWindow(QStringLiteral("分组维护"));
        user.Fill(QStringLiteral("代号"), QStringLiteral("0201"));
        user.Fill(QStringLiteral("名称"), QStringLiteral("仓库组"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("权限管理[仓库组]"));
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From Sys_PermGroup Where Name='仓库组'")),
                  QStringLiteral("1"));

        user.Click(QStringLiteral("仓库组"));
        user.Click(QStringLiteral("删除权限组"));
        EXPECT_TRUE(user.Answer(QStringLiteral("确定")).startsWith(QStringLiteral("确实要删除分组：")));
        user.Click(QStringLiteral("管理员组"));
        user.Click(QStringLiteral("删除权限组"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("根目录不能删除！"));
        user.Click(QStringLiteral("退出"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From Sys_PermGroup Where Name='仓库组'")),
                  QStringLiteral("0"));
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From Sys_PermGroup")), QStringLiteral("2"));
    });
}

// The administrator copies a contract: 复制增加 opens the form on the
// current contract's values under a new number, saved as a second contract.
TEST_P(RightsJourney, AdminCopiesAContract) {
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        const QList<QStringList> source =
            session->Rows(QStringLiteral("Select Code, Name, GCType From HTB Where Code='HT2026002'"));
        ASSERT_EQ(source.size(), 1);
        user.ClickCell(QStringLiteral("合同编号"), QStringLiteral("HT2026002"), QStringLiteral("合同名称"));
        user.Menu(QStringLiteral("操作/复制增加"));
        user.WaitForWindow(QStringLiteral("合同资料"));
        const QString code = user.FieldText(QStringLiteral("合同编号"));
        EXPECT_NE(code, QStringLiteral("HT2026002"));
        EXPECT_EQ(user.FieldText(QStringLiteral("合同名称")), source[0][1]);
        user.Fill(QStringLiteral("合同名称"), source[0][1] + QStringLiteral("（续签）"));
        user.Click(QStringLiteral("保存"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.WaitForGrid(QStringLiteral("合同编号"), [&](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("合同编号"), code).isEmpty();
        });
        EXPECT_EQ(session->Rows(QStringLiteral("Select Name, GCType From HTB Where Code='%1'").arg(code)),
                  (QList<QStringList>{{source[0][1] + QStringLiteral("（续签）"), source[0][2]}}));
        EXPECT_EQ(session->Value(QStringLiteral("Select Name From HTB Where Code='HT2026002'")), source[0][1])
            << "the copied contract stays as it was";
    });
}

QV_ON_BOTH_ENGINES(Journey, RightsJourney);

} // namespace rightsjourney
} // namespace testsupport::journeys
