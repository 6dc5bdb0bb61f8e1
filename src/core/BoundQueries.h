#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QVariantList>

#include <vector>

namespace platform::db {
class DbGate11;
}

// Queries and statements whose values are bound, never spliced into the
// text, for procedures that trap failures by step: a failing query or
// statement raises a database error that carries the statement and the
// engine's reason, so the step's trap can log or pass over it.
namespace core {

platform::db::RecordsetPtr BoundRows(platform::db::DbGate11& db, const QString& sql, const QVariantList& params = {});

// The first field of the first row as a number: 0 without a row and for Null
// (a sum over no rows).
double BoundNumber(platform::db::DbGate11& db, const QString& sql, const QVariantList& params = {});

void BoundExec(platform::db::DbGate11& db, const QString& sql, const QVariantList& params = {});
// The statement run once for each list of values, as one (DbGate11::ExecSqlEach).
void BoundExecEach(platform::db::DbGate11& db, const QString& sql, const std::vector<QVariantList>& rows);

// "Order By" terms that sort by a column with the rows lacking a value where
// the file engine puts them whatever the engine (first when rising, last when
// falling), so the newest row by a date is a dated one on both engines.
QString OrderNullsAsFileEngine(const QString& column, bool descending);

// The statement as it ran, for an error-log line: each "?" outside a quoted
// text shows its bound value (Null, a number in its shortest form, a date
// or a text between single quotes).
QString StatementText(const QString& sql, const QVariantList& params);

} // namespace core
