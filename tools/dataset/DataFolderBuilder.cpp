/*
 * Builds a data folder from a source folder: a SQLite database for each sub-folder with schema
 * files, plus plain copies of what lies in "files". Everything is first written to a staged path,
 * and the commits start once all of it has been made, so a failed build step leaves the commits
 * undone.
 */
#include "DataFolderBuilder.h"

#include "DatabaseBuilder.h"
#include "StagedFile.h"

#include <QDir>
#include <QFile>
#include <memory>
#include <vector>

namespace dataset {

QStringList DatabaseFolderNames(const QString& sourceDir) {
    QStringList names;
    const QDir source(sourceDir);
    for (const QString& name : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!SchemaFiles(source.filePath(name)).isEmpty())
            names << name;
    }
    return names;
}

QString DatabaseFileName(const QString& folderName) {
    // A folder named with its own extension ("qmMtl.mtl") keeps it.
    return folderName.contains(QLatin1Char('.')) ? folderName : folderName + QStringLiteral(".sys");
}

// The error pointer must not be null, as it is written without a check.
bool BuildDataFolder(const QString& sourceDir, const QString& outputDir, QString* error) {
    const QStringList names = DatabaseFolderNames(sourceDir);
    if (names.isEmpty()) {
        *error = QStringLiteral("%1: 没有数据库文件夹（含 schema.sql 或 schema/*.sql 的子文件夹）").arg(sourceDir);
        return false;
    }
    if (!QDir().mkpath(outputDir)) {
        *error = QStringLiteral("%1: 无法创建文件夹").arg(outputDir);
        return false;
    }
    const QDir source(sourceDir);
    const QDir output(outputDir);
    // Holds the staged files until the commit loop; an early return destroys them uncommitted.
    std::vector<std::unique_ptr<StagedFile>> staged;
    for (const QString& name : names) {
        staged.push_back(std::make_unique<StagedFile>(output.filePath(DatabaseFileName(name))));
        if (!CreateSqliteDatabase(source.filePath(name), staged.back()->StagedPath(), error))
            return false;
    }
    // Files the data folder ships as they are (settings of the data files).
    const QDir shipped(source.filePath(QStringLiteral("files")));
    // Without a "files" folder the list is empty and nothing is copied.
    for (const QString& name : shipped.entryList(QDir::Files, QDir::Name)) {
        staged.push_back(std::make_unique<StagedFile>(output.filePath(name)));
        // QFile::copy does not overwrite, so a file left at the staged path would make it fail.
        QFile::remove(staged.back()->StagedPath());
        if (!QFile::copy(shipped.filePath(name), staged.back()->StagedPath())) {
            *error = QStringLiteral("%1: 无法复制到数据文件夹").arg(shipped.filePath(name));
            return false;
        }
    }
    // Commits run one by one; a failure stops here with the earlier files already committed.
    for (const auto& file : staged) {
        if (!file->Commit(error))
            return false;
    }
    return true;
}

} // namespace dataset
