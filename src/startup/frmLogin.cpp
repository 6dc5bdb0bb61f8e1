/*
 * Runs the login dialog: it fills the user list from the open account set or from saved history,
 * checks the name and password at OK, and leaves the outcome in Modal and the user fields.
 * Form_Load sets the starting state and done calls Form_Unload; mLoaded pairs the two, so a dialog
 * shown again starts afresh. A remembered login is held as a pair, mRemembered and
 * mRememberedUser, while the password box shows only a mask. OK uses that pair when
 * UsesRememberedLogin agrees and otherwise checks the box's text as a password.
 */
#include "frmLogin.h"

#include "LoginRecord.h"
#include "UserLogin.h"
#include "controls/ComboLists.h"
#include "controls/ControlUtilities.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/RunGlobals.h"
#include "core/SqlLookupSupport.h"
#include "core/SysIni.h"
#include "core/Numbers.h"
#include "core/mdlReg.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"
#include "security/RememberedLogin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// QLineEdit also cuts text set by code to this length, so the 8-character mask has to fit: a
// shortened one would no longer equal kRememberedMask in UsesRememberedLogin.
constexpr int kMaxPasswordLength = 20;
// What the password box shows for a remembered login: the password itself
// is not known to the dialog.
constexpr char kRememberedMask[] = "********";

// Every remembered value is named after the person logged on to the PC.
QString RememberedName(const char* name) { return core::gWinUserName + QString::fromLatin1(name); }

// The user name, the branch and the check boxes are user options like any other.
QVariant Option(const char* name, const QVariant& defaultValue) {
    return mdlReg::GetRegSetting(RememberedName(name), defaultValue);
}

void SetOption(const char* name, const QVariant& value) { mdlReg::SaveRegSetting(RememberedName(name), value); }

// A remembered login lives in the per-user registry only, never in the
// configuration INI beside the program that every user shares.
QVariant Remembered(const QString& valueName, const QVariant& defaultValue) {
    return mdlReg::GetKeyValue(mdlReg::RegRoot::CurrentUser, mdlReg::RegKeySetting(), valueName, defaultValue, true);
}

void Remember(const QString& valueName, const QVariant& value) {
    mdlReg::SetKeyValue(mdlReg::RegRoot::CurrentUser, mdlReg::RegKeySetting(), valueName, value, true);
}

// Keeps a separate value for each login name: with gWinUserName "li" and the user " Admin " the
// result is "liUserPwdAdmin". Trimming makes the name read by ShowRememberedPassword match the one
// written at OK.
QString PasswordValueName(const QString& userName) { return RememberedName("UserPwd") + userName.trimmed(); }

int CheckValue(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

} // namespace

// The controls must exist before Form_Load fills them. Loading here already sets mLoaded, so the
// first showEvent does not load a second time.
frmLogin::frmLogin(QWidget* parent) : QDialog(parent) {
    BuildControls();
    Form_Load();
}

frmLogin::~frmLogin() = default;

void frmLogin::BuildControls() {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("登录"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* imgBanner = new QLabel(this);
    imgBanner->setObjectName(QStringLiteral("imgBanner"));
    lblNote = new QLabel(QStringLiteral("请输入用户名和密码，第一次登录用户名Admin，密码为空"), this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblBranch = new QLabel(QStringLiteral("分支机构："), this);
    lblBranch->setObjectName(QStringLiteral("lblBranch"));
    cmbBranch = new QComboBox(this);
    cmbBranch->setObjectName(QStringLiteral("cmbBranch"));
    cmbBranch->setEditable(true);
    auto* lblUserID = new QLabel(QStringLiteral("用户名："), this);
    lblUserID->setObjectName(QStringLiteral("lblUserID"));
    cmbUserID = new QComboBox(this);
    cmbUserID->setObjectName(QStringLiteral("cmbUserID"));
    cmbUserID->setEditable(true);
    // Enter in the edit field adds no entry by itself; typed names go into the list through
    // cmbUserID_Validate.
    cmbUserID->setInsertPolicy(QComboBox::NoInsert);
    auto* lblPwd = new QLabel(QStringLiteral("密  码："), this);
    lblPwd->setObjectName(QStringLiteral("lblPwd"));
    txtPwd = new QLineEdit(this);
    txtPwd->setObjectName(QStringLiteral("txtPwd"));
    txtPwd->setEchoMode(QLineEdit::Password);
    txtPwd->setMaxLength(kMaxPasswordLength);
    chkIsSave = new QCheckBox(QStringLiteral("记住密码"), this);
    chkIsSave->setObjectName(QStringLiteral("chkIsSave"));
    chkLoadDB = new QCheckBox(QStringLiteral("从帐套中读用户名"), this);
    chkLoadDB->setObjectName(QStringLiteral("chkLoadDB"));
    cmdOK = new QPushButton(QStringLiteral("确定(&Y)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdHelp = new QPushButton(QStringLiteral("帮助(&H)"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    // Without autoDefault, Enter still presses cmdOK while one of these two buttons has the focus.
    cmdHelp->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->addWidget(lblBranch, 0, 0);
    fields->addWidget(cmbBranch, 0, 1);
    fields->addWidget(lblUserID, 1, 0);
    fields->addWidget(cmbUserID, 1, 1);
    fields->addWidget(lblPwd, 2, 0);
    fields->addWidget(txtPwd, 2, 1);
    auto* checks = new QHBoxLayout;
    checks->addWidget(chkIsSave);
    checks->addWidget(chkLoadDB);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(imgBanner);
    layout->addWidget(lblNote);
    layout->addLayout(fields);
    layout->addLayout(checks);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
    connect(chkLoadDB, &QCheckBox::clicked, this, &frmLogin::chkLoadDB_Click);
    // activated fires only for a choice made by the user, not for setEditText or setCurrentIndex,
    // so code that changes the name has to call ShowRememberedPassword itself where it wants the
    // mask updated.
    connect(cmbUserID, &QComboBox::activated, this, &frmLogin::cmbUserID_Click);
    connect(cmbUserID->lineEdit(), &QLineEdit::editingFinished, this, &frmLogin::cmbUserID_Validate);
    // A password typed by the user replaces the remembered login.
    connect(txtPwd, &QLineEdit::textEdited, this, [this] { mRemembered.clear(); });
}

// Resets the result fields first, then restores the options. The list is filled before the name is
// set, and both the name and chkIsSave are set before ShowRememberedPassword, which reads them.
void frmLogin::Form_Load() {
    mLoading = true;
    Modal = 0;
    mstrUserName.clear();
    mstrUserPwd.clear();
    mlngLoginID.clear();
    cmbUserID->clear();
    txtPwd->clear();
    // With no saved option the default 1 ticks the box, so names come from the account set.
    // setChecked does not emit clicked, so chkLoadDB_Click does not run here.
    chkLoadDB->setChecked(core::IntegerOf(Option("chkLoadDB", 1)) != 0);
    lblBranch->hide();
    cmbBranch->hide();
    if (chkLoadDB->isChecked()) {
        AddUsersFromAccountSet();
        if (cmbUserID->count() == 0 && core::gDbAdo)
            core::gDbAdo->ExecSql(QStringLiteral("alter table Sys_Users add IsGroup int Default(0)"), 600);
    } else {
        mdlReg::LoadCmbHistory(*this, *cmbUserID);
    }
    // Comes after the list is filled, because the first item added to an empty combo box becomes
    // current and would replace the edit text.
    cmbUserID->setEditText(Option("UserName", QStringLiteral("Admin")).toString());
    chkIsSave->setChecked(core::IntegerOf(Option("IsSave", 1)) != 0);
    cmbBranch->setEditText(Option("Branch", QStringLiteral("总部")).toString());
    ShowRememberedPassword();
    mLoading = false;
    mLoaded = true;
}

// Saves the source of the user list however the dialog is closed, even by Cancel; the user name
// and IsSave are saved only after an accepted login.
void frmLogin::Form_Unload() {
    SetOption("chkLoadDB", CheckValue(chkLoadDB));
    mLoaded = false;
}

// Without an open account set the list is left as it is.
void frmLogin::AddUsersFromAccountSet() {
    if (!core::gDbAdo)
        return;
    // Every name of the account set; a group's name among them is refused at OK.
    QString noRestoreKey;
    mdlControl::LoadComboListBySql(cmbUserID, core::gDbAdo.get(),
                                   QStringLiteral("Select * From Sys_Users Where 1=1  Order By OrderNo"),
                                   QStringLiteral("Name"), noRestoreKey, false);
}

// Looks up the remembered login of the name now shown and, if it is a valid one, puts the mask in
// the box. mRemembered is cleared first, so an early return leaves nothing that OK could log in
// with.
void frmLogin::ShowRememberedPassword() {
    mRemembered.clear();
    if (!chkIsSave->isChecked())
        return;
    const QString userName = cmbUserID->currentText().trimmed();
    const QString remembered = Remembered(PasswordValueName(userName), QString()).toString();
    // Older values of the store (a reversible password text) are never read back.
    if (!security::IsRememberedLogin(remembered)) {
        // Removes a mask, or a typed password, that belonged to the name shown before.
        txtPwd->clear();
        return;
    }
    // setText does not emit textEdited, so showing the mask does not trigger the handler that
    // clears mRemembered.
    txtPwd->setText(QString::fromLatin1(kRememberedMask));
    mRemembered = remembered;
    mRememberedUser = userName;
}

// The name must match as well as the mask: if the mask was shown for "Admin" and the name is then
// changed to "Li", the answer is false and OK checks the box's text as a password for "Li". The
// caller passes the trimmed name, as mRememberedUser is trimmed too.
bool frmLogin::UsesRememberedLogin(const QString& userName) const {
    return !mRemembered.isEmpty() && userName == mRememberedUser &&
           txtPwd->text() == QLatin1String(kRememberedMask);
}

// Refills the list from the other source at once. The choice itself is saved only in Form_Unload.
void frmLogin::chkLoadDB_Click() {
    if (mLoading)
        return;
    if (chkLoadDB->isChecked()) {
        platform::ui::WaitCursor wait;
        AddUsersFromAccountSet();
    } else {
        cmbUserID->clear();
        mdlReg::LoadCmbHistory(*this, *cmbUserID);
    }
    // Refilling can change the edit text, so the saved name is put back; a name typed since then
    // but not yet used to log in is replaced.
    cmbUserID->setEditText(Option("UserName", QStringLiteral("Admin")).toString());
}

void frmLogin::cmbUserID_Click() { ShowRememberedPassword(); }

// Runs when editing of the name ends. The index returned by AddToComboBoxList becomes the current
// one, and empty text is skipped so that it makes no entry.
void frmLogin::cmbUserID_Validate() {
    const QString text = cmbUserID->currentText();
    if (!text.isEmpty())
        cmbUserID->setCurrentIndex(mdlControl::AddToComboBoxList(cmbUserID, text));
}

// Checks the login and either closes the dialog as accepted or says why not. Each refusal returns
// before Modal and the user fields are set, so the dialog stays open for another try. An exception
// is logged and not passed on.
void frmLogin::cmdOK_Click() {
    const QString typedName = cmbUserID->currentText();
    const QString userName = typedName.trimmed();
    const bool remembered = UsesRememberedLogin(userName);
    // For a remembered login the box holds only the mask, so the password stays empty. A typed
    // password loses its outer blanks: " ab " is checked as "ab".
    const QString password = remembered ? QString() : txtPwd->text().trimmed();
    try {
        const startup::LoginAttempt attempt = remembered ? startup::CheckRememberedLogin(userName, mRemembered)
                                                         : startup::CheckLogin(userName, password);
        switch (attempt.outcome) {
        case startup::LoginVerdict::NoUserTable:
            platform::ui::MsgBox(QStringLiteral("目标数据库") + core::gDBSource +
                                     QStringLiteral("不可能不是一个正确的数据库！请连写管理员！"),
                                 platform::ui::vbExclamation);
            return;
        case startup::LoginVerdict::UnknownUser:
            platform::ui::MsgBox(QStringLiteral("用户") + userName + QStringLiteral("不存在！请重新输入"),
                                 platform::ui::vbExclamation);
            return;
        case startup::LoginVerdict::GroupName:
            platform::ui::MsgBox(QStringLiteral("用户分组") + userName + QStringLiteral("不能登录！请用该分组中的用户名登录"),
                                 platform::ui::vbExclamation);
            return;
        case startup::LoginVerdict::WrongPassword:
            platform::ui::MsgBox(QStringLiteral("用户") + userName + QStringLiteral("不存在或者密码错误！请重新输入"),
                                 platform::ui::vbExclamation);
            return;
        case startup::LoginVerdict::AccountSetLocked:
            platform::ui::MsgBox(QStringLiteral("当前帐套已经锁定，只有具有系统锁定功能的用户才能进入帐套！"),
                                 platform::ui::vbExclamation);
            return;
        case startup::LoginVerdict::Accepted:
            break;
        }
        // From here on the login is accepted. The fields are filled before accept, since the
        // caller reads them once the dialog has closed.
        mstrUserName = userName;
        mstrUserPwd = password;
        mlngLoginID = QString::number(attempt.userID);
        startup::gBranch = cmbBranch->currentText().trimmed();
        Modal = 1;
        mdlSystem::UpdateLoginState(userName, 1);
        // Saves the name as typed, blanks included, while the login check and the remembered value
        // use the trimmed name.
        SetOption("UserName", typedName);
        SetOption("IsSave", CheckValue(chkIsSave));
        // Never the password: a remembered login that only this account set's
        // stored password value can confirm.
        Remember(PasswordValueName(userName), chkIsSave->isChecked() ? startup::RememberLogin(userName) : QString());
        accept();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("cmdOK_Click"), QStringLiteral("Select * From Sys_Users Where Name =?"));
    }
}

void frmLogin::cmdCancel_Click() {
    // Set before reject so that the caller can tell Cancel from the title bar, which closes
    // without passing here and leaves Modal at 0.
    Modal = 2;
    reject();
}

// accept, reject and the title bar all end here, which makes it the one place to save on closing.
// The mLoaded test keeps Form_Unload to one run per load.
void frmLogin::done(int result) {
    if (mLoaded)
        Form_Unload();
    QDialog::done(result);
}

// Reloads a dialog that is shown again: closing it cleared mLoaded, so Modal returns to 0 and the
// old user fields are emptied before it appears.
void frmLogin::showEvent(QShowEvent* event) {
    if (!mLoaded)
        Form_Load();
    QDialog::showEvent(event);
}

void frmLogin::keyPressEvent(QKeyEvent* event) {
    // Esc presses the help button, which does nothing: the login is left
    // only by OK, Cancel or the title bar.
    if (event->key() == Qt::Key_Escape) {
        cmdHelp->click();
        // Returning here keeps the key from QDialog, which would reject the dialog on Esc.
        return;
    }
    QDialog::keyPressEvent(event);
}
