/*
 * Works out the program's folder and name from the path of the running executable, with an
 * environment variable taking precedence for the folder only.
 */
#include "platform/sys/ProgramInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform::sys {

namespace {

QString ExecutablePath() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    // Before the application object exists Qt cannot say; Linux can.
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

} // namespace

QString ProgramDir() {
    const QString overridden = qEnvironmentVariable("QV_PROGRAM_DIR");
    if (!overridden.trimmed().isEmpty())
        return QDir::cleanPath(QDir::fromNativeSeparators(overridden.trimmed()));
    return QDir::cleanPath(QFileInfo(ExecutablePath()).absolutePath());
}

QString ProgramName() {
    // Only the last suffix is cut: "tool.v2.exe" gives "tool.v2".
    return QFileInfo(ExecutablePath()).completeBaseName();
}

} // namespace platform::sys
