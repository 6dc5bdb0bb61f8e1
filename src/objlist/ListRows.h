#pragma once

#include <QString>

#include <vector>

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

// What the list window's files read of its grids and its connection.
namespace objlist {

struct ListState;

// The selected data rows in selection order; the current row when none is selected.
std::vector<int> ChosenRows(const platform::grid::GridControl& grid);

// The text of a data row's cell in the column with that key; empty when the
// grid has no such column or the row is no data row.
QString CellByKey(const platform::grid::GridControl& grid, int row, const QString& key);

// A data row's record ID (its "ID" cell as a whole number; 0 without one).
long RowID(const platform::grid::GridControl& grid, int row);

// The connection the window works on: its own, else the account set.
platform::db::DbGate11* AccountSetOf(const ListState& s);

} // namespace objlist
