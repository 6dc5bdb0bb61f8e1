#pragma once

#include <QString>

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

// Row marks (the MarkF field of a record table, shown as the mark picture
// in column 0) and the sort clause of a grid type.
namespace mdlGridEx {

// Toggles MarkF of the selected rows' records (table "" = the grid's Tag).
// A row names its record by the ID of the record object or goods line its
// data holds, else by its ID column. A row whose record cannot be identified,
// read or saved is passed over unchanged and the next rows are still toggled;
// a fixed row or a table without MarkF ends the toggle.
void GridToggleMark(platform::grid::GridControl& grid, platform::db::DbGate11& db, const QString& table);

// Removes every mark picture and clears MarkF of every record of the table;
// an empty grid changes nothing.
void GridClearMarks(platform::grid::GridControl& grid, platform::db::DbGate11& db, const QString& table);

// Direction 1: the previous marked row, 2: the next; no wrap-around.
void GridGotoMark(platform::grid::GridControl& grid, long direction);

// " Order By k1,k2 Desc" from the type's GridDisp rows with SqlNo > 0
// (prefix + "." before each key when given); without them " Order By ID"
// (or prefix.ID) when defaultByID, else "". Cached in the type's definition.
QString GetGridOrderBySql(long gridType, bool defaultByID, const QString& prefix);

} // namespace mdlGridEx
