// Hotel revenue by consumption item and by payment mode.
#include "HotelAnalyses.h"

#include "core/SqlWorkTables.h"
#include "grid/mdlGridExLoad.h"
#include "reports/analyses/AnalysisFrame.h"
#include "reports/analyses/PeriodBounds.h"

namespace mdlRpt {

using namespace frame;
using platform::db::RecordsetPtr;

namespace {

// One row per group of the query, the discount being the list value less the amount charged.
void AppendRevenueRows(const QString& table, const QString& sql, const QVariantList& params) {
    const RecordsetPtr groups = OpenOrRaise(sql, params);
    ForEachRow(groups, [&](platform::db::Recordset& row) {
        const double listValue = Number(row.Value(QStringLiteral("SumJZ")));
        const double charged = Number(row.Value(QStringLiteral("SumPrice")));
        ExecOrRaise(QStringLiteral("Insert Into %1 (Name,SumCount,SumJZ,SumYHMoney,SumPrice) Values (?,?,?,?,?)").arg(table),
                    {Text(row.Value(QStringLiteral("Name"))), Number(row.Value(QStringLiteral("SumCount"))), listValue,
                     listValue - charged, charged});
    });
}

} // namespace

void AnlyHotelPHB(RecordsetPtr& rs, platform::grid::GridControl& grid, const QString& start, const QString& end,
                  QString& condition) {
    Trap trap("AnlyHotelPHB", {});
    Period period;
    QString items;
    QString payments;
    trap.Step([&] {
        period = PeriodOf(start, end);
        // The account set's own result tables: the item table is left for
        // stored report queries and templates to read by its name.
        items = QStringLiteral("Anly_Hotel_PHB_I");
        payments = QStringLiteral("Anly_Hotel_PHB_O");
        mdlSystem::DBAdoDelTable(&Db(), items);
        mdlSystem::DBAdoDelTable(&Db(), payments);
    });
    // Each statement normalises the caller's condition again, so the caller
    // holds the form the last statement took.
    trap.Step([&] {
        condition = NormaliseCondition(condition);
        AppendRevenueRows(items,
                          QStringLiteral("Select CLName As Name ,Count(*) As SumCount,Sum(Amount*OriginPrice) As SumJZ,"
                                         "Sum(SumP) As SumPrice  From v_HotelXF  Where RZState=? And EndDate>=? And "
                                         "EndDate<?%1 Group By CLName")
                              .arg(condition),
                          {QStringLiteral("已经离店"), period.from, period.before});
    });
    // A payment without a settlement state is no cancelled one.
    trap.Step([&] {
        condition = NormaliseCondition(condition);
        AppendRevenueRows(payments,
                          QStringLiteral("Select SKMode As Name ,Count(*) As SumCount,Sum(TotalSumHK) As SumJZ ,"
                                         "Sum(TotalPrice) As SumPrice  From Hotel_SFB  Where (JSState Is Null Or "
                                         "JSState<>?) And BillDate>=? And BillDate<?%1 Group By SKMode")
                              .arg(condition),
                          {QStringLiteral("退单"), period.from, period.before});
    });
    trap.Step([&] {
        const RecordsetPtr sums =
            OpenOrRaise(QStringLiteral("Select Sum(SumCount) As SumCountEx,Sum(SumJZ) As SumJZEx,Sum(SumYHMoney) As "
                                       "SumYHMoneyEx,Sum(SumPrice) As SumPriceEx From ") +
                        payments);
        if (sums->Eof())
            return;
        ExecOrRaise(QStringLiteral("Insert Into %1 (Name,SumCount,SumJZ,SumYHMoney,SumPrice) Values (?,?,?,?,?)").arg(payments),
                    {QStringLiteral("合计"), Number(sums->Value(QStringLiteral("SumCountEx"))),
                     Number(sums->Value(QStringLiteral("SumJZEx"))), Number(sums->Value(QStringLiteral("SumYHMoneyEx"))),
                     Number(sums->Value(QStringLiteral("SumPriceEx")))});
    });
    trap.Step([&] {
        RecordsetPtr shown = OpenOrRaise(QStringLiteral("Select * From ") + payments);
        mdlGridEx::LoadGridByRs(grid, *shown, true, 0, false, 0, 0, 0);
        rs = shown;
    });
}

} // namespace mdlRpt
