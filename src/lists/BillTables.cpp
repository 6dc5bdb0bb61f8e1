/*
 * Maps a bill type to the table that holds its bills and to the table of their lines, and looks up
 * whether a bill code is in use. The line table is found through the name of the header table, not
 * through the type, so a new header table needs an entry in that map as well. The lookup joins the
 * table name, one of the fixed texts here, into the SQL and passes the code as a parameter.
 */
#include "BillTables.h"

#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"

#include <QHash>

namespace mdlJxc {

QString GetOrderTableName(int orderType) {
    switch (orderType) {
    case 20:
    case 60:
        return QString();
    case 101:
        return QStringLiteral("JXC_SQD");
    case 4701:
        return QStringLiteral("SC_JHD");
    case 4702:
        return QStringLiteral("SC_JGD");
    case 4703:
        return QStringLiteral("SC_FYD");
    case 4704:
        return QStringLiteral("SC_YSD");
    case 5101:
        return QStringLiteral("CW_Cert");
    default:
        break;
    }
    // Only types the switch does not name arrive here, so the ranges need no exceptions: 19 gives
    // JXC_Order, 21 and 59 give JXC_IOCK, 61 gives JXC_SFB.
    if (orderType < 20)
        return QStringLiteral("JXC_Order");
    if (orderType < 60)
        return QStringLiteral("JXC_IOCK");
    return QStringLiteral("JXC_SFB");
}

QString GetOrderDetailTableName(int orderType) {
    static const QHash<QString, QString> lineTables{
        {QStringLiteral("JXC_Order"), QStringLiteral("JXC_OrderCJB")},
        {QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB")},
        {QStringLiteral("JXC_SQD"), QStringLiteral("JXC_SQDetail")},
        {QStringLiteral("SC_JGD"), QStringLiteral("SC_JGDetail")},
        {QStringLiteral("SC_FYD"), QStringLiteral("SC_FYDetail")},
        {QStringLiteral("SC_YSD"), QStringLiteral("SC_YSDetail")},
        {QStringLiteral("CW_Cert"), QStringLiteral("CW_CertDetail")},
        {QStringLiteral("JXC_SFB"), QStringLiteral("JXC_SFDetail")},
    };
    return lineTables.value(GetOrderTableName(orderType)); // SC_JHD and "" have none
}

bool IsExistOrder(int orderType, const QString& code) {
    if (code.isEmpty())
        return false;
    // A missing table, a missing connection and a failed query are all raised as exceptions, so
    // they end in the one handler that logs them.
    try {
        const QString table = GetOrderTableName(orderType);
        platform::db::DbGate11* db = core::gDbAdo.get();
        if (table.isEmpty() || !db)
            throw platform::AppError(platform::errnum::DatabaseError,
                                     QStringLiteral("bill type %1 has no header table").arg(orderType));
        const platform::db::RecordsetPtr rs =
            db->OpenRsParams(QStringLiteral("Select ID From ") + table + QStringLiteral(" Where Code = ?"), {code});
        if (!rs)
            throw platform::AppError(platform::errnum::DatabaseError, db->ErrorText());
        return !rs->Eof();
    } catch (...) {
        mdlFile::WriteErrorLog("mdlJXC", QStringLiteral("IsExistOrder"), code, core::CurrentError().Description);
        return false;
    }
}

} // namespace mdlJxc
