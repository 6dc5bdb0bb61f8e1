#include "BuiltDataFolder.h"
#include "SourceFolder.h"

#include "dataset/DataFolderBuilder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <mutex>

namespace testsupport {
namespace {

// The build marks a finished data folder with this file.
const QString kStampName = QStringLiteral(".stamp");

struct SourceBuild {
    std::unique_ptr<QTemporaryDir> dir;
    QString folder;
    QString error;
};

SourceBuild BuildFromSource() {
    SourceBuild build;
    build.dir = std::make_unique<QTemporaryDir>();
    const QString source = SourcePath(QStringLiteral("data"));
    const QString output = build.dir->filePath(QStringLiteral("Data"));
    if (!build.dir->isValid())
        build.error = QStringLiteral("no temporary directory: %1").arg(build.dir->errorString());
    else if (dataset::BuildDataFolder(source, output, &build.error))
        build.folder = output;
    return build;
}

// The build's data folder as the build left it: stamped, and none of the
// files the stamp covers written since (the server backups, made beside it
// by a step of their own, are only read). The program started from the build
// folder keeps its window placements and settings there; a folder it wrote
// to is no fresh start.
bool AsBuilt(const QString& folder) {
    const QFileInfo stamp(QDir(folder).filePath(kStampName));
    if (!stamp.exists())
        return false;
    const QDateTime built = stamp.lastModified();
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    return std::all_of(files.begin(), files.end(), [&](const QFileInfo& file) {
        return file.suffix() == QLatin1String("mdf") || file.lastModified() <= built;
    });
}

} // namespace

QString BuiltDataFolder(QString* error) {
    // Read once, before any fixture points QV_PROGRAM_DIR elsewhere.
    static const QString buildProgramDir = qEnvironmentVariable("QV_PROGRAM_DIR");
    const QString built = QDir(buildProgramDir).filePath(QStringLiteral("Data"));
    if (!buildProgramDir.isEmpty() && AsBuilt(built))
        return built;

    static std::once_flag once;
    static SourceBuild fromSource;
    std::call_once(once, [] { fromSource = BuildFromSource(); });
    if (fromSource.folder.isEmpty())
        *error = fromSource.error;
    return fromSource.folder;
}

bool CopyDataFolder(const QString& from, const QString& to, QString* error) {
    if (!QDir().mkpath(to)) {
        *error = QStringLiteral("%1: cannot create").arg(to);
        return false;
    }
    const QDir source(from);
    for (const QFileInfo& file : source.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (file.fileName() == kStampName || file.fileName().contains(QLatin1String(".building-")))
            continue;
        const QString target = QDir(to).filePath(file.fileName());
        if (!QFile::copy(file.filePath(), target) ||
            !QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup)) {
            *error = QStringLiteral("%1: cannot copy to %2").arg(file.filePath(), to);
            return false;
        }
    }
    return true;
}

} // namespace testsupport
