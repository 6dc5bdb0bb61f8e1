/*
 * Runs a query on the open account set and turns both a missing connection and a failed query into
 * an AppError, so callers never get a null recordset back.
 */
#include "AccountSetRows.h"

#include "core/Connections.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"

namespace rules {

platform::db::RecordsetPtr OpenAccountSetRows(const QString& sql) {
    platform::db::DbGate11* db = core::gDbAdo.get();
    if (!db)
        throw platform::AppError(platform::errnum::ObjectClosed, QStringLiteral("没有打开的账套"));
    platform::db::RecordsetPtr rs = db->OpenRs(sql);
    if (!rs)
        throw platform::AppError(platform::errnum::DatabaseError, db->ErrorText());
    return rs;
}

} // namespace rules
