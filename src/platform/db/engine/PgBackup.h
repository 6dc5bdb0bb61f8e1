#pragma once

#include "Connection.h"
#include "PgConnection.h"

#include <QString>

namespace platform::db {

// The original server's BACKUP DATABASE, RESTORE DATABASE and RESTORE
// FILELISTONLY statements, carried out with PostgreSQL's dump tools. The
// backup file is written and read where this program runs.
struct BackupStatement {
    enum Kind { None, Backup, Restore, FileList } kind = None;
    QString database;
    QString file;
    bool replace = false;
};

BackupStatement ParseBackupStatement(const QString& sql);

bool RunBackup(const ServerAddress& server, const BackupStatement& statement, QString* error);
bool RunRestore(const ServerAddress& server, const BackupStatement& statement, QString* error);
// The file list of a backup: one row (LogicalName, PhysicalName) per file.
bool BackupFileList(const BackupStatement& statement, ResultTable* out, QString* error);

} // namespace platform::db
