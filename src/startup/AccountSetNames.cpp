/*
 * Checks whether a text can serve as a database name or as the base name of a file, and builds the
 * refusal text for each case. The tests only read their argument, so they can be called in any
 * order. The messages spell the limits out as fixed text: a change to a rule here needs the same
 * change there.
 */
#include "AccountSetNames.h"

namespace startup {

namespace {
constexpr qsizetype kMaxDatabaseNameLength = 63;
}

bool IsSafeDatabaseName(const QString& name) {
    if (name.isEmpty() || name.size() > kMaxDatabaseNameLength)
        return false;
    for (const QChar c : name) {
        // Explicit ASCII ranges, since QChar::isLetterOrNumber would also accept Chinese
        // characters.
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
        if (!plain)
            return false;
    }
    return true;
}

QString UnsafeDatabaseNameMessage(const QString& name) {
    return QStringLiteral("帐套代号[") + name + QStringLiteral("]只能由字母、数字和下划线组成，且不超过63个字符！");
}

bool IsSafeFileBaseName(const QString& name) {
    static const QString kRefused = QStringLiteral("\\/:*?\"<>|");
    // Trimming serves the blank test only; outer blanks stay in an accepted name.
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || kRefused.contains(c))
            return false;
    return true;
}

QString UnsafeFileBaseNameMessage(const QString& name) {
    return QStringLiteral("帐套代号[") + name + QStringLiteral("]不能用作文件名，不能含有 \\ / : * ? \" < > | 等字符！");
}

} // namespace startup
