/*
 * Tells a damaged account set from other failures and leads the user to a restore.
 * AccountSetIsDamaged judges by the connection's last error text and, for an open file, by a page
 * check. OfferRestoreOfDamagedAccountSet does not repeat that test: it looks for the newest
 * backup, asks the user and passes the choice to ShowBackRestore.
 */
#include "DamagedAccountSet.h"

#include "BackRestoreCommand.h"
#include "BackupFiles.h"

#include "core/FailureCause.h"
#include "core/FilePaths.h"
#include "core/UserOptions.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace startup {

namespace {

bool LastFailureTellsDamage(const platform::db::DbGate11& db) {
    return core::StorageFaultOf(db.ErrorText()) == core::StorageFault::Damaged;
}

// The file engine's own check of its pages: any answer but "ok", or a check
// that cannot run on the file, is damage.
bool PagesAreDamaged(platform::db::DbGate11& db) {
    // The argument 1 stops the check at the first problem, which is enough for a yes or no. When
    // no recordset comes back, the error text decides, so a failure of another kind is not taken
    // for damage.
    const platform::db::RecordsetPtr check = db.OpenRs(QStringLiteral("PRAGMA quick_check(1)"));
    if (!check)
        return LastFailureTellsDamage(db);
    return !check->Eof() && check->Value(0).toString().compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0;
}

} // namespace

bool AccountSetIsDamaged(platform::db::DbGate11& db) {
    // Read first, because the page check runs a query of its own on the same connection.
    if (LastFailureTellsDamage(db))
        return true;
    return db.IsOpen() && db.DBType == 0 && PagesAreDamaged(db);
}

QString NewestBackupOf(const QString& accountSetFile, const QStringList& folders) {
    const QString name = QFileInfo(accountSetFile).fileName();
    if (name.isEmpty())
        return QString();
    // The name is escaped so that the dot in "zt.sys" matches only a dot.
    // "zt.sys20190219153005.bak" captures "20190219153005"; "zt.sysold.bak" passes the wildcard
    // below but is refused here.
    const QRegularExpression backupName(QLatin1Char('^') + QRegularExpression::escape(name) +
                                            QStringLiteral("(\\d{14})\\.bak$"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString newest;
    QString newestStamp;
    for (const QString& folder : folders) {
        // QDir takes an empty path as the current directory, which would bring in unrelated files.
        if (folder.isEmpty())
            continue;
        const QDir dir(folder);
        for (const QFileInfo& file : dir.entryInfoList({name + QStringLiteral("*.bak")}, QDir::Files)) {
            const QRegularExpressionMatch match = backupName.match(file.fileName());
            // Stamps of 14 digits sort as text in time order. The strict comparison keeps the file
            // of the earlier folder when two stamps are equal, and the first match beats the empty
            // start value.
            if (match.hasMatch() && match.captured(1) > newestStamp) {
                newestStamp = match.captured(1);
                newest = file.absoluteFilePath();
            }
        }
    }
    return newest;
}

bool OfferRestoreOfDamagedAccountSet(platform::db::DbGate11& db) {
    const bool file = db.DBType == 0;
    QString prompt = QStringLiteral("帐套数据已损坏，无法正常读取，各项功能暂不可用！\r\n");
    QString backup;
    if (file) {
        backup = NewestBackupOf(db.DataSource, {QFileInfo(db.DataSource).absolutePath(), core::gDftPathBackup});
        prompt += QStringLiteral("帐套文件：") + QDir::toNativeSeparators(db.DataSource) +
                  QStringLiteral("\r\n\r\n是否现在从备份恢复数据？") +
                  (backup.isEmpty() ? QStringLiteral("\r\n没有找到该帐套的备份，请在恢复窗口中选择备份文件。")
                                    : QStringLiteral("\r\n最近的备份：") + QDir::toNativeSeparators(backup)) +
                  QStringLiteral("\r\n恢复时，损坏的帐套文件不会被删除，而是另存在同一文件夹中（文件名形如") +
                  BackupFileName(db.DataSource, QDateTime::currentDateTime()) + QStringLiteral("）。");
    } else {
        prompt += QStringLiteral("帐套数据库：") + db.DBName + QStringLiteral("\r\n\r\n是否现在从备份恢复数据？");
    }
    if (platform::ui::MsgBox(prompt, platform::ui::vbYesNo | platform::ui::vbCritical) != platform::ui::vbYes)
        return false;
    // Opened as a modal restore; backup is empty for a server database or when none was found. The
    // true below means that the user accepted the offer, not that the restore succeeded.
    mdlSystem::ShowBackRestore(1, 1, backup);
    return true;
}

} // namespace startup
