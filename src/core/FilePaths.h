#pragma once

#include <QString>

// Joining paths, finding the folder above one, and creating folders. Paths
// are written with "/", which the system's file functions take on every
// platform; a "\" of a path that came from elsewhere counts as a separator too.
namespace mdlFile {

// folder + "/" + name, without a second separator when the folder ends with
// one; an empty folder gives "/" + name.
QString CombinePath(const QString& folder, const QString& name);

// Creates folder/subFolder with every missing folder above it and gives
// CombinePath(folder, subFolder). Throws like CreateFolderTree.
QString MakeSubFolder(const QString& folder, const QString& subFolder);

// Creates the folder and every missing folder above it, from the top down;
// existing folders are left alone. A folder that cannot be made (no right
// to write, a file in the way, a root that does not exist) throws
// platform::AppError 75 with the folder in the description, for the
// caller's trap to log.
void CreateFolderTree(const QString& path);

// The path without its last component and without a trailing separator; the
// empty path stands for the program folder. "C:\Prog\Bin" and "C:\Prog\Bin\"
// give "C:\Prog", "C:\Bin" gives "C:", a root gives the empty text.
QString GetParentPath(const QString& path = QString());

// The folder of the operating system's own programs; empty when unknown.
QString GetSystemPath();

} // namespace mdlFile

namespace core {

// "/" on every platform, and "\" of a path that came from elsewhere.
bool IsPathSeparator(QChar c);

// A path's folder (everything before its last separator, empty without
// one) and its last component.
struct PathParts {
    QString folder;
    QString name;
};
PathParts SplitPath(const QString& path);

// The runtime's file errors, which file procedures raise for their
// callers' traps: the numbers and words the error log has always shown.
inline constexpr long kErrFileNotFound = 53;      // "文件未找到"
inline constexpr long kErrPathFileAccess = 75;    // "路径/文件访问错误"
[[noreturn]] void ThrowFileNotFound();
[[noreturn]] void ThrowPathFileAccess(const QString& path = QString());

} // namespace core
