#pragma once

struct sqlite3;

namespace platform::db {

// Registers on one connection the Access and SQL Server functions SQLite
// lacks (Format, DateDiff, DateAdd, DatePart, DateSerial, Year, Month, Day,
// InStr, Mid, Left, Right, Len, CStr, CInt, CLng, CDbl, Val, Round, ...) and
// the day arithmetic of "+" and "-", as the translated statements call them.
// Call after every open.
bool RegisterSqliteFunctions(sqlite3* db);

} // namespace platform::db
