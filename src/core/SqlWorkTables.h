#pragma once

#include <QString>

namespace platform::db {
class DbGate11;
}

// Statement services of the query layer: per-user working tables, clearing a
// table, group views, and Access statement text made fit for the server.
namespace mdlSystem {

// The table to work in for the template table: the template itself in an
// Access account set unless force is set; otherwise the user's copy, named
// table + the user's ID with at least three digits + suffix (Anly_CKCJB +
// 7 + "1" gives Anly_CKCJB0071), dropped when it exists and made again from
// the template's definition (defaults and counter included) and rows. The
// statements' results are not
// checked: the copy's name comes back even when they failed.
QString GetUserTmpTable(const QString& table, bool force, const QString& suffix);

// The name of the user's copy of a template table (see GetUserTmpTable).
QString UserTmpTableName(const QString& table, long userID, const QString& suffix);

// Deletes every row of table on db, in the form of db's engine. Failures are logged.
void DBAdoDelTable(platform::db::DbGate11* db, const QString& table);

// Creates viewName on db: every row of masterTable with the Code and Name of
// its group in groupTable (GroupCode, GroupName; Null for a missing group),
// joined on masterTable.groupField. Nothing when viewName is empty or the
// view exists; failures are not reported.
void CreateGroupView(platform::db::DbGate11* db, const QString& groupTable, const QString& masterTable,
                     const QString& viewName, const QString& groupField);

// Access statement text rewritten for the server: date literals in quotes,
// time(), now() and date() as getdate(); quoted texts stay as they are. The
// caller's sql holds the rewritten text, which is also the result.
QString ConvertSqlForServer(QString& sql);

} // namespace mdlSystem
