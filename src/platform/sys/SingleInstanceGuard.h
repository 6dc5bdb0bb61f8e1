#pragma once

#include <QString>

#include <memory>

class QLockFile;

// One running copy of the program per user.
namespace platform::sys {

// Holds the program's instance lock for as long as it lives. The first
// guard of a key wins; any later guard of the same key, in this process or
// another, sees the program already running. The lock is a lock file in the
// temporary folder that a crashed holder does not keep: a lock whose process
// has gone is taken over.
class SingleInstanceGuard {
public:
    // The key names the program; it defaults to the program name.
    explicit SingleInstanceGuard(const QString& key = {});
    ~SingleInstanceGuard();

    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // True when another holder of the key was there first.
    bool AlreadyRunning() const;

    // The lock file this guard uses.
    QString LockFilePath() const;

private:
    QString mPath;
    std::unique_ptr<QLockFile> mLock;
    bool mHeld = false;
};

} // namespace platform::sys
