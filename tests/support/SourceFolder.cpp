/*
 * Resolves relative paths against the source directory compiled in as QV_SOURCE_DIR.
 */
#include "SourceFolder.h"

namespace testsupport {

QString SourcePath(const QString& relative) {
    return QStringLiteral(QV_SOURCE_DIR "/") + relative;
}

} // namespace testsupport
