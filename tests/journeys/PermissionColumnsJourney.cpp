#include "JourneyOnEngines.h"
#include "OfficeSteps.h"

#include <functional>

namespace testsupport::journeys {
namespace permissioncolumns {

class PermissionColumnsJourney : public JourneyOnEngines {};

const QString kClerk = QStringLiteral("张三");
const QString kContracts = QStringLiteral("合同管理");
const QString kRecordLists = QStringLiteral("资料列表");
const QString kContract = QStringLiteral("HT2026001");
const QString kRefusal = QStringLiteral("用户张三没有对该操作的权限，请联系管理员为您开通权限！");

// A command of the contract list that one operation column of the
// permission editor governs: how the user gives it, and what he sees when
// it is allowed (the window it opens, left again unchanged).
struct ListCommand {
    QString column;
    std::function<void(User&)> give;
    std::function<void(User&)> seeAllowed;
};

void SelectContract(User& user) { user.ClickCell(QStringLiteral("合同编号"), kContract, QStringLiteral("合同名称")); }

void FormOpens(User& user, const QString& title) {
    user.WaitForWindow(title);
    user.Click(QStringLiteral("取消"));
    user.WaitForWindow(kContracts);
}

const QList<ListCommand>& ListCommands() {
    static const QList<ListCommand> commands{
        {QStringLiteral("新增"), [](User& user) { user.Menu(QStringLiteral("操作/增加")); },
         [](User& user) { FormOpens(user, QStringLiteral("合同资料_增加")); }},
        {QStringLiteral("修改"),
         [](User& user) {
             SelectContract(user);
             user.ClickOnBar(QStringLiteral("修改"), QStringLiteral("复制增加"));
         },
         [](User& user) { FormOpens(user, QStringLiteral("合同资料_修改")); }},
        {QStringLiteral("删除"),
         [](User& user) {
             SelectContract(user);
             user.Menu(QStringLiteral("操作/删除"));
         },
         [](User& user) {
             // The question is the right granted; the answer keeps the contract.
             const QString question = user.Answer(QStringLiteral("否"));
             EXPECT_TRUE(question.startsWith(QStringLiteral("是否删除下列行？"))) << question.toStdString();
         }},
        {QStringLiteral("打印"), [](User& user) { user.Menu(QStringLiteral("文件/打印")); },
         [](User& user) {
             user.WaitForWindow(QStringLiteral("报表预览"));
             user.Key(Qt::Key_Escape);
             user.WaitForWindow(kContracts);
         }},
    };
    return commands;
}

// Gives every command of the contract list; those of the granted columns
// are allowed, every other is refused with the rights message.
void UseTheContractList(User& user, const QStringList& granted) {
    user.WaitForWindow(kContracts);
    for (const ListCommand& command : ListCommands()) {
        SCOPED_TRACE(command.column.toStdString());
        command.give(user);
        if (granted.contains(command.column)) {
            command.seeAllowed(user);
            continue;
        }
        const QString refusal = user.Answer(QStringLiteral("确定"));
        EXPECT_TRUE(refusal.startsWith(kRefusal)) << refusal.toStdString();
        user.WaitForWindow(kContracts);
    }
}

// Ticks the columns in the row of a function of the permission editor.
void Tick(User& user, const QString& function, const QStringList& columns) {
    for (const QString& column : columns)
        user.ClickCell(QStringLiteral("功能"), function, column);
}

void SaveAndLeave(User& user) {
    user.Click(QStringLiteral("保存"));
    EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经成功保存！"));
    user.Click(QStringLiteral("退出"));
    user.WaitForWindow(kContracts);
}

// 合同管理 governs what may be done with contracts: the columns ticked in
// its row in the permission editor are the commands of the contract list
// that the user is allowed, first for a user's own rights, then for the
// rights of the permission group he is in. Deleting is a record command of
// every list and asks 资料列表 as well.
TEST_P(PermissionColumnsJourney, TheColumnsTickedForContractsAreTheCommandsAllowed) {
    session->Run([&](User& user) {
        AddOfficeUser(*session, 51, kClerk);
        user.WaitForWindow(kContracts);
        user.Menu(QStringLiteral("文件/用户设置"));
        user.WaitForWindow(QStringLiteral("用户权限设置"));
        user.Click(kClerk);
        user.WaitForWindow(QStringLiteral("权限管理[张三]"));
        Tick(user, kContracts,
             {QStringLiteral("浏览"), QStringLiteral("新增"), QStringLiteral("修改"), QStringLiteral("打印")});
        SaveAndLeave(user);
        EXPECT_EQ(session->Value(QStringLiteral("Select P.PermString From Sys_Permission P Inner Join Sys_Roles R On "
                                                "P.RoleID = R.ID Where P.UserID = 51 And R.Code = '1212'")),
                  QStringLiteral("AAAXXXAXXXXXXXX"));

        session->SwitchUser(user, kClerk, QString());
        UseTheContractList(user, {QStringLiteral("新增"), QStringLiteral("修改"), QStringLiteral("打印")});

        // The same through a permission group, with the other columns.
        session->SwitchUser(user, QStringLiteral("Admin"), QString());
        session->Execute(QStringLiteral("Update Sys_Users Set PermID = 1002 Where ID = 51"));
        user.Menu(QStringLiteral("文件/用户设置"));
        user.WaitForWindow(QStringLiteral("用户权限设置"));
        user.Click(QStringLiteral("采用权限授权模式"));
        user.Click(QStringLiteral("退出"));
        user.WaitForWindow(kContracts);
        user.Menu(QStringLiteral("文件/用户设置"));
        user.WaitForWindow(QStringLiteral("用户权限设置"));
        user.Click(QStringLiteral("操作员组"));
        user.WaitForWindow(QStringLiteral("权限管理[操作员组]"));
        Tick(user, kContracts, {QStringLiteral("浏览"), QStringLiteral("删除")});
        Tick(user, kRecordLists, {QStringLiteral("浏览"), QStringLiteral("删除")});
        SaveAndLeave(user);

        session->SwitchUser(user, kClerk, QString());
        UseTheContractList(user, {QStringLiteral("删除")});
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From HTB Where Code = '%1'").arg(kContract)),
                  QStringLiteral("1"));
    });
}

QV_ON_BOTH_ENGINES(Journey, PermissionColumnsJourney);

} // namespace permissioncolumns
} // namespace testsupport::journeys
