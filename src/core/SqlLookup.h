#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QVariant>

namespace platform::db {
class DbGate11;
}

// The shared query layer: one record, one value, a sum or a count read from
// the account set (core::gDbAdo) unless a connection is given. Callers pass
// statement fragments (a table name, a sum expression, a condition) that are
// joined as they stand; values that land between quotes (names, codes,
// searched values) have their quotes doubled.
namespace mdlJxc {

// "Select * From <table> Where ID=<id>" on db; a null db is first set to the
// account set. Null when the query fails; no account set raises to the caller.
platform::db::RecordsetPtr GetRsByID(int id, platform::db::DbGate11*& db, const QString& table);

// The rows of table whose Name is name; null (and an error-log line) on failure.
platform::db::RecordsetPtr GetRsByName(const QString& name, const QString& table);

// Sum(expr) over the rows of table whose ObjID is objID, narrowed by cond: cond
// is trimmed and, unless it then starts with "and" in any letter case, gets
// " and " in front; the caller's cond holds that text afterwards. 0 when no
// row matches; failures are logged and give 0. db is accepted and not
// consulted: the sum is read from the account set.
double GetSumByObjID(platform::db::DbGate11* db, const QString& table, int objID, const QString& expr, QString& cond);

// Sum(expr) over the rows of table that meet where; 0 when the query fails.
// db is accepted and not consulted. Other errors reach the caller.
double GetSumByWhere(platform::db::DbGate11* db, const QString& table, const QString& expr, const QString& where);

// The first field of the first row of sql, run on db, as a number; 0 without
// a row or on any failure. On a server connection the Access date literals
// of sql (#2024-01-05#) are first rewritten into quoted dates, and the
// caller's sql holds the rewritten text.
double GetValueBySql(platform::db::DbGate11* db, QString& sql);

// The text of column field of the row of table whose Name is name; Empty
// without such a row or on failure (logged).
QVariant GetValueByNameEx(const QString& name, const QString& table, const QString& field);

// The text of column field of the row of table whose ID is id; Empty without
// such a row or on failure (logged).
QVariant GetValueByName(int id, const QString& table, const QString& field);

} // namespace mdlJxc

namespace mdlSystem {

// The ID of the row of table whose Code is code; 0 without a row or on failure.
int GetIDByCode(const QString& code, const QString& table);

// Whether table has a row whose field equals value; false on failure (logged
// with the value as context).
bool IsExistRs(const QString& table, const QString& value, const QString& field);

// Count(*) of "From <fromText>" (a table, optionally with its Where clause);
// 0 on failure.
int GetRecCount(const QString& fromText);

// GridType of the row of table with the given ID as a whole number; 0 without
// a row, Empty when the query fails. An error on the way is shown in a message
// box.
QVariant GetGridTypeByID(const QString& table, int id);

} // namespace mdlSystem
