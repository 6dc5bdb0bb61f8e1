#pragma once
#include "clsMtl.h"

#include <utility>
#include <vector>

namespace platform::grid {
class GridControl;
}

// The cells a goods line shows in a line grid row, shared by the row routine
// and the grid load.
namespace bills {

// For each cell of the line's row format the grid shows: its place in the
// format and the grid column, in the format's order.
std::vector<std::pair<int, int>> ShownLineCells(const platform::grid::GridControl& grid);
// Puts the line into the row: data slot, row number, the given cells, the
// row colours. False after a failure (logged under UpdateMtlToGrid).
bool WriteLineToRow(platform::grid::GridControl& grid, const clsMtlPtr& line, int row,
                    const std::vector<std::pair<int, int>>& shown);

} // namespace bills
