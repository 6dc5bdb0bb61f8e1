/*
 * Splits and joins paths as text, accepting both slashes on every platform, and creates folders.
 * SplitPath is the base: GetParentPath and CreateFolderTree both find the parent through it, after
 * dropping one trailing separator. A folder that cannot be made ends in an AppError, which
 * MakeSubFolder passes on to its caller.
 */
#include "FilePaths.h"

#include "platform/base/AppError.h"
#include "platform/sys/ProgramInfo.h"

#include <QDir>
#include <QFileInfo>

namespace core {

bool IsPathSeparator(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

PathParts SplitPath(const QString& path) {
    // Searches from the end, so the last separator of either kind decides: "a/b\c.txt" gives "a/b"
    // and "c.txt".
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (IsPathSeparator(path.at(i)))
            return {path.left(i), path.mid(i + 1)};
    }
    return {{}, path};
}

void ThrowFileNotFound() {
    throw platform::AppError(kErrFileNotFound, QStringLiteral("文件未找到"));
}

void ThrowPathFileAccess(const QString& path) {
    const QString words = QStringLiteral("路径/文件访问错误");
    throw platform::AppError(kErrPathFileAccess, path.isEmpty() ? words : words + QStringLiteral("「") + path + QStringLiteral("」"));
}

} // namespace core

namespace mdlFile {

namespace {

using core::IsPathSeparator;

QString WithoutTrailingSeparator(const QString& path) {
    return !path.isEmpty() && IsPathSeparator(path.back()) ? path.chopped(1) : path;
}

} // namespace

QString CombinePath(const QString& folder, const QString& name) {
    if (!folder.isEmpty() && IsPathSeparator(folder.back()))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString MakeSubFolder(const QString& folder, const QString& subFolder) {
    const QString path = CombinePath(folder, subFolder);
    CreateFolderTree(path);
    return path;
}

// Parents come first, since the mkdir below is given one level at a time. For "/a/b" with neither
// present, the inner call makes "/a" and the outer one "/a/b". Existing folders and an empty path
// are accepted without error.
void CreateFolderTree(const QString& path) {
    const QString folder = WithoutTrailingSeparator(path);
    // The walk upward ends at a path without a parent: a root or a drive.
    const QString parent = core::SplitPath(folder).folder;
    if (!parent.isEmpty() && !QFileInfo(parent).isDir())
        CreateFolderTree(parent);
    if (folder.isEmpty() || QFileInfo(folder).isDir())
        return;
    if (!QDir().mkdir(folder))
        core::ThrowPathFileAccess(folder);
}

QString GetParentPath(const QString& path) {
    const QString start = path.isEmpty() ? platform::sys::ProgramDir() : path;
    // Without the trimming, "C:\a\b\" would give "C:\a\b" instead of its parent "C:\a".
    return core::SplitPath(WithoutTrailingSeparator(start)).folder;
}

QString GetSystemPath() {
#ifdef Q_OS_WIN
    // An unset variable gives an empty text rather than a path without a root.
    const QString root = qEnvironmentVariable("SystemRoot");
    return root.isEmpty() ? QString() : root + QStringLiteral("\\System32");
#else
    const QString folder = QStringLiteral("/usr/bin");
    return QFileInfo(folder).isDir() ? folder : QString();
#endif
}

} // namespace mdlFile
