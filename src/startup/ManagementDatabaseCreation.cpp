/*
 * Creates the management database on a server that has none: the user confirms, a backup file is
 * found or picked, a name is asked for, and the backup is restored under that name. The name goes
 * into core::gDbMng, core::gDBProj and the DBSet section of the ini file before the restore runs.
 * Refusing, picking no file and a failed restore all leave through EndProgram, which does not
 * return, so the caller sees false only for a cancelled name box.
 */
#include "ManagementDatabaseCreation.h"

#include "AccountSetConnection.h"
#include "AccountSetNames.h"
#include "ProgramEnd.h"
#include "ServerBackup.h"
#include "controls/ModalShow.h"
#include "controls/dlgInputDB.h"
#include "core/Connections.h"
#include "core/FileDialogs.h"
#include "core/SysIni.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>

namespace startup {

namespace {

// The name of the new database, or the empty text when the user cancelled.
// A name that could change what a server command does is refused and asked
// for again.
QString AskDatabaseName() {
    for (;;) {
        dlgInputDB input(MainWindowWidget());
        input.Init(QStringLiteral("创建项目库"), core::gDBProj, QString());
        controls::ShowModal(input);
        // Cancel is tested before the name, so a user whose name was refused can still leave the
        // loop.
        if (input.Modal == 2)
            return QString();
        if (IsSafeDatabaseName(input.mstrCode))
            return input.mstrCode;
        platform::ui::MsgBox(UnsafeDatabaseNameMessage(input.mstrCode), platform::ui::vbExclamation);
    }
}

} // namespace

bool CreateManagementDatabase(const QString& serverBackup) {
    if (platform::ui::MsgBox(QStringLiteral("已经连接上远程PostgreSQL服务器，但是未创建项目库,单击确定创建项目库!"),
                             platform::ui::vbOKCancel | platform::ui::vbQuestion) != platform::ui::vbOK)
        EndProgram();
    QString backupFile = serverBackup;
    if (!QFileInfo::exists(backupFile)) {
        QString kind = QStringLiteral("mdf");
        backupFile = mdlFile::ShowOpenDialog(serverBackup, kind);
        // The dialog's answer is checked again, because it may be empty or name a file that is not
        // there.
        if (backupFile.isEmpty() || !QFileInfo::exists(backupFile))
            EndProgram();
    }
    const QString name = AskDatabaseName();
    if (name.isEmpty())
        return false;
    core::gDbMng->DBName = name;
    core::gDBProj = name;
    core::SysIniFile().WriteString(QStringLiteral("DBSet"), QStringLiteral("DBProj"), name);
    // The restore answers with text: empty means success, anything else is the reason shown to the
    // user.
    const QString error = mdlSystem::DBRestoreDatabase(backupFile, name, QString(), 1, true);
    if (!error.isEmpty()) {
        platform::ui::MsgBox(QStringLiteral("创建项目库出现错误，请联系系统管理员！") + error,
                             platform::ui::vbInformation);
        EndProgram();
    }
    platform::ui::MsgBox(QStringLiteral("已经成功创建项目库！"), platform::ui::vbInformation);
    return true;
}

QString MissingProjectDatabaseMessage(const QString& typedName) {
    return QStringLiteral("连接服务器成功，但是数据库") + typedName +
           QStringLiteral("并不存在，建议先创建数据库！");
}

} // namespace startup
