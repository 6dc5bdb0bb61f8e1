#pragma once

#include "DatabaseBuilder.h"

#include <QString>

namespace dataset {

// The server backup a network installation restores when it creates the
// management database or a new account set ("dbmng.mdf", "qvtmp.mdf"): the
// database of the folder built on the server under a passing name, backed up
// with the server's BACKUP statement to the file, and dropped again. The file
// is replaced only when the backup succeeded.
bool BuildServerBackupFile(const QString& folder, const ServerLogin& server, const QString& backupPath,
                           QString* error);

} // namespace dataset
