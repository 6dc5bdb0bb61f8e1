/*
 * Names stand-alone backups by time and copies one whole file over another, for backup and for
 * restore alike. ReplaceFileWithCopy checks the source, makes the target writable, then streams
 * the data through a QSaveFile. A failure on the writing side goes through ThrowWriteFailure,
 * which sorts it into "permission denied" or a general access error.
 */
#include "BackupFiles.h"

#include "core/FilePaths.h"
#include "platform/base/AppError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace startup {

namespace {

// Refused rather than failed: the file is in use or protected, or its
// folder may not be written.
bool IsPermissionDenied(const QSaveFile& file, const QString& target) {
    // A RenameError comes from commit, when the finished temporary file cannot take the target's
    // place, as when another program holds the target open.
    if (file.error() == QFileDevice::PermissionsError || file.error() == QFileDevice::RenameError)
        return true;
    // Catches a write-protected folder that the error code alone does not show. A folder that does
    // not exist fails isDir and so stays a general access error.
    const QFileInfo folder(QFileInfo(target).absolutePath());
    return folder.isDir() && !folder.isWritable();
}

[[noreturn]] void ThrowWriteFailure(const QSaveFile& file, const QString& target) {
    const bool denied = IsPermissionDenied(file, target);
    throw platform::AppError(denied ? kErrPermissionDenied : core::kErrPathFileAccess,
                             (denied ? QStringLiteral("拒绝的权限") : file.errorString()) + QStringLiteral(" (") +
                                 target + QLatin1Char(')'));
}

} // namespace

QString BackupFileName(const QString& database, const QDateTime& at) {
    return core::SplitPath(database).name + at.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".bak");
}

void ReplaceFileWithCopy(const QString& source, const QString& target) {
    QFile in(source);
    // isFile is also false for a folder, so a folder given as the source is reported as missing.
    if (!QFileInfo(source).isFile())
        core::ThrowFileNotFound();
    if (!in.open(QIODevice::ReadOnly))
        throw platform::AppError(core::kErrPathFileAccess, in.errorString() + QStringLiteral(" (") + source +
                                                               QLatin1Char(')'));
    // A read-only target is replaced all the same, as the user asked for it.
    if (const QFileInfo existing(target); existing.exists() && !existing.isWritable())
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    // Until commit the data sits in a temporary file, which QSaveFile discards when it is
    // destroyed, so the throws below need no clean-up.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        ThrowWriteFailure(out, target);
    // Blocks of 1 MiB (1,048,576 bytes) keep memory use level for account sets of any size.
    constexpr qint64 kChunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray block = in.read(kChunk);
        if (block.isEmpty() && in.error() != QFileDevice::NoError)
            throw platform::AppError(core::kErrPathFileAccess, in.errorString() + QStringLiteral(" (") + source +
                                                                   QLatin1Char(')'));
        if (out.write(block) != block.size())
            ThrowWriteFailure(out, target);
    }
    if (!out.commit())
        ThrowWriteFailure(out, target);
}

} // namespace startup
