#include "admin/dlgInput.h"
#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/ProgramExit.h"
#include "lists/TypeLists.h"
#include "printing/FZGroups.h"
#include "core/MemberCaches.h"
#include "security/UserPermissions.h"
#include "accounts/dlgPerm.h"
#include "windows/ListDocument.h"
#include "shell/SystemCommands.h"
#include "shell/frmMain.h"
#include "startup/AccountSetConnection.h"
#include "startup/AccountSetParameters.h"
#include "startup/LoginRecord.h"
#include "startup/ProgramEnd.h"
#include "startup/UserLogin.h"
#include "startup/frmLogin.h"
#include "startup/mdlMain.h"
#include "startup/mdlSoftParm.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/ScriptedUi.h"
#include "support/CoreGlobalsReset.h"
#include "support/ScopedEnv.h"
#include "support/TestProgramFolder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace permissiontemplateroutetests {

namespace {

// The user settings command of the main window opens the permission editor,
// whose template command asks for the template in the input box: the whole
// road as the user takes it, on the stand-alone account set made at first
// start, with only the dialogs played by the test.
class PermissionTemplateRoute : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid()) << folder.ErrorText().toStdString();
        ASSERT_TRUE(home.isValid());
        startup::InstallProgramEndHandler();
        mdlSoftParm::InitSoftID();
        mdlSystem::InitSysInfo();
        ASSERT_TRUE(core::gDbSys && core::gDbSys->IsOpen());
    }
    void TearDown() override {
        controls::ResetModalRunner();
        testsupport::ResetCoreGlobals();
        startup::ResetSoftParm();
        startup::ResetParmSet();
        startup::ResetLoginRecord();
        startup::ResetUserLogin();
        startup::ResetAccountSetConnection();
        security::ResetPermissions();
        lists::ResetTypeLists();
        core::SetProgramExitHandler({});
        shell::ResetListDocumentFactory();
        printing::ResetFZGroups();
        rules::ResetMemberCaches();
    }

    // Starts the main window and logs Admin in.
    void OpenLoggedIn(frmMain& window) {
        window.LoadWindow();
        controls::SetModalRunner([](QDialog& dialog) {
            auto& login = dynamic_cast<frmLogin&>(dialog);
            login.Form_Load();
            login.cmbUserID->setEditText(QStringLiteral("Admin"));
            login.txtPwd->setText(QString());
            login.cmdOK_Click();
        });
        long softID = 0;
        ASSERT_TRUE(window.OpenFile(softID)) << ui.Messages().join('\n').toStdString();
    }

    long TemplateOf(long account) {
        const auto rs = core::gDbAdo->OpenRs(QStringLiteral("Select UserAuthID From Sys_Users Where ID=%1").arg(account));
        return rs && !rs->Eof() ? rs->Value(0).toLongLong() : -1;
    }

    // Runs the user settings command; in the editor the account is chosen
    // and the template command given; the input box is played by `answer`.
    void ChooseTemplate(frmMain& window, const QString& accountKey, std::function<void(dlgInput&)> answer) {
        controls::SetModalRunner([accountKey, answer](QDialog& dialog) {
            if (auto* editor = dynamic_cast<dlgPerm*>(&dialog)) {
                editor->Form_Load();
                editor->treeUser->SetSelectedItem(editor->treeUser->Nodes().Item(accountKey));
                editor->CmdBars_Execute(PermEditorEntry::ChooseTemplate);
                editor->reject();
                return;
            }
            answer(dynamic_cast<dlgInput&>(dialog));
        });
        EXPECT_TRUE(window.ExecuteCommand(shell::Command::UserSettings));
    }

    testsupport::TestProgramFolder folder;
    QTemporaryDir home;
    testsupport::ScopedEnv registryDir{"QV_REGISTRY_DIR", home.filePath(QStringLiteral("registry"))};
    testsupport::ScopedEnv homeDir{"HOME", home.path()};
    platform::ui::ScriptedUi ui;
};

TEST_F(PermissionTemplateRoute, TheEditorsTemplateChoiceGoesThroughTheInputBox) {
    frmMain window;
    OpenLoggedIn(window);
    ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into Sys_Users (ID,Name,ParentID,OrderNo) Values (3,'李四',1,3)"));
    ASSERT_TRUE(
        core::gDbAdo->ExecSql("Insert Into Sys_Users (ID,Name,ParentID,OrderNo,IsTemp) Values (4,'王五',1,4,1)"));

    QStringList offered;
    ChooseTemplate(window, QStringLiteral("3K"), [&offered](dlgInput& box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("请选择权限模板"));
        EXPECT_EQ(box.lblInput->text(), QStringLiteral("请选择权限模板"));
        for (int i = 0; i < box.cmbEdit->count(); ++i)
            offered.append(box.cmbEdit->itemText(i));
        box.cmbEdit->setCurrentIndex(box.cmbEdit->findText(QStringLiteral("王五")));
        box.cmdOK_Click();
    });
    EXPECT_EQ(offered, QStringList{QStringLiteral("王五")});
    EXPECT_EQ(TemplateOf(3), 4);
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("已经取消设置权限模板,其他用户将不能再选择该用户作为权限模板！"));

    // Closed from its title bar, the box answers neither OK nor Cancel:
    // nothing changes and nothing is said.
    const qsizetype said = ui.Messages().size();
    ChooseTemplate(window, QStringLiteral("3K"), [](dlgInput& box) {
        box.cmbEdit->setCurrentIndex(-1);
        box.show();
        box.close();
    });
    EXPECT_EQ(TemplateOf(3), 4);
    EXPECT_EQ(ui.Messages().size(), said);
}

} // namespace

} // namespace permissiontemplateroutetests
