#include "mdlGridExTotals.h"

#include "SummedColumns.h"
#include "mdlGridExSupport.h"

#include "platform/grid/GridControl.h"

#include <algorithm>

namespace mdlGridEx {

namespace {

using support::AddToCell;
using support::CellNumber;
using support::IgnoreErrors;
using support::IsSummedColumn;
using support::IsTotalledColumn;

using support::kTotalLabel;

bool IsRowSubtotal(const platform::grid::GridControl& grid, int row) {
    return grid.RowData(row).toInt() == 1;
}

// Adds the rows above the totals row into it.
void SumRowsInto(platform::grid::GridControl& grid, int totalRow, bool subtotalsOnly, bool skipUnitPrices) {
    for (int row = grid.FixedRows(); row < totalRow; ++row) {
        if (subtotalsOnly && !IsRowSubtotal(grid, row))
            continue;
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
            if (skipUnitPrices ? !IsTotalledColumn(grid, col) : !IsSummedColumn(grid, col))
                continue;
            AddToCell(grid, totalRow, col, CellNumber(grid, row, col));
        }
    }
}

// Every number column of the totals row := "0", those that get no total
// (unit prices, rates, IDs ...) included.
void ZeroNumberColumns(platform::grid::GridControl& grid, int totalRow) {
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
        if (support::IsSummedType(grid.ColDataType(col)))
            grid.SetTextMatrix(totalRow, col, QStringLiteral("0"));
    }
}

} // namespace

void CalcGridSumRow(platform::grid::GridControl& grdList, platform::grid::GridControl& grdSum) {
    const int firstCol = grdList.FixedCols();
    const int lastCol = std::min(grdList.Cols(), grdSum.Cols());
    // The strip starts from "0" in every column, whatever it holds, so a
    // recount never adds to the previous one. Each statement that fails is
    // passed over without a log line: that cell of the strip only shows less.
    for (int col = firstCol; col < lastCol; ++col)
        IgnoreErrors([&] { grdSum.SetTextMatrix(0, col, QStringLiteral("0")); });
    if (grdList.Rows() <= grdList.FixedRows())
        return;
    const int label = support::LabelColumn(grdList);
    if (label > 0)
        IgnoreErrors([&] { grdSum.SetTextMatrix(0, label, kTotalLabel); });
    for (int row = grdList.FixedRows(); row < grdList.Rows(); ++row) {
        for (int col = firstCol; col < lastCol; ++col) {
            if (!IsTotalledColumn(grdList, col))
                continue;
            IgnoreErrors([&] { AddToCell(grdSum, 0, col, CellNumber(grdList, row, col)); });
        }
    }
    IgnoreErrors([&] {
        const int rateCol = grdSum.ColIndex(QStringLiteral("SumLRRate"));
        if (rateCol <= 0)
            return;
        const int profitCol = grdSum.ColIndex(QStringLiteral("SumLR"));
        const int costCol = grdSum.ColIndex(QStringLiteral("SumCost"));
        const double profit = profitCol >= 0 ? CellNumber(grdSum, 0, profitCol) : 0;
        const double cost = costCol >= 0 ? CellNumber(grdSum, 0, costCol) : 0;
        if (cost != 0)
            grdSum.SetTextMatrix(0, rateCol, support::NumberText(profit * 100 / cost));
    });
    IgnoreErrors([&] { grdSum.SetColWidth(0, grdList.ColWidth(0)); });
    // The list's columns may have been widened to their values since the
    // strip was set up: each total stays under its column.
    IgnoreErrors([&] {
        for (int col = 1; col < std::min(grdSum.Cols(), grdList.Cols()); ++col)
            if (grdSum.ColKey(col).compare(grdList.ColKey(col), Qt::CaseInsensitive) == 0)
                grdSum.SetColWidth(col, grdList.ColWidth(col));
    });
}

void GridAddSumRow(platform::grid::GridControl& grid, bool subtotalsOnly, bool addRow) {
    const int label = support::LabelColumn(grid);
    if (addRow)
        grid.SetRows(grid.Rows() + 1);
    const int totalRow = grid.Rows() - 1;
    ZeroNumberColumns(grid, totalRow);
    grid.SetTextMatrix(totalRow, label, kTotalLabel);
    SumRowsInto(grid, totalRow, subtotalsOnly, true);
}

void GridUpdateSumRow(platform::grid::GridControl& grid) {
    if (grid.Rows() <= grid.FixedRows())
        return;
    const int label = support::LabelColumn(grid);
    if (grid.TextMatrix(grid.Rows() - 1, label) != kTotalLabel)
        grid.SetRows(grid.Rows() + 1);
    const int totalRow = grid.Rows() - 1;
    ZeroNumberColumns(grid, totalRow);
    grid.SetIsSubtotal(totalRow, true);
    grid.SetTextMatrix(totalRow, label, kTotalLabel);
    SumRowsInto(grid, totalRow, false, true);
}

void GridAddSumRowByRs(platform::grid::GridControl& grid, platform::db::Recordset& /*rs*/, bool subtotalsOnly) {
    const int label = support::LabelColumn(grid);
    grid.SetRows(grid.Rows() + 1);
    const int totalRow = grid.Rows() - 1;
    grid.SetTextMatrix(totalRow, label, kTotalLabel);
    SumRowsInto(grid, totalRow, subtotalsOnly, false);
}

} // namespace mdlGridEx
