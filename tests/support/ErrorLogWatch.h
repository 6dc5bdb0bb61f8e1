#pragma once

#include "support/ScopedEnv.h"
#include "platform/sys/CodePage.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// An error log of its own: a program folder with a Log folder for as long
// as the object lives, and the lines written to it so far.
class ErrorLogWatch {
public:
    ErrorLogWatch() : mEnv("QV_PROGRAM_DIR", mDir.path()) { QDir(mDir.path()).mkdir(QStringLiteral("Log")); }
    QStringList Lines() const {
        QFile file(mDir.filePath(QStringLiteral("Log/ErrorOper.log")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return platform::sys::DecodeText(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir mDir;
    ScopedEnv mEnv;
};

} // namespace testsupport
