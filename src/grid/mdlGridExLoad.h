#pragma once

#include <QString>

namespace platform::db {
class DbGate11;
class Recordset;
}
namespace platform::grid {
class GridControl;
}

// Copying the rows of a query or an open recordset into a grid set up from
// its grid type: each non-fixed column takes the field whose name equals its
// key (letter case ignored); columns without a field stay empty. A grid that
// is already being loaded is left alone (mdlGridEx::IsGridBusy).
namespace mdlGridEx {

// Opens the query on db and loads all of it. A query that fails is logged
// ("[数据库应该升级]" + sql) and, with the clear flag, leaves the grid without
// data rows, so no stale rows pass for the answer to the new query.
void LoadGridBySQL(platform::grid::GridControl& grid, platform::db::DbGate11& db, const QString& sql, bool clear,
                   int level, bool node);

// Loads the recordset from its first record (or from the page given) to its
// end. node True marks every row as an outline node at `level` and shows no
// progress; False loads plain rows under the progress display. insertAt 1 or
// more inserts the rows below the grid's current row instead of appending.
// Column 0 numbers the rows from 1 (their place among the data rows).
void LoadGridByRs(platform::grid::GridControl& grid, platform::db::Recordset& rs, bool clear, int level, bool node,
                  long insertAt = 0, long page = 0, long pageSize = 0);

// One row per distinct value of the first non-fixed column's field; the
// first record of each value wins. Leaves the recordset on its first record.
void LoadGridByRsEx(platform::grid::GridControl& grid, platform::db::Recordset& rs, bool clear);

// Rewrites the matched cells of one row from the record rs stands on; a
// yes/no column (data type 11) gets the value as a number (1, -1 or 0).
void RefreshGridRowByRs(platform::grid::GridControl* grid, platform::db::Recordset& rs, int row);

// Removes the top-level outline nodes without children, then numbers every
// data row with its row index.
void GridDelNoChild(platform::grid::GridControl& grid);

} // namespace mdlGridEx
