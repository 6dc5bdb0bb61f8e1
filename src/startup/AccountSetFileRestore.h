#pragma once

#include <QDateTime>
#include <QString>

// The stand-alone restore of an account-set file from a backup.
namespace startup {

// Puts a copy of backup in place of the account-set file live, once the
// backup has shown itself an account set (IsAccountSetFile); a file that is
// not one throws platform::AppError with NotAnAccountSetBackupMessage() and
// changes nothing. The file it replaces is first copied beside it under the
// name a backup of it taken at `at` gets, and that copy is kept: the data
// as it was before the restore. Should the restored file not open as an
// account set, the old one goes back in the copy's place and the same error
// is thrown. Answers
// the kept copy's path (empty when live did not exist). Copy failures throw
// as ReplaceFileWithCopy does.
QString RestoreAccountSetFile(const QString& backup, const QString& live, const QString& password,
                              const QDateTime& at);

} // namespace startup
