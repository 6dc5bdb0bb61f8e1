#include "ListTabWidth.h"

#include "platform/db/DbGate11.h"

namespace objlist {

bool StoreTabChildWidth(platform::db::DbGate11& sys, const QString& propTable, long tabID, long width) {
    // The table name comes from the window's definition, never from input.
    if (propTable.isEmpty() || tabID <= 0)
        return false;
    return sys.ExecSqlParams(QStringLiteral("Update ") + propTable + QStringLiteral(" Set GridChildWidth=? Where ID=?"),
                             {qlonglong(width), qlonglong(tabID)});
}

} // namespace objlist
