/*
 * Gives a file under construction a temporary name beside its target and renames it on Commit.
 * Until Commit succeeds, the destructor deletes the staged file, so an early return needs no
 * cleanup.
 */
#include "StagedFile.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFile>
#include <filesystem>
#include <system_error>

namespace dataset {
namespace {

// The process ID separates running programs and the counter separates objects within one: "a.db"
// may become "a.db.building-1234-1", then "a.db.building-1234-2".
QString StagedName(const QString& targetPath) {
    static QAtomicInt counter;
    return QStringLiteral("%1.building-%2-%3")
        .arg(targetPath)
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1) + 1);
}

} // namespace

StagedFile::StagedFile(const QString& targetPath) : mTargetPath(targetPath), mStagedPath(StagedName(targetPath)) {
    // Clears a leftover from an earlier process that had the same ID.
    QFile::remove(mStagedPath);
}

StagedFile::~StagedFile() {
    if (!mCommitted)
        QFile::remove(mStagedPath);
}

bool StagedFile::Commit(QString* error) {
    std::error_code ec;
    // rename() replaces an existing target atomically (MoveFileEx with
    // replace on Windows).
    std::filesystem::rename(mStagedPath.toStdU16String(), mTargetPath.toStdU16String(), ec);
    if (ec) {
        *error = QStringLiteral("%1: 无法替换：%2").arg(mTargetPath, QString::fromLocal8Bit(ec.message().c_str()));
        return false;
    }
    mCommitted = true;
    return true;
}

} // namespace dataset
