/*
 * Reads the flows of one record type and keeps those whose starter list admits the user. The query
 * sets the order, and the filter preserves it.
 */
#include "StartableFlows.h"

#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"

namespace admin {

bool UserListHoldsUser(const QString& userList, const QString& userName) {
    const QString user = userName.trimmed();
    const QString everybody = QString::fromUtf8(kEveryUserToken);
    for (const QString& item : userList.split(QLatin1Char(','))) {
        const QString name = item.trimmed();
        // Skips the empty items that doubled or trailing commas leave, as in "张三,,李四".
        if (name.isEmpty())
            continue;
        // An empty user name can still match the everybody token, but no named item.
        if (name == everybody || (!user.isEmpty() && name == user))
            return true;
    }
    return false;
}

std::vector<StartableFlow> StartableFlows(platform::db::DbGate11& db, long dbid, const QString& userName) {
    const QString sql = QStringLiteral("select  * from v_OA_FlowList  where  DBID=? Order By StepS, ID");
    const platform::db::RecordsetPtr rs = db.OpenRsParams(sql, {static_cast<qlonglong>(dbid)});
    // Throwing keeps a failed query apart from a record type without startable flows, which gives
    // an empty list.
    if (!rs)
        throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    std::vector<StartableFlow> flows;
    for (; !rs->Eof(); rs->MoveNext()) {
        if (!UserListHoldsUser(core::ValueText(rs->Value(QStringLiteral("UserListPerm"))), userName))
            continue;
        flows.push_back({static_cast<long>(core::IntegerOf(rs->Value(QStringLiteral("ID")))),
                         core::ValueText(rs->Value(QStringLiteral("Name")))});
    }
    return flows;
}

} // namespace admin
