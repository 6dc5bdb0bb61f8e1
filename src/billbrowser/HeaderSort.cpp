/*
 * Three mouse handlers share one SortState, kept alive by the shared pointer each of them copies.
 * The press notes the caption column and its x, a column resize sets a flag, and the release sorts
 * only when it ends in the same column without a resize. The arrow sits in the last fixed row and
 * moves with the sorted column.
 */
#include "HeaderSort.h"

#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

#include <cstdlib>
#include <memory>

namespace billbrowser {

namespace {

// Further than this between press and release, in twips, is a drag.
constexpr int kClickSlack = 90;

struct SortState {
    int col = -1;
    bool ascending = true;
    int pressCol = -1;
    int pressX = 0;
    bool resized = false;
};

} // namespace

void SortByCaptionClick(platform::grid::GridControl& grid) {
    using platform::grid::GridControl;
    auto state = std::make_shared<SortState>();
    QObject::connect(&grid, &GridControl::MouseDown, &grid, [&grid, state](int button, int, int x, int) {
        state->pressCol = -1;
        state->resized = false;
        if (button == 1 && grid.MouseRow() >= 0 && grid.MouseRow() < grid.FixedRows())
            state->pressCol = grid.MouseCol();
        state->pressX = x;
    });
    QObject::connect(&grid, &GridControl::AfterUserResize, &grid, [state](int, int) { state->resized = true; });
    QObject::connect(&grid, &GridControl::MouseUp, &grid, [&grid, state](int button, int, int x, int) {
        const int col = state->pressCol;
        state->pressCol = -1;
        // A move of 90 twips still sorts, 91 does not; col is below 0 when the press missed the
        // captions.
        if (button != 1 || col < 0 || col >= grid.Cols() || state->resized || std::abs(x - state->pressX) > kClickSlack ||
            grid.MouseCol() != col || grid.FixedRows() < 1)
            return;
        const int captionRow = grid.FixedRows() - 1;
        if (state->col >= 0 && state->col < grid.Cols() && state->col != col)
            grid.SetCell(platform::grid::CellPicture, captionRow, state->col, QVariant());
        state->ascending = state->col == col ? !state->ascending : true;
        state->col = col;
        // Without data rows the sort is left out, yet direction and arrow still change.
        if (grid.Rows() > grid.FixedRows())
            grid.Sort(col, state->ascending);
        const QIcon arrow =
            QApplication::style()->standardIcon(state->ascending ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown);
        grid.SetCell(platform::grid::CellPicture, captionRow, col, arrow);
    });
}

} // namespace billbrowser
