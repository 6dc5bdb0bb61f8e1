/*
 * Drives the login dialog against an account set and checks who gets in, what is stored and what
 * is remembered. A test prepares Sys_Users, makes a frmLogin, fills its boxes, calls cmdOK_Click()
 * and reads Modal, which is 1 after a login and 0 after a refusal. A refusal shows a message box,
 * so its answer is queued with ui.AnswerMsgBox() before the click. Remembered values carry over
 * from one dialog to the next, which is why many tests make several dialogs in a row.
 */
#include "LoginTestAccountSet.h"

#include "startup/frmLogin.h"

#include "core/FormPlacement.h"
#include "core/PasswordText.h"
#include "core/RunGlobals.h"
#include "core/mdlReg.h"
#include "security/PasswordHash.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

class frmLoginTest : public LoginTestAccountSet {
protected:
    // Sets the edit text instead of picking a list entry, so names that are not in the list or
    // have blanks around them can be tried too. Setting the password also replaces a mask shown in
    // the box.
    void Type(frmLogin& dialog, const QString& name, const QString& password) {
        dialog.cmbUserID->setEditText(name);
        dialog.txtPwd->setText(password);
    }
    // The key joins the Windows user name, "UserPwd" and the login name: for "other" and "Admin"
    // it is otherUserPwdAdmin. Each pair of users thus has an entry of its own, and a missing
    // entry reads as an empty string.
    QString RememberedValue(const QString& name) {
        return mdlReg::GetKeyValue(mdlReg::RegRoot::CurrentUser, mdlReg::RegKeySetting(),
                                   core::gWinUserName + QStringLiteral("UserPwd") + name, QString(), true)
            .toString();
    }
    QString StoredPwd(const QString& name) {
        return Scalar(QStringLiteral("Select Pwd From Sys_Users Where Name=?"), {name}).toString();
    }
};

TEST_P(frmLoginTest, AdminLogsInWithTheEmptyPasswordWhichIsThenStoredAsAHash) {
    frmLogin dialog;
    EXPECT_EQ(dialog.cmbUserID->currentText(), QStringLiteral("Admin"));
    EXPECT_GE(dialog.cmbUserID->findText(QStringLiteral("Admin")), 0) << "names come from Sys_Users";
    // The blanks are trimmed for the lookup and for mstrUserName, while the remembered name keeps
    // them.
    Type(dialog, QStringLiteral("  Admin "), QString());
    dialog.cmdOK_Click();
    EXPECT_EQ(ui.ScriptProblems(), "");
    EXPECT_EQ(dialog.Modal, 1);
    EXPECT_EQ(dialog.mstrUserName, QStringLiteral("Admin"));
    EXPECT_EQ(dialog.mlngLoginID, QStringLiteral("2"));
    // The login itself replaced the stored value with a hash. An empty password is hashed as well,
    // so Pwd is no longer empty, yet the empty string still verifies against it.
    EXPECT_TRUE(security::IsPasswordHash(StoredPwd(QStringLiteral("Admin"))));
    EXPECT_TRUE(security::VerifyPassword(StoredPwd(QStringLiteral("Admin")), QString()).accepted);

    // Nothing is typed here: this login runs on what the dialog filled in by itself, and the
    // remembered name still has its blanks.
    frmLogin again;
    EXPECT_EQ(again.cmbUserID->currentText(), QStringLiteral("  Admin ")) << "remembered as typed";
    again.cmdOK_Click();
    EXPECT_EQ(again.Modal, 1) << "the hash verifies on the next login";
}

TEST_P(frmLoginTest, RefusalsKeepTheDialogOpenAndWriteNothing) {
    // Differs from the first attempt below only in the capital S, so that attempt shows that case
    // counts.
    Exec(QStringLiteral("Update Sys_Users Set Pwd=? Where Name='Admin'"), {mdlString::EncodePwd(QStringLiteral("Secret"))});
    frmLogin dialog;
    const QString storedBefore = StoredPwd(QStringLiteral("Admin"));
    // The third name would make the condition true for every row if it were pasted into the SQL
    // text. It has to be looked up as it stands and reported as an unknown user.
    const std::pair<QString, QString> attempts[] = {
        {QStringLiteral("Admin"), QStringLiteral("secret")},
        {QStringLiteral("Admin"), QString()},
        {QStringLiteral("' Or '1'='1"), QString()},
    };
    // One dialog serves all three attempts, so each refusal must leave it usable for the next.
    // Each shows one message box, answered in advance.
    for (const auto& [name, password] : attempts) {
        ui.AnswerMsgBox(platform::ui::vbOK);
        Type(dialog, name, password);
        dialog.cmdOK_Click();
    }
    EXPECT_EQ(ui.ScriptProblems(), "");
    ASSERT_EQ(ui.Shown().size(), 3u);
    EXPECT_EQ(ui.Shown()[0].text, QStringLiteral("用户Admin不存在或者密码错误！请重新输入"));
    EXPECT_EQ(ui.Shown()[2].text, QStringLiteral("用户' Or '1'='1不存在！请重新输入"));
    EXPECT_EQ(dialog.Modal, 0);
    EXPECT_TRUE(dialog.mstrUserName.isEmpty());
    EXPECT_EQ(StoredPwd(QStringLiteral("Admin")), storedBefore);
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From Sys_Log")).toInt(), 0);
}

TEST_P(frmLoginTest, EveryLoadStartsWithoutAResultAndRemembersPasswordsOnlyWhenAsked) {
    Exec(QStringLiteral("Update Sys_Users Set Pwd=? Where Name='Admin'"), {mdlString::EncodePwd(QStringLiteral("pw"))});
    frmLogin dialog;
    Type(dialog, QStringLiteral("Admin"), QStringLiteral("pw"));
    dialog.chkIsSave->setChecked(true);
    dialog.cmdOK_Click();
    ASSERT_EQ(dialog.Modal, 1);

    dialog.Form_Load(); // shown again, then closed by its title bar
    // Without this reset, a dialog closed by its title bar would still report the earlier login
    // and its user name.
    EXPECT_EQ(dialog.Modal, 0);
    EXPECT_TRUE(dialog.mstrUserName.isEmpty());
    EXPECT_FALSE(dialog.txtPwd->text().isEmpty()) << "remembered on request";
    EXPECT_NE(dialog.txtPwd->text(), QStringLiteral("pw")) << "shown as a mask: the dialog does not know it";
    // Switching remembering off does not spoil this login: the mask in the box still stands for
    // the remembered one, and the stored entry is dropped by the same click.
    dialog.chkIsSave->setChecked(false);
    dialog.cmdOK_Click();
    ASSERT_EQ(dialog.Modal, 1) << "the remembered login logs the user in";

    frmLogin later;
    // The box is checked again before the name is chosen, so an empty password box means that
    // nothing is stored, and not merely that the switch is off.
    later.chkIsSave->setChecked(true);
    later.cmbUserID_Click();
    EXPECT_TRUE(later.txtPwd->text().isEmpty()) << "cleared when remembering was switched off";

    // The Windows user name is part of the keys for remembered values, so under a new name the
    // dialog falls back on its default.
    core::gWinUserName = QStringLiteral("other");
    frmLogin otherUser;
    EXPECT_EQ(otherUser.cmbUserID->currentText(), QStringLiteral("Admin")) << "the default, not clerk's value";
}

// What "记住密码" keeps in the per-user store is no password in any form: it
// logs in only the user it was made for, only while his password is the one
// it was made with; an old reversible password text there is never shown.
TEST_P(frmLoginTest, TheRememberedLoginHoldsNoPasswordAndServesOnlyItsUser) {
    Exec(QStringLiteral("Update Sys_Users Set Pwd=? Where Name='Admin'"), {security::HashPassword(QStringLiteral("Secret9"))});
    Exec(QStringLiteral("Insert Into Sys_Users (Name, Pwd, ParentID) Values ('Clerk', ?, 1)"),
         {security::HashPassword(QStringLiteral("Clerk9"))});
    {
        frmLogin first;
        EXPECT_TRUE(first.chkIsSave->isChecked()) << "remembered unless the user says otherwise";
        Type(first, QStringLiteral("Admin"), QStringLiteral("Secret9"));
        first.cmdOK_Click();
        ASSERT_EQ(first.Modal, 1);
    }
    // The stored text must not contain the password, must not decode to it, and must not be a
    // password hash that the password could be tested against.
    const QString stored = RememberedValue(QStringLiteral("Admin"));
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(QStringLiteral("Secret9")));
    EXPECT_NE(mdlString::DecodePwd(stored), QStringLiteral("Secret9"));
    EXPECT_FALSE(security::VerifyPassword(stored, QStringLiteral("Secret9")).accepted);

    struct Attempt {
        const char* what;
        QString typedName;    // typed over the remembered name; empty: left as shown
        long expectedModal;
    };
    // Neither attempt touches the password box. Clerk has a password of his own, so Admin's mask
    // must not let him in.
    const Attempt attempts[] = {
        {"the remembered user, as shown", QString(), 1},
        {"another user, the mask left in the password box", QStringLiteral("Clerk"), 0},
    };
    for (const Attempt& attempt : attempts) {
        frmLogin dialog;
        if (!attempt.typedName.isEmpty()) {
            // Only the name changes; the mask loaded for Admin stays, as when a user types another
            // name over the remembered one.
            dialog.cmbUserID->setEditText(attempt.typedName);
            ui.AnswerMsgBox(platform::ui::vbOK);
        }
        dialog.cmdOK_Click();
        EXPECT_EQ(dialog.Modal, attempt.expectedModal) << attempt.what;
    }

    // A changed password makes the remembered login worthless.
    Exec(QStringLiteral("Update Sys_Users Set Pwd=? Where Name='Admin'"), {security::HashPassword(QStringLiteral("New9"))});
    // Name and mask are filled in from before, but the remembered login was made with Secret9 and
    // the stored hash is now that of New9, so it is refused.
    frmLogin afterChange;
    ui.AnswerMsgBox(platform::ui::vbOK);
    afterChange.cmdOK_Click();
    EXPECT_EQ(afterChange.Modal, 0);

    // A reversible password text left by an older version is not read back.
    mdlReg::SetKeyValue(mdlReg::RegRoot::CurrentUser, mdlReg::RegKeySetting(),
                        core::gWinUserName + QStringLiteral("UserPwdAdmin"), mdlString::EncodePwd(QStringLiteral("New9")),
                        true);
    // The text just written decodes to the current password, so it would work if it were read. The
    // empty box shows that it is ignored.
    frmLogin old;
    EXPECT_TRUE(old.txtPwd->text().isEmpty());
    EXPECT_EQ(ui.ScriptProblems(), "");
}

// The remembered name and check boxes are user options like any other, in
// the settings INI; only the remembered login stays in the per-user store.
// Closing the dialog keeps no history of the names shown.
TEST_P(frmLoginTest, TheRememberedChoicesAreUserOptionsAndOnlyTheLoginStaysInTheUserStore) {
    QTemporaryDir options;
    ASSERT_TRUE(options.isValid());
    // Points the user options at a new file, so the values read below come from this test alone.
    mdlReg::SetRegIni(options.filePath(QStringLiteral("qvcfg.ini")));
    const QString prefix = core::gWinUserName;
    // Saved through the options and not through the dialog, so seeing it in cmbBranch shows where
    // the dialog reads from.
    mdlReg::SaveRegSetting(prefix + QStringLiteral("Branch"), QStringLiteral("分店"));
    {
        frmLogin dialog;
        EXPECT_EQ(dialog.cmbBranch->currentText(), QStringLiteral("分店"));
        Type(dialog, QStringLiteral("Admin"), QString());
        dialog.chkIsSave->setChecked(true);
        dialog.cmdOK_Click();
        ASSERT_EQ(dialog.Modal, 1);
    }
    // Looks up the same key names in the per-user store, where these choices must be absent; the
    // INI checks below cover the other side.
    const auto userStore = [&](const char* name) {
        return mdlReg::GetKeyValue(mdlReg::RegRoot::CurrentUser, mdlReg::RegKeySetting(),
                                   prefix + QString::fromLatin1(name), QString(), true)
            .toString();
    };
    EXPECT_EQ(mdlReg::GetRegSetting(prefix + QStringLiteral("UserName"), QString()).toString(), QStringLiteral("Admin"));
    EXPECT_EQ(mdlReg::GetRegSetting(prefix + QStringLiteral("IsSave"), QString()).toString(), QStringLiteral("1"));
    EXPECT_EQ(mdlReg::GetRegSetting(prefix + QStringLiteral("chkLoadDB"), QString()).toString(), QStringLiteral("1"));
    for (const char* name : {"UserName", "IsSave", "chkLoadDB", "Branch"})
        EXPECT_EQ(userStore(name), QString()) << name;
    EXPECT_FALSE(RememberedValue(QStringLiteral("Admin")).isEmpty());
    EXPECT_EQ(mdlReg::GetRegSetting(prefix + QStringLiteral("UserPwdAdmin"), QString()).toString(), QString())
        << "the remembered login is kept out of the shared INI";

    frmLogin probe;
    // The dialog fills this list from Sys_Users, so it is emptied first. An entry found afterwards
    // could then only come from a saved history.
    probe.cmbUserID->clear();
    mdlReg::LoadCmbHistory(probe, *probe.cmbUserID);
    EXPECT_EQ(probe.cmbUserID->count(), 0) << "closing the dialog keeps no name history";
}

// The list offers every name of Sys_Users in OrderNo order. A user group
// holds users and rights but is no login, whatever password it stores (the
// template's group has none): the marked group, and a group at the root made
// before the mark existed, are refused; a user below a user is let in.
TEST_P(frmLoginTest, EveryNameIsOfferedButAUserGroupIsNotLetIn) {
    // Builds three levels: 50 at the root, 51 below it and 52 below 51. Row 51 has a row below it
    // as well and is still let in, so having children does not make a group; 50 is refused for
    // standing at the root.
    Exec(QStringLiteral("Insert Into Sys_Users (ID, Name, Pwd, ParentID) Values (50, '老分组', '', 0)"));
    Exec(QStringLiteral("Insert Into Sys_Users (ID, Name, Pwd, ParentID) Values (51, '组员', '', 50)"));
    Exec(QStringLiteral("Insert Into Sys_Users (ID, Name, Pwd, ParentID) Values (52, '组员的助手', '', 51)"));
    frmLogin dialog;
    for (const QString& group : {QStringLiteral("系统管理员"), QStringLiteral("老分组")}) {
        SCOPED_TRACE(group.toStdString());
        EXPECT_GE(dialog.cmbUserID->findText(group), 0) << "offered like every name";
        ui.AnswerMsgBox(platform::ui::vbOK);
        Type(dialog, group, QString());
        dialog.cmdOK_Click();
        EXPECT_EQ(dialog.Modal, 0);
        ASSERT_FALSE(ui.Shown().empty());
        EXPECT_EQ(ui.Shown().back().text, QStringLiteral("用户分组") + group + QStringLiteral("不能登录！请用该分组中的用户名登录"));
    }
    EXPECT_LT(dialog.cmbUserID->findText(QStringLiteral("系统管理员")), dialog.cmbUserID->findText(QStringLiteral("Admin")))
        << "in OrderNo order";
    for (const QString& user : {QStringLiteral("组员"), QStringLiteral("组员的助手"), QStringLiteral("Admin")}) {
        SCOPED_TRACE(user.toStdString());
        EXPECT_GE(dialog.cmbUserID->findText(user), 0) << "offered";
        // Each user gets a new dialog, so a Modal of 1 cannot be left over from the login before.
        frmLogin login;
        Type(login, user, QString());
        login.cmdOK_Click();
        EXPECT_EQ(login.Modal, 1);
    }
    EXPECT_EQ(ui.ScriptProblems(), "");
}

TEST_P(frmLoginTest, ALockedSetAdmitsOnlyUsersWithTheLockRight) {
    // The template's lock role; a second role of the same code would leave
    // it to the engine's row order which of the two the check reads.
    const int role = Scalar(QStringLiteral("Select ID From Sys_Roles Where Code='1906'")).toInt();
    Exec(QStringLiteral("Insert Into Sys_Users (Name, Pwd, ParentID) Values ('Keeper', '', 1)"));
    const int keeper = Scalar(QStringLiteral("Select ID From Sys_Users Where Name='Keeper'")).toInt();
    // Gives Keeper an entry for the lock role. The test adds none for Admin, and the two logins
    // below part on that.
    Exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, 'AXXXXXXXXXXXXXX')"),
         {keeper, role});
    // Locks the set before the dialog is made. Both users have an empty password, so the outcome
    // depends on the right and not on the password.
    mdlSystem::SaveParmValue(QStringLiteral("SysLock"), QStringLiteral("1"));

    frmLogin dialog;
    ui.AnswerMsgBox(platform::ui::vbOK);
    Type(dialog, QStringLiteral("Admin"), QString());
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.Modal, 0);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, QStringLiteral("当前帐套已经锁定，只有具有系统锁定功能的用户才能进入帐套！"));

    // Uses the same dialog after the refusal. No answer is queued this time, because Keeper must
    // get in without a message box.
    Type(dialog, QStringLiteral("Keeper"), QString());
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.Modal, 1);
    EXPECT_EQ(ui.ScriptProblems(), "");
}

// Runs each test of this fixture twice, with parameter 0 and with 1, and takes the suffix of the
// test name from EngineName. A TEST_P added above is included without a change here.
INSTANTIATE_TEST_SUITE_P(Engines, frmLoginTest, ::testing::Values(0, 1), EngineName);

} // namespace
