#pragma once

#include <QString>

#include <functional>

class QToolBar;

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

// The grid toolkit and the shared toolbar pictures sit above start-up; the
// shell installs them here for the account-set chooser. Without them (start-up
// on its own) the chooser lays its grid out and fills it itself from the same
// grid type, leaves its toolbar without pictures, adds a registered set's row
// itself and deletes no set (only the grids' own question may confirm it).
namespace startup {

struct ChooserGridServices {
    // Sets the grid up from its grid type, restoring the saved layout
    // (grid, grid type, captions, permission id).
    std::function<void(platform::grid::GridControl&, long, bool, long)> initGridByType;
    // Loads every row of a query into the grid by column key
    // (grid, connection, SQL, clear, outline level, node).
    std::function<void(platform::grid::GridControl&, platform::db::DbGate11&, const QString&, bool, int, bool)>
        loadGridBySql;
    // Stores the grid's current column widths as the grid type's widths.
    std::function<void(platform::grid::GridControl*, long)> saveGridColWidth;
    // Gives the toolbar's keyed buttons their shared pictures.
    std::function<void(QToolBar&)> initToolBarImage;
    // Inserts an empty row after the current data row (or as the first data
    // row) and makes it current; answers the row (grid, after).
    std::function<int(platform::grid::GridControl*, bool)> insertRow;
    // Asks with the grids' own question and removes the selected rows; true
    // when they were removed (grid, prompt, display column).
    std::function<bool(platform::grid::GridControl&, const QString&, int)> deleteSelectedRows;
};

void SetChooserGridServices(ChooserGridServices services);
void ResetChooserGridServices();
const ChooserGridServices& InstalledChooserGridServices();

} // namespace startup
