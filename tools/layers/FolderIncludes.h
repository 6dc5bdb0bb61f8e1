#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace layers {

// One `#include "<folder>/..."` line by which a file of one folder of the
// source root reaches a header of another.
struct FolderInclude {
    QString file; // relative to the source root
    int line = 0;
    QString fromFolder;
    QString toFolder;
    QString header; // as written
};

// The folders directly under the source root, sorted.
QStringList SourceFolders(const QString& sourceRoot);

// Every include of a .h or .cpp file under the source root that names
// another folder of the root, in file and line order. Includes within a
// folder and includes of anything else (Qt, the standard library) are left
// out.
QList<FolderInclude> ScanFolderIncludes(const QString& sourceRoot);

} // namespace layers
