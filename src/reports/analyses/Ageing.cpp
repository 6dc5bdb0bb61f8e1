// Receivable and payable ageing: the open amounts of customer or vendor
// bills spread over nine buckets by days past due, one grid row per party.
#include "AnalysisFrame.h"
#include "StockAnalyses.h"

#include "core/Clock.h"
#include "platform/grid/GridControl.h"

#include <QDate>
#include <QHash>

#include <array>
#include <climits>

namespace mdlRpt {

using namespace frame;

int AgeingBucket(long days) {
    // The last day of each bucket; the buckets follow each other without a gap.
    static constexpr std::array<long, 9> kLastDay{30, 35, 40, 90, 180, 270, 365, 730, LONG_MAX};
    for (size_t i = 0; i < kLastDay.size(); ++i) {
        if (days <= kLastDay[i])
            return int(i) + 1;
    }
    return int(kLastDay.size());
}

void AnlySFB(long side, RecordsetPtr& rs, GridControl& grid, const QString&, const QString&) {
    const ProgressCaption progress(QStringLiteral("正在进行应收帐应付帐分析"));
    Trap trap("AnlySFB", {3265});
    const bool vendors = side == -1;
    const QString party = vendors ? QStringLiteral("Vender") : QStringLiteral("Customer");
    RecordsetPtr bills;
    trap.Step([&] {
        bills = OpenOrRaise(QStringLiteral("SELECT Customer,Vender,Code, BillDate,SFKTimeLimit, (TotalPrice-YSFMoney) as "
                                           "WSFMoney From JXC_IOCK Where OrderType In(%1) Order BY %2")
                                .arg(vendors ? 31 : 41)
                                .arg(party));
    });
    if (trap.Ended() || !bills || bills->Eof())
        return;
    const QDate today = core::Today();
    trap.Step([&] { grid.SetRows(grid.FixedRows()); });
    QHash<QString, int> rowOfParty;
    ForEachRow(bills, [&](platform::db::Recordset& bill) {
        trap.Step([&] {
            const QDate due = bill.Value(QStringLiteral("BillDate")).toDate().addDays(
                qint64(Number(bill.Value(QStringLiteral("SFKTimeLimit")))));
            const long age = long(due.daysTo(today));
            const QString name = Text(bill.Value(party));
            int row = rowOfParty.value(name, -1);
            if (row < 0) {
                row = grid.Rows();
                grid.SetRows(row + 1);
                grid.SetTextMatrix(row, grid.ColIndex(party), name);
                rowOfParty.insert(name, row);
            }
            const int col = grid.ColIndex(QStringLiteral("Days") + QString::number(AgeingBucket(age)));
            const double sum = Number(grid.TextMatrix(row, col)) + Number(bill.Value(QStringLiteral("WSFMoney")));
            grid.SetTextMatrix(row, col, PlainNumber(sum));
        });
    });
    // Print and export take the rows shown.
    trap.Step([&] { rs = GridRowsRecordset(grid); });
}

} // namespace mdlRpt
