/*
 * Exempts one caption per kind of project, and exempts everything when needAuth is not 1.
 */
#include "ProjectSettlement.h"

namespace billbrowser {

bool IsSettlementItemRequired(long needAuth, const QString& caption, const QString& projectKind) {
    if (needAuth != 1)
        return false;
    if (projectKind == QStringLiteral("管线"))
        return caption != QStringLiteral("罐清洗");
    return caption != QStringLiteral("管线表");
}

} // namespace billbrowser
