/*
 * Matches a name against one pattern, a letter or underscore and up to 63 further letters, digits
 * or underscores, and throws on a mismatch.
 */
#include "SqlNames.h"

#include "platform/base/AppError.h"

#include <QRegularExpression>

namespace bills {

const QString& CheckedName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    if (!plain.match(name).hasMatch())
        throw platform::AppError(platform::errnum::InvalidArgument, QStringLiteral("名称不合法：%1").arg(name));
    return name;
}

} // namespace bills
