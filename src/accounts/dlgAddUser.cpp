/*
 * Asks for a name and a password typed twice, and adds the account under the parent given to Init.
 * Init has to run before OK is clicked, or the parent stays 0. The OK handler checks the name,
 * compares the passwords and then adds; a failure at one of these steps shows a message and leaves
 * the dialog open.
 */
#include "dlgAddUser.h"

#include "AccountDialogLayout.h"
#include "security/UserAccounts.h"

#include "core/FormPlacement.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "platform/ui/Dialogs.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A name that cannot be looked up counts as taken: nothing is added then.
bool NameTaken(platform::db::DbGate11& db, const QString& name) {
    try {
        return security::FindUserID(db, name) != 0;
    } catch (...) {
        mdlFile::WriteErrorLog("dlgAddUser.", QStringLiteral("cmdOk_Click"), QStringLiteral("Sys_Users"));
        return true;
    }
}

} // namespace

dlgAddUser::dlgAddUser(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgAddUser"));
    setWindowTitle(QStringLiteral("增加用户"));
    const security::AccountDialogParts parts = security::BuildAccountDialog(
        *this,
        {{QStringLiteral("txtUserName"), QStringLiteral("用 户 名")},
         {QStringLiteral("txtPwdNew"), QStringLiteral("密    码")},
         {QStringLiteral("txtPwdCheck"), QStringLiteral("确认密码")}},
        {false, true, true});
    // The indexes follow the field list above: 0 name, 1 password, 2 confirmation.
    txtUserName = parts.boxes[0];
    txtPwdNew = parts.boxes[1];
    txtPwdCheck = parts.boxes[2];
    cmdOk = parts.ok;
    cmdCancel = parts.cancel;
    connect(cmdOk, &QPushButton::clicked, this, &dlgAddUser::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgAddUser::cmdCancel_Click);
}

void dlgAddUser::Init(long lParentID) { mlngParentID = lParentID; }

void dlgAddUser::showEvent(QShowEvent* event) {
    Form_Load();
    QDialog::showEvent(event);
}

void dlgAddUser::closeEvent(QCloseEvent* event) {
    mdlReg::SaveFormPos(*this);
    QDialog::closeEvent(event);
}

void dlgAddUser::Form_Load() {
    // Each showing starts as cancelled, so leaving by the window's close button also gives the
    // caller 2.
    ModalResult = 2;
    mdlReg::LoadFormPos(*this);
}

void dlgAddUser::cmdOk_Click() {
    using platform::ui::MsgBox;
    const QString name = txtUserName->text().trimmed();
    platform::db::DbGate11* db = core::gDbAdo.get();
    // A missing connection takes the same way out as a taken name, so db is not null from here on.
    if (!db || NameTaken(*db, name)) {
        MsgBox(QStringLiteral("用户名") + name + QStringLiteral("已经存在，请重新输入！"), platform::ui::vbExclamation);
        txtUserName->setFocus();
        return;
    }
    // Trimmed in the boxes themselves, so that the comparison and the stored password use the same
    // text: "ab " and "ab" match.
    txtPwdNew->setText(txtPwdNew->text().trimmed());
    txtPwdCheck->setText(txtPwdCheck->text().trimmed());
    if (txtPwdNew->text() != txtPwdCheck->text()) {
        MsgBox(QStringLiteral("校验密码必须和新密码一致！"), platform::ui::vbInformation);
        txtPwdCheck->setFocus();
        return;
    }
    const security::AddedAccount added = security::AddUserAccount(*db, name, txtPwdNew->text(), mlngParentID);
    // The add can still find the name taken although the check above found it free, for instance
    // when another client added it in between.
    if (added.result == security::AccountResult::NameExists) {
        MsgBox(QStringLiteral("用户名") + name + QStringLiteral("已经存在，请重新输入！"), platform::ui::vbExclamation);
        txtUserName->setFocus();
        return;
    }
    if (added.result != security::AccountResult::Done) {
        MsgBox(QStringLiteral("增加用户") + name + QStringLiteral("失败！"), platform::ui::vbExclamation);
        return;
    }
    // The results are set only after a successful add, and before accept() lets a modal caller go
    // on and read them.
    mstrUserName = name;
    mlngUserID = added.userID;
    ModalResult = 1;
    mdlReg::SaveFormPos(*this);
    accept();
}

void dlgAddUser::cmdCancel_Click() {
    ModalResult = 2;
    mdlReg::SaveFormPos(*this);
    reject();
}
