#pragma once

namespace platform::db {
class Recordset;
}
namespace platform::grid {
class GridControl;
}

// Totals rows labelled "合计：": in a separate one-row totals grid, or as the
// last row of the grid itself. Cells are read by their leading number and
// the running sum passes through the cell's text (15 significant digits).
// Totals are made under the columns of support::IsTotalledColumn (IDs,
// codes, flags, rates and unit prices left out); GridAddSumRowByRs alone
// adds up unit prices too (support::IsSummedColumn).
namespace mdlGridEx {

// Row 0 of the totals grid := the column sums of the list grid, with the
// label and the profit rate SumLR x 100 / SumCost. Never accumulates:
// every call starts from 0.
void CalcGridSumRow(platform::grid::GridControl& grdList, platform::grid::GridControl& grdSum);

// Sums into the last row (appended first with addRow); subtotalsOnly counts
// only rows whose RowData is 1.
void GridAddSumRow(platform::grid::GridControl& grid, bool subtotalsOnly, bool addRow);

// Recomputes the grid's totals row, appending one when the last row is none.
void GridUpdateSumRow(platform::grid::GridControl& grid);

// Appends a totals row summing every number column, unit prices included.
// The recordset does not change the result.
void GridAddSumRowByRs(platform::grid::GridControl& grid, platform::db::Recordset& rs, bool subtotalsOnly);

} // namespace mdlGridEx
