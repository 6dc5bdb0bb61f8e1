#pragma once

#include "SqlNode.h"

namespace platform::db::dialect {

// Day arithmetic on the file engine, on one level (groups are rewritten on
// their own, before it).
//
// Access counts days with "+" and "-": a date plus 1.5 is a day and a half
// later, a date minus a date is the days between them. SQLite keeps dates as
// ISO texts and would add to the year ("2024-01-31" + 1 is 2025). Whether a
// column holds a date is known only when the row is read, so every sum with a
// term that may be a date (a column, a date literal, a parameter, a call or
// a group of such) becomes a call of the registered qv_add and qv_subtract,
// which count days for a date text and do SQLite's own arithmetic otherwise:
//   BeginDate + UseYears*365 -> qv_add(BeginDate, UseYears*365)
// A sum of numbers alone (literals, products, number functions such as Count
// or DateDiff) stays as written. Run after the "+" text joins, before "&".
void RewriteDayArithmetic(Nodes& level);

} // namespace platform::db::dialect
