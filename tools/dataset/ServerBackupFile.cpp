/*
 * Produces a server backup file from a database folder by way of a temporary database. The
 * database is built, backed up to a staged path and dropped, and only then does the staged file
 * replace the target. The server writes the file and this process renames it, so both must reach
 * the same path.
 */
#include "ServerBackupFile.h"

#include "StagedFile.h"
#include "platform/db/DbGate11.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace dataset {

namespace {

// A name no installation uses, so a build never touches a real database.
QString PassingDatabaseName() {
    return QStringLiteral("qv_backup_build_%1").arg(QCoreApplication::applicationPid());
}

// The path stands inside a quoted SQL literal, so it's becomes it''s. It is made absolute because
// the server does not share this program's current folder.
QString QuotedPath(const QString& path) {
    QString text = QFileInfo(path).absoluteFilePath();
    text.replace(QLatin1String("'"), QLatin1String("''"));
    return text;
}

} // namespace

bool BuildServerBackupFile(const QString& folder, const ServerLogin& server, const QString& backupPath,
                           QString* error) {
    const QString dbName = PassingDatabaseName();
    if (!BuildServerDatabase(folder, server, dbName, error))
        return false;
    StagedFile staged(backupPath);
    QFile::remove(staged.StagedPath());
    bool ok = false;
    {
        platform::db::DbGate11 master;
        if (OpenServerDatabase(master, server, QStringLiteral("master"), error)) {
            ok = master.ExecSql(
                QStringLiteral("BACKUP DATABASE [%1] TO DISK = '%2'").arg(dbName, QuotedPath(staged.StagedPath())));
            if (!ok)
                *error = QStringLiteral("%1: 备份失败：%2").arg(backupPath, master.ErrorText());
        }
    }
    QString dropError;
    // The drop is tried even when the backup failed; its error is reported only if there is no
    // earlier one to keep.
    if (!DropServerDatabase(server, dbName, &dropError) && ok) {
        *error = dropError;
        ok = false;
    }
    return ok && staged.Commit(error);
}

} // namespace dataset
