#pragma once

#include "platform/db/Recordset.h"

#include <QString>

class QComboBox;

namespace platform::grid {
class GridControl;
}

// The purchase and sales analyses of the report window. Side 1 reads the
// purchase lines (v_cjStock), any other side the sales lines (v_cjSale);
// quantities and amounts are summed as side x IOType x value, so lines count
// positive and their returns negative. The progress caption goes whatever
// way a run ends.
namespace mdlRpt {

using platform::db::RecordsetPtr;
using platform::grid::GridControl;

// A year's net quantity and amount per goods group, month by month in the
// grid's "Amount"n and "Sum"n columns with the year in Amount and
// TotalPrice and a totals row; rs receives the rows shown. A year without
// lines leaves grid and rs as they were.
void AnlyIOAmountByMonth(long side, RecordsetPtr& rs, GridControl& grid, const QString& year, const QString& fieldList);

// The highest, lowest and average unit price per goods group for start..end
// (both days included), lines of the side's own direction only, with the
// parties of the highest and lowest price, computed through the user's
// views t_cjP, t_cjIO and t_cjSum, which are gone again when the run ends.
void AnlyIOPrice(long side, RecordsetPtr& rs, GridControl& grid, const QString& start, const QString& end,
                 const QString& fieldList);

// Bought against sold per goods group for start..end, into the user's copy
// of Anly_CKCJB: quantities and values of both sides, their difference and
// the two ratios. Failures reach the caller (the report window warns).
void AnlyJXCByPeriod(RecordsetPtr& rs, GridControl& grid, const QString& start, const QString& end, QString& condition,
                     bool colorSize, bool grandTotal, const QString& fieldList);

// The month or quarter chosen in the period box against the one before it,
// per goods group, into the user's copy of Anly_IOAmountByPeriod, with the
// increase and the growth in percent. Growth from a previous 0 shows 100
// for a rise, -100 for a fall and 0 when both are 0.
void AnlyIOAmountByPeriod(long side, QComboBox* periodBox, RecordsetPtr& rs, GridControl& grid, const QString& year,
                          const QString& fieldList);
double GrowthPercent(double previous, double current);

// Twelve month rows of a year's sales: at deal price, at cost, tax, amount,
// gain and the gain's change against the month before.
void AnlySalesByMonthInYear(long side, RecordsetPtr& rs, GridControl& grid, const QString& year);

// The rows of the node's own statement per party (Vender for side 1, else
// Customer), converted into the base currency of their currency and
// grouped by party code, base currency and party name.
void AnlyIOMoneyType(long side, RecordsetPtr& rs, GridControl& grid, const QString& sourceSql);

} // namespace mdlRpt
