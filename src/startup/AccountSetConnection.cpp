/*
 * Connects to the management database, lets the user choose an account set and opens connections
 * to that set. ShowWzdFile takes the network or the stand-alone branch by gDBType, may fall from
 * the first into the second, and then runs the chooser. The branches share the one connection in
 * core::gDbMng and fill its fields before opening it, while AccountSetOfSettings builds a separate
 * connection from gDBName and the core globals. A ProgramEndRequest passes through every handler
 * here; other exceptions that reach them are logged and answered with false.
 */
#include "AccountSetConnection.h"

#include "AccountSetNames.h"
#include "DataFolder.h"
#include "DefaultAccountSet.h"
#include "ManagementDatabaseCreation.h"
#include "ProgramEnd.h"
#include "UserLogin.h"
#include "dlgWzdFile.h"
#include "frmLoginDB.h"
#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/FilePaths.h"
#include "core/MainWindowProgress.h"
#include "core/PassOver.h"
#include "core/RunGlobals.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace startup {

QString gDBName;
QString gDBChineseName;

namespace {

AccountSetHost& Host() {
    static AccountSetHost host;
    return host;
}

// Without a host callback the answer is false, which the callers pass on as the result of
// ShowWzdFile.
bool OpenStartWindow() {
    long softId = 0;
    return Host().openFile ? Host().openFile(softId) : false;
}

platform::db::DbGate11& ManagementConnection() {
    if (!core::gDbMng)
        core::gDbMng = std::make_unique<platform::db::DbGate11>();
    return *core::gDbMng;
}

// QFile::copy carries the permissions along, so the copy of a read-only master would be read-only
// too. The owner bits are added to those already set, and a failure is not reported here.
void MakeWritable(const QString& path) {
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::ReadOwner);
}

// Copies the master copy when the working file is missing, making its
// folder first (a fresh work folder has none).
void EnsureWorkingFile(const ManagementFiles& files) {
    if (QFileInfo::exists(files.working))
        return;
    core::LoggedSteps("mdlSystem", QStringLiteral("ShowWzdFile"))
        .Run([&] { mdlFile::CreateFolderTree(core::SplitPath(files.working).folder); }, files.working);
    QFile::remove(files.working);
    // QFile::copy never overwrites an existing file. Its result is not looked at, because
    // StandAlone tests for the working file again right afterwards.
    QFile::copy(files.master, files.working);
}

enum class Branch { Chooser, Done };

// The stand-alone branch; sets result when the call ends here.
Branch StandAlone(int lFlag, bool& result) {
    const ManagementFiles files = ManagementDatabaseFiles();
    EnsureWorkingFile(files);
    if (!QFileInfo::exists(files.working)) {
        platform::ui::MsgBox(files.working + QStringLiteral(" 文件丢失，请修复或重新安装！"), platform::ui::vbCritical);
        result = false;
        return Branch::Done;
    }
    MakeWritable(files.working);
    auto& mng = ManagementConnection();
    // The same object may have just failed as a network connection, so it is closed and its
    // database name and login are cleared before it is used for the file.
    mng.CloseDB();
    mng.DBType = 0;
    mng.DataSource = files.working;
    mng.DBName.clear();
    mng.UserID.clear();
    mng.Password.clear();
    mng.OpenDB();
    // Any flag other than -1 skips the chooser: the start window opens at once and its answer
    // becomes the result of the whole call.
    if (lFlag != -1) {
        result = OpenStartWindow();
        return Branch::Done;
    }
    if (!mng.OpenDB()) {
        platform::ui::MsgBox(QStringLiteral("打开系统文件失败,请确认是否安装好！"), platform::ui::vbExclamation);
        EndProgram();
    }
    // The set opened at start is one the user may choose as well.
    if (core::gRunInfo != 1)
        ListDefaultAccountSet(mng);
    return Branch::Chooser;
}

// The server cannot be reached: the user either runs this time stand-alone
// or ends the program.
void OfferStandAlone() {
    const QString cr = QStringLiteral("\r");
    platform::ui::MsgBox(QStringLiteral("连接服务器错误，请确定PostgreSQL服务器是否开启以及网络连接是否正确!") + cr + cr +
                             QStringLiteral("错误信息：") + ManagementConnection().ErrorText(),
                         platform::ui::vbExclamation);
    const int answer = platform::ui::MsgBox(
        QStringLiteral("系统可以自动切换到单机版模式下运行,您是否愿意将本次运行自动切换到单机版模式下运行? ") + cr + cr +
            QStringLiteral("如果您想永久转化为单机版模式，可以在【工具】-【系统选项】-【版本设置】里面重新设置成为单机版！") +
            cr + cr + QStringLiteral("单击是自动转为单机版，单击否将退出程序"),
        platform::ui::vbYesNo | platform::ui::vbQuestion);
    if (answer != platform::ui::vbYes)
        EndProgram();
    core::gDBType = 0; // this run only: the system INI keeps the network mode
}

enum class NetworkOutcome { Chooser, Cancelled, Unreachable };

NetworkOutcome Network() {
    const ManagementFiles files = ManagementDatabaseFiles();
    if (core::gRunInfo == 1)
        core::gDBProj = QStringLiteral("qm_dbmng");
    auto& mng = ManagementConnection();
    mng.DBType = 1;
    core::ProgressOn(QStringLiteral("正在连接远程数据库，请稍后！"));
    if (core::gShowDebug == 1)
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("ShowWzdFile"), QStringLiteral("开始连接 ConnectDBMng"));
    // The stored login is tried first without a dialog. Only when it fails is the user asked for
    // another, and a cancelled or failed second try counts as unreachable.
    if (!mdlSystem::ConnectDBMng(false)) {
        mng.DBName = core::gDBProj;
        if (!mdlSystem::ConnectDBMng(true))
            return NetworkOutcome::Unreachable;
    }
    // The login dialog's path leaves DBName at "master", so the project's name is set again before
    // the existence test and for the chooser, which opens this connection.
    mng.DBName = core::gDBProj;
    if (mng.IsDBExist(core::gDBProj))
        return NetworkOutcome::Chooser;
    // A missing management database is created on the spot. When that answers false, ShowWzdFile
    // returns false without showing the chooser.
    return CreateManagementDatabase(files.serverBackup) ? NetworkOutcome::Chooser : NetworkOutcome::Cancelled;
}

// What the user works in while the chooser is open: the account set's
// connection and names and the user logged in to it. Opening a set, or
// deleting one, reconnects and logs in on the way; a chooser left without
// opening another set puts back what was open before.
class OpenAccountSet {
public:
    // The connection is moved, not copied, so core::gDbAdo is empty while the chooser runs. If
    // Restore is not called, the earlier connection is destroyed together with this object.
    OpenAccountSet()
        : mDb(std::move(core::gDbAdo)), mName(gDBName), mChineseName(gDBChineseName), mSource(core::gDBSource),
          mPassword(core::gDBPwd), mUserName(core::gUserName), mUserPassword(gUserPwd), mUserID(core::gUserID) {}

    // Good for one call only, since it moves the connection back out. It also replaces whatever
    // connection the chooser left in core::gDbAdo.
    void Restore() {
        core::gDbAdo = std::move(mDb);
        gDBName = mName;
        gDBChineseName = mChineseName;
        core::gDBSource = mSource;
        core::gDBPwd = mPassword;
        core::gUserName = mUserName;
        gUserPwd = mUserPassword;
        core::gUserID = mUserID;
    }

private:
    std::unique_ptr<platform::db::DbGate11> mDb;
    QString mName, mChineseName, mSource, mPassword, mUserName, mUserPassword;
    long mUserID;
};

// At start a chooser left without a choice ends the program; asked for
// from the main window, it returns to the account set the user was in.
bool ShowChooser(bool fromMainWindow) {
    auto& mng = ManagementConnection();
    if (!mng.OpenDB()) {
        platform::ui::MsgBox(QStringLiteral("数据库可能处于装载状态中,请先删除") + mng.DBName +
                                 QStringLiteral("再重新创建项目库！") + QStringLiteral("\r") + mng.ErrorText(),
                             platform::ui::vbOKOnly);
        EndProgram();
    }
    int modalResult = 0;
    std::optional<OpenAccountSet> before;
    if (fromMainWindow)
        before.emplace();
    {
        // The inner block destroys the dialog before the old state is put back or the start window
        // opens; only its result outlives it.
        dlgWzdFile chooser(MainWindowWidget());
        chooser.Form_Load();
        controls::ShowModal(chooser);
        modalResult = int(chooser.ModalResult);
    }
    // Only 2 counts as a choice made; every other result, also that of a closed dialog, is treated
    // as leaving the chooser.
    if (modalResult != 2) {
        // Relies on EndProgram not returning: before is empty at this point, and the next line
        // dereferences it.
        if (!before)
            EndProgram();
        before->Restore();
        return false;
    }
    return OpenStartWindow();
}

} // namespace

void SetAccountSetHost(AccountSetHost host) { Host() = std::move(host); }

QWidget* MainWindowWidget() { return Host().mainWindow ? Host().mainWindow() : nullptr; }

ManagementFiles ManagementDatabaseFiles() {
    ManagementFiles files;
    files.master = DataFile(QStringLiteral("dbmng.sys"));
    files.serverBackup = DataFile(QStringLiteral("dbmng.mdf"));
    // Outside gRunInfo 1 the working file lies in the Data folder under the work path, apart from
    // the master that EnsureWorkingFile copies.
    files.working = core::gRunInfo == 1
                        ? DataFile(QStringLiteral("dbmngtest.sys"))
                        : mdlFile::CombinePath(mdlFile::CombinePath(core::gDftPathWork, QStringLiteral("Data")),
                                               QStringLiteral("dbmng.sys"));
    return files;
}

void ResetAccountSetConnection() {
    gDBName.clear();
    gDBChineseName.clear();
    Host() = AccountSetHost{};
}

} // namespace startup

namespace mdlSystem {

bool ShowWzdFile(int lFlag) {
    bool result = false;
    try {
        core::ProgressOn(QStringLiteral("正在连接数据库，请稍候..."));
        bool chooser = false;
        if (core::gDBType == 1) {
            switch (startup::Network()) {
            case startup::NetworkOutcome::Chooser:
                chooser = true;
                break;
            case startup::NetworkOutcome::Cancelled:
                break;
            case startup::NetworkOutcome::Unreachable:
                startup::OfferStandAlone();
                break;
            }
        }
        // Tested anew and not as an else of the network case: OfferStandAlone may have just set
        // gDBType to 0, and the same call then continues stand-alone. After a cancelled creation
        // the type is still 1, so neither branch runs and chooser stays false.
        if (core::gDBType == 0)
            chooser = startup::StandAlone(lFlag, result) == startup::Branch::Chooser;
        else if (core::gDBType != 1)
            chooser = true; // an unknown kind reaches the chooser's connection test, which fails
        if (chooser)
            result = startup::ShowChooser(lFlag == -1);
    } catch (const startup::ProgramEndRequest&) {
        // The closing lines of the function are not reached on a rethrow, so the progress display
        // is ended here.
        core::ProgressOff();
        throw;
    } catch (...) {
        const core::ErrInfo error = core::CurrentError();
        platform::ui::MsgBox(error.Description, platform::ui::vbExclamation);
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("ShowWzdFile"), QString(), error.Description);
        result = false;
    }
    core::ProgressOff();
    QApplication::restoreOverrideCursor();
    return result;
}

bool ConnectDBMng(bool bShowDlg) {
    bool result = false;
    try {
        auto& mng = startup::ManagementConnection();
        if (bShowDlg) {
            frmLoginDB dialog(startup::MainWindowWidget());
            dialog.Init(mng);
            controls::ShowModal(dialog);
            if (dialog.Modal == 1) {
                mng.CloseDB();
                mng.DataSource = dialog.ServerText();
                mng.UserID = dialog.UserText();
                mng.Password = dialog.PasswordText();
                mng.DBName = QStringLiteral("master");
                // The globals take the typed login before it is tried, so they keep it even if
                // OpenDB fails. A cancelled dialog leaves them and the connection as they were.
                core::gDBPwd = mng.Password;
                core::gDBUser = mng.UserID;
                core::gDBSource = mng.DataSource;
                result = mng.OpenDB();
            }
        } else {
            // DBType and DBName are not touched here; the caller has to set what the connection
            // needs beyond the server and login.
            mng.CloseDB();
            mng.DataSource = core::gDBSource;
            mng.UserID = core::gDBUser;
            mng.Password = core::gDBPwd;
            result = mng.OpenDB();
        }
    } catch (const startup::ProgramEndRequest&) {
        throw;
    } catch (...) {
        const core::ErrInfo error = core::CurrentError();
        platform::ui::MsgBox(error.Description, platform::ui::vbExclamation);
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("ConnectDBMng"), QString(), error.Description);
        result = false;
    }
    core::ProgressOff();
    return result;
}

std::unique_ptr<platform::db::DbGate11> AccountSetOfSettings() {
    auto db = std::make_unique<platform::db::DbGate11>();
    db->DBType = core::gDBType;
    db->DataSource = core::gDBSource;
    db->DBName = startup::gDBName;
    db->UserID = core::gDBUser;
    // The type decides the password: 0 takes the one for data files, any other type the server
    // password from the settings.
    db->Password = db->DBType != 0 ? core::gDBPwd : startup::DataFilePassword();
    return db;
}

bool DBAdoConnect(std::unique_ptr<platform::db::DbGate11>& db) {
    try {
        db = AccountSetOfSettings();
        if (db->OpenDB())
            return true;
        // A failed file connection is reported and db becomes null. For other types db keeps the
        // unopened object and no message is shown, so callers must go by the return value and not
        // by whether db is set.
        if (core::gDBType == 0) {
            platform::ui::MsgBox(QStringLiteral("连接失败！") + db->ErrorText(), platform::ui::vbOKOnly);
            db.reset();
        }
        return false;
    } catch (const startup::ProgramEndRequest&) {
        throw;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("DBAdoConnect"), QString(), core::CurrentError().Description);
        return false;
    }
}

} // namespace mdlSystem
