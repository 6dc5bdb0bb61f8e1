#include "ApprovalFlows.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/UserLists.h"
#include "platform/db/DbGate11.h"

namespace mdlDoc {

long GetUserFlowID(const QString& userName, long gridType) {
    if (!core::gDbAdo)
        return 0;
    const auto rs = core::gDbAdo->OpenRsParams(
        QStringLiteral("Select ID, UserListPerm From OA_FlowList Where DBID=? Order By OrderNo, ID"),
        {qlonglong(gridType)});
    if (!rs) {
        mdlFile::WriteErrorLog("mdlDoc", QStringLiteral("GetUserFlowID"), QString(), core::gDbAdo->ErrorText());
        return 0;
    }
    for (; !rs->Eof(); rs->MoveNext())
        if (core::UserListAdmits(rs->Value(QStringLiteral("UserListPerm")).toString(), userName))
            return rs->Value(QStringLiteral("ID")).toLongLong();
    return 0;
}

} // namespace mdlDoc
