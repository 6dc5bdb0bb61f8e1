#include "shell/SystemCommands.h"
#include "shell/frmMain.h"

#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/Edition.h"
#include "core/RunGlobals.h"
#include "core/StructureVersions.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "lists/TypeLists.h"
#include "security/UserPermissions.h"
#include "startup/AccountSetConnection.h"
#include "startup/AccountSetParameters.h"
#include "startup/LoginRecord.h"
#include "startup/ProgramEnd.h"
#include "startup/UserLogin.h"
#include "startup/frmLogin.h"
#include "startup/mdlMain.h"
#include "startup/mdlSoftParm.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"
#include "support/TestProgramFolder.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The stand-alone road through the main window: start-up in a program folder
// of its own, the account set made from the template, the login played by
// the test, the login row, and the logout row at exit.
class frmMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid()) << folder.ErrorText().toStdString();
        ASSERT_TRUE(home.isValid());
        qputenv("QV_REGISTRY_DIR", home.filePath("registry").toUtf8());
        qputenv("HOME", home.path().toUtf8());
        startup::InstallProgramEndHandler();
        mdlSoftParm::InitSoftID();
        mdlSystem::InitSysInfo();
        ASSERT_TRUE(core::gDbSys && core::gDbSys->IsOpen());
    }
    void TearDown() override {
        controls::ResetModalRunner();
        core::ResetConnections();
        core::ResetEdition();
        core::ResetRunGlobals();
        core::ResetStructureVersions();
        core::ResetSysIni();
        core::ResetUserOptions();
        mdlReg::ResetRegState();
        startup::ResetSoftParm();
        startup::ResetParmSet();
        startup::ResetLoginRecord();
        startup::ResetUserLogin();
        startup::ResetAccountSetConnection();
        security::ResetPermissions();
        lists::ResetTypeLists();
        core::SetProgramExitHandler({});
        qunsetenv("QV_REGISTRY_DIR");
    }

    // The user types a name and a password and presses OK.
    void LoginAs(const QString& name, const QString& password) {
        controls::SetModalRunner([name, password](QDialog& dialog) {
            auto* login = qobject_cast<frmLogin*>(&dialog);
            ASSERT_NE(login, nullptr);
            login->Form_Load();
            login->cmbUserID->setEditText(name);
            login->txtPwd->setText(password);
            login->cmdOK_Click();
        });
    }

    long LogRows(const QString& action) {
        auto rs = core::gDbAdo->OpenRsParams("Select Count(*) As N From Sys_Log Where Action = ?", {action});
        return rs ? rs->Value("N").toInt() : -1;
    }

    testsupport::TestProgramFolder folder;
    QTemporaryDir home;
    platform::ui::ScriptedUi ui;
};

TEST_F(frmMainTest, OpensTheStandAloneAccountSetLogsInAndRecordsTheLogout) {
    frmMain window;
    window.LoadWindow();
    LoginAs(QStringLiteral("Admin"), QString());
    long softID = 0;
    ASSERT_TRUE(window.OpenFile(softID)) << ui.Messages().join('\n').toStdString();
    EXPECT_EQ(softID, 4);
    EXPECT_TRUE(QFile::exists(core::gDBSource)) << "the account set was made from the template";
    EXPECT_EQ(core::gUserName, QStringLiteral("Admin"));
    EXPECT_EQ(window.StatusPanel(2)->text(), QStringLiteral("单机版"));
    EXPECT_EQ(window.StatusPanel(4)->text(), QStringLiteral("当前用户：Admin"));
    EXPECT_EQ(LogRows(QStringLiteral("Login")), 1);

    core::gAutoLog = 1; // the operation log on: the logout is one of its rows
    ui.AnswerMsgBox(platform::ui::vbOK);
    EXPECT_TRUE(window.ConfirmExit());
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("确定要退出系统吗？"));
    EXPECT_EQ(LogRows(QStringLiteral("退出")), 1);
}

TEST_F(frmMainTest, ACancelledLoginEndsTheProgram) {
    frmMain window;
    window.LoadWindow();
    controls::SetModalRunner([](QDialog& dialog) {
        auto* login = qobject_cast<frmLogin*>(&dialog);
        login->Form_Load();
        login->cmdCancel_Click();
    });
    long softID = 0;
    EXPECT_THROW(window.OpenFile(softID), startup::ProgramEndRequest);
}

TEST_F(frmMainTest, ExitCanBeCancelled) {
    frmMain window;
    window.LoadWindow();
    ui.AnswerMsgBox(platform::ui::vbCancel);
    EXPECT_FALSE(window.ConfirmExit());
}

TEST_F(frmMainTest, SystemCommandsRunTheirServices) {
    frmMain window;
    window.LoadWindow();
    LoginAs(QStringLiteral("Admin"), QString());
    long softID = 0;
    ASSERT_TRUE(window.OpenFile(softID));
    EXPECT_FALSE(window.ExecuteCommand(99999)) << "not a command of the main window";
    EXPECT_TRUE(window.ExecuteCommand(shell::kCmdCompact));
    EXPECT_FALSE(core::gDbAdo && core::gDbAdo->IsOpen()) << "compaction leaves no account set connected";
}

TEST_F(frmMainTest, OpeningTheAccountSetLoadsItsDropDownDefinitions) {
    frmMain window;
    window.LoadWindow();
    LoginAs(QStringLiteral("Admin"), QString());
    long softID = 0;
    ASSERT_TRUE(window.OpenFile(softID));
    EXPECT_GT(lists::gDicTypeList.Count(), 0);
}

// User settings and the database upgrade need both administrator rights; a
// user refused either gets the refusal and nothing opens.
TEST_F(frmMainTest, AdministratorCommandsNeedBothAdministratorRights) {
    frmMain window;
    window.LoadWindow();
    LoginAs(QStringLiteral("Admin"), QString());
    long softID = 0;
    ASSERT_TRUE(window.OpenFile(softID));
    security::clsPerm refused;
    refused.UserID = security::gPermUserID;
    refused.MsgID = shell::kCmdUserRights;
    refused.PermString = QStringLiteral("XXXXXXXXXXXXXXX");
    security::gDicPerm.insert(refused.Key(), refused);
    for (long command : {shell::kCmdUserSettings, shell::kCmdDatabaseUpgrade}) {
        const qsizetype shown = ui.Messages().size();
        EXPECT_TRUE(window.ExecuteCommand(command));
        ASSERT_EQ(ui.Messages().size(), shown + 1) << command;
        EXPECT_TRUE(ui.Messages().last().startsWith(QStringLiteral("用户Admin没有对该操作的权限"))) << command;
    }
}

TEST_F(frmMainTest, TheUpgradeQuestionCancelledDoesNothing) {
    frmMain window;
    window.LoadWindow();
    LoginAs(QStringLiteral("Admin"), QString());
    long softID = 0;
    ASSERT_TRUE(window.OpenFile(softID));
    ui.AnswerMsgBox(platform::ui::vbCancel);
    EXPECT_TRUE(window.ExecuteCommand(shell::kCmdDatabaseUpgrade));
    EXPECT_TRUE(ui.Messages().last().startsWith(QStringLiteral("数据库升级可能会导致意外的失败")));
    EXPECT_TRUE(window.MdiArea()->subWindowList().isEmpty());
}

TEST_F(frmMainTest, TheTrialBillOpensAsADocumentWindow) {
    frmMain window;
    window.LoadWindow();
    LoginAs(QStringLiteral("Admin"), QString());
    long softID = 0;
    ASSERT_TRUE(window.OpenFile(softID));
    EXPECT_TRUE(window.ExecuteCommand(shell::kCmdGoodsPickerTrial));
    ASSERT_EQ(window.MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(window.MdiArea()->subWindowList().first()->widget()->objectName(), QStringLiteral("frmGridDemo"));
}

} // namespace
