#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QVariant>

namespace platform::db {
class DbGate11;
}

// What the query helpers share: the connection they run on, opening a query
// so that a failure becomes the trapped error, and reading a value as text or
// number the way the stored texts are read everywhere.
namespace core {

// Raises error 91: an object (a connection, a recordset, a bill) is missing.
[[noreturn]] void RaiseNoObject();

// The connection given; raises error 91 (no object) when there is none.
platform::db::DbGate11& RequireDb(platform::db::DbGate11* db);

// The open account set (gDbAdo); raises error 91 when none is open.
platform::db::DbGate11& AccountSetDb();

// The rows of a query opened with the system's fixed query arguments; a
// failing query raises a database error carrying the connection's reason.
platform::db::RecordsetPtr OpenRows(platform::db::DbGate11& db, const QString& sql);

// The first field of the current row read as a number; 0 without a row.
double FirstNumber(const platform::db::RecordsetPtr& rs);

// A value as text: Null and Empty give the empty text, dates their date (and
// time when it is not midnight) as yyyy-MM-dd HH:mm:ss, flags True/False.
QString ValueText(const QVariant& value);

} // namespace core
