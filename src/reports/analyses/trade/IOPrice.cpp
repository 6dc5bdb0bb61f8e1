// Price range by goods: the highest, lowest and average unit price per goods
// group with the parties of the extreme prices, through three views of the
// user's own.
#include "GoodsGroups.h"
#include "TradeAnalyses.h"

#include "../AnalysisFrame.h"

#include "core/RunGlobals.h"
#include "core/SqlWorkTables.h"
#include "grid/mdlGridExLoad.h"
#include "platform/db/DbGate11.h"

#include <QSet>

namespace mdlRpt {

using namespace frame;

namespace {

// The user's three views: an earlier run's are dropped before the run;
// when it ends, however it ends, the price and result views go again and
// the party view stays for the user's queries until the next run. t_cjSum
// reads the other two, so it goes first.
class PriceViews {
public:
    PriceViews()
        : prices(mdlSystem::UserTmpTableName(QStringLiteral("t_cjP"), core::gUserID, QString())),
          parties(mdlSystem::UserTmpTableName(QStringLiteral("t_cjIO"), core::gUserID, QString())),
          result(mdlSystem::UserTmpTableName(QStringLiteral("t_cjSum"), core::gUserID, QString())) {
        Drop({result, parties, prices});
    }
    ~PriceViews() { Drop({result, prices}); }
    PriceViews(const PriceViews&) = delete;
    PriceViews& operator=(const PriceViews&) = delete;

    const QString prices;
    const QString parties;
    const QString result;

private:
    static void Drop(std::initializer_list<QString> views) {
        for (const QString& view : views) {
            try {
                if (Db().IsViewExist(view))
                    Exec(QStringLiteral("Drop View ") + view);
            } catch (...) {
            }
        }
    }
};

// The first row of each goods group and direction: of the parties that
// share an extreme price, the first in the query's order is shown.
RecordsetPtr FirstOfEachGroup(platform::db::Recordset& rows, const trade::GoodsGroups& groups) {
    QStringList fields;
    for (int i = 0; i < rows.FieldCount(); ++i)
        fields << rows.FieldAt(i).name;
    std::vector<QVariantList> kept;
    QSet<QString> seen;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const QString key = groups.Key(rows) + QChar(0x1f) + Text(rows.Value(QStringLiteral("IOType")));
        if (seen.contains(key))
            continue;
        seen.insert(key);
        QVariantList values;
        for (int i = 0; i < rows.FieldCount(); ++i)
            values << rows.Value(i);
        kept.push_back(std::move(values));
    }
    return platform::db::MakeDetachedRecordset(fields, kept);
}

} // namespace

void AnlyIOPrice(long side, RecordsetPtr& rs, GridControl& grid, const QString& start, const QString& end,
                 const QString& fieldList) {
    const ProgressCaption progress(QStringLiteral("正在进行商品计算分析"));
    const QString view = side == 1 ? QStringLiteral("v_cjStock") : QStringLiteral("v_cjSale");
    const PriceViews views;
    Trap trap("AnlyIOPrice", {});
    trap.Step([&] {
        const trade::GoodsGroups groups(fieldList);
        const QString list = groups.List();
        const QString lines = QStringLiteral(" From %1 where IOType =%2 And BillDate>= %3 And BillDate<=%4 ")
                                  .arg(view)
                                  .arg(side)
                                  .arg(DateLiteral(start), DateLiteral(end, true));
        ExecOrRaise(
            QStringLiteral("Create View %1 As Select %2, IOType, max(price) AS maxprice, min(price) AS minprice, "
                           "avg(price) AS avgprice%3 GROUP BY %2, IOType")
                .arg(views.prices, list, lines));
        ExecOrRaise(QStringLiteral("Create View %1 As Select %2, Price,Vender,Customer,IOType%3 GROUP BY %2, "
                                   "IOType,Price,Vender,Customer")
                        .arg(views.parties, list, lines));
        // The party of a price is looked for within the same goods group.
        ExecOrRaise(
            QStringLiteral("Create View %1 As SELECT C.*, A.Vender AS MaxVender, A.Customer AS MaxCustomer, "
                           "B.Vender AS MinVender, B.Customer AS MinCustomer FROM (%2 AS C LEFT JOIN %3 AS A ON "
                           "%4 AND (C.IOType = A.IOType) AND (C.maxprice = A.Price)) LEFT JOIN %3 AS B ON "
                           "(C.minprice = B.Price) AND %5 AND (C.IOType = B.IOType)")
                .arg(views.result, views.prices, views.parties,
                     groups.SameGroup(QStringLiteral("C"), QStringLiteral("A")),
                     groups.SameGroup(QStringLiteral("C"), QStringLiteral("B"))));
        const RecordsetPtr rows =
            OpenOrRaise(QStringLiteral("select * From %1 Order By %2, MaxVender, MaxCustomer, MinVender, MinCustomer")
                            .arg(views.result, list));
        if (rows->Eof())
            return;
        rs = FirstOfEachGroup(*rows, groups);
        mdlGridEx::LoadGridByRs(grid, *rs, true, 0, false);
    });
}

} // namespace mdlRpt
