// Stock by month: a year's net movement per goods code from 1 January to the
// end of each month, written into the grid cell by cell. Values are at cost,
// as every stock figure is: a sale's line value is its price, not the stock's.
#include "AnalysisFrame.h"
#include "StockAnalyses.h"

#include "grid/mdlGridExTotals.h"
#include "platform/grid/GridControl.h"

#include <QHash>

namespace mdlRpt {

using namespace frame;

void AnlyCKKCByMonth(RecordsetPtr& rs, GridControl& grid, const QString& yearText, const QString& fieldList) {
    // A refused year leaves no figures of an earlier run under it.
    const std::optional<int> year = YearOf(yearText);
    if (!year) {
        grid.SetRows(grid.FixedRows());
        return;
    }
    const ProgressCaption progress(QStringLiteral("正在进行商品计算分析"));
    Trap trap("AnlyCKKCByMonth", {3265});
    trap.Step([&] { grid.SetRows(grid.FixedRows()); });
    const QString groups = fieldList.trimmed();
    QHash<QString, int> rowOfCode;
    for (int month = 1; month <= 12 && !trap.Ended(); ++month) {
        const QString sql = QStringLiteral("SELECT %1, sum(Amount*IOType) AS SumAmount, "
                                           "sum(Amount*CostPrice*IOType) AS SumPrice  From v_cjkc where Month(BillDate) <= %2 "
                                           "And Year(BillDate)= %3 GROUP BY "
                                           "%1 Order By CLCode")
                                .arg(groups)
                                .arg(month)
                                .arg(*year);
        RecordsetPtr rows;
        trap.Step([&] { rows = OpenOrRaise(sql); });
        ForEachRow(rows, [&](platform::db::Recordset& row) {
            if (trap.Ended())
                return;
            const QString code = Text(row.Value(QStringLiteral("CLCode")));
            int at = rowOfCode.value(code, -1);
            const bool added = at < 0;
            if (added) {
                at = grid.Rows();
                grid.SetRows(at + 1);
                rowOfCode.insert(code, at);
                for (const char* column : {"CLCode", "CLName", "XHType", "Unit", "ProductArea"}) {
                    const QString key = QString::fromLatin1(column);
                    trap.Step([&] { grid.SetTextMatrix(at, grid.ColIndex(key), Text(row.Value(key))); });
                }
            }
            trap.Step([&] {
                grid.SetTextMatrix(at, grid.ColIndex(QStringLiteral("Amount") + QString::number(month)),
                                   Text(row.Value(QStringLiteral("SumAmount"))));
            });
            trap.Step([&] {
                grid.SetTextMatrix(at, grid.ColIndex(QStringLiteral("Sum") + QString::number(month)),
                                   Text(row.Value(QStringLiteral("SumPrice"))));
            });
            if (added)
                grid.SetRowData(at, 0);
        });
    }
    if (trap.Ended())
        return;
    // The window prints and exports the rows shown, not one month's query.
    trap.Step([&] {
        rs = GridRowsRecordset(grid);
        mdlGridEx::GridAddSumRowByRs(grid, *rs, false);
    });
}

} // namespace mdlRpt
