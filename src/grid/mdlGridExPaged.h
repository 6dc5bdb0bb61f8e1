#pragma once

#include <QVariant>

namespace platform::db {
class Recordset;
}
namespace platform::grid {
class GridControl;
}

// One page of a recordset (or all of it) into a grid set up from its grid
// type, with a "小计：" row after each run of records sharing column 1's
// value, a "合计：" row and the total row's rate columns (PerSumLR,
// PerAmount, PerSumPrice). Data rows carry RowData 0, subtotal rows 1.
namespace mdlGridEx {

// pageSize 0 loads from the first record; otherwise from record
// (page - 1) x pageSize + 1, at most pageSize records (no limit below 2).
// Answers true after a complete load, an empty QVariant when no record or
// no data row stands in the grid, false after a failure (logged). A total
// whose divisor is 0 gets the rate 0 (profit) or 100 (growth) instead of failing.
QVariant LoadGridByRsSum(platform::grid::GridControl& grid, platform::db::Recordset& rs, bool showSubtotals,
                         bool showTotal, bool clear, long mergeMode, long page, long pageSize);

} // namespace mdlGridEx
