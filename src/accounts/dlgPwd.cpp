/*
 * Runs the password change for one account, named by the caller through Init before the dialog is
 * shown. Each show passes through Form_Load, which clears the result and sets up the title and the
 * administrator note. The OK handler then works in a fixed order: find the account, check the old
 * password, compare the two new entries, store. Each failed step returns with the dialog still
 * open, and ModalResult becomes 1 only after the store reports Done.
 */
#include "dlgPwd.h"

#include "AccountDialogLayout.h"
#include "security/PasswordHash.h"
#include "security/UserAccounts.h"

#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

dlgPwd::dlgPwd(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgPwd"));
    setWindowTitle(QStringLiteral("修改密码"));
    const security::AccountDialogParts parts = security::BuildAccountDialog(
        *this,
        {{QStringLiteral("txtPwdOld"), QStringLiteral("原  密  码")},
         {QStringLiteral("txtPwdNew"), QStringLiteral("新  密  码")},
         {QStringLiteral("txtPwdCheck"), QStringLiteral("确认新密码")}},
        {true, true, true});
    // The boxes come back in the order of the captions given above, so a caption moved there needs
    // its index moved here too.
    txtPwdOld = parts.boxes[0];
    txtPwdNew = parts.boxes[1];
    txtPwdCheck = parts.boxes[2];
    lblNote = new QLabel(QStringLiteral("原密码为当前用户登陆密码，如果输入的新密码为空，则表示取消密码"), this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote2 = new QLabel(QStringLiteral("对于具有用户设置管理员权限的无需输入原密码"), this);
    lblNote2->setObjectName(QStringLiteral("lblNote2"));
    for (QLabel* note : {lblNote, lblNote2}) {
        note->setStyleSheet(QStringLiteral("color: red"));
        note->setWordWrap(true);
        parts.notes->addWidget(note);
    }
    cmdOk = parts.ok;
    cmdCancel = parts.cancel;
    connect(cmdOk, &QPushButton::clicked, this, &dlgPwd::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgPwd::cmdCancel_Click);
}

// Keeps the bare pointer without owning it, so the connection has to outlive the dialog. With a
// null one the OK button does nothing.
void dlgPwd::Init(platform::db::DbGate11* db, const QString& strUsrName, long lPermType) {
    mDbAdo = db;
    mstrUserName = strUsrName;
    mlngPermType = lPermType;
}

void dlgPwd::showEvent(QShowEvent* event) {
    Form_Load();
    QDialog::showEvent(event);
}

void dlgPwd::Form_Load() {
    // Reset at each show, so a dialog used twice does not report the success of its first use.
    ModalResult = 0;
    setWindowTitle(QStringLiteral("修改密码") + mstrUserName);
    lblNote2->setVisible(mlngPermType == 1);
}

void dlgPwd::cmdOk_Click() {
    using platform::ui::MsgBox;
    if (!mDbAdo)
        return;
    try {
        const long userID = security::FindUserID(*mDbAdo, mstrUserName);
        // 0 is the answer for a name without an account.
        if (userID == 0) {
            MsgBox(QStringLiteral("用户[") + mstrUserName + QStringLiteral("]不存在，不能修改密码！"),
                   platform::ui::vbExclamation);
            return;
        }
        const platform::db::RecordsetPtr rs = mDbAdo->OpenRsParams(
            QStringLiteral("Select Pwd From Sys_Users Where ID =?"), {static_cast<int>(userID)});
        // The order of the tests matters: the value is read only when a row was found, and a
        // missing row counts as a wrong old password.
        const bool oldAccepted =
            rs && !rs->Eof() && security::VerifyPassword(rs->Value(0), txtPwdOld->text().trimmed()).accepted;
        // Only type 0 depends on the old password; for another type the result above is ignored.
        if (mlngPermType == 0 && !oldAccepted) {
            MsgBox(QStringLiteral("原密码不正确！"), platform::ui::vbExclamation);
            return;
        }
        // Both entries are trimmed before the comparison, so " abc" and "abc" agree and "abc" is
        // stored. Two empty entries agree as well and pass on an empty password.
        const QString newPassword = txtPwdNew->text().trimmed();
        if (newPassword != txtPwdCheck->text().trimmed()) {
            MsgBox(QStringLiteral("校验密码必须和新密码一致！"), platform::ui::vbExclamation);
            txtPwdCheck->setFocus();
            return;
        }
        // A change that could not be stored ends here quietly: the dialog
        // stays open and the password as it was.
        if (security::ChangePassword(*mDbAdo, userID, false, QString(), newPassword) !=
            security::AccountResult::Done)
            return;
        // Set before accept(), so whoever reacts to the dialog finishing already reads 1.
        ModalResult = 1;
        accept();
        MsgBox(QStringLiteral("修改密码成功！"), platform::ui::vbInformation);
    } catch (...) {
    }
}

void dlgPwd::cmdCancel_Click() { reject(); }
