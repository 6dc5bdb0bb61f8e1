#include "DatabaseVersions.h"

#include "AccountSetParameters.h"

#include "core/Numbers.h"
#include "core/StructureVersions.h"
#include "platform/db/DbGate11.h"

namespace mdlSystem {

namespace {

// The version of the row with the largest version; 0 for a missing table,
// no row or any error.
long ReadVersion(platform::db::DbGate11& db, const QString& sql, const QString& field) {
    try {
        auto rs = db.OpenRs(sql);
        if (!rs || rs->Eof())
            return 0;
        return core::IntegerOf(rs->Value(field));
    } catch (...) {
        return 0;
    }
}

} // namespace

long GetDBVer(platform::db::DbGate11& db) {
    const long version = ReadVersion(
        db, QStringLiteral("Select * From Sys_DBInfo  Where DBVer=(select Max(DBVer) from Sys_DBInfo)"),
        QStringLiteral("DBVer"));
    core::gDBVer = version;
    // Account sets above version 14 take rights from permission groups; the
    // account set's own option, loaded after this, has the last word.
    if (version > 14)
        startup::gUsePermGroup = 1;
    return version;
}

long GetDBSysVer(platform::db::DbGate11& db) {
    return ReadVersion(db, QStringLiteral("Select * From DBInfo Where DBSysVer=(select Max(DBSysVer) from DBInfo) "),
                       QStringLiteral("DBSysVer"));
}

long GetSysVer(platform::db::DbGate11& db) {
    return ReadVersion(db, QStringLiteral("Select * From SysVer Where ValueF=(select Max(ValueF) from SysVer) "),
                       QStringLiteral("ValueF"));
}

} // namespace mdlSystem
