#pragma once

#include <QString>

// Pieces of statement text that the query helpers put together from callers'
// values.
namespace core {

// A value as it goes between the single quotes of a statement: every quote
// doubled, so a name like O'Brien stays one value instead of ending the
// literal early.
QString SqlLiteralText(const QString& value);

// Access date literals (#2024-01-05#, #1/5/2024 08:00:00#, #08:30#) turned
// into the quoted form SQL Server reads ('2024-01-05', ...). Only date
// literals change: a "#" inside a quoted text, a bracketed name or a server
// temporary table name (#tmp) stays as it is.
QString DateLiteralsForServer(const QString& sql);

// The Access current-time functions time(), now() and date() written as
// getdate(), outside quoted texts and only where they stand as calls of their
// own (getdate() and Now() are left alone).
QString TimeFunctionsForServer(const QString& sql);

} // namespace core
