#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace platform::db {
class DbGate11;
}

// Backing up and restoring an account-set database of the server (network
// mode) with the server's own backup and restore statements. The backup file
// lies where the server works, so both are run on the server machine.
namespace startup {

// One file of a backup as the server's file list gives it.
struct BackupFileEntry {
    QString logicalName;
    QString physicalName;
};

// The backup statement, one clause a line; ",init" (overwrite the file's
// earlier backup sets) unless bAppend. The description carries the time.
QString BackupSql(const QString& strFile, const QString& strDBName, bool bAppend, const QDateTime& at);

// The restore statement: every file of the backup moved into strFolder
// under the database's name and the extension of its backed-up physical
// name; ",replace" when bReplace.
QString RestoreSql(const QString& strFile, const QString& strDBName, const QString& strFolder, long lngFile,
                   const QList<BackupFileEntry>& files, bool bReplace);

// Looks at the database a backup was restored into, before it replaces
// anything: the empty text accepts it, else the reason it is refused.
using RestoredDatabaseCheck = std::function<QString(platform::db::DbGate11& restored)>;

// The database a restore into strDBName is first tried in: its own name
// for every account set, plain like the account set's.
QString RestoreTrialName(const QString& strDBName);

// The folder part of a server file path, its last separator kept; empty
// when the path has none.
QString FolderOfServerFile(const QString& path);

} // namespace startup

namespace mdlSystem {

// Backs the database up into strFile on the server through the open
// connection db. The empty text on success, else the reason (also written
// to the error log). A database name that is not a plain name is refused
// before anything runs.
QString DBBackupDatabase(const QString& strFile, const QString& strDBName, platform::db::DbGate11& db,
                         bool bAppend = false);

// Restores backup set lngFile of strFile into strDBName (created when
// missing) on the server of the connection settings, after ending every
// connection to that database. strFolder (with its trailing separator)
// receives the files; empty: the folder of the server's own files. With
// bReplace the backup is first restored under a name of its own, shown to
// check and dropped again, so a backup that cannot be restored, or that
// check refuses, leaves the database as it was. The empty text on success,
// "数据库已经存在!" when bReplace is false and the database exists, else the
// reason (also written to the error log).
QString DBRestoreDatabase(const QString& strFile, const QString& strDBName, const QString& strFolder = QString(),
                          long lngFile = 1, bool bReplace = true,
                          const startup::RestoredDatabaseCheck& check = {});

} // namespace mdlSystem
