#pragma once

#include <QDateTime>
#include <QString>

// The files of a stand-alone backup and restore.
namespace startup {

// The name a backup of a database gets: the last component of its path or
// name (extension kept), the time as "yyyyMMddHHmmss", and ".bak":
// "D:\data\zt.sys" at 2019-02-19 15:30:05 gives "zt.sys20190219153005.bak".
QString BackupFileName(const QString& database, const QDateTime& at);

// The error number of a file that cannot be written because it is in use
// or protected.
inline constexpr long kErrPermissionDenied = 70;

// Puts a copy of source at target. The copy is written beside the target
// first and takes the target's place only once it is complete, so a failure
// leaves an existing target as it was. Throws platform::AppError: 53 when
// the source is missing, 70 when the target cannot be written, 75 for any
// other failure.
void ReplaceFileWithCopy(const QString& source, const QString& target);

} // namespace startup
