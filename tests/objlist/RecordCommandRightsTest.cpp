#include "ListTestWindows.h"
#include "support/mainwindow/MainWindowOnEngines.h"
#include "support/mainwindow/MainWindowSession.h"

#include "objlist/dlgCustomer.h"

#include "core/Connections.h"
#include "core/RunGlobals.h"
#include "startup/AccountSetParameters.h"

#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"

#include <QDialog>

#include <gtest/gtest.h>

// Every record command of the contract list, for a user the administrator
// has not granted anything, a user who may only view contracts, and Admin:
// the first two are refused before anything happens, Admin reaches each
// command's own dialog. The users log in through the login window.
namespace recordrights {

using objlist::dlgCustomer;
using testsupport::MainWindowSession;

constexpr long kBatchChange = -2; // from the list's own bars

struct RecordCommand {
    long id;
    const char* what;
};


const RecordCommand kRecordCommands[] = {
    {1134, "增加"}, {1135, "复制增加"}, {1136, "修改"},   {1137, "删除"},
    {1159, "重新编码"}, {1076, "导入数据"}, {kBatchChange, "批量修改"},
};

// What the user met: the messages shown and the modal windows opened.
struct Met {
    QStringList messages;
    QStringList windows;
};

class RecordCommandRights : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        Exec(QStringLiteral("Insert Into Sys_Users (ID, Name, Pwd, ParentID) Values (3, '新人', '', 1)"));
        Exec(QStringLiteral("Insert Into Sys_Users (ID, Name, Pwd, ParentID) Values (4, '只看', '', 1)"));
        // Viewing contracts and lists, nothing more.
        Exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Select 4, ID, 'AXXXXXXXXXXXXXX' "
                            "From Sys_Roles Where Code In ('1212', '1133')"));
    }

    void Exec(const QString& sql) { ASSERT_TRUE(core::gDbAdo->ExecSql(sql)) << sql.toStdString(); }

    void SwitchTo(const QString& user) {
        session->LoginAs(user, QString());
        session->Pick(1078);
        ASSERT_EQ(core::gUserName, user);
    }

    // Runs one command on the contract at the top of the list; a question is
    // answered No, and the window the command opens (when one is expected)
    // is closed as by its close box.
    // A list opened beside the main window takes its commands from its own bars.
    Met Run(dlgCustomer& contracts, long command, bool opensWindow, bool fromMainMenu = true) {
        platform::grid::GridControl& grid = *contracts.grdPage();
        grid.SetRow(grid.FixedRows());
        grid.SetRowSel(grid.FixedRows());
        session->Ui().Reset();
        session->Ui().AnswerMsgBox(platform::ui::vbNo);
        const qsizetype before = session->ModalsShown().size();
        if (opensWindow)
            session->OnNextModal([](QDialog& dialog) { dialog.reject(); });
        if (command == kBatchChange || !fromMainMenu)
            contracts.WinCmdMsg(command);
        else
            session->Pick(command);
        MainWindowSession::Settle();
        Met met{session->Ui().Messages(), session->ModalsShown().mid(before)};
        return met;
    }
};

QV_ON_BOTH_ENGINES(BothEngines, RecordCommandRights);

const QString kGrantHint = QStringLiteral("\r\r您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");

QString Refusal(const QString& user) {
    return QStringLiteral("用户") + user + QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！") + kGrantHint;
}

QString ExecuteRefusal(const QString& user, const QString& what, const QString& list = QStringLiteral("合同管理")) {
    return QStringLiteral("用户") + user + QStringLiteral("需要有") + list + QStringLiteral("操作【执行】权限,才能") + what +
           kGrantHint;
}

TEST_P(RecordCommandRights, UsersWithoutTheRightAreRefusedEveryRecordCommand) {
    for (const QString& user : {QStringLiteral("新人"), QStringLiteral("只看")}) {
        SwitchTo(user);
        dlgCustomer* contracts = listtest::StartWindow(*session);
        ASSERT_NE(contracts, nullptr);
        const long before = listtest::Scalar(QStringLiteral("Select Count(*) From HTB")).toLongLong();
        for (const RecordCommand& command : kRecordCommands) {
            const Met met = Run(*contracts, command.id, false);
            QString expected = Refusal(user);
            if (command.id == kBatchChange)
                expected = ExecuteRefusal(user, QStringLiteral("批量修改数据！"));
            EXPECT_EQ(met.messages, QStringList{expected}) << user.toStdString() << " " << command.what;
            EXPECT_EQ(met.windows, QStringList{}) << user.toStdString() << " " << command.what;
        }
        session->Ui().Reset();
        EXPECT_EQ(listtest::Scalar(QStringLiteral("Select Count(*) From HTB")).toLongLong(), before) << user.toStdString();
    }
}

TEST_P(RecordCommandRights, AdminReachesEveryRecordCommand) {
    dlgCustomer* contracts = listtest::StartWindow(*session);
    ASSERT_NE(contracts, nullptr);
    // The window each command opens; deleting asks first.
    const std::pair<long, QString> reached[] = {
        {1134, QStringLiteral("dlgInputEx")}, {1135, QStringLiteral("dlgInputEx")}, {1136, QStringLiteral("dlgInputEx")},
        {1137, QString()}, {1159, QStringLiteral("dlgReCode")}, {1076, QStringLiteral("dlgImpData")},
        {kBatchChange, QStringLiteral("dlgInput")},
    };
    for (const auto& [command, window] : reached) {
        const Met met = Run(*contracts, command, !window.isEmpty());
        if (window.isEmpty()) {
            ASSERT_EQ(met.messages.size(), 1) << command;
            EXPECT_TRUE(met.messages[0].startsWith(QStringLiteral("是否删除下列行？"))) << met.messages[0].toStdString();
            EXPECT_TRUE(met.windows.isEmpty()) << command;
        } else {
            EXPECT_EQ(met.messages, QStringList{}) << command;
            EXPECT_EQ(met.windows, QStringList{window}) << command;
        }
    }
}

// What the rights editor stores for a list's own command with 浏览, 新增, 修改
// and 打印 ticked, and nothing for the record lists 资料列表: the list's
// records follow its own command, so adding, copying and editing reach the
// form and deleting and batch changes stay refused. Held as the user's own
// rights, or through his permission group in the authorisation mode.
struct ListCommand {
    long role;         // the command whose rights are ticked
    const char* title; // what the refusal of a batch change names
    dlgCustomer* (*open)(MainWindowSession& session);
    bool inMainWindow;
};

// The contract list opens at login; the client list from its menu entry.
dlgCustomer* ContractList(MainWindowSession& session) { return listtest::StartWindow(session); }

dlgCustomer* ClientList(MainWindowSession& session) {
    session.Pick(1213);
    QWidget* host = MainWindowSession::OpenWindow(QStringLiteral("dlgCustomer"));
    return host ? host->findChild<dlgCustomer*>() : nullptr;
}

TEST_P(RecordCommandRights, TheRightsTickedForAListAreThatListsRights) {
    const QString ticked = QStringLiteral("AAAXXXAXXXXXXXX");
    Exec(QStringLiteral("Insert Into Sys_Users (ID, Name, Pwd, ParentID, PermID) Values (5, '张三', '', 1, 0)"));
    Exec(QStringLiteral("Insert Into Sys_Users (ID, Name, Pwd, ParentID, PermID) Values (6, '李四', '', 1, 1002)"));
    struct Holder {
        QString user;
        long usePermGroup;
    };
    for (const ListCommand& list : {ListCommand{1212, "合同管理", ContractList, true}, ListCommand{1213, "客户管理", ClientList, false}}) {
        SCOPED_TRACE(list.title);
        Exec(QStringLiteral("Delete From Sys_Permission Where UserID In (5, 1002)"));
        for (const int owner : {5, 1002})
            Exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Select %1, ID, '%2' "
                                "From Sys_Roles Where Code = '%3'")
                     .arg(owner)
                     .arg(ticked)
                     .arg(list.role));
        for (const Holder& holder : {Holder{QStringLiteral("张三"), 0}, Holder{QStringLiteral("李四"), 1}}) {
            SCOPED_TRACE(holder.user.toStdString());
            startup::gUsePermGroup = holder.usePermGroup;
            SwitchTo(holder.user);
            dlgCustomer* records = list.open(*session);
            ASSERT_NE(records, nullptr);
            for (const long command : {1134L, 1135L, 1136L}) {
                const Met met = Run(*records, command, true, list.inMainWindow);
                EXPECT_EQ(met.messages, QStringList{}) << command;
                EXPECT_EQ(met.windows, QStringList{QStringLiteral("dlgInputEx")}) << command;
            }
            EXPECT_EQ(Run(*records, 1137, false, list.inMainWindow).messages, QStringList{Refusal(holder.user)});
            EXPECT_EQ(Run(*records, kBatchChange, false, list.inMainWindow).messages,
                      QStringList{ExecuteRefusal(holder.user, QStringLiteral("批量修改数据！"), QString::fromUtf8(list.title))});
        }
    }
    startup::gUsePermGroup = 0;
}

// The delete button of a list asks only for the list's own delete right: a
// user granted deleting contracts, and nothing on the record lists, is asked
// which rows to delete; without that right he is refused and nothing goes.
TEST_P(RecordCommandRights, TheDeleteButtonFollowsTheListsOwnDeleteRight) {
    Exec(QStringLiteral("Insert Into Sys_Users (ID, Name, Pwd, ParentID, PermID) Values (5, '张三', '', 1, 0)"));
    const struct {
        const char* ticked;
        bool asked;
    } cases[] = {{"AAAAXXAXXXXXXXX", true}, {"AAAXXXAXXXXXXXX", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticked);
        Exec(QStringLiteral("Delete From Sys_Permission Where UserID = 5"));
        Exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Select 5, ID, '%1' "
                            "From Sys_Roles Where Code = '1212'")
                 .arg(QString::fromLatin1(c.ticked)));
        SwitchTo(QStringLiteral("张三"));
        dlgCustomer* contracts = listtest::StartWindow(*session);
        ASSERT_NE(contracts, nullptr);
        const long before = listtest::Scalar(QStringLiteral("Select Count(*) From HTB")).toLongLong();
        platform::grid::GridControl& grid = *contracts->grdPage();
        grid.SetRow(grid.FixedRows());
        grid.SetRowSel(grid.FixedRows());
        session->Ui().Reset();
        session->Ui().AnswerMsgBox(platform::ui::vbNo);
        contracts->tbrTop_ButtonClick(QStringLiteral("Delete"));
        MainWindowSession::Settle();
        const QStringList messages = session->Ui().Messages();
        ASSERT_EQ(messages.size(), 1);
        if (c.asked)
            EXPECT_TRUE(messages[0].startsWith(QStringLiteral("是否删除下列行？"))) << messages[0].toStdString();
        else
            EXPECT_EQ(messages[0], Refusal(QStringLiteral("张三")));
        session->Ui().Reset();
        EXPECT_EQ(listtest::Scalar(QStringLiteral("Select Count(*) From HTB")).toLongLong(), before);
    }
}

} // namespace recordrights
