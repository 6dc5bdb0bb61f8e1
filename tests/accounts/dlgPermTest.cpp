#include "security/AccountSetFixture.h"

#include "security/SecurityEnvironment.h"
#include "accounts/dlgAddUser.h"
#include "accounts/dlgPerm.h"

#include "admin/dlgInput.h"
#include "controls/ModalShow.h"
#include "core/SysIni.h"
#include "core/Twips.h"
#include "security/PasswordHash.h"
#include "support/ErrorLogWatch.h"
#include "core/Connections.h"
#include "platform/cmdbars/CommandBars.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>

namespace dlgpermtests {

namespace {

using platform::tree::Node;
using securitytest::Engine;

// The permission editor on a fresh account set: user 李四 (3) in the
// administrators' group, 王五 (4) who borrows the rights of Admin (2), and
// 赵六 (5), a template.
class PermissionEditor : public securitytest::AccountSetTest, public ::testing::WithParamInterface<Engine> {
protected:
    void SetUp() override {
        if (GetParam() == Engine::Server)
            QV_SKIP_WITHOUT_PG_SERVER();
        OpenAccountSet(GetParam());
        // The report tree of these tests is their own, not the edition's.
        ASSERT_TRUE(core::gDbSys && core::gDbSys->ExecSql(QStringLiteral("Delete From AnlyList")));
        Exec("Insert Into Sys_Users (ID,Name,ParentID,OrderNo) Values (3,'李四',1,3)");
        Exec("Insert Into Sys_Users (ID,Name,ParentID,OrderNo,UserAuthID) Values (4,'王五',1,4,2)");
        Exec("Insert Into Sys_Users (ID,Name,ParentID,OrderNo,IsTemp) Values (5,'赵六',1,5,1)");
        security::SetSecurityEnvironment({{},
                                          {},
                                          [this](long value) { usePermGroup = value; },
                                          [this](const QString& code, const QString& value) {
                                              savedParms.append(code + QLatin1Char('=') + value);
                                          }});
        editor = std::make_unique<dlgPerm>();
    }
    void TearDown() override {
        editor.reset();
        controls::ResetModalRunner();
        platform::cmdbars::ResetPopupRunner();
        core::ResetSysIni();
        AccountSetTest::TearDown();
    }
    void Click(const QString& key) { editor->treeUser_NodeClick(editor->treeUser->Nodes().Item(key)); }
    // The grid row of a command, -1 when it is not shown.
    int RowOf(long command) const {
        const auto& grid = editor->RoleGrid();
        for (int row = 1; row < grid.Rows(); ++row)
            if (grid.RowData(row) && grid.RowData(row)->MsgID == command)
                return row;
        return -1;
    }
    int Col(const char* key) const { return editor->RoleGrid().ColumnByKey(QString::fromLatin1(key)); }
    QString Stored(long owner, long command) {
        return Scalar(QStringLiteral("Select PermString From Sys_Permission Where UserID=%1 And RoleID=%2")
                          .arg(owner)
                          .arg(RoleOf(command)))
            .toString();
    }
    // Ticks one cell as the user does: the cell's new value, then the edit event.
    void Tick(int row, const char* key, bool value) {
        editor->grdPage->SetTextMatrix(row, Col(key), value ? QStringLiteral("True") : QStringLiteral("False"));
        editor->grdPage_AfterEdit(row, Col(key));
    }

    std::unique_ptr<dlgPerm> editor;
    QStringList savedParms;
};

TEST_P(PermissionEditor, RightsRoundTripDecideTheNextLogin) {
    editor->Form_Load();
    Click("3K");
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("权限管理[李四]"));
    const auto& grid = editor->RoleGrid();
    ASSERT_TRUE(grid.HasSelectRow());
    EXPECT_EQ(editor->grdPage->TextMatrix(1, 1), QStringLiteral("全选列"));
    ASSERT_GT(RowOf(1133), 1);
    EXPECT_EQ(RowOf(100004), -1);
    EXPECT_FALSE(grid.Cell(RowOf(1133), Col("R1")).has_value()); // no stored row: no value, no red
    EXPECT_FALSE(grid.IsRed(RowOf(1078), Col("R2")));

    editor->tblSel_ButtonClick(QStringLiteral("SelAll"));
    Tick(RowOf(1175), "R4", false);
    editor->tblSel_ButtonClick(QStringLiteral("Save"));
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("已经成功保存！")});
    EXPECT_EQ(Stored(3, 1133), QStringLiteral("AAAAAAAXAAXXXXX"));
    EXPECT_EQ(Stored(3, 1175), QStringLiteral("AAAXAAAXAAXXXXX"));
    EXPECT_EQ(Stored(3, 1078), QStringLiteral("ASSSSSSXSSXXXXX")); // the role's "S" letters stay
    EXPECT_EQ(Scalar("Select PermString From Sys_Permission Where UserID=3 And RoleID=100004").toString(),
              QStringLiteral("|"));
    EXPECT_EQ(Scalar("Select IsRpt From Sys_Permission Where UserID=3 And RoleID=100004").toInt(), 1);
    EXPECT_EQ(Count("Select Count(*) From Sys_Permission Where PermID<>UserID"), 0);

    // Loaded again: stored letters show, "S" in red.
    Click("2K");
    Click("3K");
    EXPECT_TRUE(editor->RoleGrid().IsRed(RowOf(1078), Col("R2")));
    EXPECT_TRUE(editor->RoleGrid().IsTicked(RowOf(1133), Col("R1")));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("权限管理[李四]"));

    Tick(RowOf(1133), "R1", false);
    editor->SavePermission();
    ASSERT_TRUE(Login(3, QStringLiteral("李四")));
    EXPECT_TRUE(mdlSystem::IsNoPerm(1133, 1));
    EXPECT_FALSE(mdlSystem::IsNoPerm(1133, 2));
    EXPECT_TRUE(mdlSystem::IsNoPerm(1175, 4));
    EXPECT_FALSE(mdlSystem::IsNoPerm(1073, 1)); // given by "全选"
    // Saving twice keeps one row per role.
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Sys_Permission Where UserID=3 And RoleID=%1").arg(RoleOf(1133))),
              1);
}

// Each operation column on its own, for a user and for a permission group:
// the tick is stored at the column's letter and nowhere else, the next login
// is granted that operation and no other, and the editor shows the tick
// again in that column alone. ("全选" switches its whole row, shown elsewhere.)
TEST_P(PermissionEditor, EachColumnIsTheOperationItStandsFor) {
    Exec("Update Sys_Users Set PermID=1002 Where ID=3");
    const struct {
        const char* key;
        int operation;
    } columns[] = {{"R1", 1}, {"R2", 2}, {"R3", 3}, {"R4", 4}, {"R5", 5},
                   {"R6", 6}, {"R7", 7}, {"R10", 10}};
    for (const long mode : {0L, 1L}) {
        const QString owner = mode == 1 ? QStringLiteral("1002K") : QStringLiteral("3K");
        const QString other = mode == 1 ? QStringLiteral("1001K") : QStringLiteral("2K");
        usePermGroup = mode;
        editor = std::make_unique<dlgPerm>();
        editor->Form_Load();
        for (const auto& column : columns) {
            SCOPED_TRACE(QStringLiteral("mode %1, column %2").arg(mode).arg(QLatin1String(column.key)).toStdString());
            Click(other);
            Click(owner);
            editor->SelectPerm(QStringLiteral("unselall"));
            Tick(RowOf(1212), column.key, true);
            editor->SavePermission();
            QString expected(15, QLatin1Char('X'));
            expected[column.operation - 1] = QLatin1Char('A');
            EXPECT_EQ(Stored(owner.chopped(1).toLong(), 1212), expected);

            ASSERT_TRUE(Login(3, QStringLiteral("李四")));
            for (int operation = 1; operation <= 15; ++operation)
                EXPECT_EQ(mdlSystem::IsNoPerm(1212, operation), operation != column.operation) << operation;

            Click(other);
            Click(owner);
            for (int col = 0; col < editor->RoleGrid().Cols(); ++col) {
                if (editor->RoleGrid().IsPermissionColumn(col)) {
                    EXPECT_EQ(editor->RoleGrid().IsTicked(RowOf(1212), col), col == Col(column.key))
                        << editor->grdPage->TextMatrix(0, col).toStdString();
                }
            }
        }
    }
}

TEST_P(PermissionEditor, AuthorisationModeEditsPermissionGroupsWithExplicitIds) {
    usePermGroup = 1;
    editor->Form_Load();
    EXPECT_EQ(editor->treeUser->Tag().toString(), QStringLiteral("Sys_PermGroup"));
    EXPECT_TRUE(editor->treeUser->Nodes().Exists(QStringLiteral("1002K")));
    EXPECT_FALSE(editor->ToolButton(QStringLiteral("AddUser"))->isVisible());
    const long highest = Scalar("Select Max(ID) From Sys_Permission").toLongLong();
    Click("1002K");
    editor->SelectPerm(QStringLiteral("selall"));
    editor->SavePermission();
    EXPECT_EQ(Stored(1002, 1133), QStringLiteral("AAAAAAAXAAXXXXX"));
    EXPECT_EQ(Scalar(QStringLiteral("Select Min(ID) From Sys_Permission Where UserID=1002")).toLongLong(), highest + 1);
    // A user of that group takes its rights at login.
    Exec("Update Sys_Users Set PermID=1002 Where ID=3");
    Tick(RowOf(1133), "R2", false);
    editor->SavePermission();
    ASSERT_TRUE(Login(3, QStringLiteral("李四")));
    EXPECT_EQ(security::gPermUserID, 1002);
    EXPECT_TRUE(mdlSystem::IsNoPerm(1133, 2));
}

TEST_P(PermissionEditor, BorrowedRightsAreShownAndNotSaved) {
    editor->Form_Load();
    Click("4K");
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("权限管理[王五]-[Admin]"));
    EXPECT_TRUE(editor->RoleGrid().IsTicked(RowOf(1073), Col("R1"))); // Admin's row
    const long rows = Count("Select Count(*) From Sys_Permission");
    editor->SavePermission();
    EXPECT_EQ(Count("Select Count(*) From Sys_Permission"), rows);
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_TRUE(ui.Messages()[0].startsWith(QStringLiteral("用户[王五]是取了权限模板[Admin]的权限设置，请对[Admin]")));
    Click("5K");
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("权限管理[赵六]-(权限模板)"));
}

TEST_P(PermissionEditor, DeletingAnAccountTakesItsRightsAlong) {
    Exec(QStringLiteral("Insert Into Sys_Permission (UserID,RoleID,PermString) Values (3,%1,'AAAAAAAXAAXXXXX')")
             .arg(RoleOf(1073)));
    Exec("Update Sys_Users Set UserAuthID=3 Where ID=5");
    editor->Form_Load();
    editor->treeUser->SetSelectedItem(editor->treeUser->Nodes().Item("3K"));
    ui.AnswerMsgBox(platform::ui::vbCancel);
    editor->tbrTop_ButtonClick(QStringLiteral("DelUser"));
    EXPECT_EQ(Count("Select Count(*) From Sys_Users Where ID=3"), 1);
    ui.AnswerMsgBox(platform::ui::vbOK);
    editor->tbrTop_ButtonClick(QStringLiteral("DelUser"));
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("确实要删除用户：\r\r李四"));
    EXPECT_EQ(Count("Select Count(*) From Sys_Users Where ID=3"), 0);
    EXPECT_EQ(Count("Select Count(*) From Sys_Permission Where UserID=3"), 0);
    EXPECT_EQ(Count("Select UserAuthID From Sys_Users Where ID=5"), 0);
    EXPECT_FALSE(editor->treeUser->Nodes().Exists(QStringLiteral("3K")));
    // A new account with the freed ID starts without the old rights.
    Exec("Insert Into Sys_Users (ID,Name,ParentID) Values (3,'新人',1)");
    ASSERT_TRUE(Login(3, QStringLiteral("新人")));
    EXPECT_TRUE(mdlSystem::IsNoPerm(1073, 1));
}

TEST_P(PermissionEditor, DeletionGuards) {
    editor->Form_Load();
    editor->treeUser->SetSelectedItem(editor->treeUser->Nodes().Item("1K")); // the group holds users
    editor->tbrTop_ButtonClick(QStringLiteral("DelUser"));
    editor->treeUser->SetSelectedItem(editor->treeUser->Nodes().Item("2K"));
    editor->tbrTop_ButtonClick(QStringLiteral("DelUser"));
    EXPECT_EQ(ui.Messages(), QStringList({QStringLiteral("不能删除管理员分组,请先删除该分组的用户!\r\r"),
                                          QStringLiteral("系统管理员不能删除!\r\r")}));
    EXPECT_EQ(Count("Select Count(*) From Sys_Users"), 5);

    // Only "Admin" itself is protected: "admin" is an ordinary user.
    Exec("Update Sys_Users Set Name='admin' Where ID=2");
    editor->Form_Load();
    ui.Reset();
    ui.AnswerMsgBox(platform::ui::vbOK);
    editor->treeUser->SetSelectedItem(editor->treeUser->Nodes().Item("2K"));
    editor->tbrTop_ButtonClick(QStringLiteral("DelUser"));
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("确实要删除用户：\r\radmin")});
    EXPECT_EQ(Count("Select Count(*) From Sys_Users Where ID=2"), 0);

    // 修改密码 needs a user.
    ui.Reset();
    controls::SetModalRunner([](QDialog& dialog) { ADD_FAILURE() << dialog.objectName().toStdString(); });
    editor->treeUser->SetSelectedItem(Node());
    editor->tbrTop_ButtonClick(QStringLiteral("EditPwd"));
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("请选择用户 ！")});
}

// 删除权限组 is the group tree's delete: a group at the root is refused, a
// group below it is deleted after the group question, and the rights
// stored for it go with it.
TEST_P(PermissionEditor, DeletingAPermissionGroupIsTheGroupTreesDelete) {
    usePermGroup = 1;
    Exec("Insert Into Sys_PermGroup (ID,ParentID,Name,OrderNo) Values (1003,1002,'录入组',1)");
    Exec(QStringLiteral("Insert Into Sys_Permission (UserID,RoleID,PermString) Values (1003,%1,'AAAAAAAXAAXXXXX')")
             .arg(RoleOf(1133)));
    Exec("Update Sys_Users Set PermID=1003 Where ID=3");
    editor->Form_Load();
    auto nodes = editor->treeUser->Nodes();
    nodes.Item(QStringLiteral("1002K")).SetExpanded(true);
    ASSERT_TRUE(nodes.Exists(QStringLiteral("1003K")));
    struct Deletion {
        const char* what;
        const char* key;
        int answer; // to the question, 0 when none is asked
        QString message;
        bool deleted;
    };
    const Deletion deletions[] = {
        {"a group at the root", "1001K", 0, QStringLiteral("根目录不能删除！"), false},
        {"a group that holds a group", "1002K", 0, QStringLiteral("根目录不能删除！"), false},
        {"cancelled", "1003K", platform::ui::vbCancel,
         QStringLiteral("确实要删除分组：\r\r录入组吗？删除后该分组所属的信息将会转移到所有分组下！"), false},
        {"a group below the root", "1003K", platform::ui::vbOK,
         QStringLiteral("确实要删除分组：\r\r录入组吗？删除后该分组所属的信息将会转移到所有分组下！"), true},
    };
    for (const Deletion& d : deletions) {
        ui.Reset();
        if (d.answer != 0)
            ui.AnswerMsgBox(d.answer);
        const QString key = QString::fromLatin1(d.key);
        editor->treeUser->SetSelectedItem(nodes.Item(key));
        editor->tbrTop_ButtonClick(QStringLiteral("DelPerm"));
        EXPECT_EQ(ui.Messages(), QStringList{d.message}) << d.what;
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Sys_PermGroup Where ID=%1").arg(key.chopped(1))),
                  d.deleted ? 0 : 1)
            << d.what;
        EXPECT_EQ(nodes.Exists(key), !d.deleted) << d.what;
    }
    EXPECT_EQ(Count("Select Count(*) From Sys_Permission Where UserID=1003"), 0);
    EXPECT_EQ(Count("Select PermID From Sys_Users Where ID=3"), 0);

    // User mode: the users' groups stand at the root too.
    usePermGroup = 0;
    editor->Form_Load();
    ui.Reset();
    editor->treeUser->SetSelectedItem(editor->treeUser->Nodes().Item("1K"));
    editor->tbrTop_ButtonClick(QStringLiteral("DelPerm"));
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("根目录不能删除！")});
    EXPECT_EQ(Count("Select Count(*) From Sys_Users"), 5);

    // A user selected in user mode goes through the user delete: the
    // administrator stays, any other user is asked about by name.
    ui.Reset();
    editor->treeUser->SetSelectedItem(editor->treeUser->Nodes().Item("2K"));
    editor->tbrTop_ButtonClick(QStringLiteral("DelPerm"));
    ui.AnswerMsgBox(platform::ui::vbCancel);
    editor->treeUser->SetSelectedItem(editor->treeUser->Nodes().Item("3K"));
    editor->tbrTop_ButtonClick(QStringLiteral("DelPerm"));
    EXPECT_EQ(ui.Messages(), (QStringList{QStringLiteral("系统管理员不能删除!\r\r"),
                                          QStringLiteral("确实要删除用户：\r\r李四")}));
    EXPECT_EQ(Count("Select Count(*) From Sys_Users"), 5);
}

// 增加权限 in user mode makes a role: a group at the root, asked for by
// name only, that nobody can log in as. An empty group is deleted after
// the question; one that holds a user is refused until the user is gone.
TEST_P(PermissionEditor, ARoleIsANamedGroupThatIsDeletedOnceEmpty) {
    editor->Form_Load();
    editor->treeUser->SetSelectedItem(editor->treeUser->Nodes().Item("3K"));
    ui.AnswerInput(QStringLiteral("录入员"));
    editor->tbrTop_ButtonClick(QStringLiteral("AddPerm"));
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].caption, QStringLiteral("增加权限组")) << "no user dialog, no password asked";
    const long role = Scalar("Select ID From Sys_Users Where Name='录入员'").toLongLong();
    ASSERT_GT(role, 5);
    EXPECT_EQ(Scalar(QStringLiteral("Select ParentID From Sys_Users Where ID=%1").arg(role)).toInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("Select IsGroup From Sys_Users Where ID=%1").arg(role)).toInt(), 1);
    const QVariant pwd = Scalar(QStringLiteral("Select Pwd From Sys_Users Where ID=%1").arg(role));
    EXPECT_FALSE(security::VerifyPassword(pwd, QString()).accepted) << "no login with an empty password";
    const Node node = editor->treeUser->Nodes().Item(QStringLiteral("%1K").arg(role));
    ASSERT_TRUE(node);
    EXPECT_FALSE(node.Parent());

    struct Deletion {
        const char* what;
        QString key;
        int answer; // to the question, 0 when none is asked
        QString message;
        bool deleted;
    };
    Exec(QStringLiteral("Insert Into Sys_Users (ID,Name,ParentID,OrderNo) Values (40,'张三',%1,1)").arg(role));
    editor->Form_Load(); // the tree again, with the role's user
    const Deletion deletions[] = {
        {"a role that holds a user", QStringLiteral("%1K").arg(role), 0,
         QStringLiteral("不能删除管理员分组,请先删除该分组的用户!\r\r"), false},
        {"its user", QStringLiteral("40K"), platform::ui::vbOK, QStringLiteral("确实要删除用户：\r\r张三"), true},
        {"the role, now empty: asked, then deleted", QStringLiteral("%1K").arg(role), platform::ui::vbOK,
         QStringLiteral("确实要删除用户：\r\r录入员"), true},
    };
    for (const Deletion& d : deletions) {
        ui.Reset();
        if (d.answer != 0)
            ui.AnswerMsgBox(d.answer);
        editor->treeUser->SetSelectedItem(editor->treeUser->Nodes().Item(d.key));
        editor->tbrTop_ButtonClick(QStringLiteral("DelUser"));
        EXPECT_EQ(ui.Messages(), QStringList{d.message}) << d.what;
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Sys_Users Where ID=%1").arg(d.key.chopped(1))),
                  d.deleted ? 0 : 1)
            << d.what;
    }
}

// The ticks in the grid belong to the account last shown: when the tree's
// selection has moved on without showing its account (an add or a delete
// moved it), 保存 shows the selected account instead of storing those ticks
// on it.
TEST_P(PermissionEditor, SavingNeverHandsOneAccountsTicksToAnother) {
    editor->Form_Load();
    Click("3K");
    const int row = RowOf(1073);
    ASSERT_GT(row, 1);
    Tick(row, "R1", true);
    editor->treeUser->SetSelectedItem(editor->treeUser->Nodes().Item("5K"));
    editor->tblSel_ButtonClick(QStringLiteral("Save"));
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("请选定要保存的用户！")});
    EXPECT_EQ(Count("Select Count(*) From Sys_Permission Where UserID In (3,5)"), 0) << "nothing stored";
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("权限管理[赵六]-(权限模板)")) << "the selected account is shown";

    ui.Reset();
    ui.AnswerMsgBox(platform::ui::vbOK);
    editor->tblSel_ButtonClick(QStringLiteral("Save"));
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("已经成功保存！")});
    EXPECT_NE(Stored(5, 1073).left(1), QStringLiteral("A")) << "赵六's own, unticked, rights";
}

// The role grid opens wide enough to show every operation column.
TEST_P(PermissionEditor, EveryOperationColumnIsInView) {
    editor->show();
    editor->Form_Load();
    Click("3K");
    const int gridWidth = editor->grdPage->width();
    int columns = 0;
    for (int col = 0; col < editor->grdPage->Cols(); ++col)
        if (!editor->grdPage->ColHidden(col))
            columns += core::TwipsToPixels(editor->grdPage->ColWidth(col));
    EXPECT_GE(gridWidth, columns) << "the 删除, 审核 ... columns lie in view";
    editor->hide();
}

TEST_P(PermissionEditor, SwitchingTheOwnerModeReloadsTheTree) {
    editor->Form_Load();
    Click("3K");
    editor->chkUserPermGorup->setChecked(true);
    editor->chkUserPermGorup_Click();
    EXPECT_EQ(usePermGroup, 1);
    EXPECT_EQ(editor->treeUser->Tag().toString(), QStringLiteral("Sys_PermGroup"));
    EXPECT_FALSE(editor->treeUser->Nodes().Exists(QStringLiteral("3K")));
    EXPECT_EQ(editor->mlngCurUserID, -1);
    EXPECT_EQ(editor->RoleGrid().Rows(), 1);
    editor->chkUserPermGorup->setChecked(false);
    editor->chkUserPermGorup_Click();
    editor->Form_Unload();
    EXPECT_EQ(savedParms, QStringList{QStringLiteral("UsePermGroup=0")});
}

// The user tree is read a level at a time: a sub-group's users come when it
// is opened, each node tagged with its depth.
TEST_P(PermissionEditor, TheUserTreeLoadsEachLevelWhenItIsOpened) {
    Exec("Insert Into Sys_Users (ID,Name,ParentID,OrderNo) Values (6,'分部',1,6)");
    Exec("Insert Into Sys_Users (ID,Name,ParentID,OrderNo) Values (7,'钱七',6,7)");
    editor->Form_Load();
    auto nodes = editor->treeUser->Nodes();
    ASSERT_TRUE(nodes.Exists(QStringLiteral("6K")));
    EXPECT_EQ(nodes.Item(QStringLiteral("1K")).Tag().toInt(), 1);
    EXPECT_EQ(nodes.Item(QStringLiteral("3K")).Tag().toInt(), 2);
    EXPECT_FALSE(nodes.Exists(QStringLiteral("7K"))) << "the sub-group is not open yet";
    nodes.Item(QStringLiteral("6K")).SetExpanded(true);
    ASSERT_TRUE(nodes.Exists(QStringLiteral("7K")));
    EXPECT_EQ(nodes.Item(QStringLiteral("7K")).Tag().toInt(), 3);
    EXPECT_EQ(nodes.Item(QStringLiteral("7K")).Parent().Key(), QStringLiteral("6K"));
}

// Without an account set both the user and the role tree fail to load; the
// window still opens and one line records the last failure.
TEST_P(PermissionEditor, AFailingLoadIsLoggedOnceForTheWholeLoad) {
    testsupport::ErrorLogWatch log;
    auto accountSet = std::move(core::gDbAdo);
    editor->Form_Load();
    core::gDbAdo = std::move(accountSet);
    const QStringList lines = log.Lines().filter(QStringLiteral("Form_Load"));
    EXPECT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(editor->treeUser->Nodes().Count(), 0);
    EXPECT_EQ(editor->mlngCurUserID, -1);
}

TEST_P(PermissionEditor, GroupModeThenReportModeAgain) {
    Exec("Insert Into Pub_CusGroup (ID,ParentID,Name,OrderNo) Values (7,0,'华东',1)");
    editor->SetGroupSet(QStringLiteral("Pub_CusGroup"));
    editor->Form_Load();
    EXPECT_EQ(editor->Label1->text(),
              QStringLiteral("分组权限设置，如果一个分组都没没有选中则代表有所有分组查看的权限"));
    EXPECT_TRUE(editor->treeRpt->Nodes().Exists(QStringLiteral("7K")));
    Click("3K");
    editor->treeRpt->Nodes().Item("7K").SetChecked(true);
    editor->tblSel_ButtonClick(QStringLiteral("save"));
    EXPECT_EQ(Scalar("Select PermString From Sys_Permission Where UserID=3 And RoleID=120004").toString(),
              QStringLiteral("|7|"));
    EXPECT_EQ(editor->RoleGrid().Rows(), 1); // a user's click sets the group ticks only
    // A role's click shows that role's rights of the user, whatever the mode.
    ASSERT_TRUE(editor->treeRole->Nodes().Exists(QStringLiteral("5K")));
    editor->treeRole_NodeClick(editor->treeRole->Nodes().Item("5K"));
    EXPECT_GT(editor->RoleGrid().Rows(), 1);
    editor->Form_Unload();
    editor->Form_Load();
    EXPECT_EQ(editor->Label1->text(), QStringLiteral("报表查询权限设置"));
    EXPECT_EQ(editor->treeRpt->Tag().toString(), QStringLiteral("AnlyList"));
}

TEST_P(PermissionEditor, AddingAUserThroughTheDialog) {
    editor->Form_Load();
    controls::SetModalRunner([](QDialog& dialog) {
        auto& add = dynamic_cast<dlgAddUser&>(dialog);
        add.Form_Load();
        add.txtUserName->setText(QStringLiteral("钱七"));
        add.cmdOk_Click();
    });
    editor->treeUser->SetSelectedItem(editor->treeUser->Nodes().Item("3K"));
    editor->tbrTop_ButtonClick(QStringLiteral("AddUser"));
    ASSERT_TRUE(editor->treeUser->Nodes().Exists(QStringLiteral("6K")));
    const Node added = editor->treeUser->Nodes().Item("6K");
    EXPECT_EQ(added.Parent().Key(), QStringLiteral("1K")); // into the selected user's group
    EXPECT_EQ(Scalar("Select ParentID From Sys_Users Where ID=6").toInt(), 1);
    controls::SetModalRunner([](QDialog& dialog) { dynamic_cast<dlgAddUser&>(dialog).cmdCancel_Click(); });
    editor->CmdBars_Execute(1035);
    EXPECT_EQ(editor->treeUser->Nodes().Count(), 6);
}

TEST_P(PermissionEditor, RowSelectionNeedsARoleRow) {
    editor->Form_Load();
    Click("3K");
    editor->grdPage->SetRow(0);
    editor->SelectPerm(QStringLiteral("SelRow"));
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("请选定行！")});
    editor->grdPage->SetRow(RowOf(1133));
    editor->CmdBars_Execute(7);
    EXPECT_TRUE(editor->RoleGrid().IsTicked(RowOf(1133), Col("R10")));
    EXPECT_FALSE(editor->RoleGrid().IsTicked(RowOf(1175), Col("R1")));
}

// ---------------------------------------------------------------- templates

// The user tree's pop-up menu as the user picks from it: the item with the
// caption, or nothing when it is not offered. Answers the captions offered.
QStringList PickFromUserMenu(dlgPerm& editor, const QString& caption) {
    QStringList offered;
    platform::cmdbars::SetPopupRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        QAction* chosen = nullptr;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator())
                continue;
            offered.append(action->text());
            if (action->text() == caption)
                chosen = action;
        }
        return chosen;
    });
    editor.treeUser_MouseDown(2);
    return offered;
}

TEST_P(PermissionEditor, TemplateCommandsNeedAUserInsideAGroup) {
    Exec("Insert Into Sys_Users (ID,Name,ParentID,OrderNo) Values (6,'空组',0,6)");
    editor->Form_Load();
    bool dialogShown = false;
    controls::SetModalRunner([&](QDialog&) { dialogShown = true; });
    struct Case {
        const char* node; // none selected when empty
        const char* warning;
    };
    const Case cases[] = {
        {"", "请选定要保存的用户！"},
        {"1K", "请选定要授权的用户"}, // a group holding users
        {"6K", "该选择没有组"},       // an empty group at the root
    };
    const std::pair<long, long> modes[] = {{1, 0}, {0, 0}, {0, 1}};
    for (const Case& c : cases) {
        editor->treeUser->SetSelectedItem(*c.node ? editor->treeUser->Nodes().Item(c.node) : Node());
        for (const auto& [isTemp, mode] : modes) {
            ui.Reset();
            editor->ProcPermTemplate(isTemp, mode);
            EXPECT_EQ(ui.Messages(), QStringList{QString::fromUtf8(c.warning)})
                << c.node << " " << isTemp << "/" << mode;
        }
    }
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(Count("Select Count(*) From Sys_Users Where IsTemp=1"), 1);
    EXPECT_EQ(Count("Select Count(*) From Sys_Users Where UserAuthID<>0"), 1);
}

TEST_P(PermissionEditor, MarkingChoosingAndDroppingATemplate) {
    editor->Form_Load();
    Click("4K");
    editor->treeUser->SetSelectedItem(editor->treeUser->Nodes().Item("3K")); // moved without a click
    EXPECT_EQ(PickFromUserMenu(*editor, QStringLiteral("设为权限模板")).mid(6),
              QStringList({QStringLiteral("设为权限模板"), QStringLiteral("取消权限模板"),
                           QStringLiteral("选择权限模板"), QStringLiteral("复制分组权限")}));
    EXPECT_EQ(Count("Select IsTemp From Sys_Users Where ID=3"), 1);
    EXPECT_EQ(Count("Select IsTemp From Sys_Users Where ID=4"), 0);
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("已经成功设置权限模板,其他用户可以选择该用户作为权限模板！"));

    // 王五 chooses 李四 from the templates.
    editor->treeUser->SetSelectedItem(editor->treeUser->Nodes().Item("4K"));
    QStringList listed;
    controls::SetModalRunner([&](QDialog& dialog) {
        auto& input = dynamic_cast<dlgInput&>(dialog);
        EXPECT_EQ(input.windowTitle(), QStringLiteral("请选择权限模板"));
        EXPECT_TRUE(input.cmbEdit->isVisibleTo(&input));
        EXPECT_EQ(input.cmbEdit->currentIndex(), -1);
        for (int i = 0; i < input.cmbEdit->count(); ++i)
            listed.append(input.cmbEdit->itemText(i) + QLatin1Char('=') + input.cmbEdit->itemData(i).toString());
        input.cmbEdit->setCurrentIndex(input.cmbEdit->findText(QStringLiteral("李四")));
        input.cmdOK_Click();
    });
    editor->CmdBars_Execute(13);
    listed.sort();
    EXPECT_EQ(listed, QStringList({QStringLiteral("李四=3"), QStringLiteral("赵六=5")}));
    EXPECT_EQ(Count("Select UserAuthID From Sys_Users Where ID=4"), 3);
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("已经取消设置权限模板,其他用户将不能再选择该用户作为权限模板！"));
    Click("3K");
    Click("4K");
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("权限管理[王五]-[李四]"));

    // Cancelled: nothing changes, nothing is said.
    const int said = ui.Messages().size();
    controls::SetModalRunner([](QDialog& dialog) { dynamic_cast<dlgInput&>(dialog).cmdCancel_Click(); });
    editor->CmdBars_Execute(13);
    EXPECT_EQ(Count("Select UserAuthID From Sys_Users Where ID=4"), 3);
    EXPECT_EQ(ui.Messages().size(), said);

    // Confirmed with no entry chosen: the account's own rights again.
    controls::SetModalRunner([](QDialog& dialog) { dynamic_cast<dlgInput&>(dialog).cmdOK_Click(); });
    editor->CmdBars_Execute(13);
    EXPECT_EQ(Count("Select UserAuthID From Sys_Users Where ID=4"), 0);

    editor->treeUser->SetSelectedItem(editor->treeUser->Nodes().Item("5K"));
    editor->CmdBars_Execute(12);
    EXPECT_EQ(Count("Select IsTemp From Sys_Users Where ID=5"), 0);
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("已经取消设置权限模板,其他用户将不能再选择该用户作为权限模板！"));
}

TEST_P(PermissionEditor, TemplateCommandsAreNotOfferedForPermissionGroups) {
    usePermGroup = 1;
    editor->Form_Load();
    editor->treeUser->SetSelectedItem(editor->treeUser->Nodes().Item("1002K"));
    EXPECT_FALSE(PickFromUserMenu(*editor, QString()).contains(QStringLiteral("设为权限模板")));
    editor->CmdBars_Execute(11);
    EXPECT_TRUE(ui.Messages().isEmpty());
    EXPECT_EQ(Count("Select Count(*) From Sys_Users Where IsTemp=1"), 1);
}

// An account set made before templates: the first command adds the missing
// columns and asks for the change again; the second makes it.
TEST_P(PermissionEditor, OlderAccountSetGetsTheTemplateColumns) {
    const QString upgraded =
        QStringLiteral("系统检测到您，目前使用的是旧版本的数据库，已经自动升级为支持设置模板权限，请重新设置一次！");
    for (const QStringList& missing : {QStringList{"IsTemp"}, QStringList{"UserAuthID", "IsTemp"}}) {
        for (const QString& column : missing)
            Exec(QStringLiteral("Alter Table Sys_Users Drop Column ") + column);
        editor = std::make_unique<dlgPerm>();
        editor->Form_Load();
        editor->treeUser->SetSelectedItem(editor->treeUser->Nodes().Item("3K"));
        ui.Reset();
        editor->ProcPermTemplate(1, 0);
        EXPECT_EQ(ui.Messages(), QStringList{upgraded}) << missing.join(',').toStdString();
        EXPECT_EQ(Count("Select Count(*) From Sys_Users Where IsTemp=0"), Count("Select Count(*) From Sys_Users"));
        EXPECT_EQ(Count("Select Count(*) From Sys_Users Where UserAuthID Is Null"), 0);
        editor->ProcPermTemplate(1, 0);
        EXPECT_EQ(Count("Select IsTemp From Sys_Users Where ID=3"), 1);
    }
}

TEST_P(PermissionEditor, ToolbarsAndReportTreeGoThroughTheLanguageFile) {
    ASSERT_TRUE(core::gDbSys->ExecSql("Insert Into AnlyList (ID,ParentID,Name,OrderNo) Values (30,0,'销售报表',1)"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("qmLan.sys"));
    ASSERT_TRUE(platform::db::DbGate11::CreateFileDB(file));
    core::gDbLan = securitytest::OpenFile(file);
    platform::db::DbGate11& lan = *core::gDbLan;
    ASSERT_TRUE(lan.ExecSql("Create Table FrmList (ID int, OrderNo int, Code varchar(255), Name varchar(255))"));
    ASSERT_TRUE(lan.ExecSql("Create Table FrmDetail (ID int, ObjID int, Code varchar(255), Name varchar(255), "
                            "Caption varchar(255), Title varchar(255), OrderNo int)"));
    ASSERT_TRUE(lan.ExecSql("Insert Into FrmList (ID,OrderNo,Code,Name) Values (1,1,'ToolBar','ToolBar')"));
    ASSERT_TRUE(lan.ExecSql("Insert Into FrmDetail (ID,ObjID,Code,Name,Caption,Title,OrderNo) "
                            "Values (1,1,'Save','保存','保存','存盘',1)"));
    const auto codes = [&lan](const QString& form) {
        QStringList found;
        const auto rs = lan.OpenRs(QStringLiteral("Select D.Code From FrmDetail D Inner Join FrmList L On "
                                                  "D.ObjID=L.ID Where L.Code='") + form + QStringLiteral("'"));
        for (; rs && !rs->Eof(); rs->MoveNext())
            found.append(rs->Value(0).toString());
        return found;
    };
    core::gLanKind = 1.0;

    // Applying: both toolbars read the shared toolbar form.
    core::gLanMul = 1.0;
    editor->Form_Load();
    EXPECT_EQ(editor->ToolButton(QStringLiteral("Save"))->text(), QStringLiteral("存盘"));
    EXPECT_EQ(editor->ToolButton(QStringLiteral("AddUser"))->text(), QStringLiteral("增加用户"));
    EXPECT_EQ(codes(QStringLiteral("ToolBar")), QStringList{QStringLiteral("Save")});

    // Recording: the buttons of both toolbars and the report nodes.
    core::gLanMul = 0.0;
    core::gLanDebug = 1.0;
    editor->Form_Unload();
    editor->Form_Load();
    EXPECT_TRUE(codes(QStringLiteral("ToolBar")).contains(QStringLiteral("AddUser")));
    EXPECT_TRUE(codes(QStringLiteral("ToolBar")).contains(QStringLiteral("UnSel")));
    EXPECT_EQ(codes(QStringLiteral("AnlyList")), QStringList{QStringLiteral("30K")});

    // Group mode: the middle tree's groups stay out of the reports' form.
    Exec("Insert Into Pub_CusGroup (ID,ParentID,Name,OrderNo) Values (7,0,'华东',1)");
    editor->Form_Unload();
    editor->SetGroupSet(QStringLiteral("Pub_CusGroup"));
    editor->Form_Load();
    EXPECT_EQ(codes(QStringLiteral("AnlyList")), QStringList{QStringLiteral("30K")});
}

// A save that fails part-way stores nothing: without the column PermID the
// last statement of a save fails after every row was written.
class PermissionEditorFile : public securitytest::AccountSetTest {};

TEST_F(PermissionEditorFile, FailedSaveLeavesTheStoredRightsAsTheyWere) {
    OpenAccountSet(Engine::File);
    Exec("Insert Into Sys_Users (ID,Name,ParentID) Values (3,'李四',1)");
    Exec("Alter Table Sys_Permission Drop Column PermID");
    dlgPerm editor;
    editor.Form_Load();
    editor.treeUser_NodeClick(editor.treeUser->Nodes().Item("3K"));
    editor.SelectPerm(QStringLiteral("selall"));
    editor.SavePermission();
    EXPECT_EQ(Count("Select Count(*) From Sys_Permission Where UserID=3"), 0);
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("保存权限失败，权限没有改变！")});
}

// A refused update on an account set that has the template columns is a
// failure, not an old database to upgrade. (A check constraint refuses it;
// the file database cannot add one to an existing table.)
class PermissionEditorServer : public securitytest::AccountSetTest {};

TEST_F(PermissionEditorServer, RefusedTemplateUpdateIsReportedAsAFailure) {
    QV_SKIP_WITHOUT_PG_SERVER();
    OpenAccountSet(Engine::Server);
    Exec("Insert Into Sys_Users (ID,Name,ParentID) Values (3,'李四',1)");
    Exec("Alter Table Sys_Users Add Constraint NoTemplates Check (IsTemp < 1)");
    dlgPerm editor;
    editor.Form_Load();
    editor.treeUser->SetSelectedItem(editor.treeUser->Nodes().Item("3K"));
    editor.ProcPermTemplate(1, 0);
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("设置权限模板失败！")});
    EXPECT_EQ(Count("Select IsTemp From Sys_Users Where ID=3"), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, PermissionEditor, ::testing::Values(Engine::File, Engine::Server),
                         [](const ::testing::TestParamInfo<Engine>& info) {
                             return info.param == Engine::File ? std::string("File") : std::string("Server");
                         });

} // namespace

} // namespace dlgpermtests
