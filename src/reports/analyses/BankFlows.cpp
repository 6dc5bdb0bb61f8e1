// Bank account flows: opening balance, money in and out, closing balance per
// bank account for a period.
#include "AnalysisFrame.h"
#include "StockAnalyses.h"

#include "core/SqlWorkTables.h"
#include "grid/mdlGridExPaged.h"

namespace mdlRpt {

using namespace frame;

// Seeds the work table with one row per Pub_Bank entry, then fills it from three grouped queries
// on v_sfbUnion, matched by account name. Flows under a name that Pub_Bank lacks update no row and
// so do not show.
void AnlyBankIO(RecordsetPtr& rs, GridControl& grid, const QString& start, const QString& end) {
    const ProgressCaption progress(QStringLiteral("正在进行银计算分析"));
    Trap trap("AnlyBankIO", {3265});
    QString from;
    QString to;
    QString table;
    trap.Step([&] {
        from = DateLiteral(start);
        to = DateLiteral(end, true);
        table = mdlSystem::GetUserTmpTable(QStringLiteral("Anly_BankSumByPeriod"), false, QString());
        // The copy is reused between runs, so it is cleared before filling; otherwise rows of an
        // earlier run would stay beside the new ones.
        mdlSystem::DBAdoDelTable(&Db(), table);
    });
    if (trap.Ended())
        return;
    trap.Step([&] {
        const RecordsetPtr banks = OpenOrRaise(QStringLiteral("Select * From Pub_Bank Order By OrderNo"));
        ForEachRow(banks, [&](platform::db::Recordset& bank) {
            // The zeros matter: the updates below touch only accounts with flows, and an account
            // without them keeps 0 instead of null.
            ExecOrRaise(QStringLiteral("Insert Into %1 (AccountName,BankAccount,QCMoney,BQMoneyIn,BQMoneyOut,QMMoney) "
                                       "Values (?,?,0,0,0,0)")
                            .arg(table),
                        {bank.Value(QStringLiteral("Name")), bank.Value(QStringLiteral("BankAccount"))});
        });
    });
    // Account names come from the data: they travel as bound values.
    const auto eachAccount = [&](const QString& sql, const std::function<void(platform::db::Recordset&)>& update) {
        trap.Step([&] { ForEachRow(OpenOrRaise(sql), update); }, sql);
    };
    eachAccount(QStringLiteral("Select AccountName,Sum(TotalPriceReal) As QMMoney From v_sfbUnion Where BillDate<= %1 "
                               "Group By AccountName")
                    .arg(to),
                [&](platform::db::Recordset& row) {
                    Exec(QStringLiteral("Update %1 Set QMMoney=? Where AccountName=?").arg(table),
                         {Number(row.Value(QStringLiteral("QMMoney"))), row.Value(QStringLiteral("AccountName"))});
                });
    // The comparison is strict, so flows on the start date count in the period and not in the
    // opening balance.
    eachAccount(QStringLiteral("Select AccountName,Sum(TotalPriceReal) As QCMoney From v_sfbUnion Where BillDate< %1 "
                               "Group By AccountName")
                    .arg(from),
                [&](platform::db::Recordset& row) {
                    Exec(QStringLiteral("Update %1 Set QCMoney=? Where AccountName=?").arg(table),
                         {Number(row.Value(QStringLiteral("QCMoney"))), row.Value(QStringLiteral("AccountName"))});
                });
    eachAccount(QStringLiteral("Select AccountName,Sum(TotalPriceIn) As BQMoneyIn,Sum(TotalPriceOut) As BQMoneyOut "
                               "From v_sfbUnion Where BillDate>= %1 And BillDate <=%2 Group By AccountName")
                    .arg(from, to),
                [&](platform::db::Recordset& row) {
                    const QVariant account = row.Value(QStringLiteral("AccountName"));
                    Exec(QStringLiteral("Update %1 Set BQMoneyIn=?,BQMoneyOut=? Where AccountName=?").arg(table),
                         {Number(row.Value(QStringLiteral("BQMoneyIn"))), Number(row.Value(QStringLiteral("BQMoneyOut"))),
                          account});
                    // Recomputes the opening balance from the figures just written, so it must
                    // follow the update above. Closing 500, in 300 and out 100 give 300. This
                    // replaces the sum taken before the start date, which stands only for accounts
                    // without flows in the period, and makes the row add up even where
                    // TotalPriceReal differs from in minus out.
                    Exec(QStringLiteral("Update %1 Set QCMoney=QMMoney-BQMoneyIn+BQMoneyOut Where AccountName=?").arg(table),
                         {account});
                });
    trap.Step([&] {
        // rs is set only here, once the figures are complete; a run that ended in the first step
        // leaves the caller's rs unchanged.
        rs = OpenOrRaise(QStringLiteral("Select * From ") + table);
        if (!rs->Eof())
            mdlGridEx::LoadGridByRsSum(grid, *rs, false, true, true, 0, 0, 0);
    });
}

} // namespace mdlRpt
