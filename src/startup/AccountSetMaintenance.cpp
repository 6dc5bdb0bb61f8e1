/*
 * Creates, imports and deletes account sets, as server databases when core::gDBType is 1 and as
 * files otherwise. The two public methods check the management connection, pick the mode's routine
 * and catch what it throws. Creation and import settle a name, put the file or database in place
 * and end in Register, which writes the grid row and the DBList record. Deletion points the shared
 * source and name at the set, connects, leads the user through backup, confirmation and login, and
 * only then drops it.
 */
#include "AccountSetMaintenance.h"

#include "AccountSetConnection.h"
#include "AccountSetNames.h"
#include "AccountSetProposal.h"
#include "DataFolder.h"
#include "NewAccountSetData.h"
#include "UserLogin.h"
#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/Edition.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/RunGlobals.h"
#include "core/SysIni.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"
#include "security/UserPermissions.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <utility>

namespace startup {

namespace {

using namespace platform::ui;
using platform::db::DbGate11;

const QString kCR = QStringLiteral("\r");
// These are the chooser's own operations: their error lines name the window.
const core::ErrOwner kChooser = core::ErrOwner::Object(QStringLiteral("dlgWzdFile"));

QString ExistsMessage(const QString& what) { return QStringLiteral("帐套") + what + QStringLiteral(" 已经存在,请核对后重新输入!"); }

// The host of a data source written "host", "host,port" or "host:port".
QString HostOf(const QString& dataSource) {
    // Cuts at the first comma or colon: "db1, 5000" gives "db1". With neither, the whole trimmed
    // text is the host.
    QString host = dataSource.trimmed();
    const qsizetype cut = host.indexOf(QRegularExpression(QStringLiteral("[,:]")));
    return cut >= 0 ? host.left(cut).trimmed() : host;
}

QString Now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Both public methods return early when gDbMng is null, so the private ones can dereference it
// unchecked.
DbGate11& Mng() { return *core::gDbMng; }

} // namespace

AccountSetMaintenance::AccountSetMaintenance(AccountSetRows& rows, AccountSetServices services, QString caption,
                                             QString templateFile)
    : mRows(rows), mServices(std::move(services)), mCaption(std::move(caption)), mTemplateFile(std::move(templateFile)) {}

// A failure caught here is logged without a message to the user. Operations other than Add and
// Delete do nothing.
void AccountSetMaintenance::ProcAddDelFile(shell::RecordOperation lngOper) {
    try {
        if (!core::gDbMng)
            return;
        if (lngOper == shell::RecordOperation::Add)
            core::gDBType == 1 ? CreateServerSet() : CreateFileSet();
        else if (lngOper == shell::RecordOperation::Delete)
            DeleteCurrent();
    } catch (...) {
        mdlFile::WriteErrorLog(kChooser, QStringLiteral("ProcAddDelFile"), QString(), core::CurrentError().Description);
    }
}

void AccountSetMaintenance::ProcImportDB() {
    try {
        if (!core::gDbMng)
            return;
        core::gDBType == 1 ? ImportBackup() : ImportFile();
    } catch (...) {
        // Import, unlike adding and deleting, also shows a caught error to the user.
        MsgBox(QStringLiteral("导入数据库失败 失败原因[") + core::CurrentError().Description + QStringLiteral("]"),
               vbExclamation);
        mdlFile::WriteErrorLog(kChooser, QStringLiteral("ProcImportDB"), QString(), core::CurrentError().Description);
    }
}

bool AccountSetMaintenance::TemplateExists() const {
    if (QFileInfo::exists(mTemplateFile))
        return true;
    MsgBox(QStringLiteral("模板文件[") + mTemplateFile +
               QStringLiteral("]不存在!请确认该文件是否存在，或者从其他地方拷贝一个相同的文件到对应的目录之后再运行！"),
           vbExclamation);
    return false;
}

// For server database names, which DropAccountSet later places in SQL text as they are.
bool AccountSetMaintenance::AcceptName(const QString& name) const {
    if (IsSafeDatabaseName(name))
        return true;
    MsgBox(UnsafeDatabaseNameMessage(name), vbExclamation);
    return false;
}

// For stand-alone names, which become part of a path through AccountSetFilePath.
bool AccountSetMaintenance::AcceptFileName(const QString& name) const {
    if (IsSafeFileBaseName(name))
        return true;
    MsgBox(UnsafeFileBaseNameMessage(name), vbExclamation);
    return false;
}

// Creation and deletion on the server read and write the server's own disk,
// so they run only on the server machine. An address that does not resolve
// counts as this machine where emptyIsLocal says so.
bool AccountSetMaintenance::RunsOnServerMachine(const QString& refusal, bool emptyIsLocal) const {
    // Only the host part is resolved, then compared with the loopback address and gLocalIP.
    // Creation passes emptyIsLocal true, so an unresolved host or "." is let through; deletion
    // passes false and refuses both. The flag also picks the closing words of the message, so a
    // caller for a third operation would need wording of its own.
    const QString server = mServices.resolveAddress(HostOf(core::gDBSource)).trimmed();
    if (server == QLatin1String("127.0.0.1") || server == core::gLocalIP ||
        (emptyIsLocal && (server.isEmpty() || server == QLatin1String("."))))
        return true;
    MsgBox(refusal + kCR + QStringLiteral("服务器IP [") + server + QStringLiteral("],本机IP[") + core::gLocalIP +
               QStringLiteral("],请到服务器上去执行") +
               (emptyIsLocal ? QStringLiteral("创建帐套操作！") : QStringLiteral("删除帐套操作！")),
           vbExclamation);
    return false;
}

void AccountSetMaintenance::Register(const QString& name, const QString& displayName, const QString& source) {
    // Taken once, so the grid row and the DBList record carry the same time.
    const QString created = Now();
    mRows.InsertRowAfterCurrent({{QStringLiteral("ChineseName"), displayName},
                                 {QStringLiteral("DBName"), name},
                                 {QStringLiteral("DBSource"), source},
                                 {QStringLiteral("CreateTime"), created}});
    // The condition matches no row: the recordset serves only for AddNew, without reading the
    // list.
    auto rs = Mng().OpenRs(QStringLiteral("Select * From DBList Where 1=-1"));
    if (!rs)
        return;
    rs->AddNew();
    rs->SetValue(QStringLiteral("DBName"), name);
    rs->SetValue(QStringLiteral("ChineseName"), displayName);
    rs->SetValue(QStringLiteral("DBSource"), source);
    // Parsed back with the format Now() writes; the two have to stay alike, or the date becomes
    // invalid.
    rs->SetValue(QStringLiteral("CreateTime"), QDateTime::fromString(created, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    rs->Update();
}

void AccountSetMaintenance::CreateFileSet() {
    if (!TemplateExists())
        return;
    const QString proposal = ProposeAccountSetName(Mng(), ProposalKind::FileCreation);
    QString name, displayName;
    // A cancelled dialog and an empty name both end the creation before anything is written.
    if (!mServices.askCodeAndName(QStringLiteral("新建") + mCaption, proposal, name, displayName) || name.isEmpty())
        return;
    if (!AcceptFileName(name))
        return;
    const QString path = AccountSetFilePath(name);
    // QFile::copy does not overwrite, but it would report the clash as a failed copy; testing
    // first gives the user the real reason.
    if (QFileInfo::exists(path)) {
        MsgBox(ExistsMessage(path), vbExclamation);
        return;
    }
    if (!QFile::copy(mTemplateFile, path)) {
        MsgBox(QStringLiteral("帐套") + path + QStringLiteral("未成功增加!错误原因:无法复制模板文件"), vbExclamation);
        return;
    }
    // A file set is found by its path alone, so user and database name are passed empty.
    mdlSystem::DBInitCorpInfo(path, QString(), QString());
    Register(name, displayName, path);
}

void AccountSetMaintenance::CreateServerSet() {
    if (!TemplateExists())
        return;
    if (!RunsOnServerMachine(QStringLiteral("只能在安装PostgreSQL的机器上创建帐套，不能在客户端机器创建帐套！"), true))
        return;
    QString proposal = ProposeAccountSetName(Mng(), ProposalKind::ServerDatabase);
    // With gRunInfo 1 and no database of this name yet, the fixed name replaces the proposal; the
    // user can still change it in the dialog.
    if (core::gRunInfo == 1 && !Mng().IsDBExist(QStringLiteral("qm_tmpdata")))
        proposal = QStringLiteral("qm_tmpdata");
    QString name, displayName;
    if (!mServices.askCodeAndName(QStringLiteral("新建") + mCaption, proposal, name, displayName) || name.isEmpty())
        return;
    if (!AcceptName(name))
        return;
    // Two clashes are told apart. A name in the list is refused, while a database on the server
    // that is not listed can be added to the list as it is, without a restore. The list is asked
    // first, so that offer is not made for a listed name.
    if (IsListedAccountSet(Mng(), name)) {
        MsgBox(ExistsMessage(name), vbExclamation);
        return;
    }
    if (Mng().IsDBExist(name)) {
        if (MsgBox(QStringLiteral("数据库中已经存在帐套[") + name + QStringLiteral("],是否添加到帐套列表！"),
                   vbYesNo + vbQuestion) == vbYes)
            Register(name, displayName, Mng().DataSource);
        return;
    }
    QString failure;
    {
        // The block ends the wait cursor before a message box needs the user.
        WaitCursor wait;
        failure = mServices.restoreDatabase(mTemplateFile, name);
    }
    // restoreDatabase answers the reason of a failure as text; empty means success.
    if (!failure.isEmpty()) {
        MsgBox(QStringLiteral("帐套") + name + QStringLiteral("未成功增加!错误原因:") + failure, vbInformation);
        return;
    }
    // Listed as soon as its database exists: a creation broken off after
    // this point (the program ended at the message, say) leaves no database
    // on the server that the list does not show.
    Register(name, displayName, Mng().DataSource);
    MsgBox(QStringLiteral("帐套") + name +
               QStringLiteral("增加成功！系统稍后将会创建一些缺省的数据资料，您在新建帐套后可以选择文件-清空数据清除不需要的数据!"),
           vbInformation);
    mdlSystem::DBInitCorpInfo(Mng().DataSource, Mng().UserID, name);
}

void AccountSetMaintenance::ImportFile() {
    QString kind = QStringLiteral("sys");
    const QString chosen = mdlFile::ShowOpenDialog(QString(), kind);
    if (chosen.isEmpty())
        return;
    {
        // Opens the chosen file as a stand-alone set (DBType 0) with the program's own login. The
        // block makes sure the probe is destroyed before the file is copied.
        DbGate11 probe;
        probe.DBType = 0;
        probe.DataSource = chosen;
        probe.UserID = core::gDBUser;
        probe.Password = DataFilePassword();
        if (!probe.OpenDB()) {
            MsgBox(QStringLiteral("系统检测到您当前打开的数据库 不是沐岚软件所识别的有效的数据库格式！请检查后再导入！"),
                   vbExclamation);
            return;
        }
        // A file that opens must also have a readable Sys_DBInfo table to count as one of this
        // program's databases.
        if (!probe.OpenRs(QStringLiteral("Select * From Sys_DBInfo"))) {
            MsgBox(QStringLiteral("数据库 不是") + core::gSoftCorp + QStringLiteral("系列的数据库！请检查后再导入！"),
                   vbExclamation);
            return;
        }
    }
    // No dialog asks for a name here: it is proposed from the chosen path, and the display name is
    // registered empty.
    const QString name = ProposeAccountSetName(Mng(), ProposalKind::FileImport, chosen);
    const QString path = AccountSetFilePath(name);
    if (!QFileInfo::exists(path) && !QFile::copy(chosen, path)) {
        MsgBox(QStringLiteral("导入数据库失败 失败原因[无法复制文件 ") + chosen + QStringLiteral("]"), vbExclamation);
        return;
    }
    if (IsListedAccountSet(Mng(), name)) {
        MsgBox(ExistsMessage(path), vbExclamation);
        return;
    }
    Register(name, QString(), path);
}

void AccountSetMaintenance::ImportBackup() {
    QString kind = QStringLiteral("bak");
    const QString chosen = mdlFile::ShowOpenDialog(QString(), kind);
    if (chosen.isEmpty())
        return;
    const QString proposal = ProposeAccountSetName(Mng(), ProposalKind::ServerDatabase);
    QString name, displayName;
    if (!mServices.askCodeAndName(QStringLiteral("导入") + mCaption, proposal, name, displayName))
        return;
    if (!AcceptName(name))
        return;
    // Unlike creation, import does not offer to list an existing database; the clash ends it
    // before the restore.
    if (Mng().IsDBExist(name)) {
        MsgBox(ExistsMessage(name), vbExclamation);
        return;
    }
    QString failure;
    {
        WaitCursor wait;
        // The same service as in CreateServerSet, with the chosen backup in place of the template.
        failure = mServices.restoreDatabase(chosen, name);
    }
    if (!failure.isEmpty()) {
        MsgBox(QStringLiteral("数据库导入失败 请确认是在安装PostgreSQL服务器的机器上导入数据库，并确定是否开启了PostgreSQL服务器!"),
               vbExclamation);
        return;
    }
    if (IsListedAccountSet(Mng(), name)) {
        MsgBox(ExistsMessage(QString()), vbExclamation);
        return;
    }
    Register(name, displayName, QString());
}

void AccountSetMaintenance::DeleteCurrent() {
    if (!mRows.HasCurrentDataRow()) {
        MsgBox(QStringLiteral("请选定要删除的帐套！"), vbExclamation);
        return;
    }
    const QString name = mRows.CurrentCell(QStringLiteral("DBName"));
    QString source = mRows.CurrentCell(QStringLiteral("DBSource"));
    // The DBList record wins over the grid cell, which reads empty when the layout has no DBSource
    // column. The cell's value serves when no record is found.
    if (auto rs = Mng().OpenRsParams(QStringLiteral("Select * From DBList Where DBName=?"), {name}); rs && !rs->Eof())
        source = rs->Value(QStringLiteral("DBSource")).toString();
    const bool onServer = core::gDBType == 1;
    // A set imported from a server backup is listed without a data source:
    // its database lies on the server of the management database. Taken as
    // it stands, the empty source would aim at a default server and stay in
    // gDBSource, where every later opening in the chooser would use it.
    if (onServer && source.trimmed().isEmpty())
        source = Mng().DataSource;
    // Connecting reads both globals, so they are set first. Nothing here puts the former values
    // back, whatever the outcome.
    core::gDBSource = source;
    gDBName = name;
    if (!mServices.connectAccountSet()) {
        ForgetUnreachable(name, source, onServer);
        return;
    }
    QString prompt = QStringLiteral("在删除帐套前，请先备份该帐套，然后再删除该帐套，点击确定开始备份帐套");
    if (core::gDbAdo && core::gDbAdo->DBType == 1) {
        const QString refusal =
            QStringLiteral("只能在安装PostgreSQL的机器上删除帐套，在删除帐套前，请先备份该帐套，然后再删除该帐套");
        // Checked before backup and login, so a user on a client machine is turned away at once.
        // File sets skip this check.
        if (!RunsOnServerMachine(refusal, false))
            return;
        prompt = refusal + QStringLiteral("，点击确定开始备份帐套");
    }
    MsgBox(prompt, vbExclamation);
    mServices.showBackup();
    if (MsgBox(QStringLiteral("删除帐套需要有该帐套管理员权限才可以删除,如果选择是将会弹出登录对话确认框确认您是否有删除权限！确信要删除帐套吗？"),
               vbYesNo + vbQuestion) != vbYes)
        return;
    // Has to come while the account set is still connected, because the login dialog works on that
    // connection.
    if (!ConfirmAdministrator())
        return;
    // Closed before the drop, as this program's own connection would otherwise hold the file or
    // database to be removed. A refusal at the next question leaves it closed.
    if (core::gDbAdo)
        core::gDbAdo->CloseDB();
    // The last question is the grid's own, and a yes already removes the row; the account set
    // itself goes after that.
    if (!mRows.ConfirmRemoveCurrentRow())
        return;
    DropAccountSet(name, source, onServer);
}

bool AccountSetMaintenance::ConfirmAdministrator() {
    const LoginOutcome login = mServices.login();
    if (login.modal != 1)
        return false;
    // The login replaces the program's current user, and has to do so before the rights are loaded
    // and asked about. A cancelled login has returned above and leaves the user as it was.
    core::gUserName = login.userName;
    gUserPwd = login.userPwd;
    core::gUserID = login.loginID.toLong();
    mServices.loadUserRights();
    // Both rights are required. Lacking either one ends in the refusal, with the newly logged-in
    // user still set.
    if (!mServices.lacksRight(shell::Id(shell::Command::UserSettings)) &&
        !mServices.lacksRight(shell::Id(shell::Command::UserRights)))
        return true;
    MsgBox(QStringLiteral("用户") + core::gUserName +
               QStringLiteral("没有对该操作的权限，需要具有管理员权限的才能删除帐套！") + kCR + kCR +
               QStringLiteral("管理员可以 ") + security::GrantPath(),
           vbExclamation);
    return false;
}

void AccountSetMaintenance::DropAccountSet(const QString& name, const QString& source, bool onServer) {
    // The list record goes first in both modes; the file or database follows.
    Mng().ExecSqlParams(QStringLiteral("Delete From DBList Where DBName=?"), {name}, 600);
    if (!onServer) {
        if (QFileInfo::exists(source))
            QFile::remove(source);
        return;
    }
    // The name is placed directly in the SQL text below, so one that fails this test stops here,
    // its list record deleted and its database left alone.
    if (!IsSafeDatabaseName(name))
        return;
    WaitCursor wait;
    // A database in use cannot be dropped, so the sessions on it are ended first. toLongLong keeps
    // the kill text to a number.
    if (auto rs = Mng().OpenRs(QStringLiteral("select spid from master..sysprocesses where dbid=db_id('%1')").arg(name))) {
        for (; !rs->Eof(); rs->MoveNext())
            Mng().ExecSql(QStringLiteral("kill %1").arg(rs->Value(0).toLongLong()), 600);
        rs->Close();
    }
    // A database that is already gone is skipped, so the drop does not fail on it.
    if (Mng().IsDBExist(name))
        Mng().ExecSql(QStringLiteral("Drop Database ") + name, 600);
}

// An account set that cannot be connected leaves the list only when its
// file or database is already gone.
void AccountSetMaintenance::ForgetUnreachable(const QString& name, const QString& source, bool onServer) {
    MsgBox(QStringLiteral("连接数据库服务器 ") + core::gDBSource + QStringLiteral(" 失败,无法删除！"), vbExclamation);
    // Server sets are looked up through the management connection, file sets on disk. A set whose
    // file was moved away can thus leave the list, while one whose database is still there but
    // cannot be opened stays.
    const bool gone = onServer ? !Mng().IsDBExist(name) : !QFileInfo::exists(source);
    // Row and record go together: the record is deleted only after the user has confirmed and the
    // row is removed.
    if (gone && mRows.ConfirmRemoveCurrentRow())
        Mng().ExecSqlParams(QStringLiteral("Delete From DBList Where DBName=?"), {name}, 600);
}

} // namespace startup
