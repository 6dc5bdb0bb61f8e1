/*
 * Opens the program's local database files into shared connections and patches the configuration
 * database at start-up. InitDbSys calls OpenDbSys, which in turn calls OpenDbLan, and then reads
 * the version numbers that decide which patch runs. A missing configuration or template file ends
 * the program, as does an exception while opening one, whereas the language file is optional and a
 * failure there only yields false. ProgramEndRequest is rethrown ahead of the catch-all handlers,
 * so a wanted end is not logged as an error.
 */
#include "SystemDatabases.h"

#include "DataFolder.h"
#include "DatabaseVersions.h"
#include "ProgramEnd.h"
#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/StructureVersions.h"
#include "core/SysIni.h"
#include "platform/sys/ProgramInfo.h"
#include "platform/ui/Dialogs.h"

#include <QFile>
#include <QFileInfo>

namespace mdlSystem {

namespace {

using platform::db::DbGate11;

void ShowMissingFile(const QString& path) {
    platform::ui::MsgBox(QStringLiteral("系统文件丢失【") + path + QStringLiteral("】，请重新安装软件！"),
                         platform::ui::vbExclamation);
}

// A file copied from a CD or a read-only share must still take writes.
void MakeWritable(const QString& path) {
    // The write bits are added to the present permissions, so the other bits stay. The result is
    // not looked at; a file that stays read-only shows up only when it is opened or written.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

bool OpenFile(DbGate11& db, const QString& path, const QString& password) {
    MakeWritable(path);
    // Type 0 takes a file path as DataSource, whereas server connections use type 1.
    db.DBType = 0;
    db.DataSource = path;
    db.Password = password;
    return db.OpenDB();
}

} // namespace

bool OpenDbSys() {
    const QString path = startup::DataFile(QStringLiteral("qvcfg.sys"));
    try {
        core::gDbSys = std::make_unique<DbGate11>();
        if (!QFileInfo::exists(path)) {
            ShowMissingFile(path);
            startup::EndProgram(1);
        }
        const bool opened = OpenFile(*core::gDbSys, path, startup::SystemFilePassword());
        // The result does not count: the language database is optional, so the value returned
        // speaks for the configuration database alone.
        OpenDbLan();
        return opened;
    } catch (const startup::ProgramEndRequest&) {
        throw;
    } catch (...) {
        // Logged before the registration step, which may end the program itself.
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("OpenDbSys"), path, core::CurrentError().Description);
        RegisterControls();
        startup::EndProgram(1);
    }
}

bool OpenDbLan() {
    const QString path = startup::DataFile(QStringLiteral("qmLan.sys"));
    try {
        // Created even when the file is not opened, so gDbLan then holds a closed connection
        // rather than null.
        core::gDbLan = std::make_unique<DbGate11>();
        if (core::IntegerOf(core::gLanMul) == 1 && QFileInfo::exists(path))
            return OpenFile(*core::gDbLan, path, startup::SystemFilePassword());
        return false;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("OpenDbLan"), path, core::CurrentError().Description);
        return false;
    }
}

bool OpenDbTemp() {
    const QString path = startup::DataFile(QStringLiteral("qvtmp.sys"));
    try {
        core::gDbTemp = std::make_unique<DbGate11>();
        if (!QFileInfo::exists(path)) {
            ShowMissingFile(path);
            startup::EndProgram(1);
        }
        // The template takes the data files' password, not the system files' one used for the
        // other two.
        return OpenFile(*core::gDbTemp, path, startup::DataFilePassword());
    } catch (const startup::ProgramEndRequest&) {
        throw;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("OpenDbTemp"), path, core::CurrentError().Description);
        startup::EndProgram(1);
    }
}

void InitDbSys() {
    try {
        // False here means that the file was found but did not open; a missing file has already
        // ended the program inside OpenDbSys.
        if (!OpenDbSys()) {
            platform::ui::MsgBox(QStringLiteral("初始化系统文件失败，请修复系统!可以到软件的安装目录点击强制绿化！"),
                                 platform::ui::vbInformation);
            platform::ui::ShellOpen(platform::sys::ProgramDir());
            startup::EndProgram(1);
        }
        DbGate11& db = *core::gDbSys;
        core::gDBSysVer = GetDBSysVer(db);
        core::gSysVer = GetSysVer(db);
        // Structure patches of older configuration databases; a failing patch
        // is passed over.
        if (core::gDBSysVer == 0) {
            // Existing rows get Null in the new column; the last Update of this function turns
            // that into 0.
            db.ExecSql(QStringLiteral("Alter Table AnlyList Add IsHide int "), 600);
        } else if (core::gDBSysVer == 1) {
            db.ExecSql(QStringLiteral("Alter Table GridDisp Add Name Varchar(250) "), 600);
            // The column was there already: fill it and record the new version.
            if (!db.ErrorText().isEmpty()) {
                db.ExecSql(QStringLiteral("Update GridDisp Set Name=Caption"), 600);
                db.ExecSql(QStringLiteral("Update DBInfo Set DBSysVer=2 Where DBVer=(select Max(DBVer) From DBInfo)"),
                           600);
                core::gDBSysVer = 2;
            }
        }
        db.ExecSql(QStringLiteral("Update AnlyList Set IsHide=0 Where IsHide Is Null"), 600);
    } catch (const startup::ProgramEndRequest&) {
        throw;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("InitDbSys"), platform::sys::ProgramDir(),
                               core::CurrentError().Description);
        startup::EndProgram(1);
    }
}

} // namespace mdlSystem
