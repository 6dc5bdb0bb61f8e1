#include "AccountSet.h"

#include "core/Connections.h"
#include "platform/base/AppError.h"

namespace bills {

platform::db::DbGate11& AccountSet()
{
    if (!core::gDbAdo)
        throw platform::AppError(platform::errnum::ObjectClosed, QStringLiteral("账套数据库未打开"));
    return *core::gDbAdo;
}

platform::db::RecordsetPtr Query(const QString& sql, const QVariantList& params)
{
    platform::db::DbGate11& db = AccountSet();
    platform::db::RecordsetPtr rs = db.OpenRsParams(sql, params);
    if (!rs)
        throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    return rs;
}

void Execute(const QString& sql, const QVariantList& params)
{
    platform::db::DbGate11& db = AccountSet();
    if (!db.ExecSqlParams(sql, params))
        throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
}

} // namespace bills
