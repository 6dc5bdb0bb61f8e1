// Stock structure: each goods group's net movement in a year and its share
// of the whole stock quantity and value, the value at cost.
#include "AnalysisFrame.h"
#include "StockAnalyses.h"

#include "grid/mdlGridExPaged.h"

#include <QLocale>

namespace mdlRpt {

using namespace frame;

namespace {

// A total written into the statement as a plain decimal: every digit of the
// double, never an exponent.
QString Decimal(double value) {
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace

void AnlyCKKCJG(RecordsetPtr& rs, GridControl& grid, const QString& yearText, const QString& fieldList) {
    const std::optional<int> year = YearOf(yearText);
    if (!year)
        return;
    const ProgressCaption progress(QStringLiteral("正在进行商品计算分析"));
    Trap trap("AnlyCKKCJG", {381, 3265});
    double totalAmount = 0;
    double totalPrice = 0;
    bool any = false;
    trap.Step([&] {
        const RecordsetPtr totals = OpenOrRaise(
            QStringLiteral("Select Sum(Amount*IOType) As TotalAmount,Sum(Amount*CostPrice*IOType) As TotalPrice "
                           "From v_cjkc"));
        if (totals->Eof())
            return;
        any = true;
        totalAmount = Number(totals->Value(QStringLiteral("TotalAmount")));
        totalPrice = Number(totals->Value(QStringLiteral("TotalPrice")));
    });
    if (!any)
        return;
    if (totalAmount == 0)
        totalAmount = 1;
    if (totalPrice == 0)
        totalPrice = 1;
    const QString groups = fieldList.trimmed();
    const QString sql =
        QStringLiteral("SELECT %1, Sum(Amount*IOType) AS SumAmount,100* Sum(Amount*IOType) /%2  AS PerAmount,"
                       "Sum(SumCess*IOType) As SumCessP, Sum(Amount*CostPrice*IOType) AS SumPrice,"
                       "100* Sum(Amount*CostPrice*IOType)/%3  As PerPrice From v_cjkc Where Year(BillDate) = %4 "
                       "GROUP BY %1")
            .arg(groups, Decimal(totalAmount), Decimal(totalPrice))
            .arg(*year);
    RecordsetPtr result;
    trap.Step([&] { result = OpenOrRaise(sql); });
    if (!result)
        return;
    // A year without movement hands back its empty query while the grid
    // keeps the rows of the last run.
    rs = result;
    if (rs->Eof())
        return;
    trap.Step([&] { mdlGridEx::LoadGridByRsSum(grid, *rs, false, true, true, 0, 0, 0); });
}

} // namespace mdlRpt
