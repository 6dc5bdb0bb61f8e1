// Sales by month within a year: twelve rows, one per month, with the sales
// at deal price and at cost, tax, amount, gain and the gain's change against
// the month before.
#include "TradeAnalyses.h"

#include "../AnalysisFrame.h"

#include "core/SqlWorkTables.h"
#include "grid/mdlGridExLoad.h"

namespace mdlRpt {

using namespace frame;

void AnlySalesByMonthInYear(long /*side: always the sales lines*/, RecordsetPtr& rs, GridControl& grid,
                            const QString& yearText) {
    const std::optional<int> year = YearOf(yearText);
    if (!year)
        return;
    const ProgressCaption progress(QStringLiteral("正在进行商品计算分析"));
    Trap trap("AnlySalesByMonthInYear", {381, 3265});
    trap.Step([&] {
        const QString table = mdlSystem::GetUserTmpTable(QStringLiteral("Anly_SaleInYear"), false, QString());
        mdlSystem::DBAdoDelTable(&Db(), table);
        for (int month = 1; month <= 12; ++month)
            ExecOrRaise(QStringLiteral("Insert Into %1 ([Month]) Values (?)").arg(table), {month});
        const RecordsetPtr sums = OpenOrRaise(
            QStringLiteral("Select Month(BillDate) AS [Month], Sum(-1*Amount*IOType*CJPrice) AS SumCJPrice, "
                           "Sum(-1*Amount*IOType*CostPrice) AS SumCostPrice, Sum(SumCessReal) AS SumCessP, "
                           "Sum(SumPReal) AS SumPrice From v_cjSale Where Year(BillDate)= %1 GROUP BY  Month(BillDate)")
                .arg(*year));
        ForEachRow(sums, [&](platform::db::Recordset& row) {
            ExecOrRaise(QStringLiteral("Update %1 Set SumCJPrice=? , SumPrice=? , SumCostPrice=? ,SumCessP=? Where "
                                       "[Month]=?")
                            .arg(table),
                        {Number(row.Value(QStringLiteral("SumCJPrice"))), Number(row.Value(QStringLiteral("SumPrice"))),
                         Number(row.Value(QStringLiteral("SumCostPrice"))),
                         Number(row.Value(QStringLiteral("SumCessP"))),
                         int(Number(row.Value(QStringLiteral("Month"))))});
        });
        ExecOrRaise(QStringLiteral("Update %1 Set SumGain= SumPrice-SumCostPrice").arg(table));

        // January is not compared; every later month against the one before.
        double previous = 0;
        ForEachRow(
            OpenOrRaise(QStringLiteral("Select [Month], SumGain From %1 Order By [Month]").arg(table)),
            [&](platform::db::Recordset& row) {
                const int month = int(Number(row.Value(QStringLiteral("Month"))));
                const double gain = Number(row.Value(QStringLiteral("SumGain")));
                if (month > 1) {
                    const double percent = previous != 0 ? (gain - previous) * 100 / previous : 0;
                    ExecOrRaise(
                        QStringLiteral("Update %1 Set IncSumGain= SumGain-? ,PerSumGain= ? Where [Month]=?").arg(table),
                        {previous, percent, month});
                }
                previous = gain;
            });

        // A year without sales shows its twelve months at 0, as the window's recordset holds them.
        rs = OpenOrRaise(QStringLiteral("Select * From %1 Order By [Month]").arg(table));
        mdlGridEx::LoadGridByRs(grid, *rs, true, 0, false);
    });
}

} // namespace mdlRpt
