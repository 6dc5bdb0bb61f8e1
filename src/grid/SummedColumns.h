#pragma once

#include <QString>

namespace platform::grid {
class GridControl;
}

// Which columns a totals row adds up: amounts and quantities. A number
// column can also hold an identifier, a sequence number, a type or state
// code, a calendar part, a flag or a rate; a sum of those means nothing, so
// every totals row of the toolkit leaves them out through this one rule.
namespace mdlGridEx::support {

// A key (letter case ignored) or caption that marks a number column as no
// quantity: IDs (ID, ObjID, FlowID ...), numbers and codes (OrderNo,
// OrderType, JHState ...), years and months, flags (IsDft, NeedAuth, Flag...),
// rates (Agio, Cess, Per..., ...Rate; captions with %, 率 or ending in 比).
bool IsNeverSummed(const QString& key, const QString& caption);

// A column whose cells a totals row adds up: a number column (long or
// double) that is not one of the above. The caption is read from the
// grid's last fixed row when it has one.
bool IsSummedColumn(const platform::grid::GridControl& grid, int col);

// A price per unit: a key naming a price that is no sum or total (Price,
// CJPrice, CostPrice, SalePrice, Price1, avgprice; SumPrice, TotalPrice and
// SumCostPrice are amounts), or a caption of a price (单价, or ending in 价:
// 成本价, 售价; 价税合计 and 总价 are amounts).
bool IsUnitPrice(const QString& key, const QString& caption);

// The columns a totals row shows a total under: the summed columns that are
// no unit price. A total of prices means nothing either, so the list
// strips, the bill editor and the report window all leave them empty.
bool IsTotalledColumn(const platform::grid::GridControl& grid, int col);

} // namespace mdlGridEx::support
