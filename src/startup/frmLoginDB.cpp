/*
 * Lets the user edit, test and save the server connection settings. Init fills the four boxes from
 * an existing connection, and SaveDBSet writes their trimmed texts to the system INI and then has
 * the connection settings read again. OK and Apply both go through SaveDBSet, but only OK sets
 * Modal and closes. The test works on a connection of its own and saves nothing.
 */
#include "frmLoginDB.h"

#include "ManagementDatabaseCreation.h"

#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/PasswordText.h"
#include "core/SysIni.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Word wrap lets the long notes break into lines instead of stretching the dialog to their full
// width. The label belongs to parent, which deletes it.
QLabel* BlueNote(const QString& objectName, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: blue"));
    return label;
}

QLineEdit* NamedEdit(const QString& objectName, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    return edit;
}

QPushButton* NamedButton(const QString& objectName, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    return button;
}

} // namespace

// The QDialog base is built before the members, so this can already serve as their parent. Members
// are initialised in the order the class declares them, and that order is also the default Tab
// order: the four boxes, then test, OK, Cancel and Apply.
frmLoginDB::frmLoginDB(QWidget* parent)
    : QDialog(parent), txtServer(NamedEdit(QStringLiteral("txtServer"), this)),
      txtUserName(NamedEdit(QStringLiteral("txtUserName"), this)), txtPwd(NamedEdit(QStringLiteral("txtPwd"), this)),
      txtDBName(NamedEdit(QStringLiteral("txtDBName"), this)),
      cmdTest(NamedButton(QStringLiteral("cmdTest"), QStringLiteral("测试连接"), this)),
      cmdOK(NamedButton(QStringLiteral("cmdOK"), QStringLiteral("确  定"), this)),
      cmdCancel(NamedButton(QStringLiteral("cmdCancel"), QStringLiteral("取  消"), this)),
      cmdApply(NamedButton(QStringLiteral("cmdApply"), QStringLiteral("应用(&A)"), this)) {
    setObjectName(QStringLiteral("frmLoginDB"));
    setWindowTitle(QStringLiteral("数据库连接设置"));
    // Takes only the "?" button off the title bar and keeps the other window flags.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    txtPwd->setEchoMode(QLineEdit::Password);

    auto* frame = new QGroupBox(QStringLiteral("数据库连接设置"), this);
    auto* fields = new QFormLayout(frame);
    fields->addRow(QStringLiteral("数据库服务器:"), txtServer);
    fields->addRow(QStringLiteral("用户名："), txtUserName);
    fields->addRow(QStringLiteral("密码："), txtPwd);
    fields->addRow(QStringLiteral("数据库："), txtDBName);
    fields->addRow(QString(), cmdTest);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdApply);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BlueNote(QStringLiteral("lblMsg"),
                               QStringLiteral("说明：数据库服务器填写那台安装PostgreSQL的机器的机器名称 或者IP地址 "
                                              "用户名和密码填写登陆那台安装PostgreSQL机器登陆 PostgreSQL的用户名及密码    "),
                               this));
    layout->addWidget(BlueNote(QStringLiteral("Label2"),
                               QStringLiteral("数据库是缺省的工程项目库名称，建议不要随便修改，按缺省即可"), this));
    layout->addWidget(frame);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmLoginDB::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLoginDB::cmdCancel_Click);
    connect(cmdApply, &QPushButton::clicked, this, &frmLoginDB::cmdApply_Click);
    connect(cmdTest, &QPushButton::clicked, this, &frmLoginDB::cmdTest_Click);
    mdlReg::LoadFormPos(*this);
}

frmLoginDB::~frmLoginDB() = default;

// Copies the texts out of db, so later edits in the boxes do not reach that connection. Without
// this call the boxes start empty.
void frmLoginDB::Init(const platform::db::DbGate11& db) {
    txtUserName->setText(db.UserID);
    txtPwd->setText(db.Password);
    txtServer->setText(db.DataSource);
    txtDBName->setText(db.DBName);
}

QString frmLoginDB::ServerText() const { return txtServer->text().trimmed(); }
QString frmLoginDB::UserText() const { return txtUserName->text().trimmed(); }
// Outer blanks are not part of the saved password: " a b " gives "a b".
QString frmLoginDB::PasswordText() const { return txtPwd->text().trimmed(); }
QString frmLoginDB::DBNameText() const { return txtDBName->text().trimmed(); }

// The four values are written first, because InitDBSetInfo reads the settings back. If that
// reading throws, the error is logged, the written values stay in the INI and the caller carries
// on normally.
void frmLoginDB::SaveDBSet() {
    const QString section = QStringLiteral("DBSet");
    clsIniFile& ini = core::SysIniFile();
    ini.WriteString(section, QStringLiteral("DBSource"), ServerText());
    ini.WriteString(section, QStringLiteral("DBUser"), UserText());
    // The INI receives the text made by EncodePwd, not the password as typed.
    ini.WriteString(section, QStringLiteral("DBPwd"), mdlString::EncodePwd(PasswordText()));
    ini.WriteString(section, QStringLiteral("DBProj"), DBNameText());
    try {
        mdlSystem::InitDBSetInfo();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("SaveDBSet"), QString(), core::CurrentError().Description);
    }
}

// Closes with Modal 1 even when the settings could not be read again, since SaveDBSet keeps that
// error to itself and the log.
void frmLoginDB::cmdOK_Click() {
    Modal = 1;
    SaveDBSet();
    accept();
}

// Discards only what is still in the boxes; settings saved earlier with Apply stay in the INI.
void frmLoginDB::cmdCancel_Click() {
    Modal = 2;
    reject();
}

// Leaves Modal alone, so a dialog closed by its title bar after Apply still reports 0 although
// settings were saved.
void frmLoginDB::cmdApply_Click() { SaveDBSet(); }

// Tells three cases apart: the server cannot be opened, the server and database are both there, or
// the server answers but the named database is missing.
void frmLoginDB::cmdTest_Click() {
    // A local connection, so testing does not disturb the one the program is using.
    platform::db::DbGate11 probe;
    probe.DBType = 1;
    probe.Password = txtPwd->text();
    probe.UserID = UserText();
    probe.DataSource = txtServer->text();
    // Opens "master" rather than the database in the box; otherwise a missing project database
    // would look the same as an unreachable server. IsDBExist then asks for the named one.
    probe.DBName = QStringLiteral("master");
    if (!probe.OpenDB()) {
        platform::ui::MsgBox(QStringLiteral("连接服务器错误，请确定PostgreSQL服务器是否开启以及网络连接是否正确!错误信息：") +
                                 probe.ErrorText(),
                             platform::ui::vbExclamation);
    } else if (probe.IsDBExist(DBNameText())) {
        platform::ui::MsgBox(QStringLiteral("连接服务器和数据库成功!"), platform::ui::vbInformation);
    } else {
        platform::ui::MsgBox(startup::MissingProjectDatabaseMessage(txtDBName->text()),
                             platform::ui::vbInformation);
    }
    probe.CloseDB();
}
