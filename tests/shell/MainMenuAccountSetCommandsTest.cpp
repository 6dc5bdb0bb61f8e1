#include "support/mainwindow/MainWindowOnEngines.h"
#include "bills/frmGridDemo.h"
#include "support/mainwindow/MainWindowSession.h"

#include "shell/frmMain.h"

#include "core/Connections.h"
#include "core/RunGlobals.h"
#include "core/UserOptions.h"
#include "platform/cmdbars/CommandBars.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/ActiveUi.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/PasswordHash.h"
#include "security/RoleGrid.h"
#include "accounts/dlgPerm.h"
#include "accounts/dlgPwd.h"
#include "startup/AccountSetGrid.h"
#include "startup/dlgDBClear.h"
#include "startup/dlgWzdFile.h"
#include "startup/frmLogin.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

#include <optional>

// The commands of the main window that read or write the open account set,
// picked from the menus of the running program on both engines: rights,
// password, clearing, the lock, the switch of user, another account set and
// compaction. The dialogs they open are played as a user plays them; what
// they wrote is read back from the account set.
namespace {

using testsupport::Engine;
using testsupport::MainWindowSession;

const QString kRefusalOfAdmin = QStringLiteral("用户Admin没有对该操作的权限，请联系管理员为您开通权限！\r\r"
                                               "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
const QString kLockQuestion =
    QStringLiteral("是否确定锁定系统？\r锁定之后，将只有具有系统锁定功能的人进入帐套哦，其他用户均无法进入帐套操作？");
constexpr long kAdminID = 2;

class MainMenuAccountSetCommands : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        // The commands below open, keep or close windows of their own: the
        // start window is closed first, so those are the only ones.
        CloseDocuments();
    }
    void TearDown() override { session.reset(); }

    void CloseDocuments() {
        Window().MdiArea()->closeAllSubWindows();
        MainWindowSession::Settle();
    }

    bool StandAlone() const { return GetParam() == Engine::StandAlone; }
    frmMain& Window() { return session->Window(); }
    platform::ui::ScriptedUi& Ui() { return session->Ui(); }

    static void Exec(const QString& sql) {
        ASSERT_TRUE(core::gDbAdo->ExecSql(sql)) << sql.toStdString() << ": " << core::gDbAdo->ErrorText().toStdString();
    }
    static QVariant Scalar(const QString& sql) {
        const platform::db::RecordsetPtr rs = core::gDbAdo->OpenRs(sql);
        return rs && !rs->Eof() ? rs->Value(0) : QVariant();
    }
    static int Count(const QString& sql) { return Scalar(sql).toInt(); }
    static int LoginRowsOf(const QString& user) {
        return Count(QStringLiteral("Select Count(*) From Sys_Log Where Action='Login' And LoginUserName='%1'").arg(user));
    }

    // Admin's rights on a command's role, as the permission editor stores them.
    static void SetAdminRights(long roleID, const QString& operations) {
        if (Count(QStringLiteral("Select Count(*) From Sys_Permission Where UserID=%1 And RoleID=%2").arg(kAdminID).arg(roleID)))
            Exec(QStringLiteral("Update Sys_Permission Set PermString='%1' Where UserID=%2 And RoleID=%3")
                     .arg(operations)
                     .arg(kAdminID)
                     .arg(roleID));
        else
            Exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString, IsRpt, PermID) "
                                "Values (%1, %2, '%3', 0, %1)")
                     .arg(kAdminID)
                     .arg(roleID)
                     .arg(operations));
    }

    // 用户登录 with no window open: the account set is opened again and, in
    // stand-alone mode, the user logs in again (as Admin unless a login is
    // queued); the rights are read again either way. The start window it
    // opens again is closed afterwards.
    void LogInAgain() {
        CloseDocuments();
        ASSERT_TRUE(session->Pick(shell::Command::SwitchUser));
        startWindowOpened = Window().GetActiveDocEx(4, 0, 0) != nullptr;
        CloseDocuments();
    }

    // The 文件 menu's switch-user entry as the update handler leaves it.
    QString SwitchUserCaption() {
        platform::cmdbars::CommandBarControl* control = Window().CmdBars().FindControl(1078);
        Window().CmdBars().UpdateControls(control->Parent());
        return control->Caption();
    }

    // Opens the trial bill: a document window the account-set commands must
    // close or keep.
    QMdiSubWindow* OpenTrialBill() {
        bills::ShowGridDemo(*Window().MdiArea());
        return Window().MdiArea()->activeSubWindow();
    }

    QStringList NewModals(qsizetype before) const { return session->ModalsShown().mid(before); }

    bool startWindowOpened = false;
};

// The rights the permission editor saves decide the next command at once:
// Admin grants himself the account-set lock, which was refused before.
TEST_P(MainMenuAccountSetCommands, UserSettingsGrantARightThatTheNextCommandHonours) {
    session->Pick(shell::Command::AccountSetLock);
    EXPECT_EQ(Ui().Messages(), QStringList{kRefusalOfAdmin}) << "the template gives nobody the lock";

    QString title;
    QWidget* owner = nullptr;
    session->OnNextModal([&](QDialog& dialog) {
        auto* editor = qobject_cast<dlgPerm*>(&dialog);
        ASSERT_NE(editor, nullptr) << dialog.objectName().toStdString();
        owner = editor->parentWidget();
        editor->Form_Load();
        editor->treeUser_NodeClick(editor->treeUser->Nodes().Item(QStringLiteral("%1K").arg(kAdminID)));
        title = editor->windowTitle();
        const security::RoleGridModel& grid = editor->RoleGrid();
        int lockRow = -1;
        for (int row = 1; row < grid.Rows(); ++row)
            if (grid.RowData(row) && grid.RowData(row)->MsgID == 1906)
                lockRow = row;
        ASSERT_GT(lockRow, 0) << "the lock is one of the rights listed";
        const int open = grid.ColumnByKey(QStringLiteral("R1"));
        editor->grdPage->SetTextMatrix(lockRow, open, QStringLiteral("True"));
        editor->grdPage_AfterEdit(lockRow, open);
        editor->tblSel_ButtonClick(QStringLiteral("Save"));
        editor->reject();
    });
    Ui().Reset();
    const qsizetype modals = session->ModalsShown().size();
    ASSERT_TRUE(session->Pick(shell::Command::UserSettings));
    EXPECT_EQ(NewModals(modals), QStringList{QStringLiteral("dlgPerm")});
    EXPECT_EQ(owner, &Window());
    EXPECT_EQ(title, QStringLiteral("权限管理[Admin]"));
    EXPECT_EQ(Ui().Messages(), QStringList{QStringLiteral("已经成功保存！")});
    EXPECT_TRUE(Scalar(QStringLiteral("Select PermString From Sys_Permission Where UserID=%1 And RoleID=109").arg(kAdminID))
                    .toString()
                    .startsWith(QLatin1Char('A')));

    Ui().Reset();
    Ui().AnswerMsgBox(platform::ui::vbCancel);
    session->Pick(shell::Command::AccountSetLock);
    EXPECT_EQ(Ui().Messages(), QStringList{kLockQuestion}) << "asked, no longer refused";
}

// 系统锁定 locks the account set after the question and unlocks it the
// next time; the state is kept in the account set.
TEST_P(MainMenuAccountSetCommands, TheLockLocksAndUnlocksTheAccountSet) {
    SetAdminRights(109, QStringLiteral("ASSSSSSXSSXXXXX"));
    LogInAgain();
    const auto lockState = [] {
        return Scalar(QStringLiteral("Select [Value] From Pub_ParmSet Where Code='SysLock'")).toString();
    };

    Ui().Reset();
    Ui().AnswerMsgBox(platform::ui::vbCancel);
    session->Pick(shell::Command::AccountSetLock);
    EXPECT_EQ(Ui().Messages(), QStringList{kLockQuestion});
    EXPECT_NE(lockState(), QStringLiteral("1"));

    Ui().Reset();
    Ui().AnswerMsgBox(platform::ui::vbOK);
    session->Pick(shell::Command::AccountSetLock);
    EXPECT_EQ(Ui().Messages(), (QStringList{kLockQuestion, QStringLiteral("系统已锁定！")}));
    EXPECT_EQ(lockState(), QStringLiteral("1"));

    Ui().Reset();
    Ui().AnswerMsgBox(platform::ui::vbOK);
    session->Pick(shell::Command::AccountSetLock);
    EXPECT_EQ(Ui().Messages(),
              (QStringList{QStringLiteral("当前系统已经锁定，是否确定解锁？"), QStringLiteral("系统已解锁！")}));
    EXPECT_EQ(lockState(), QStringLiteral("0"));
}

// 密码修改 asks for the old password; the new one is stored hashed and is
// the one the next login takes.
TEST_P(MainMenuAccountSetCommands, PasswordChangeNeedsTheOldPasswordAndStoresTheNewOne) {
    const auto playPassword = [this](const QString& old, const QString& fresh, QString* title = nullptr) {
        session->OnNextModal([this, old, fresh, title](QDialog& dialog) {
            auto* password = qobject_cast<dlgPwd*>(&dialog);
            ASSERT_NE(password, nullptr) << dialog.objectName().toStdString();
            EXPECT_EQ(password->parentWidget(), &Window());
            password->Form_Load();
            if (title)
                *title = password->windowTitle();
            EXPECT_FALSE(password->lblNote2->isVisibleTo(password)) << "the user's own password";
            password->txtPwdOld->setText(old);
            password->txtPwdNew->setText(fresh);
            password->txtPwdCheck->setText(fresh);
            password->cmdOk_Click();
            if (password->ModalResult != 1)
                password->cmdCancel_Click();
        });
        session->Pick(shell::Command::ChangePassword);
    };
    const auto adminPassword = [] {
        return Scalar(QStringLiteral("Select Pwd From Sys_Users Where ID=%1").arg(kAdminID));
    };

    playPassword(QStringLiteral("猜的"), QStringLiteral("pw2024"));
    EXPECT_EQ(Ui().Messages(), QStringList{QStringLiteral("原密码不正确！")});
    EXPECT_TRUE(security::VerifyPassword(adminPassword(), QString()).accepted);

    Ui().Reset();
    QString title;
    playPassword(QString(), QStringLiteral("pw2024"), &title);
    EXPECT_EQ(title, QStringLiteral("修改密码Admin"));
    EXPECT_EQ(Ui().Messages(), QStringList{QStringLiteral("修改密码成功！")});
    EXPECT_TRUE(security::IsPasswordHash(adminPassword().toString()));
    EXPECT_TRUE(security::VerifyPassword(adminPassword(), QStringLiteral("pw2024")).accepted);
    EXPECT_FALSE(security::VerifyPassword(adminPassword(), QString()).accepted);

    if (StandAlone()) {
        Ui().Reset();
        session->LoginAs(QStringLiteral("Admin"), QStringLiteral("pw2024"));
        EXPECT_NO_THROW(LogInAgain()) << "a refused login ends the program";
        EXPECT_TRUE(Ui().Messages().isEmpty()) << Ui().Messages().join('|').toStdString();
        EXPECT_TRUE(startWindowOpened);
        EXPECT_EQ(Window().StatusPanel(5)->text(), QStringLiteral("当前用户：Admin"));
    }
}

// 清空数据 needs the right to clear (operation 2 of 1184): refused without
// it, with it the ticked groups of tables are emptied and the others kept.
TEST_P(MainMenuAccountSetCommands, ClearDataEmptiesTheTickedGroupsForAUserAllowedToClear) {
    for (const char* table : {"Pub_Customer", "Pub_Vender", "HTB"}) // the template's demonstration rows
        Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    Exec(QStringLiteral("Insert Into Pub_Customer (Code, Name) Values ('C01', '东方建设')"));
    Exec(QStringLiteral("Insert Into Pub_Vender (Code, Name) Values ('V01', '西山建材')"));
    Exec(QStringLiteral("Insert Into HTB (Code, Name) Values ('HT01', '办公楼工程')"));
    const int contracts = Count(QStringLiteral("Select Count(*) From HTB")); // the template's and this one
    core::gAutoLog = 1; // the operation log on: the clearing is one of its rows

    SetAdminRights(119, QStringLiteral("AXXXXXXXXXXXXXX"));
    LogInAgain();
    Ui().Reset();
    const qsizetype refusedModals = session->ModalsShown().size();
    session->Pick(shell::Command::ClearData);
    EXPECT_EQ(Ui().Messages(), QStringList{kRefusalOfAdmin});
    EXPECT_TRUE(NewModals(refusedModals).isEmpty());

    SetAdminRights(119, QStringLiteral("AAXXXXXXXXXXXXX"));
    LogInAgain();
    QStringList groups;
    session->OnNextModal([&](QDialog& dialog) {
        auto* clear = qobject_cast<dlgDBClear*>(&dialog);
        ASSERT_NE(clear, nullptr) << dialog.objectName().toStdString();
        EXPECT_EQ(clear->windowTitle(), QStringLiteral("数据清除"));
        ASSERT_TRUE(clear->Form_Load());
        for (int i = 0; i < clear->lstTable->count(); ++i) {
            groups << clear->lstTable->item(i)->text();
            if (groups.last() == QStringLiteral("往来单位"))
                clear->lstTable->item(i)->setCheckState(Qt::Checked);
        }
        clear->cmdOK_Click();
        clear->cmdCancel_Click();
    });
    Ui().Reset();
    Ui().AnswerMsgBox(platform::ui::vbOK);
    const qsizetype modals = session->ModalsShown().size();
    session->Pick(shell::Command::ClearData);
    EXPECT_EQ(NewModals(modals), QStringList{QStringLiteral("dlgDBClear")});
    EXPECT_EQ(groups, (QStringList{QStringLiteral("合同资料"), QStringLiteral("往来单位"), QStringLiteral("操作日志")}));
    EXPECT_EQ(Ui().Messages(),
              (QStringList{QStringLiteral("确定要删除选中资料吗？删除后将不能恢复，建议先备份后再删除，单击确定开始删除数据！"),
                           QStringLiteral("清除数据成功！")}));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Pub_Customer")), 0);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Pub_Vender")), 0);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From HTB")), contracts) << "an unticked group keeps its rows";
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Sys_Log Where BillCode='数据清理'")), 1);
}

// The shipped rights let the administrator clear data: the role lists the
// clearing as its second operation and Admin holds it.
TEST_P(MainMenuAccountSetCommands, TheShippedAdministratorMayClearData) {
    session->OnNextModal([](QDialog& dialog) {
        auto* clear = qobject_cast<dlgDBClear*>(&dialog);
        ASSERT_NE(clear, nullptr) << dialog.objectName().toStdString();
        clear->cmdCancel_Click();
    });
    Ui().Reset();
    const qsizetype modals = session->ModalsShown().size();
    session->Pick(shell::Command::ClearData);
    EXPECT_TRUE(Ui().Messages().isEmpty()) << Ui().Messages().join('|').toStdString();
    EXPECT_EQ(NewModals(modals), QStringList{QStringLiteral("dlgDBClear")});
}

// The switch of user: 用户登录 with no window open logs in again
// (stand-alone) or reopens the start window for the user already logged in
// (network); 切换用户 with a window open keeps the window and changes the
// user, and a cancelled login changes nothing.
TEST_P(MainMenuAccountSetCommands, SwitchUserLogsAnotherUserInAndKeepsTheOpenWindows) {
    Exec(QStringLiteral("Insert Into Sys_Users (ID, Name, Pwd, ParentID, OrderNo, GroupID, IsGroup, IsTemp, UserAuthID) "
                        "Values (3, '张三', '', 1, 3, 0, 0, 0, 0)"));
    EXPECT_EQ(SwitchUserCaption(), QStringLiteral("用户登录"));
    Ui().Reset();
    const qsizetype modals = session->ModalsShown().size();
    if (StandAlone())
        session->LoginAs(QStringLiteral("张三"), QString());
    session->Pick(shell::Command::SwitchUser);
    if (StandAlone()) {
        EXPECT_EQ(NewModals(modals), QStringList{QStringLiteral("frmLogin")});
        EXPECT_EQ(core::gUserName, QStringLiteral("张三"));
        EXPECT_EQ(LoginRowsOf(QStringLiteral("张三")), 1);
        session->LoginAs(QStringLiteral("Admin"), QString());
        LogInAgain();
    } else {
        EXPECT_TRUE(NewModals(modals).isEmpty()) << "logged in through the chooser already";
        EXPECT_TRUE(Ui().Messages().isEmpty()) << Ui().Messages().join('|').toStdString();
        EXPECT_NE(Window().GetActiveDocEx(4, 0, 0), nullptr) << "the start window opens again";
        CloseDocuments();
    }
    ASSERT_EQ(core::gUserName, QStringLiteral("Admin"));

    QMdiSubWindow* bill = OpenTrialBill();
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(SwitchUserCaption(), QStringLiteral("切换用户"));
    session->OnNextModal([](QDialog& dialog) {
        auto* login = qobject_cast<frmLogin*>(&dialog);
        ASSERT_NE(login, nullptr);
        login->Form_Load();
        login->cmdCancel_Click();
    });
    session->Pick(shell::Command::SwitchUser);
    EXPECT_EQ(core::gUserName, QStringLiteral("Admin"));
    EXPECT_EQ(Window().StatusPanel(5)->text(), QStringLiteral("当前用户：Admin"));

    const int rowsBefore = LoginRowsOf(QStringLiteral("张三"));
    session->LoginAs(QStringLiteral("张三"), QString());
    session->Pick(shell::Command::SwitchUser);
    EXPECT_EQ(core::gUserName, QStringLiteral("张三"));
    EXPECT_EQ(core::gUserID, 3);
    EXPECT_EQ(Window().StatusPanel(5)->text(), QStringLiteral("当前用户：张三"));
    // Admin's login row is closed; the switch writes none for 张三.
    EXPECT_EQ(LoginRowsOf(QStringLiteral("张三")), rowsBefore);
    const auto loggedIn = [](const char* user) {
        return Scalar(QStringLiteral("Select Resultion From Sys_Log Where Action='Login' And LoginUserName='%1'")
                          .arg(QString::fromUtf8(user)))
            .toString();
    };
    EXPECT_EQ(loggedIn("Admin"), QStringLiteral("0"));
    EXPECT_EQ(Window().MdiArea()->subWindowList(), QList<QMdiSubWindow*>{bill}) << "the open window stays";
}

// With the operation log switched off in the options a login is not one of
// its rows: the new user leaves no login row, so he counts no login.
TEST_P(MainMenuAccountSetCommands, WithTheOperationLogOffASwitchOfUserLeavesNoLoginRow) {
    Exec(QStringLiteral("Insert Into Sys_Users (ID, Name, Pwd, ParentID, OrderNo, GroupID, IsGroup, IsTemp, UserAuthID) "
                        "Values (3, '张三', '', 1, 3, 0, 0, 0, 0)"));
    core::gAutoLog = 0;
    QMdiSubWindow* bill = OpenTrialBill();
    ASSERT_NE(bill, nullptr);
    session->LoginAs(QStringLiteral("张三"), QString());
    session->Pick(shell::Command::SwitchUser);
    EXPECT_EQ(core::gUserName, QStringLiteral("张三"));
    EXPECT_EQ(LoginRowsOf(QStringLiteral("张三")), 0);
}

// 打开帐套 replaces the account set every window works in: with a window
// open it asks first; the chooser then opens the chosen set, and the main
// window names it.
TEST_P(MainMenuAccountSetCommands, OpenAnotherAccountSetAsksFirstThenOpensTheChosenOne) {
    std::optional<testsupport::PgTestDatabase> serverSet;
    QString name, source;
    if (StandAlone()) {
        name = QStringLiteral("branch");
        source = QDir(session->HomePath()).filePath(QStringLiteral("branch.sys"));
        ASSERT_TRUE(QFile::copy(session->Folder().DataFile(QStringLiteral("qvtmp.sys")), source));
        QFile::setPermissions(source, QFile::permissions(source) | QFileDevice::WriteOwner);
    } else {
        serverSet.emplace(QStringLiteral("qvtmp"));
        ASSERT_TRUE(serverSet->IsReady()) << serverSet->ErrorText().toStdString();
        name = serverSet->Name();
        source = serverSet->Server().DataSource();
    }
    ASSERT_TRUE(core::gDbMng && core::gDbMng->IsOpen());
    ASSERT_TRUE(core::gDbMng->ExecSqlParams(
        QStringLiteral("Insert Into DBList (DBName, ChineseName, DBSource, IsDft) Values (?, ?, ?, 0)"),
        {name, QStringLiteral("分公司"), source}))
        << core::gDbMng->ErrorText().toStdString();

    QMdiSubWindow* bill = OpenTrialBill();
    ASSERT_NE(bill, nullptr);
    const QString question = QStringLiteral("打开新的帐套必须关闭当前帐套？单击是关闭");
    const qsizetype modals = session->ModalsShown().size();
    Ui().Reset();
    Ui().AnswerMsgBox(platform::ui::vbNo);
    session->Pick(shell::Command::OpenAccountSet);
    EXPECT_EQ(Ui().Messages(), QStringList{question});
    EXPECT_TRUE(NewModals(modals).isEmpty());
    EXPECT_EQ(Window().MdiArea()->subWindowList(), QList<QMdiSubWindow*>{bill});

    Ui().Reset();
    Ui().AnswerMsgBox(platform::ui::vbYes);
    session->OnNextModal([&](QDialog& dialog) {
        auto* chooser = qobject_cast<dlgWzdFile*>(&dialog);
        ASSERT_NE(chooser, nullptr) << dialog.objectName().toStdString();
        for (int row = 0; row < chooser->grdPage->Rows(); ++row)
            if (startup::IsDataRow(*chooser->grdPage, row) &&
                startup::CellText(*chooser->grdPage, row, QStringLiteral("DBName")) == name) {
                chooser->grdPage->SetRow(row);
                chooser->ProcOpenFile(); // Admin logs in
                return;
            }
        ADD_FAILURE() << "the chooser does not list " << name.toStdString();
        chooser->reject();
    });
    session->Pick(shell::Command::OpenAccountSet);
    EXPECT_EQ(NewModals(modals), (QStringList{QStringLiteral("dlgWzdFile"), QStringLiteral("frmLogin")}));
    EXPECT_EQ(Ui().Messages(), QStringList{question});
    ASSERT_EQ(Window().MdiArea()->subWindowList().size(), 1) << "the windows of the earlier set closed";
    EXPECT_EQ(Window().MdiArea()->subWindowList().first()->widget(), Window().GetActiveDocEx(4, 0, 0))
        << "the start window of the set now open";
    ASSERT_TRUE(core::gDbAdo && core::gDbAdo->IsOpen());
    if (StandAlone()) {
        EXPECT_EQ(core::gDbAdo->DataSource, source);
        EXPECT_EQ(Window().StatusPanel(4)->text(), source);
    } else {
        EXPECT_EQ(core::gDbAdo->DBName, name);
        EXPECT_EQ(Window().StatusPanel(4)->text(),
                  QStringLiteral("数据库服务器:") + source + QStringLiteral("数据库:") + name);
    }
    // The maximised start window adds its own caption after the set's.
    EXPECT_TRUE(Window().windowTitle().startsWith(platform::ui::ApplicationTitle() + QStringLiteral("分公司")))
        << Window().windowTitle().toStdString();
    EXPECT_EQ(LoginRowsOf(QStringLiteral("Admin")), 1) << "the login is recorded in the set now open";
    if (serverSet) {
        // The connections to the set close before its database is dropped.
        session.reset();
    }
}

// 打开帐套 > 删除 on the server: a set imported from a backup is listed
// without a data source. Its database lies on the project database's server:
// it is dropped there, and the chooser then opens another set of that server.
TEST_P(MainMenuAccountSetCommands, TheChooserDeletesASetImportedOnTheServerAndOpensAnother) {
    if (StandAlone())
        GTEST_SKIP() << "a set imported from a server backup exists in network mode only";
    testsupport::PgTestDatabase imported(QStringLiteral("qvtmp"));
    ASSERT_TRUE(imported.IsReady()) << imported.ErrorText().toStdString();
    const QString name = imported.Name();
    const QString kept = session->AccountSetDatabase()->Name();
    ASSERT_TRUE(core::gDbMng->ExecSqlParams(
        QStringLiteral("Insert Into DBList (DBName, ChineseName, DBSource, IsDft) Values (?, ?, '', 0)"),
        {name, QStringLiteral("导入帐套")}))
        << core::gDbMng->ErrorText().toStdString();

    const auto pickRow = [](dlgWzdFile& chooser, const QString& dbName) {
        for (int row = 0; row < chooser.grdPage->Rows(); ++row)
            if (startup::IsDataRow(*chooser.grdPage, row) &&
                startup::CellText(*chooser.grdPage, row, QStringLiteral("DBName")) == dbName) {
                chooser.grdPage->SetRow(row);
                return true;
            }
        return false;
    };
    const auto press = [](dlgWzdFile& chooser, const char* key) {
        QAction* button = chooser.tbrTop->findChild<QAction*>(QLatin1String(key));
        ASSERT_NE(button, nullptr) << key;
        button->trigger();
    };
    const qsizetype modals = session->ModalsShown().size();
    Ui().Reset();
    Ui().AnswerMsgBox(platform::ui::vbOK).AnswerMsgBox(platform::ui::vbYes).AnswerMsgBox(platform::ui::vbYes);
    session->OnNextModal([&](QDialog& dialog) {
        auto* chooser = qobject_cast<dlgWzdFile*>(&dialog);
        ASSERT_NE(chooser, nullptr) << dialog.objectName().toStdString();
        ASSERT_TRUE(pickRow(*chooser, name)) << "the chooser lists the imported set";
        press(*chooser, "Delete"); // the backup offered, Admin confirms
        EXPECT_FALSE(pickRow(*chooser, name)) << "the row left the list";
        ASSERT_TRUE(pickRow(*chooser, kept));
        press(*chooser, "OK"); // Admin logs in
        if (chooser->ModalResult != 2) {
            ADD_FAILURE() << "the remaining set did not open: " << Ui().Messages().join(QLatin1Char('|')).toStdString();
            chooser->ModalResult = 2; // the program goes on, for the checks below
            chooser->accept();
        }
    });
    session->OnNextModal([](QDialog& backup) { backup.reject(); }); // no backup made
    session->Pick(shell::Command::OpenAccountSet);

    EXPECT_EQ(NewModals(modals), (QStringList{QStringLiteral("dlgWzdFile"), QStringLiteral("dlgBackRestore"),
                                              QStringLiteral("frmLogin"), QStringLiteral("frmLogin")}));
    const QStringList messages = Ui().Messages();
    ASSERT_EQ(messages.size(), 3) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(messages[0], QStringLiteral("只能在安装PostgreSQL的机器上删除帐套，在删除帐套前，请先备份该帐套，"
                                          "然后再删除该帐套，点击确定开始备份帐套"));
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("删除帐套需要有该帐套管理员权限才可以删除")));
    EXPECT_TRUE(messages[2].contains(name)) << "the grid's confirmation names the row";
    ASSERT_TRUE(core::gDbMng && core::gDbMng->IsOpen());
    EXPECT_FALSE(core::gDbMng->IsDBExist(name)) << "the database is dropped on the server";
    const platform::db::RecordsetPtr listed =
        core::gDbMng->OpenRsParams(QStringLiteral("Select * From DBList Where DBName=?"), {name});
    ASSERT_TRUE(listed);
    EXPECT_TRUE(listed->Eof()) << "and no longer listed";
    ASSERT_TRUE(core::gDbAdo && core::gDbAdo->IsOpen());
    EXPECT_EQ(core::gDbAdo->DBName, kept);
}

// 压缩数据 exists for the stand-alone files only; it asks first when windows
// are open, closes them, compacts and connects the account set again.
TEST_P(MainMenuAccountSetCommands, CompactionAsksWhenWindowsAreOpenAndKeepsTheAccountSetOpen) {
    platform::cmdbars::CommandBarControl* compact = Window().CmdBars().FindControl(1188);
    ASSERT_NE(compact, nullptr);
    Window().CmdBars().UpdateControls(compact->Parent());
    if (!StandAlone()) {
        EXPECT_FALSE(compact->IsShown()) << "a server database is not compacted from here";
        return;
    }
    EXPECT_TRUE(compact->IsShown());
    const QString file = core::gDbAdo->DataSource;
    for (int i = 0; i < 300; ++i)
        Exec(QStringLiteral("Insert Into Pub_Customer (Code, Name, Remark) Values ('C%1', '客户%1', '%2')")
                 .arg(i)
                 .arg(QString(200, QLatin1Char('x'))));
    Exec(QStringLiteral("Delete From Pub_Customer"));
    const qint64 before = QFileInfo(file).size();

    QMdiSubWindow* bill = OpenTrialBill();
    ASSERT_NE(bill, nullptr);
    const QString question = QStringLiteral("压缩数据库必须关闭当前帐套？单击是关闭");
    Ui().Reset();
    Ui().AnswerMsgBox(platform::ui::vbNo);
    session->Pick(shell::Command::Compact);
    EXPECT_EQ(Ui().Messages(), QStringList{question});
    EXPECT_EQ(Window().MdiArea()->subWindowList(), QList<QMdiSubWindow*>{bill});
    EXPECT_EQ(QFileInfo(file).size(), before);

    Ui().Reset();
    Ui().AnswerMsgBox(platform::ui::vbYes);
    session->Pick(shell::Command::Compact);
    EXPECT_EQ(Ui().Messages(), (QStringList{question, QStringLiteral("已经成功压缩数据库了！")}));
    EXPECT_TRUE(Window().MdiArea()->subWindowList().isEmpty());
    EXPECT_LT(QFileInfo(file).size(), before);
    ASSERT_TRUE(core::gDbAdo && core::gDbAdo->IsOpen());
    EXPECT_EQ(core::gDbAdo->DataSource, file);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Sys_Users")), 2) << "the compacted set answers";
    EXPECT_EQ(Window().StatusPanel(4)->text(), file);
}

QV_ON_BOTH_ENGINES(BothEngines, MainMenuAccountSetCommands);

} // namespace
