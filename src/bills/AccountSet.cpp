/*
 * Routes bound queries and statements to the one open account set connection; each helper fetches
 * it afresh through AccountSet(), so with no account set open the call raises before any SQL is
 * run.
 */
#include "AccountSet.h"

#include "core/BoundQueries.h"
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
    return core::BoundRows(AccountSet(), sql, params);
}

void Execute(const QString& sql, const QVariantList& params)
{
    core::BoundExec(AccountSet(), sql, params);
}

void ExecuteEach(const QString& sql, const std::vector<QVariantList>& rows) {
    core::BoundExecEach(AccountSet(), sql, rows);
}

} // namespace bills
