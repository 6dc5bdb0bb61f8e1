// The stock ledger: per goods group an opening line at the start date, the
// movement lines of the period and a closing line at the end date, in the
// user's copy of Anly_CJMX, returned as the SELECT the report window pages.
#include "AnalysisFrame.h"
#include "StockAnalyses.h"

#include "core/SqlWorkTables.h"
#include "platform/db/DbGate11.h"

#include <QCoreApplication>

namespace mdlRpt {

namespace {

using namespace frame;

const QStringList& OptionalColumns() {
    static const QStringList names{
        QStringLiteral("originprice"), QStringLiteral("pihao"),      QStringLiteral("pinpai"),
        QStringLiteral("fcode"),       QStringLiteral("poscode"),    QStringLiteral("custext4"),
        QStringLiteral("custext5"),    QStringLiteral("memos"),      QStringLiteral("remark"),
        QStringLiteral("indepartment"), QStringLiteral("outdepartment")};
    return names;
}

const QString kLineColumns = QStringLiteral(",Amount,Sump,SumHK,SumPrice,CusVal1,CusVal2,CusVal3,OrderCaption,BillDate) ");

// The SELECT the report window pages: the user's ledger copy in ledger order.
QString LedgerText(const QString& copy, QString& condition, const QString& warehouse, bool colorSize, bool batch) {
    QString text = QStringLiteral("Select * From ") + copy;
    condition = condition.trimmed().toLower();
    if (!condition.isEmpty()) {
        if (condition.startsWith(QLatin1String("and")))
            condition = QStringLiteral("1=1 ") + condition;
        text += QStringLiteral("  Where ") + condition + QLatin1Char(' ');
    } else {
        text += QStringLiteral("   ");
    }
    QString order = warehouse + QStringLiteral("CLCode,Unit,");
    if (colorSize)
        order += QStringLiteral("Color,SizeEx,");
    if (batch)
        order += QStringLiteral("PiHao,");
    order += QStringLiteral("BillDate,OrderType");
    if (order.startsWith(QLatin1Char(',')))
        order.remove(0, 1);
    return text + QStringLiteral(" Order By ") + order;
}

} // namespace

QString GetMxOptFields(const QString& fieldList, platform::db::Recordset* result, platform::db::Recordset* view) {
    QString fields;
    if (!view)
        return fields;
    const QString list = fieldList.toLower();
    for (int i = 0; i < view->FieldCount(); ++i) {
        const QString name = view->Fields(i).Name();
        const QString lower = name.toLower();
        // The server folds a view's names to lower case; the ledger table keeps their spelling.
        if (OptionalColumns().contains(lower) && !list.contains(lower) && result && result->HasField(name))
            fields += QLatin1Char(',') + result->Fields(name).Name();
    }
    return fields;
}

QString AnlyCJBMX(bool perWarehouse, RecordsetPtr& rs, GridControl&, const QString& start, const QString& end,
                  const QString& fieldList, QString& condition, bool hideWithoutMovement, bool colorSize, bool batch) {
    const ProgressCaption progress(QStringLiteral("正在进行商品库存明细统计"));
    Trap trap("AnlyCJBMX", {381, 3265}, Trap::After::Continue);
    const QString warehouse = perWarehouse ? QStringLiteral("CKName,") : QString();
    QString from;
    QString to;
    QString copy1;
    QString copy2;
    trap.Step([&] {
        mdlSystem::DBAdoDelTable(&Db(), QStringLiteral("Anly_CJMX"));
        copy1 = mdlSystem::GetUserTmpTable(QStringLiteral("Anly_CJMX"), true, QStringLiteral("1"));
        copy2 = mdlSystem::GetUserTmpTable(QStringLiteral("Anly_CJMX"), true, QStringLiteral("2"));
    }, QStringLiteral("sCode"));
    // Without its copy there is no table a SELECT could name, so the window
    // is handed nothing to open.
    if (copy1.isEmpty())
        return QString();
    trap.Step([&] {
        from = DateLiteral(start);
        to = DateLiteral(end, true);
    }, QStringLiteral("sCode"));
    // No statement can run without the period; the window still gets the
    // freshly emptied copy, so it shows no lines of an earlier run.
    if (from.isEmpty())
        return LedgerText(copy1, condition, warehouse, colorSize, batch);

    // The condition narrows every view statement; one that does not start with
    // "and" is taken as a whole condition.
    QString prefix;
    condition = condition.trimmed().toLower();
    if (!condition.isEmpty()) {
        prefix = condition.startsWith(QLatin1String("and")) ? QStringLiteral("1=1 ") + condition + QStringLiteral(" And ")
                                                             : QStringLiteral("(") + condition + QStringLiteral(") And ");
    }
    const QString groups = warehouse + QLatin1Char(' ') + fieldList.trimmed();
    // The opening and closing lines hold stock, so their amount is at cost
    // like the stock statistics'; a movement line keeps its bill's price.
    const QString sums = QStringLiteral(
        ", sum(Amount*IOType) AS SumAmount, sum(Amount*CostPrice*IOType) AS SumCost,sum(Amount*OriginPrice*IOType) AS "
        "SumHK, sum(Amount*CostPrice*IOType) AS SumPrice,Sum(Amount*CusVal1*IOType) As SumCusVal1,"
        "Sum(Amount*CusVal2*IOType) As SumCusVal2,Sum(Amount*CusVal3*IOType) As SumCusVal3,");
    const auto logged = [&](const QString& sql) {
        trap.Step([&] { ExecOrRaise(sql); }, sql);
    };

    trap.Step([&] {
        Exec(QStringLiteral("Insert into %1(%2%3SELECT %2%4'期初',%5 From v_cjkc Where %6 BillDate < %5 GROUP BY %2 ")
                 .arg(copy1, groups, kLineColumns, sums, from, prefix));
    });
    logged(QStringLiteral("Insert into %1(%2%3SELECT %2%4'期末',%5 From v_cjkc Where %6 BillDate <= %5 GROUP BY %2 ")
               .arg(copy2, groups, kLineColumns, sums, to, prefix));
    // A group that has a closing line but no opening line opens at 0.
    const QString sameGoods = SameGroup(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("CLCode")) +
                              QStringLiteral(" And ") + SameGroup(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Unit")) +
                              QStringLiteral(" And ") + SameGroup(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("XHType"));
    logged(QStringLiteral("insert into %1(%2%3 select %2,0,0,0,0,0,0,0,'期初',%4 from %5 b where not exists "
                          "(select * from %1 a where %6)")
               .arg(copy1, groups, kLineColumns, from, copy2, sameGoods));
    logged(QStringLiteral("insert into %1(%2%3 select %2,Amount,Sump,SumHK,SumPrice,CusVal1,CusVal2,CusVal3,OrderCaption,"
                          "BillDate from %4 b ")
               .arg(copy1, groups, kLineColumns, copy2));

    QString movement;
    trap.Step([&] {
        const RecordsetPtr view = OpenOrRaise(QStringLiteral("Select * From v_cjkc Where 1=-1"));
        rs = OpenOrRaise(QStringLiteral("Select * From ") + copy1 + QStringLiteral(" Where 1=-1"));
        movement = fieldList;
        if (!fieldList.contains(QLatin1String("Color")))
            movement += QStringLiteral(",Color,SizeEx");
        movement += GetMxOptFields(movement, rs.get(), view.get());
    }, QStringLiteral("sCode"));
    movement = movement.trimmed();
    if (movement.isEmpty())
        movement = fieldList.trimmed();
    if (!movement.isEmpty() && !movement.endsWith(QLatin1Char(',')))
        movement += QLatin1Char(',');
    logged(QStringLiteral(" Insert into %1 (Customer,Vender,CorpName,BillCode,OrderType,OrderCaption,BillDate,CKName, %2"
                          " BarCode,Amount,CusVal1,CusVal2,CusVal3,CusText1,CusText2,CusText3,CostPrice,Price,CJPrice,SumP,"
                          "SumPrice,SumHK) Select Customer,Vender,Customer+''+Vender As CorpName,BillCode,OrderType,"
                          "OrderCaption,BillDate,CKName, %2 BarCode,Amount*IOType,CusVal1*IOType,CusVal2*IOType,"
                          "CusVal3*IOType,CusText1,CusText2,CusText3,CostPrice,Price,CJPrice,Amount*CostPrice,Amount*Price,"
                          "Amount*OriginPrice From v_cjkc Where %3 BillDate >= %4 And BillDate <= %5 ")
               .arg(copy1, movement, prefix, from, to));

    if (hideWithoutMovement) {
        // A goods code with one opening and one closing line only did not move.
        trap.Step([&] {
            const RecordsetPtr counts = OpenOrRaise(
                QStringLiteral("Select CLCode,Count(*) As SumCount From %1 Group By CLCode").arg(copy1));
            ForEachRow(counts, [&](platform::db::Recordset& row) {
                if (Number(row.Value(QStringLiteral("SumCount"))) == 2)
                    Exec(QStringLiteral("Delete From %1 Where CLCode=?").arg(copy1), {row.Value(QStringLiteral("CLCode"))});
            });
        }, QStringLiteral("sCode"));
    }

    const QString text = LedgerText(copy1, condition, warehouse, colorSize, batch);
    QCoreApplication::processEvents();
    return text;
}

} // namespace mdlRpt
