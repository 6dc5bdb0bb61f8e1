// Totals by money type: the node's own statement row by row, each amount
// converted into the base currency of its currency, grouped by party code,
// base currency and party name.
#include "TradeAnalyses.h"

#include "../AnalysisFrame.h"

#include "core/MainWindowProgress.h"
#include "core/SqlWorkTables.h"
#include "core/UnitsCurrencies.h"
#include "grid/mdlGridExPaged.h"

namespace mdlRpt {

using namespace frame;

namespace {

// A field of the node's statement; one it does not select reads as empty.
QVariant SourceField(const platform::db::Recordset& row, const QString& name) {
    const int index = row.FieldIndex(name);
    return index < 0 ? QVariant() : row.Value(index);
}

} // namespace

void AnlyIOMoneyType(long side, RecordsetPtr& rs, GridControl& grid, const QString& sourceSql) {
    Trap trap("AnlyIOMoneyType", {381, 3265});
    const QString party = side == 1 ? QStringLiteral("Vender") : QStringLiteral("Customer");
    trap.Step([&] {
        const QString table = mdlSystem::GetUserTmpTable(QStringLiteral("Anly_IO_MoneyType"), false, QString());
        mdlSystem::DBAdoDelTable(&Db(), table);
        rs = OpenOrRaise(QStringLiteral("Select * From ") + table);
        const QString insert =
            QStringLiteral("Insert Into %1 (CorpCode,%2,SumAmount,SumHK,SumCessP,SumPrice,MoneyType) "
                           "Values (?,?,?,?,?,?,?)")
                .arg(table, party);
        // An empty sum (a party without tax lines, say) counts as 0 rather than ending the run half-written.
        ForEachRow(OpenOrRaise(sourceSql), [&](platform::db::Recordset& row) {
            QString base;
            const double factor = mdlJxc::GetBaseMoneyXS(Text(SourceField(row, QStringLiteral("MoneyType"))), base);
            QVariantList values{Text(SourceField(row, QStringLiteral("CorpCode"))), Text(SourceField(row, party))};
            for (const char* amount : {"SumAmount", "SumHK", "SumCessP", "SumPrice"})
                values << Number(SourceField(row, QString::fromLatin1(amount))) * factor;
            values << base;
            ExecOrRaise(insert, values);
        });
        rs = OpenOrRaise(
            QStringLiteral("Select CorpCode, MoneyType, %1,Sum(SumAmount) As SumAmountEx,Sum(SumHK) As "
                           "SumHKEx, Sum(SumCessP) As SumCessPEx,Sum(SumPrice) As SumPriceEx From %2 Group By "
                           "CorpCode, MoneyType, %1 Order By CorpCode, MoneyType, %1")
                .arg(party, table));
        mdlGridEx::LoadGridByRsSum(grid, *rs, false, true, true, 0, 0, 0);
    });
    core::ProgressOff();
}

} // namespace mdlRpt
