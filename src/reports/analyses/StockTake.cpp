// The bill editor's stock-take fill: the book stock of a warehouse as
// stock-take lines, one per goods group.
#include "AnalysisFrame.h"
#include "StockAnalyses.h"

#include "bills/clsMtl.h"
#include "bills/mdlMtl.h"
#include "core/Clock.h"
#include "core/SqlText.h"
#include "core/SqlWorkTables.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

namespace mdlRpt {

using namespace frame;

// Gives a bare comparison without a leading And, for example CKName='A1' for the warehouse A1. The
// name passes through SqlLiteralText before the quotes are put around it.
QString WarehouseCondition(const QString& warehouse) {
    return QStringLiteral("CKName='") + core::SqlLiteralText(warehouse) + QLatin1Char('\'');
}

// Works in three stages: the book stock is summed into the user's table, read back with prices and
// goods group, and turned into bill lines that replace the rows of the grid. The condition is
// handed back normalised.
void AnlyPDCKCJB(bool perWarehouse, RecordsetPtr& rs, GridControl& grid, QString& condition,
                 const QString& fieldList) {
    const ProgressCaption progress(QStringLiteral("正在进行商品库存统计"));
    Trap trap("AnlyPDCKCJB", {457, 3265});
    QString r;
    trap.Step([&] {
        // This is the table name AnlyCKCJB clears as well, so the two reports share it for one
        // user. It has to be cleared before the insert below, or rows of an earlier run would be
        // listed again.
        r = mdlSystem::GetUserTmpTable(QStringLiteral("Anly_CKCJB"), false, QString());
        mdlSystem::DBAdoDelTable(&Db(), r);
        rs = OpenOrRaise(QStringLiteral("Select * From ") + r);
    });
    if (trap.Ended())
        return;
    condition = NormaliseCondition(condition);
    QString groups = fieldList.trimmed();
    QString transfers;
    if (perWarehouse)
        groups = QStringLiteral("CKName,") + groups;
    else
        transfers = QStringLiteral(" And OrderType<>57");
    // The book stock up to this moment, written straight into the result
    // table by the database.
    const QString now = DateLiteral(core::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // One sum over all movements before now replaces the opening, receipts and issues of the
    // statistics: 20 received and 6 issued give 20 - 6 = 14.
    QString sql = QStringLiteral("insert into %1(%2,QMAmount,QMSumPrice,QMCusVal1,QMCusVal2,QMCusVal3) SELECT %2, "
                                 "sum(Amount*IOType) AS QMAmount, sum(Amount*CostPrice*IOType) AS QMSumPrice,"
                                 "Sum(CusVal1*Amount*IOType) AS QMCusVal1, Sum(CusVal2*Amount*IOType) AS QMCusVal2, "
                                 "Sum(CusVal3*Amount*IOType) AS QMCusVal3 From v_cjkc Where BillDate < %3 %4%5 "
                                 "GROUP BY %2 ")
                      .arg(r, groups, now, condition, transfers);
    trap.Step([&] { ExecOrRaise(sql); }, sql);
    sql = QStringLiteral("SELECT A.*,C.CostPrice,C.SalePrice, C.GroupName, C.GroupID FROM %1 AS A LEFT JOIN v_Pub_CJB "
                         "AS C ON A.CLCode = C.Code Order By C.GroupID,A.CLCode,A.CLName,A.Unit")
              .arg(r);
    trap.Step([&] { rs = OpenOrRaise(sql); }, sql);
    if (trap.Ended())
        return;
    // Cuts the grid down to its header rows, so the lines that were in it are gone before the
    // first new one is added.
    trap.Step([&] { grid.SetRows(grid.FixedRows()); });
    ForEachRow(rs, [&](platform::db::Recordset& row) {
        // A return leaves just this row's callback, so the test is repeated for the rows that
        // follow a failure.
        if (trap.Ended())
            return;
        const clsMtlPtr line = clsMtl::New();
        trap.Step([&] {
            // The line takes over the row first, and the values set after it replace what it
            // brought along. The origin price starts from the cost price, and CJPrice is then
            // copied from the origin price, so these three lines depend on their order.
            line->Serial(true, &row);
            line->SetAmount(0);
            line->SetOriginPrice(line->CostPrice);
            line->SetCJPrice(line->OriginPrice());
            line->ID = -1;
            // The counted quantity starts at the book quantity, in the line as in its cells.
            line->QMAmount = Number(row.Value(QStringLiteral("QMAmount")));
            line->PDAmount = line->QMAmount;
        }, sql);
        int at = -1;
        trap.Step([&] {
            // The row count is the index of the row about to be added: with one header row and no
            // lines it is 1, and the grid then has 2 rows. The start value -1 remains if the count
            // cannot be read, and the row is skipped.
            at = grid.Rows();
            grid.SetRows(at + 1);
            mdlMtl::UpdateMtlToGrid(grid, line, at, true);
        }, sql);
        if (at < 0)
            return;
        const QString book = QString::number(Number(row.Value(QStringLiteral("QMAmount"))));
        // Both cells are written after UpdateMtlToGrid, so this text is what they end up showing.
        trap.Step([&] { grid.SetTextMatrix(at, grid.ColIndex(QStringLiteral("QMAmount")), book); }, sql);
        trap.Step([&] { grid.SetTextMatrix(at, grid.ColIndex(QStringLiteral("PDAmount")), book); }, sql);
    });
}

} // namespace mdlRpt
