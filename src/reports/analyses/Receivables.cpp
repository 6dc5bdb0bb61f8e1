// Receivables and payables by party: opening balance, added and settled in
// the period, closing balance.
#include "AnalysisFrame.h"
#include "StockAnalyses.h"

#include "core/SqlWorkTables.h"
#include "grid/mdlGridExPaged.h"

#include <QSet>

#include <cmath>

namespace mdlRpt {

using namespace frame;

void AnlyYSF(long side, RecordsetPtr& rs, GridControl& grid, const QString& start, const QString& end,
             QString& condition) {
    const ProgressCaption progress(QStringLiteral("正在进行应收付款分析"));
    Trap trap("AnlyYSF", {3265});
    const QString party = side == 1 ? QStringLiteral("Customer") : QStringLiteral("Vender");
    QString from;
    QString to;
    QString table;
    trap.Step([&] {
        from = DateLiteral(start);
        to = DateLiteral(end, true);
        table = mdlSystem::GetUserTmpTable(QStringLiteral("Anly_YSF"), false, QString());
        mdlSystem::DBAdoDelTable(&Db(), table);
        // Opened on the cleared table, so that if a later step fails the caller does not still
        // hold the rows of an earlier run.
        rs = OpenOrRaise(QStringLiteral("Select * From ") + table);
    });
    if (trap.Ended())
        return;
    // Parties that already have a row in the work table; it decides whether the second pass must
    // insert before it updates.
    QSet<QString> written;
    const QString insert = QStringLiteral("Insert Into %1 (%2,QMMoney,BQMoney,BQSFMoney,QCMoney) Values (?,?,?,?,0)")
                               .arg(table, party);
    trap.Step([&] {
        // Sums all bills up to the end date, so QMMoney is the closing balance and not the
        // movement of the period. Bills without a party name are left out.
        const RecordsetPtr closing = OpenOrRaise(
            QStringLiteral("SELECT %1,Sum(TotalPriceIn-TotalPriceOut) As QMMoney From v_ysfb Where %1 <>'' And BillDate "
                           "<= %2 GROUP BY %1 ")
                .arg(party, to));
        ForEachRow(closing, [&](platform::db::Recordset& row) {
            const QString name = Text(row.Value(party));
            ExecOrRaise(insert, {name, Number(row.Value(QStringLiteral("QMMoney"))), 0, 0});
            written.insert(name);
        });
    });
    trap.Step([&] {
        const RecordsetPtr period = OpenOrRaise(
            QStringLiteral("SELECT %1,Sum(TotalPriceIn) As BQMoney, Sum(TotalPriceOut) As BQSFMoney From v_ysfb Where "
                           "%1 <>'' And BillDate >= %2 And BillDate <= %3 GROUP BY %1 ")
                .arg(party, from, to));
        ForEachRow(period, [&](platform::db::Recordset& row) {
            const QString name = Text(row.Value(party));
            double added = Number(row.Value(QStringLiteral("BQMoney")));
            double settled = Number(row.Value(QStringLiteral("BQSFMoney")));
            // Bills of the period also fall under the closing query, so a party normally has its
            // row by now. The insert covers one that was not written there, with closing 0.
            if (!written.contains(name)) {
                ExecOrRaise(insert, {name, 0, added, settled});
                written.insert(name);
            }
            // A period whose settled sum is not positive shows both amounts unsigned.
            if (settled <= 0) {
                added = std::fabs(added);
                settled = std::fabs(settled);
            }
            // Runs for newly inserted rows too, so both kinds end with the amounts as adjusted
            // above.
            Exec(QStringLiteral("Update %1 Set BQSFMoney=?,BQMoney=? Where %2=?").arg(table, party),
                 {settled, added, name});
        });
    });
    // Works back from the closing balance, so it must follow both passes: closing 800, added 500
    // and settled 200 give an opening of 500. A party without bills in the period has zeros there
    // and opens at its closing balance.
    trap.Step([&] { Exec(QStringLiteral("Update %1 Set QCMoney=QMMoney-BQMoney+BQSFMoney").arg(table)); });
    trap.Step([&] {
        QString sql = QStringLiteral("Select * From ") + table;
        condition = condition.trimmed();
        if (!condition.isEmpty()) {
            // The condition filters the finished rows, not the bills, so it can name only columns
            // of the work table. A fragment such as "and QMMoney>0" needs the 1=1 before it to
            // form a valid Where.
            sql += condition.left(3).toLower() == QLatin1String("and") ? QStringLiteral(" Where 1=1 ") + condition
                                                                       : QStringLiteral(" Where ") + condition;
        }
        // Replaces the recordset opened in the first step, so the caller's rs and the grid show
        // the same filtered rows.
        rs = OpenOrRaise(sql);
        mdlGridEx::LoadGridByRsSum(grid, *rs, false, true, true, 0, 0, 0);
    });
}

} // namespace mdlRpt
