/*
 * Moves the cursor of a bill grid when Enter is pressed. GridKeyEnter picks the step from the mode
 * and the current column's key; the helpers then move the cursor, and those that jump to a named
 * column also open its editor. In modes 0 and 1 the end of the visible columns is tested before
 * the keys, so a last visible column wraps to the next existing row whatever its key.
 */
#include "mdlGridExKeyEnter.h"

#include "core/ErrorLog.h"
#include "platform/grid/GridControl.h"

namespace mdlGridEx {

namespace {

using platform::grid::GridControl;

int NextVisibleColumn(const GridControl& grid, int from) {
    for (int col = from + 1; col < grid.Cols(); ++col) {
        if (!grid.ColHidden(col))
            return col;
    }
    return -1;
}

// {RIGHT}: one visible column to the right, when there is one.
void KeyRight(GridControl& grid) {
    const int next = NextVisibleColumn(grid, grid.Col());
    if (next >= 0)
        grid.SetCol(next);
}

// {HOME}: the first visible data column.
void KeyHome(GridControl& grid) {
    // The search starts one past its argument, so passing FixedCols() - 1 makes the first data
    // column itself a candidate; with no fixed columns it passes -1 and starts at 0.
    const int first = NextVisibleColumn(grid, grid.FixedCols() - 1);
    if (first >= 0)
        grid.SetCol(first);
}

// Goes to the column and opens its editor; a missing column leaves the cursor.
void EditColumn(GridControl& grid, const QString& key) {
    const int col = grid.ColIndex(key);
    if (col <= 0)
        return;
    grid.SetCol(col);
    grid.ShowCell(grid.Row(), grid.Col());
    grid.EditCell();
}

void NextLine(GridControl& grid, const NewLineObject& newLine) {
    // With 5 rows and the cursor on row 4, the grid grows to 6 rows, row 5 receives its line
    // object, and only then does the cursor move there.
    if (grid.Row() + 1 == grid.Rows()) {
        grid.SetRows(grid.Rows() + 1);
        if (newLine)
            grid.SetRowData(grid.Rows() - 1, newLine());
    }
    if (grid.Row() < grid.Rows()) {
        grid.SetRow(grid.Row() + 1);
        EditColumn(grid, QStringLiteral("CLCode"));
    }
}

} // namespace

void GridKeyEnter(GridControl& grid, const QVariant& mode, const NewLineObject& newLine) {
    try {
        bool isNumber = false;
        const int m = mode.toInt(&isNumber);
        if (!isNumber) // a missing mode, or one that is no number, moves nothing
            return;
        if (m == 2) {
            KeyRight(grid);
            return;
        }
        if (m != 0 && m != 1)
            return;
        if (NextVisibleColumn(grid, grid.Col()) < 0) {
            KeyHome(grid);
            if (grid.Row() < grid.Rows() - 1)
                grid.SetRow(grid.Row() + 1);
            return;
        }
        const QString key = grid.ColKey(grid.Col());
        if (key == QLatin1String("CLCode"))
            EditColumn(grid, QStringLiteral("Amount"));
        else if (key == QLatin1String("Amount") && m == 1)
            EditColumn(grid, QStringLiteral("CJPrice"));
        else if (key == QLatin1String("Amount") || key == QLatin1String("CJPrice"))
            NextLine(grid, newLine);
        else
            KeyRight(grid);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("GridKeyEnter"));
    }
}

} // namespace mdlGridEx
