#pragma once

class QWidget;
namespace platform::grid {
class GridControl;
}

// Where a pop-up picker opens: right under the grid cell or box that asked
// for it, or above it when it would run past the bottom of the screen. Only
// the pop-up's position changes; every failing step is passed over.
namespace mdlGridEx {

// Under (or above) the grid's current cell; a grid without a current row
// gets its first data row as current first, and the cell is scrolled into view.
void SetPopFormPos(platform::grid::GridControl& grid, QWidget& popup);
// Under (or above) a text box or combo box.
void SetPopFormPosByTextBox(QWidget& box, QWidget& popup);

// The window a pop-up is shown over: the main window; without one (a window
// opened on its own) the caller's window.
QWidget* PopupOwner(QWidget* caller);

} // namespace mdlGridEx
