/*
 * Swaps an account-set file for a backup while keeping the old file at hand: check the backup,
 * copy the live file aside, replace it, check the result, and copy the old file back if that check
 * fails.
 */
#include "AccountSetFileRestore.h"

#include "AccountSetBackupCheck.h"
#include "BackupFiles.h"

#include "core/FilePaths.h"
#include "platform/base/AppError.h"

#include <QFile>
#include <QFileInfo>

namespace startup {

namespace {

[[noreturn]] void ThrowNotABackup() {
    throw platform::AppError(platform::errnum::InvalidArgument, NotAnAccountSetBackupMessage());
}

} // namespace

QString RestoreAccountSetFile(const QString& backup, const QString& live, const QString& password,
                              const QDateTime& at) {
    if (!IsAccountSetFile(backup, password))
        ThrowNotABackup();
    QString kept;
    if (QFileInfo::exists(live)) {
        kept = mdlFile::CombinePath(QFileInfo(live).absolutePath(), BackupFileName(live, at));
        ReplaceFileWithCopy(live, kept);
    }
    ReplaceFileWithCopy(backup, live);
    if (!IsAccountSetFile(live, password)) {
        if (!kept.isEmpty()) {
            // The old data goes back before its copy is removed; the reverse order would lose it.
            ReplaceFileWithCopy(kept, live);
            QFile::remove(kept);
        }
        ThrowNotABackup();
    }
    return kept;
}

} // namespace startup
