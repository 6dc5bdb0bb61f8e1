#pragma once

#include <QString>

namespace dataset {

// A file made under a temporary name beside its target and then moved over
// the target in one step, so that a reader finds the old file or the new one,
// never half of one. The staged file is removed unless it was committed.
class StagedFile {
public:
    explicit StagedFile(const QString& targetPath);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    const QString& StagedPath() const { return mStagedPath; }
    const QString& TargetPath() const { return mTargetPath; }

    // Replaces the target with the staged file.
    bool Commit(QString* error);

private:
    QString mTargetPath;
    QString mStagedPath;
    bool mCommitted = false;
};

} // namespace dataset
