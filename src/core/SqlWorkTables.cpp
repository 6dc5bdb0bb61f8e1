/*
 * Puts together and runs statements for per-user working tables, whole-table deletes and joined
 * views, with the gate's DBType choosing between the two engines' forms. The functions differ in
 * how a failure reaches the caller: GetUserTmpTable traps nothing itself, DBAdoDelTable logs and
 * goes on, and CreateGroupView stays silent. Every statement run here carries the same long time
 * limit, because copying or clearing a large table can take minutes.
 */
#include "SqlWorkTables.h"

#include "Connections.h"
#include "ErrorLog.h"
#include "RunGlobals.h"
#include "SqlLookupSupport.h"
#include "SqlText.h"
#include "platform/db/DbGate11.h"

namespace mdlSystem {

namespace {

constexpr int kLongStatementSeconds = 600;

} // namespace

QString UserTmpTableName(const QString& table, long userID, const QString& suffix) {
    // The width of three pads but never cuts: user 7 gives 007, user 1234 stays 1234.
    return table + QStringLiteral("%1").arg(userID, 3, 10, QLatin1Char('0')) + suffix;
}

QString GetUserTmpTable(const QString& table, bool force, const QString& suffix) {
    platform::db::DbGate11& db = core::AccountSetDb();
    const QString copy = UserTmpTableName(table, core::gUserID, suffix);
    // Here the caller gets the shared template itself, so whatever it writes lands in that table;
    // force is the way to a separate copy.
    if (!force && db.DBType == 0)
        return table;
    // The same user, table and suffix give the same name at every call, so a copy left by an
    // earlier call has to go first. A name kept from that earlier call then refers to the rebuilt
    // table.
    if (db.IsTableExist(copy))
        db.ExecSql(QStringLiteral("Drop Table ") + copy, kLongStatementSeconds);
    // Results rely on what a new row of the copy gets (defaults, counter), so
    // the copy is made from the template's definition, not from its rows.
    db.CopyTable(table, copy, kLongStatementSeconds);
    return copy;
}

void DBAdoDelTable(platform::db::DbGate11* db, const QString& table) {
    try {
        platform::db::DbGate11& target = core::RequireDb(db);
        const QString verb = target.DBType == 0 ? QStringLiteral("Delete * From ") : QStringLiteral("Delete  From ");
        target.ExecSql(verb + table, kLongStatementSeconds);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlSystem", "DBAdoDelTable");
    }
}

void CreateGroupView(platform::db::DbGate11* db, const QString& groupTable, const QString& masterTable,
                     const QString& viewName, const QString& groupField) {
    try {
        platform::db::DbGate11& target = core::RequireDb(db);
        // A view that exists is kept even when the tables or the field passed now differ from
        // those it was made with.
        if (viewName.isEmpty() || target.IsViewExist(viewName))
            return;
        target.ExecSql(QStringLiteral(" Create View ") + viewName + QStringLiteral(" As ") +
                           QStringLiteral("SELECT G.Code As GroupCode, G.Name As GroupName, M.*  FROM ") +
                           groupTable + QStringLiteral(" AS G RIGHT JOIN ") + masterTable +
                           QStringLiteral(" AS M ON G.ID = M.") + groupField,
                       kLongStatementSeconds);
    } catch (...) {
        // A view that cannot be made is simply not there; callers look for it.
    }
}

QString ConvertSqlForServer(QString& sql) {
    sql = core::TimeFunctionsForServer(core::DateLiteralsForServer(sql));
    return sql;
}

} // namespace mdlSystem
