/*
 * Derives the system's version and word size from the texts QSysInfo reports.
 */
#include "platform/sys/OsInfo.h"

#include <QSysInfo>

namespace platform::sys {

namespace {

bool Is64BitArchitecture(const QString& architecture) {
    // "x86_64" and "arm64" match, "i386" does not.
    return architecture.contains(QLatin1String("64"));
}

} // namespace

QString OsVersionText() {
    return QSysInfo::prettyProductName();
}

int OsMajorVersion() {
    // "12.5" gives 12; text that is not a number gives 0.
    return QSysInfo::productVersion().section(QLatin1Char('.'), 0, 0).toInt();
}

bool Is64BitOs() {
    return Is64BitArchitecture(QSysInfo::currentCpuArchitecture());
}

bool Is32BitProgramOn64BitOs() {
    return Is64BitOs() && !Is64BitArchitecture(QSysInfo::buildCpuArchitecture());
}

} // namespace platform::sys
