#pragma once

#include <QString>

class QToolBar;

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

// Laying out, filling and keeping the layout of the account-set list
// (AccountSetGrid.h). Each goes through the grid toolkit when the shell has
// installed it (ChooserGridServices.h); start-up on its own reads the grid
// type's GridDisp rows of the configuration database (core::gDbSys) and
// fills the grid itself.
namespace startup {

// The layout before any grid type is known: one caption row, the row-number
// column and the five keys as their own captions.
void SetUpDesignedAccountSetGrid(platform::grid::GridControl& grid);

// Columns, captions, widths and order of the grid type; 0 leaves the grid
// as it is, so is a type without columns when the toolkit is not installed.
void SetUpAccountSetGrid(platform::grid::GridControl& grid, long gridType);

// Removes the data rows, then adds one per row of the query on db, in the
// order the database returns them.
void LoadAccountSetList(platform::grid::GridControl& grid, platform::db::DbGate11& db, const QString& sql);

// Stores the current column widths as the grid type's widths, so the next
// layout of that type shows them. Needs the toolkit; 0 does nothing.
void SaveAccountSetColumnWidths(platform::grid::GridControl& grid, long gridType);

// The shared pictures of the toolbar's keyed buttons, when installed.
void SetAccountSetToolBarImages(QToolBar& toolbar);

} // namespace startup
