// Quantities and amounts by month: one grouped query spread over the month
// columns of the grid, one grid row per goods group.
#include "GoodsGroups.h"
#include "TradeAnalyses.h"

#include "../AnalysisFrame.h"

#include "grid/mdlGridExTotals.h"
#include "platform/base/AppError.h"
#include "platform/grid/GridControl.h"

#include <QHash>

namespace mdlRpt {

using namespace frame;

namespace {

// Adds value to the number the cell holds (empty is 0).
void AddToMonthCell(GridControl& grid, int row, int col, double value) {
    if (col < 0)
        return;
    grid.SetTextMatrix(row, col, PlainNumber(grid.TextMatrix(row, col).toDouble() + value));
}

} // namespace

void AnlyIOAmountByMonth(long side, RecordsetPtr& rs, GridControl& grid, const QString& yearText,
                         const QString& fieldList) {
    const std::optional<int> year = YearOf(yearText);
    if (!year)
        return;
    const ProgressCaption progress(QStringLiteral("正在进行商品计算分析"));
    Trap trap("AnlyIOAmountByMonth", {381, 3265});
    const QString sign = side == 1 ? QStringLiteral("1") : QStringLiteral("-1");
    const QString view = side == 1 ? QStringLiteral("v_cjStock") : QStringLiteral("v_cjSale");
    RecordsetPtr months;
    std::optional<trade::GoodsGroups> groups;
    trap.Step([&] {
        groups.emplace(fieldList);
        // The grid's rows are the query's groups, so no two rows of a month meet in one cell.
        months =
            OpenOrRaise(QStringLiteral("SELECT %1, Month(BillDate) AS [Month], sum(%2*Amount*IOType) AS SumAmount, "
                                       "sum(%2*SumP*IOType) AS SumPrice From %3 Where Year(BillDate)= %4 GROUP BY "
                                       "%1 , Month(BillDate)")
                            .arg(groups->List(), sign, view)
                            .arg(*year));
    });
    if (trap.Ended() || months->Eof())
        return;
    grid.SetRows(grid.FixedRows());
    QHash<QString, int> rowOfGroup;
    ForEachRow(months, [&](platform::db::Recordset& line) {
        trap.Step([&] {
            const QString key = groups->Key(line);
            int at = rowOfGroup.value(key, -1);
            if (at < 0) {
                at = grid.Rows();
                grid.SetRows(at + 1);
                grid.SetRowData(at, 0);
                rowOfGroup.insert(key, at);
                for (const QString& column : groups->Columns()) {
                    if (const int col = grid.ColIndex(column); col >= 0)
                        grid.SetTextMatrix(at, col, Text(line.Value(column)));
                }
            }
            const QString month = QString::number(int(Number(line.Value(QStringLiteral("Month")))));
            const double amount = Number(line.Value(QStringLiteral("SumAmount")));
            // A month whose amount is not a number (its lines carry no amount)
            // ends the run, as the year's total could not be told. The amount
            // is shown as a plain decimal: the server hands sums back as
            // floating numbers, whose own text reads 100000 as "1e+05".
            const QString priceText = Text(line.Value(QStringLiteral("SumPrice")));
            bool isNumber = false;
            const double price = priceText.toDouble(&isNumber);
            if (!isNumber)
                throw platform::AppError(platform::errnum::TypeMismatch,
                                         QStringLiteral("类型不匹配：Sum") + month + QStringLiteral("=") + priceText);
            if (const int col = grid.ColIndex(QStringLiteral("Amount") + month); col >= 0)
                grid.SetTextMatrix(at, col, PlainNumber(amount));
            if (const int col = grid.ColIndex(QStringLiteral("Sum") + month); col >= 0)
                grid.SetTextMatrix(at, col, PlainNumber(price));
            AddToMonthCell(grid, at, grid.ColIndex(QStringLiteral("Amount")), amount);
            AddToMonthCell(grid, at, grid.ColIndex(QStringLiteral("TotalPrice")), price);
        });
    });
    if (trap.Ended())
        return;
    // Print and export read the rows shown, not the grouped query.
    trap.Step([&] {
        rs = GridRowsRecordset(grid);
        mdlGridEx::GridAddSumRow(grid, false, true);
    });
}

} // namespace mdlRpt
