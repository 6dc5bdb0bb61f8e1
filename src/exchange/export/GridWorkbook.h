#pragma once

#include "platform/excel/Workbook.h"

namespace platform::grid {
class GridControl;
}

namespace mdlIO {

// The grid as one sheet: every cell, fixed rows and columns included, grid
// row r in sheet row r and grid column c in sheet column c; the fixed rows
// in bold, column widths and hidden columns as the grid shows them, and the
// texts of numeric columns below the fixed rows as numbers.
platform::excel::Workbook GridWorkbook(const platform::grid::GridControl& grid, const QString& sheetName);

// The touch-up of an exported workbook: no fill and automatic font colour
// from the last fixed column on, and every row as high as the grid's first
// data row.
void TouchUpSheet(platform::excel::Sheet& sheet, const platform::grid::GridControl& grid);

} // namespace mdlIO
