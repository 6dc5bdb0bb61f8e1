// Purchases against sales by period: what was bought and what was sold per
// goods group, with the difference and two ratios, in the user's copy of
// the stock statistics table.
#include "GoodsGroups.h"
#include "TradeAnalyses.h"

#include "../AnalysisFrame.h"

#include "core/SqlWorkTables.h"
#include "grid/mdlGridExPaged.h"

#include <QSet>

#include <cmath>

namespace mdlRpt {

using namespace frame;

void AnlyJXCByPeriod(RecordsetPtr& rs, GridControl& grid, const QString& start, const QString& end, QString& condition,
                     bool /*colorSize: the field list holds colour and size then*/, bool grandTotal,
                     const QString& fieldList) {
    const ProgressCaption progress(QStringLiteral("正在进行商品购销分析"));
    const trade::GoodsGroups groups(fieldList);
    const QString list = groups.List();
    const QString period =
        QStringLiteral(" Where BillDate >= %1  And BillDate <= %2 ").arg(DateLiteral(start), DateLiteral(end, true));

    const QString table = mdlSystem::GetUserTmpTable(QStringLiteral("Anly_CKCJB"), false, QString());
    mdlSystem::DBAdoDelTable(&Db(), table);
    rs = OpenOrRaise(QStringLiteral("Select * From ") + table);
    // The window's conditions narrow neither side; the text is only made ready.
    condition = NormaliseCondition(condition);

    // Both sides are grouped by the same columns as the rows are kept, so a
    // group meets at most one row of each side.
    QSet<QString> written;
    const RecordsetPtr bought =
        OpenOrRaise(QStringLiteral("SELECT %1, Sum(Amount*IOType) AS QCAmount, "
                                   "sum(Amount*CostPrice*IOType) AS QCSumPrice From v_cjStock%2 "
                                   "GROUP BY %1 ")
                        .arg(list, period));
    ForEachRow(bought, [&](platform::db::Recordset& row) {
        groups.Insert(table, row, {QStringLiteral("QCAmount"), QStringLiteral("QCSumPrice")},
                      {Number(row.Value(QStringLiteral("QCAmount"))), Number(row.Value(QStringLiteral("QCSumPrice")))});
        written.insert(groups.Key(row));
    });
    ExecOrRaise(QStringLiteral("Update %1 Set BQAmountIn=0, BQAmountOut=0, BQAmount=0,BQSumPriceIn=0,BQSumPriceOut=0,"
                               "BQSumPrice=0 ,BQCusVal1=0,BQCusValIn1=0,BQCusValOut1=0,BQCusVal2=0,BQCusValIn2=0,"
                               "BQCusValOut2=0,BQCusVal3=0,BQCusValIn3=0,BQCusValOut3 =0")
                    .arg(table));

    const RecordsetPtr sold = OpenOrRaise(QStringLiteral("SELECT %1, sum(Amount*IOType) AS QMAmount, "
                                                         "sum(Amount*Price*IOType) AS QMSumPrice From v_cjSale%2 "
                                                         "GROUP BY %1 ")
                                              .arg(list, period));
    static const QStringList kZeroes{
        QStringLiteral("QCAmount"),     QStringLiteral("QCSumPrice"),   QStringLiteral("QCCusVal1"),
        QStringLiteral("QCCusVal2"),    QStringLiteral("QCCusVal3"),    QStringLiteral("BQAmountIn"),
        QStringLiteral("BQSumPriceIn"), QStringLiteral("BQAmountOut"),  QStringLiteral("BQSumPriceOut"),
        QStringLiteral("BQCusValIn1"),  QStringLiteral("BQCusValIn2"),  QStringLiteral("BQCusValIn3"),
        QStringLiteral("BQCusValOut1"), QStringLiteral("BQCusValOut2"), QStringLiteral("BQCusValOut3")};
    ForEachRow(sold, [&](platform::db::Recordset& row) {
        const QString key = groups.Key(row);
        if (!written.contains(key)) {
            groups.Insert(table, row, kZeroes, QVariantList(kZeroes.size(), 0));
            written.insert(key);
        }
        QVariantList params{std::fabs(Number(row.Value(QStringLiteral("QMAmount")))),
                            std::fabs(Number(row.Value(QStringLiteral("QMSumPrice"))))};
        const QString where = groups.Match(row, params);
        ExecOrRaise(QStringLiteral("Update %1 Set QMAmount=?,QMSumPrice=?").arg(table) + where, params);
    });

    ExecOrRaise(QStringLiteral("Update %1 Set BQAmount=QMAmount-QCAmount,BQSumPrice=QMSumPrice-QCSumPrice").arg(table));
    // 1.0 keeps the file engine from dividing whole numbers as whole numbers.
    ExecOrRaise(
        QStringLiteral("Update %1 Set BQCusVal2 =1.0*BQSumPrice/QMSumPrice ,BQCusVal1= 1.0*QMAmount/QCAmount  Where "
                       "QCAmount<>0 And QMSumPrice<>0 ")
            .arg(table));

    rs = OpenOrRaise(QStringLiteral("Select * From %1 Order By %2").arg(table, list));
    mdlGridEx::LoadGridByRsSum(grid, *rs, false, grandTotal, true, 0, 0, 0);
}

} // namespace mdlRpt
