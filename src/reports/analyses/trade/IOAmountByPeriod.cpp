// Period against previous period: a month (2 to 12) or a quarter (2 to 4)
// of purchases or sales per goods group against the one just before it.
#include "GoodsGroups.h"
#include "TradeAnalyses.h"

#include "../AnalysisFrame.h"

#include "core/SqlWorkTables.h"
#include "grid/mdlGridExPaged.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"

#include <QComboBox>
#include <QDate>
#include <QSet>

namespace mdlRpt {

using namespace frame;

namespace {

// Each period from its first day up to, not including, the next one's.
struct ComparedPeriods {
    QDate previous;
    QDate current;
    QDate end;
};

// Quarter 2 of 2024 starts in month (2-1)*3+1 = 4, which gives 2024-01-01, 2024-04-01 and
// 2024-07-01. For month 12 the end falls on 1 January of the next year.
ComparedPeriods ComparedPeriodsOf(bool quarter, int n, int year) {
    const int months = quarter ? 3 : 1;
    const QDate current(year, (n - 1) * months + 1, 1);
    return ComparedPeriods{current.addMonths(-months), current, current.addMonths(months)};
}

// Year first, so the day and month cannot be swapped by a regional date order.
QString DayLiteral(const QDate& day) {
    return QLatin1Char('#') + day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('#');
}

// The growth in percent: both ratios where both previous figures are not 0;
// from a previous 0 a figure shows 100. A row with only one previous figure
// at 0 keeps the table's default for the other ratio.
QStringList GrowthStatements(const QString& table) {
    // A previous 80 against a current 100 gives 25. The first statement leaves out every row with
    // a previous 0, so nothing is divided by zero, and since the other two touch only such rows,
    // the order of the three does not matter.
    return {QStringLiteral("Update %1 Set PerAmount=100.0*(SumAmount-PreAmount)/PreAmount,"
                           "PerSumPrice=100.0*(SumPrice-PreSumPrice)/PreSumPrice Where PreAmount<>0 And PreSumPrice<>0")
                .arg(table),
            QStringLiteral("Update %1 Set PerAmount=100 Where PreAmount=0").arg(table),
            QStringLiteral("Update %1 Set PerSumPrice=100 Where PreSumPrice=0").arg(table)};
}

} // namespace

// Builds the comparison in a work table: the previous period's groups are inserted, the current
// period's are merged into them, and then the differences and percentages are worked out in SQL
// before the grid is loaded from the table.
void AnlyIOAmountByPeriod(long side, QComboBox* periodBox, RecordsetPtr& rs, GridControl& grid, const QString& yearText,
                          const QString& fieldList) {
    if (!periodBox || periodBox->currentIndex() < 0) {
        platform::ui::MsgBox(QStringLiteral("请选择时期"), platform::ui::vbExclamation);
        if (periodBox)
            periodBox->setFocus();
        return;
    }
    // The entry's text tells a quarter from a month, and its data holds the number within the
    // year.
    const bool quarter = periodBox->currentText().contains(QStringLiteral("季度"));
    const int n = periodBox->currentData().toInt();
    // The first month or quarter is turned away, so both periods lie in the same year. A 5 is
    // accepted as a month but not as a quarter.
    if (n < 2 || n > (quarter ? 4 : 12))
        return;
    const std::optional<int> year = YearOf(yearText);
    if (!year)
        return;
    const ComparedPeriods periods = ComparedPeriodsOf(quarter, n, *year);
    // A year for which QDate has no dates, such as 0, ends here before any query is run.
    if (!periods.previous.isValid())
        return;

    const ProgressCaption progress(QStringLiteral("正在进行商品计算分析"));
    Trap trap("AnlyIOAmountByPeriod", {381, 3265});
    // Side 1 reads v_cjStock with the sign of IOType as it is; any other side reads v_cjSale with
    // the sign turned round, so there a line with IOType -1 and Amount 5 counts as 5.
    const QString sign = side == 1 ? QStringLiteral("1") : QStringLiteral("-1");
    const QString view = side == 1 ? QStringLiteral("v_cjStock") : QStringLiteral("v_cjSale");
    trap.Step([&] {
        const trade::GoodsGroups groups(fieldList);
        const QString list = groups.List();
        const QString table = mdlSystem::GetUserTmpTable(QStringLiteral("Anly_IOAmountByPeriod"), false, QString());
        mdlSystem::DBAdoDelTable(&Db(), table);
        // From here on rs no longer holds the caller's earlier recordset, even if a later
        // statement fails; the filled table is opened into it again at the end.
        rs = OpenOrRaise(QStringLiteral("Select * From ") + table);
        // The two names become the column aliases of the sums, so the loops below must read the
        // row by the same names they pass in. The end day is exclusive, which keeps a bill dated
        // on the boundary out of the earlier period.
        const auto sums = [&](const char* amount, const char* price, const QDate& from, const QDate& to) {
            return OpenOrRaise(
                QStringLiteral("SELECT %1, sum(%2*Amount*IOType) AS %3, sum(%2*SumP*IOType) AS %4 From %5 "
                               "Where BillDate >= %6  And BillDate < %7  GROUP BY  %1 ")
                    .arg(list, sign, QString::fromLatin1(amount), QString::fromLatin1(price), view, DayLiteral(from),
                         DayLiteral(to)));
        };

        // Both periods are grouped as the rows are kept: one row per group and period.
        QSet<QString> written;
        // The previous period has to go first: the keys it records decide whether a group of the
        // current period updates a row or adds one.
        ForEachRow(sums("PreAmount", "PreSumPrice", periods.previous, periods.current),
                   [&](platform::db::Recordset& row) {
                       groups.Insert(table, row, {QStringLiteral("PreAmount"), QStringLiteral("PreSumPrice")},
                                     {Number(row.Value(QStringLiteral("PreAmount"))),
                                      Number(row.Value(QStringLiteral("PreSumPrice")))});
                       written.insert(groups.Key(row));
                   });
        ForEachRow(sums("SumAmount", "SumPrice", periods.current, periods.end), [&](platform::db::Recordset& row) {
            const QVariantList values{Number(row.Value(QStringLiteral("SumAmount"))),
                                      Number(row.Value(QStringLiteral("SumPrice")))};
            const QString key = groups.Key(row);
            if (written.contains(key)) {
                // The new sums come first because their marks in Set stand before those of the
                // Where; Match then appends the group's values.
                QVariantList params = values;
                const QString where = groups.Match(row, params);
                ExecOrRaise(QStringLiteral("Update %1 Set SumAmount=?,SumPrice=?").arg(table) + where, params);
            } else {
                // A group with no previous figures gets its row here. Its Pre columns are left to
                // the table's defaults, and the difference and the 100 percent below depend on
                // these being 0, as Null would give neither.
                groups.Insert(table, row, {QStringLiteral("SumAmount"), QStringLiteral("SumPrice")}, values);
                written.insert(key);
            }
        });

        // Runs once both periods are in, since it reads the two sides of each row: 100 against 80
        // gives an increase of 20.
        ExecOrRaise(
            QStringLiteral("Update %1 Set IncAmount=SumAmount-PreAmount,IncSumPrice=SumPrice-PreSumPrice").arg(table));
        for (const QString& statement : GrowthStatements(table))
            ExecOrRaise(statement);

        rs = OpenOrRaise(QStringLiteral("Select * From %1 Order By %2").arg(table, list));
        // The flags ask for no subtotals but for a total, in the same places where AnlyHotel
        // passes its own two.
        mdlGridEx::LoadGridByRsSum(grid, *rs, false, true, true, 0, 0, 0);
    });
}

} // namespace mdlRpt
