#pragma once
#include <QList>
#include <QString>

class QWidget;
namespace platform::grid {
class GridControl;
}

// Stateless selection, sum and row operations on a grid. None touches a
// database; each works on the control it is given.
namespace mdlGridEx {

// The selected rows, in the order the grid lists its selection.
QList<int> SelectedRowList(const platform::grid::GridControl& grid);

// Selects every data cell of the grid that holds the focused widget (when it
// allows big selections and has data rows), or the whole text of a focused
// text box; other controls are left alone.
void SelectAll(QWidget* focused);

// Adds every descendant of the selected outline nodes to the selection (or
// takes them out of it).
void GridSelChildRows(platform::grid::GridControl& grid, bool selected);
// The same below one node row, depth first.
void GridSelChildRow(platform::grid::GridControl& grid, int nodeRow, bool selected);

// Check-box column commands over every data row: "selall" ticks, "unselall"
// unticks, "unsel" inverts; other commands change nothing. Stops at the first
// failure (absent key, a cell that is no yes/no value) with an error-log line.
void SelectGridByCol(platform::grid::GridControl& grid, const QString& command, const QString& key);

// Sum of the leading numbers of the column's data cells; 0 for an absent key.
double GetGridColSum(const platform::grid::GridControl& grid, const QString& key);
// The same, leaving outline node rows out (hidden rows count).
double GetGridColSumVisible(const platform::grid::GridControl& grid, const QString& key);

// Backspace, or Delete without Shift/Ctrl/Alt, opens the grid's editor on the
// current cell with its text cleared.
void GridKeyPressEdit(QWidget* control, int keyCode, int shift);

// Inserts an empty row above the current data row (below it with `after`),
// or as the first data row (behind a leading tooltip-coloured mapping row);
// it becomes current. Answers the new row, 0 without a grid.
int GridInsertRow(platform::grid::GridControl* grid, bool after);

// Hides or shows the column with the key; column 0 and absent keys are left alone.
void SetGridColHidden(platform::grid::GridControl& grid, const QString& key, bool hidden);

// Inserts an outline node row in the relation (NodeRelation) to the parent
// row (0 = the current row), or a top-level node as first data row in a grid
// without data rows. Answers the new row.
int GridAddNode(platform::grid::GridControl& grid, int relation, int parentRow);

// Asks (listing up to eight selected rows) and removes the selected rows,
// descendants of selected nodes included, from the bottom up. True when rows
// were removed. displayCol 0 lists the whole row.
bool GridDelSelRows(platform::grid::GridControl& grid, const QString& prompt, int displayCol);

// Mode 1 puts the row mark into column 0 of the row; any other mode clears it.
void GridSetMarkPic(platform::grid::GridControl& grid, int row, int mode);

} // namespace mdlGridEx
