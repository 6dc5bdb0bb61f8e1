/*
 * Builds the displayed version text; the build's own QV_VERSION numbers pass through the same
 * formatter.
 */
#include "ProgramVersion.h"

namespace shell {

QString VersionText(int major, int minor, int revision) {
    return QStringLiteral("版本：%1.%2.%3").arg(major).arg(minor).arg(revision);
}

QString ProgramVersionText() { return VersionText(QV_VERSION_MAJOR, QV_VERSION_MINOR, QV_VERSION_PATCH); }

} // namespace shell
