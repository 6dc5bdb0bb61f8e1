#include "platform/sys/SingleInstanceGuard.h"

#include "platform/sys/MachineInfo.h"
#include "platform/sys/ProgramInfo.h"

#include <QDir>
#include <QLockFile>

namespace platform::sys {

namespace {

QString LockPathFor(const QString& key) {
    QString name = (key.isEmpty() ? ProgramName() : key) + QLatin1Char('-') + UserName();
    // The key becomes a file name: keep it to characters every file system takes.
    for (QChar& c : name) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    }
    return QDir(QDir::tempPath()).filePath(QStringLiteral("qv-single-%1.lock").arg(name));
}

} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString& key)
    : mPath(LockPathFor(key)), mLock(std::make_unique<QLockFile>(mPath)) {
    // A running program holds its lock for days; only a lock whose process
    // has gone counts as stale, never one that is merely old.
    mLock->setStaleLockTime(0);
    mHeld = mLock->tryLock(0);
}

SingleInstanceGuard::~SingleInstanceGuard() = default; // QLockFile unlocks on destruction

bool SingleInstanceGuard::AlreadyRunning() const {
    return !mHeld;
}

QString SingleInstanceGuard::LockFilePath() const {
    return mPath;
}

} // namespace platform::sys
