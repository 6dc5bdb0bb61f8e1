/*
 * Tests the password, add-user and user-list dialogs against a file database by filling their
 * fields and calling their click handlers directly. Each test starts from the fixture's accounts
 * plus 李四 with ID 3 and the password "old". Results are read from three places: the dialog's
 * ModalResult, the Sys_Users rows and the messages collected in ui. The user list opens the other
 * two dialogs itself, so its test installs a modal runner that acts in the user's place.
 */
#include "security/AccountSetFixture.h"
#include "support/ErrorLogWatch.h"

#include "security/PasswordHash.h"
#include "accounts/dlgAddUser.h"
#include "accounts/dlgPwd.h"
#include "accounts/dlgUserSet.h"

#include "controls/ModalShow.h"
#include "core/PasswordText.h"
#include "platform/grid/GridControl.h"

#include <QLabel>
#include <QLineEdit>

namespace dlgaccountdialogstests {

namespace {

using securitytest::Engine;

class AccountDialogs : public securitytest::AccountSetTest {
protected:
    void SetUp() override {
        OpenAccountSet(Engine::File);
        Exec(QStringLiteral("Insert Into Sys_Users (ID,Name,ParentID,Pwd) Values (3,'李四',1,'%1')")
                 .arg(mdlString::EncodePwd(QStringLiteral("old"))));
    }
    // The runner is set through a free function and outlives the test body, so it is dropped here
    // before the next test could meet it.
    void TearDown() override {
        controls::ResetModalRunner();
        AccountSetTest::TearDown();
    }
    // True only when the stored value has the hash format and also verifies, so a password kept in
    // another form fails even if it matches.
    bool PasswordIs(long id, const QString& password) {
        const QVariant stored = Scalar(QStringLiteral("Select Pwd From Sys_Users Where ID=%1").arg(id));
        return security::IsPasswordHash(stored.toString()) && security::VerifyPassword(stored, password).accepted;
    }
    // Fills the password dialog for the account and presses OK.
    int ChangePassword(const QString& name, long permType, const QString& old, const QString& fresh,
                       const QString& check) {
        // Init and Form_Load come before the fields are filled, the order in which the dialog is
        // set up for a user.
        dlgPwd dialog;
        dialog.Init(&Db(), name, permType);
        dialog.Form_Load();
        dialog.txtPwdOld->setText(old);
        dialog.txtPwdNew->setText(fresh);
        dialog.txtPwdCheck->setText(check);
        dialog.cmdOk_Click();
        caption = dialog.windowTitle();
        // isVisibleTo tells whether the label would show along with the dialog; isVisible would be
        // false for as long as the dialog itself is not on screen.
        noteShown = dialog.lblNote2->isVisibleTo(&dialog);
        return static_cast<int>(dialog.ModalResult);
    }
    // What the last ChangePassword call saw, copied out because its dialog is gone when the call
    // returns.
    QString caption;
    bool noteShown = false;
};

TEST_F(AccountDialogs, OwnPasswordNeedsTheOldOne) {
    // A result of 0 means that OK was refused and the dialog stayed open; 1 means that the
    // password was changed.
    EXPECT_EQ(ChangePassword("李四", 0, "wrong", "new", "new"), 0);
    EXPECT_EQ(caption, QStringLiteral("修改密码李四"));
    EXPECT_FALSE(noteShown);
    EXPECT_EQ(ChangePassword("李四", 0, " old ", " new", "new  "), 1); // blanks around are trimmed
    EXPECT_TRUE(PasswordIs(3, "new"));
    // Messages accumulate over both calls: the refusal of "wrong" first, then the success.
    EXPECT_EQ(ui.Messages(), QStringList({QStringLiteral("原密码不正确！"), QStringLiteral("修改密码成功！")}));
}

TEST_F(AccountDialogs, AdministratorSetsWithoutOldAndCaseCounts) {
    // "New" and "new" differ only in case, which is enough for a refusal.
    EXPECT_EQ(ChangePassword("李四", 1, "", "New", "new"), 0);
    EXPECT_TRUE(noteShown);
    EXPECT_EQ(ChangePassword("李四", 1, "ignored", "", ""), 1); // empty: no password
    // An empty password is stored as a hash too, since PasswordIs requires that format.
    EXPECT_TRUE(PasswordIs(3, ""));
    EXPECT_FALSE(PasswordIs(3, "old"));
    EXPECT_EQ(ui.Messages(),
              QStringList({QStringLiteral("校验密码必须和新密码一致！"), QStringLiteral("修改密码成功！")}));
}

TEST_F(AccountDialogs, UnknownOrHostileNameChangesNothing) {
    // Pasted unescaped into a quoted SQL condition, this name would close the quote and make the
    // condition true for every row.
    EXPECT_EQ(ChangePassword("李四' Or '1'='1", 1, "", "x", "x"), 0);
    // Verified directly rather than through PasswordIs, because the seeded value comes from
    // EncodePwd and its format is not the point here.
    EXPECT_TRUE(security::VerifyPassword(Scalar("Select Pwd From Sys_Users Where ID=3"), "old").accepted);
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_NE(ui.Messages()[0], QStringLiteral("修改密码成功！"));
}

TEST_F(AccountDialogs, AddUserWritesAHashedAccount) {
    dlgAddUser dialog;
    dialog.Init(1);
    dialog.Form_Load();
    dialog.txtUserName->setText("  王五 ");
    dialog.txtPwdNew->setText(" pw ");
    dialog.txtPwdCheck->setText("pw");
    dialog.cmdOk_Click();
    EXPECT_EQ(dialog.ModalResult, 1);
    EXPECT_EQ(dialog.mstrUserName, QStringLiteral("王五"));
    // The new ID follows the highest one in use, 3; the parent checked below is the 1 given to
    // Init.
    EXPECT_EQ(dialog.mlngUserID, 4);
    EXPECT_EQ(Scalar("Select Name From Sys_Users Where ID=4").toString(), QStringLiteral("王五"));
    EXPECT_EQ(Scalar("Select ParentID From Sys_Users Where ID=4").toInt(), 1);
    EXPECT_TRUE(PasswordIs(4, "pw"));
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(AccountDialogs, AddUserRefusals) {
    dlgAddUser dialog;
    dialog.Init(1);
    dialog.Form_Load();
    const auto press = [&](const char* name, const char* pwd, const char* check) {
        dialog.txtUserName->setText(QString::fromUtf8(name));
        dialog.txtPwdNew->setText(QString::fromUtf8(pwd));
        dialog.txtPwdCheck->setText(QString::fromUtf8(check));
        dialog.cmdOk_Click();
    };
    // The name is trimmed before the duplicate check, so the blanks do not hide the clash with the
    // seeded 李四.
    press(" 李四 ", "", "");
    press("王五", "a", "A");
    // This dialog reports a refusal as 2, where the password dialog leaves 0.
    EXPECT_EQ(dialog.ModalResult, 2);
    EXPECT_EQ(ui.Messages(), QStringList({QStringLiteral("用户名李四已经存在，请重新输入！"),
                                          QStringLiteral("校验密码必须和新密码一致！")}));
    // Still the fixture's two accounts and 李四, so neither refusal wrote a row.
    EXPECT_EQ(Count("Select Count(*) From Sys_Users"), 3);
    // A failed insert is reported, not passed off as an added account.
    Exec("Alter Table Sys_Users Rename To Sys_UsersGone");
    // The new table can answer queries on ID and Name but lacks ParentID and Pwd, so the dialog
    // gets as far as the insert and fails there.
    Exec("Create Table Sys_Users (ID int, Name varchar(50))");
    press("王五", "", "");
    EXPECT_EQ(dialog.ModalResult, 2);
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("增加用户王五失败！"));
}

// The dialog checks nothing else: a blank name with no password is an
// account, and the password dialog finds it by that name.
TEST_F(AccountDialogs, ABlankNameWithoutPasswordIsAdded) {
    dlgAddUser dialog;
    dialog.Init(1);
    dialog.Form_Load();
    dialog.txtUserName->setText("   ");
    dialog.cmdOk_Click();
    EXPECT_EQ(dialog.ModalResult, 1);
    EXPECT_EQ(dialog.mstrUserName, QString());
    // toString turns a NULL into an empty string, so this check accepts either one.
    EXPECT_EQ(Scalar(QStringLiteral("Select Name From Sys_Users Where ID=%1").arg(dialog.mlngUserID)).toString(),
              QString());
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(ChangePassword(QString(), 1, "", "pw", "pw"), 1);
    EXPECT_TRUE(PasswordIs(dialog.mlngUserID, "pw"));
}

// A password that cannot be stored ends the OK quietly: no message, no log
// line, the dialog open and the old password kept.
TEST_F(AccountDialogs, APasswordThatCannotBeStoredEndsQuietly) {
    testsupport::ErrorLogWatch log;
    Exec("Alter Table Sys_Users Rename Column Pwd To PwdKept");
    EXPECT_EQ(ChangePassword("李四", 1, "", "new", "new"), 0);
    EXPECT_TRUE(ui.Shown().empty());
    // Only lines that mention dlgPwd count; the failed statement may be logged under another name.
    EXPECT_TRUE(log.Lines().filter(QStringLiteral("dlgPwd")).isEmpty()) << log.Lines().join('\n').toStdString();
    EXPECT_TRUE(security::VerifyPassword(Scalar("Select PwdKept From Sys_Users Where ID=3"), "old").accepted);
}

TEST_F(AccountDialogs, EmptyTableGivesIdOne) {
    // With the seeded rows gone as well there is no highest ID to follow, and numbering starts at
    // 1.
    Exec("Delete From Sys_Users");
    dlgAddUser dialog;
    dialog.Init(0);
    dialog.Form_Load();
    dialog.txtUserName->setText("首个");
    dialog.cmdOk_Click();
    EXPECT_EQ(dialog.mlngUserID, 1);
}

// The spare user list: the UserName and Grade columns of every account,
// rows added through the add-user dialog, deleted by name only when the
// statement succeeds, and the password dialog for the chosen row.
TEST_F(AccountDialogs, SpareUserList) {
    // The list reads two columns that the account table does not have here, so they are added and
    // filled first.
    Exec("Alter Table Sys_Users Add UserName varchar(50)");
    Exec("Alter Table Sys_Users Add Grade int");
    Exec("Update Sys_Users Set UserName=Name, Grade=0");
    // Only 李四 gets grade 1, which lets the check of column 2 tell this row from the others.
    Exec("Update Sys_Users Set Grade=1 Where ID=3");
    dlgUserSet list;
    list.Init(&Db());
    list.Form_Load();
    platform::grid::GridControl& grid = *list.grdUser;
    EXPECT_EQ(list.windowTitle(), QStringLiteral("用户设置"));
    EXPECT_EQ(grid.ColComboList(2), QStringLiteral("#0;超级用户|#1;浏览用户"));
    // One heading row and one row for each account: 1 + 3 = 4.
    ASSERT_EQ(grid.Rows(), 1 + Count("Select Count(*) From Sys_Users"));
    const int lisi = grid.FindRow(QStringLiteral("李四"), grid.FixedRows(), 1);
    ASSERT_GT(lisi, 0);
    EXPECT_EQ(grid.TextMatrix(lisi, 2), QStringLiteral("1"));

    // Row 0 is the heading, so both commands must refuse with their own message.
    grid.SetRow(0);
    list.cmdDelUser_Click();
    list.cmdEditPwd_Click();
    EXPECT_EQ(ui.Messages(), QStringList({QStringLiteral("请选中删除的用户！"),
                                          QStringLiteral("还未选择用户，请选择用户！")}));

    QString asked;
    // The runner takes the place of showing the dialog: it notes which one was opened and presses
    // nothing.
    controls::SetModalRunner([&](QDialog& dialog) { asked = dialog.objectName(); });
    grid.SetRow(lisi);
    list.cmdEditPwd_Click();
    EXPECT_EQ(asked, QStringLiteral("dlgPwd"));

    controls::SetModalRunner([](QDialog& dialog) {
        // A cast to a reference throws when another dialog is opened, so the wrong dialog cannot
        // pass unnoticed.
        auto& add = dynamic_cast<dlgAddUser&>(dialog);
        add.txtUserName->setText(QStringLiteral("周八"));
        add.cmdOk_Click();
    });
    const int rows = grid.Rows();
    list.cmdAddUser_Click();
    ASSERT_EQ(grid.Rows(), rows + 1);
    // Rows count from 0, so the old row count is the index of the appended row: with 4 rows
    // before, the new one is row 4.
    EXPECT_EQ(grid.TextMatrix(rows, grid.ColIndex(QStringLiteral("UserName"))), QStringLiteral("周八"));
    EXPECT_EQ(grid.TextMatrix(rows, grid.ColIndex(QStringLiteral("Grade"))), QStringLiteral("0"));

    // The index found earlier still holds, because the new row went in at the end.
    grid.SetRow(lisi);
    list.cmdDelUser_Click();
    EXPECT_EQ(Count("Select Count(*) From Sys_Users Where Name='李四'"), 0);
    EXPECT_EQ(grid.FindRow(QStringLiteral("李四"), grid.FixedRows(), 1), -1);
}

// Without the list's own columns every row is blank and a delete changes
// nothing, in the table or in the list.
TEST_F(AccountDialogs, SpareUserListWithoutItsColumns) {
    dlgUserSet list;
    list.Init(&Db());
    list.Form_Load();
    const int rows = list.grdUser->Rows();
    ASSERT_GT(rows, 1);
    EXPECT_EQ(list.grdUser->TextMatrix(1, 1), QString());
    list.grdUser->SetRow(1);
    list.cmdDelUser_Click();
    EXPECT_EQ(list.grdUser->Rows(), rows);
    // The heading is the one grid row without an account, hence rows - 1.
    EXPECT_EQ(Count("Select Count(*) From Sys_Users"), rows - 1);
    EXPECT_TRUE(ui.Shown().empty());
}

} // namespace

} // namespace dlgaccountdialogstests
