// The stock statistics: opening, receipts, issues and closing stock per goods
// group, in five forms (per warehouse, all warehouses, base units, goods
// group totals, with goods group and master prices).
#include "AnalysisFrame.h"
#include "StockAnalyses.h"

#include "core/SqlWorkTables.h"
#include "core/UnitsCurrencies.h"
#include "grid/mdlGridExPaged.h"
#include "platform/db/DbGate11.h"

namespace mdlRpt {

namespace {

using namespace frame;

// Bill type 57 moves stock between warehouses: it counts per warehouse only.
constexpr int kTransferType = 57;

// The text starts with a comma because both users put it straight after Sum(QCAmount) and
// Sum(QCSumPrice) in a select list. The result columns carry the prefix Sum, so a grid bound to
// the base unit or goods group form needs those names and not the plain ones of the work table.
const QString kGroupSums = QStringLiteral(
    ",Sum(BQAmount) As SumBQAmount,Sum(BQSumPrice) As SumBQSumPrice "
    ",Sum(BQAmountIn) As SumBQAmountIn,Sum(BQSumPriceIn) As SumBQSumPriceIn "
    ",Sum(BQAmountOut) As SumBQAmountOut,Sum(BQSumPriceOut) As SumBQSumPriceOut "
    ",Sum(QMAmount) As SumQMAmount,Sum(QMSumPrice) As SumQMSumPrice "
    ",Sum(QCCusVal1) As SumQCCusVal1,Sum(BQCusVal1) As SumBQCusVal1 "
    ",Sum(BQCusValIn1) As SumBQCusValIn1,Sum(BQCusValOut1) As SumBQCusValOut1 "
    ",Sum(QMCusVal1) As SumQMCusVal1 ");

// The columns two rows of one group share: code, unit and model always, then
// warehouse, colour and size, batch by the run's options. The goods name is
// grouped but not matched.
QString Matching(const StockStatisticsOptions& o) {
    // These columns must also be among the grouping columns, since that is the only way T1 and the
    // side tables get values in them. A column that is grouped but missing here is not compared,
    // so two groups that differ in it alone match each other in the merge.
    QStringList columns{QStringLiteral("CLCode"), QStringLiteral("Unit"), QStringLiteral("XHType")};
    if (o.perWarehouse)
        columns << QStringLiteral("CKName");
    if (o.colorSize)
        columns << QStringLiteral("Color") << QStringLiteral("SizeEx");
    if (o.batch)
        columns << QStringLiteral("PiHao");
    QStringList terms;
    for (const QString& column : columns)
        terms << SameGroup(QStringLiteral("a"), QStringLiteral("b"), column);
    return terms.join(QStringLiteral(" And "));
}

// Moves one side of the period (receipts or issues) from its table onto T1:
// the groups T1 holds are updated, the others are added with opening 0.
QStringList MergeSide(const QString& t1, const QString& side, const QString& groups, const QString& match,
                      const QStringList& columns, const QString& otherColumns) {
    // Both %1 marks take the same column, so BQAmountIn becomes a.BQAmountIn=b.BQAmountIn, with a
    // for T1 and b for the side table.
    QStringList assignments;
    for (const QString& column : columns)
        assignments << QStringLiteral("a.%1=b.%1").arg(column);
    // The update has to come before the insert, which then adds the groups that found no partner.
    // The ten zeros stand for the five columns of the other side and the five opening columns, in
    // the order of the column list; a column added to either set needs its own zero here.
    return {QStringLiteral("update %1 a, %2 b set %3 where %4").arg(t1, side, assignments.join(QLatin1Char(',')), match),
            QStringLiteral("insert into %1(%2,%3,%4,QCAmount,QCSumPrice,QCCusVal1,QCCusVal2,QCCusVal3) "
                           " select %2,%3,0,0,0,0,0,0,0,0,0,0 from %5 b where not exists (select * from %1 a where %6)")
                .arg(t1, groups, columns.join(QLatin1Char(',')), otherColumns, side, match)};
}

} // namespace

// Builds the statements without running them, and their order is part of the result: opening into
// T1, receipts into T2, issues into T3, then both sides merged into T1, and net and closing
// computed there. The filter is appended behind a date condition, so it must be empty or begin
// with And. The opening takes bills before from, and the period includes both of its ends, so no
// bill counts in both.
QStringList StockStatisticsStatements(const StockStatisticsOptions& o, const StockTables& t, const QString& from,
                                      const QString& to, const QString& filter, const QString& groups) {
    QStringList statements;
    statements << QStringLiteral(
                      "insert into %1(%2,QCAmount,QCSumPrice,QCCusVal1,QCCusVal2,QCCusVal3) SELECT %2, "
                      "sum(Amount*IOType) AS QCAmount, sum(Amount*CostPrice*IOType) AS QCSumPrice,"
                      "Sum(CusVal1*Amount*IOType) AS QCCusVal1, Sum(CusVal2*Amount*IOType) AS QCCusVal2, "
                      "Sum(CusVal3*Amount*IOType) AS QCCusVal3 From v_cjkc Where BillDate < %3 %4 GROUP BY %2 ")
                      .arg(t.t1, groups, from, filter);

    // Receipts: into stock except sales returns (42) and type 52, plus purchase
    // returns (33) whatever their direction; issues the other way round. Both
    // are summed signed, so a return lowers its side.
    const QString period = QStringLiteral(" Where BillDate >= %1 And BillDate <= %2 ").arg(from, to);
    // The sums are signed by IOType. With 10 received and 2 returned to the supplier (type 33,
    // IOType -1) the receipts come to 8. With 5 sold and 1 returned by a customer (type 42, IOType
    // 1) the signed issues are -4, turned into 4 by the negated copy. The net is then 8 - 4 = 4,
    // the same as 10 - 2 - 5 + 1.
    const QString sums = QStringLiteral(
        "sum(Amount*IOType), sum(Amount*CostPrice*IOType),Sum(CusVal1*Amount*IOType), Sum(CusVal2*Amount*IOType), "
        "Sum(CusVal3*Amount*IOType)");
    statements << QStringLiteral("insert into %1(%2,BQAmountIn,BQSumPriceIn,BQCusValIn1,BQCusValIn2,BQCusValIn3) "
                                 "SELECT %2, %3 From v_cjkc%4 And ((IOType=1 And OrderType<>42 And OrderType<>52) Or "
                                 "OrderType=33)%5 GROUP BY %2 ")
                      .arg(t.t2, groups, sums, period, filter);
    QString negated = sums;
    // The replacement is case-sensitive, so the two passes for "sum(" and "Sum(" do not touch each
    // other's terms and each of the five sums is negated once. Writing the sums in one spelling
    // would make the second pass negate them again or miss them.
    negated.replace(QStringLiteral("sum("), QStringLiteral("-1*sum(")).replace(QStringLiteral("Sum("), QStringLiteral("-1*Sum("));
    statements << QStringLiteral("insert into %1(%2,BQAmountOut,BQSumPriceOut,BQCusValOut1,BQCusValOut2,BQCusValOut3) "
                                 "SELECT %2, %3 From v_cjkc%4 And ((IOType=-1 And OrderType<>33) Or OrderType=42 Or "
                                 "OrderType=52)%5 GROUP BY %2 ")
                      .arg(t.t3, groups, negated, period, filter);
    // The opening insert does not name the period columns, and the merge sets them just for groups
    // with movement. Without these zeros a group that had no receipts or no issues could keep a
    // Null, which would carry on into its net and closing figures.
    statements << QStringLiteral("Update %1 Set BQAmountIn=0,BQAmountOut=0,BQAmount=0,BQSumPriceIn=0,BQSumPriceOut=0,"
                                 "BQSumPrice=0,BQCusVal1=0,BQCusValIn1=0,BQCusValOut1=0,BQCusVal2=0,BQCusValIn2=0,"
                                 "BQCusValOut2=0,BQCusVal3=0,BQCusValIn3=0,BQCusValOut3=0")
                      .arg(t.t1);

    const QString match = Matching(o);
    const QStringList in{QStringLiteral("BQAmountIn"), QStringLiteral("BQSumPriceIn"), QStringLiteral("BQCusValIn1"),
                         QStringLiteral("BQCusValIn2"), QStringLiteral("BQCusValIn3")};
    const QStringList out{QStringLiteral("BQAmountOut"), QStringLiteral("BQSumPriceOut"), QStringLiteral("BQCusValOut1"),
                          QStringLiteral("BQCusValOut2"), QStringLiteral("BQCusValOut3")};
    statements << MergeSide(t.t1, t.t2, groups, match, in, out.join(QLatin1Char(',')));
    // The issues go second and compare against a T1 that already holds the groups added by the
    // receipts. A group new in the period with both receipts and issues is therefore updated here
    // and stays one row.
    statements << MergeSide(t.t1, t.t3, groups, match, out, in.join(QLatin1Char(',')));

    // Net and closing are two statements because the closing figures read the net ones from the
    // table. Opening 20, receipts 8 and issues 4 give a net of 4 first and then a closing stock of
    // 24.
    statements << QStringLiteral("Update %1 Set BQAmount=BQAmountIn-BQAmountOut,BQSumPrice=BQSumPriceIn-BQSumPriceOut,"
                                 "BQCusVal1=BQCusValIn1-BQCusValOut1,BQCusVal2=BQCusValIn2-BQCusValOut2,"
                                 "BQCusVal3=BQCusValIn3-BQCusValOut3")
                      .arg(t.t1);
    statements << QStringLiteral("Update %1 Set QMAmount=QCAmount+BQAmount,QMSumPrice=QCSumPrice+BQSumPrice,"
                                 "QMCusVal1=QCCusVal1+BQCusVal1,QMCusVal2=QCCusVal2+BQCusVal2,"
                                 "QMCusVal3=QCCusVal3+BQCusVal3")
                      .arg(t.t1);
    // Only the closing quantity decides. A group that was emptied during the period disappears
    // together with its receipts and issues, and so does one whose quantity is 0 while a value
    // remains.
    if (o.hideZeroClosing)
        statements << QStringLiteral("Delete From %1 Where QMAmount=0").arg(t.t1);
    return statements;
}

// Fills the user's work tables with the statements above and reads T1 back in the form the options
// ask for. It returns without a report when the dates cannot be read or the start is empty. The
// condition is handed back normalised, and fieldList must name at least one column because it goes
// into the group and order lists.
void AnlyCKCJB(const StockStatisticsOptions& o, RecordsetPtr& rs, GridControl& grid, const QString& start,
               const QString& end, QString& condition, const QString& fieldList) {
    const ProgressCaption progress(QStringLiteral("正在进行商品库存统计"));
    Trap trap("AnlyCKCJB", {457, 3265}, Trap::After::Continue, QStringLiteral("可能有数据字段溢出"));
    QString from;
    QString to;
    if (!trap.Step([&] {
            from = DateLiteral(start);
            to = DateLiteral(end, true);
        }) ||
        from.isEmpty())
        return;

    const QString base = QStringLiteral("Anly_CKCJB");
    QString r;
    QString t1;
    QString t2;
    QString t3;
    trap.Step([&] {
        r = mdlSystem::GetUserTmpTable(base, false, QString());
        mdlSystem::DBAdoDelTable(&Db(), r);
        mdlSystem::DBAdoDelTable(&Db(), base);
        t1 = mdlSystem::GetUserTmpTable(base, true, QStringLiteral("1"));
        t2 = mdlSystem::GetUserTmpTable(base, true, QStringLiteral("2"));
        t3 = mdlSystem::GetUserTmpTable(base, true, QStringLiteral("3"));
    });
    if (t1.isEmpty())
        return;
    // The caller gets a recordset on the user's result table first; the report's own query
    // replaces it at the end if it opens.
    trap.Step([&] { rs = Open(QStringLiteral("Select * From ") + r); });

    condition = NormaliseCondition(condition);
    QString groups = fieldList.trimmed();
    QString transfers;
    if (o.perWarehouse)
        groups = QStringLiteral("CKName,") + groups;
    else
        transfers = QStringLiteral(" And OrderType<>") + QString::number(kTransferType);
    // The transfer exclusion goes into a separate text, so the condition handed back to the caller
    // does not contain it.
    const QString filter = condition + transfers;
    for (const QString& sql : StockStatisticsStatements(o, {t1, t2, t3}, from, to, filter, groups))
        trap.Step([&] { ExecOrRaise(sql); }, sql);

    // The groups are also the sort order. Per warehouse they begin with CKName, which keeps the
    // rows of one warehouse together.
    QString query = QStringLiteral("Select * From %1 Order By %2").arg(t1, groups);
    // Base units take precedence over the form. Quantities are converted in T1 itself and the rows
    // then grouped again, so 3 boxes at a factor of 12 and 5 single pieces of the same goods
    // become 36 + 5 = 41 pieces in one row. The money columns do not depend on the unit and are
    // just added up.
    if (o.baseUnits) {
        trap.Step([&] {
            const RecordsetPtr rows = OpenOrRaise(query);
            ForEachRow(rows, [&](platform::db::Recordset& row) {
                QString baseUnit;
                const double factor = mdlJxc::GetBaseUnitXS(Text(row.Value(QStringLiteral("Unit"))), baseUnit);
                for (const char* column : {"QCAmount", "BQAmount", "BQAmountIn", "BQAmountOut", "QMAmount"}) {
                    const QString name = QString::fromLatin1(column);
                    row.SetValue(name, Number(row.Value(name)) * factor);
                }
                // The unit has to change along with the quantities, because the query that follows
                // groups by it and would otherwise keep the box row apart. At factor 1 the unit
                // stays as it was entered.
                if (factor != 1)
                    row.SetValue(QStringLiteral("Unit"), baseUnit);
                row.Update();
            });
        }, query);
        query = QStringLiteral("Select %1,Sum(QCAmount) As SumQCAmount,Sum(QCSumPrice) As SumQCSumPrice %2"
                               " From %3 Group By %1")
                    .arg(groups, kGroupSums, t1);
    } else if (o.form == StockForm::WithGoodsGroup) {
        // The left join keeps goods that have no entry in v_Pub_CJB; their price and goods group
        // columns are Null. Sorting by GroupID first puts the goods of one group next to each
        // other.
        query = QStringLiteral("SELECT A.*,C.CostPrice,C.SalePrice, C.GroupName, C.GroupID FROM %1 AS A LEFT JOIN "
                               "v_Pub_CJB AS C ON A.CLCode = C.Code Order By C.GroupID,A.CLCode,A.CLName,A.Unit")
                    .arg(t1);
    } else if (o.form == StockForm::GroupTotals) {
        // Goods without an entry in v_Pub_CJB end up together in one row with a Null goods group,
        // so the totals still cover the whole of T1.
        query = QStringLiteral("Select C.GroupName, C.GroupID,Sum(QCAmount) As SumQCAmount,Sum(QCSumPrice) As "
                               "SumQCSumPrice %1 From %2 AS A LEFT JOIN v_Pub_CJB AS C ON A.CLCode = C.Code"
                               " Group By C.GroupName, C.GroupID Order By C.GroupID")
                    .arg(kGroupSums, t1);
    }
    // Opening and loading share one step, so a query that fails does not go on to load the grid
    // from the recordset opened earlier.
    trap.Step([&] {
        rs = OpenOrRaise(query);
        mdlGridEx::LoadGridByRsSum(grid, *rs, o.showSubtotals, o.showTotal, true, 0, 0, 0);
    }, query);
}

} // namespace mdlRpt
