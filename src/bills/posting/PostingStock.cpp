// Stock rows and the moving-average cost after a bill, and the guards
// against changing bills that others depend on.
#include "PostingSupport.h"
#include "bills/mdlMtl.h"
#include "core/MainWindowProgress.h"
#include "platform/base/Numeric.h"
#include "mdlJxc.h"
#include "platform/grid/GridControl.h"
#include "startup/AccountSetParameters.h"

#include <QSet>

#include <vector>

namespace {

using posting::Fail;

// The guards end the progress display of the command that asked them, on
// every way out.
struct ProgressOffAtEnd {
    ProgressOffAtEnd() = default;
    ProgressOffAtEnd(const ProgressOffAtEnd&) = delete;
    ProgressOffAtEnd& operator=(const ProgressOffAtEnd&) = delete;
    ~ProgressOffAtEnd() { core::ProgressOff(); }
};

// The movements of stock-in bills that set the cost: purchase receipts and
// returns, and 53.
bool SetsCost(int orderType) { return orderType == 31 || orderType == 33 || orderType == 53; }

// The goods' cost replayed over its stored, not void, movements in bill
// order (header ID, then line order): each costing movement blends its cost
// into the stock before it, every other movement only moves the stock. The
// stock and cost the goods had before their first costing movement come from
// the movements before it: every one moves the stock, and what came in at a
// cost (an opening stock, a stock-take gain) values it. Stock that came in at
// no cost takes the first cost met. The replay reads only stored lines, so
// running it again changes nothing. Every goods of the list is replayed from
// one query; raises on failure.
void ReplayCost(const QStringList& codes)
{
    if (startup::gGoodsPriceCalcType == 0 || codes.isEmpty())
        return;
    struct Replay {
        bool costed = false; // a costing movement was met: the cost is written
        bool priced = false; // a cost is known
        double stock = 0;
        double cost = 0;
    };
    QHash<QString, Replay> replays;
    replays.reserve(codes.size());
    constexpr qsizetype kChunk = 400;
    for (qsizetype from = 0; from < codes.size(); from += kChunk) {
        QStringList marks;
        QVariantList params;
        for (const QString& code : codes.mid(from, kChunk)) {
            marks << QStringLiteral("?");
            params << code;
        }
        const platform::db::RecordsetPtr rs = bills::Query(
            QStringLiteral("Select L.CLCode, H.OrderType, L.IOType, L.Amount, L.CostPrice From JXC_IOCKCJB AS L "
                           "INNER JOIN JXC_IOCK AS H ON L.BillCode = H.Code "
                           "Where L.CLCode In (%1) And L.IOType <> 0 And (H.FlagE Is Null Or H.FlagE <> -1) "
                           "Order By H.ID, L.OrderNo, L.ID")
                .arg(marks.join(QLatin1Char(','))),
            params);
        for (; !rs->Eof(); rs->MoveNext()) {
            Replay& r = replays[bills::ValueText(rs->Value(0))];
            const int type = bills::WholeOf(core::LeadingNumber(bills::ValueText(rs->Value(1))));
            const double direction = core::LeadingNumber(bills::ValueText(rs->Value(2)));
            const double amount = core::LeadingNumber(bills::ValueText(rs->Value(3)));
            const double lineCost = core::LeadingNumber(bills::ValueText(rs->Value(4)));
            const bool costs = SetsCost(type);
            const bool valuesOpening = !r.costed && direction > 0 && lineCost != 0;
            if (costs || valuesOpening) {
                if (!r.priced) {
                    r.priced = true;
                    r.cost = lineCost;
                }
                // A stock that comes back to nothing is nothing, not the
                // binary rest of the sum, which would blow up the cost.
                const double after = bills::RoundQuantity(r.stock + direction * amount);
                if (after != 0)
                    r.cost = (amount * lineCost * direction + r.stock * r.cost) / after;
                r.stock = after;
                r.costed = r.costed || costs;
            } else {
                r.stock = bills::RoundQuantity(r.stock + direction * amount);
            }
        }
    }
    std::vector<QVariantList> costs;
    for (const QString& code : codes) {
        const Replay r = replays.take(code); // each goods written once
        if (r.costed)
            costs.push_back({r.cost, code});
    }
    const platform::db::StatementsFailTogether together(bills::AccountSet());
    bills::ExecuteEach(QStringLiteral("Update Pub_CJB Set CostPrice = ? Where Code = ?"), costs);
}

// The warehouses the bill type recounts, in order (a name may be empty).
QStringList WarehousesOf(const clsOrder& cOrder, mdlJxc::StockWarehouses warehouses)
{
    using mdlJxc::StockWarehouses;
    switch (warehouses) {
    case StockWarehouses::None:
        return {};
    case StockWarehouses::In:
        return {cOrder.InCK};
    case StockWarehouses::Out:
        return {cOrder.OutCK};
    case StockWarehouses::InThenOut:
        return {cOrder.InCK, cOrder.OutCK};
    case StockWarehouses::ByAssembly:
        return {cOrder.ZZCXType != 0 ? cOrder.OutCK : cOrder.InCK};
    case StockWarehouses::EachNamed: {
        QStringList named;
        if (!cOrder.InCK.isEmpty())
            named << cOrder.InCK;
        if (!cOrder.OutCK.isEmpty())
            named << cOrder.OutCK;
        return named;
    }
    }
    return {};
}

} // namespace

namespace mdlJxc {

void UpdateCKKCByOrderMtl(const clsOrder& cOrder, clsMtl& cMtl) { UpdateCKKCByOrderMtls(cOrder, {&cMtl}); }

void UpdateCKKCByOrderMtls(const clsOrder& cOrder, const std::vector<clsMtl*>& lines)
{
    const BillTraits traits = TraitsOf(static_cast<int>(cOrder.OrderType()));
    QStringList codes; // each goods once, in line order
    QSet<QString> seen;
    seen.reserve(qsizetype(lines.size()));
    for (const clsMtl* line : lines)
        if (!seen.contains(line->Code)) {
            seen.insert(line->Code);
            codes << line->Code;
        }
    if (codes.isEmpty())
        return;
    posting::LockGoods(codes);
    if (traits.cost == CostStep::BeforeStock)
        ReplayCost(codes);
    // Each line holds the stock of the last warehouse recounted.
    for (const QString& ck : WarehousesOf(cOrder, traits.warehouses)) {
        const QHash<QString, double> stock = mdlMtl::UpdateCKKCByGoods(ck, codes);
        for (clsMtl* line : lines)
            line->CurCkSumAmount = stock.value(line->Code);
    }
    if (traits.cost == CostStep::AfterStock)
        ReplayCost(codes);
}

bool UpdateCKKCByOrder(const clsOrder& cOrder, platform::grid::GridControl& grid)
{
    const core::ProgressShown progress(QStringLiteral("开始删除数据"));
    return posting::Posted("UpdateCKKCByOrder", QStringLiteral("cMtl"), [&] {
        const int rows = grid.Rows();
        std::vector<clsMtlPtr> lines;
        QStringList codes;
        for (int row = grid.FixedRows(); row < rows; ++row) {
            const clsMtlPtr line = mdlMtl::LineOfRow(grid, row);
            if (!line)
                Fail(QStringLiteral("第 %1 行没有商品明细").arg(row));
            lines.push_back(line);
            codes << line->Code;
        }
        // All goods rows first, in code order, as every recount takes them;
        // then row by row with the progress, each goods item counted once.
        codes.removeAll(QString());
        codes.removeDuplicates();
        if (!codes.isEmpty())
            posting::LockGoods(codes);
        QHash<QString, double> recounted;
        int row = grid.FixedRows();
        for (const clsMtlPtr& line : lines) {
            if (!line->Code.isEmpty()) {
                const auto done = recounted.constFind(line->Code);
                if (done != recounted.constEnd()) {
                    line->CurCkSumAmount = done.value();
                } else {
                    UpdateCKKCByOrderMtls(cOrder, {line.get()});
                    recounted.insert(line->Code, line->CurCkSumAmount);
                }
            }
            core::ProgressValue(static_cast<int>(platform::RoundHalfEven(row * 100.0 / rows)));
            ++row;
        }
        return true;
    });
}

bool CalcMtlCostPrice(const clsOrder&, const clsMtl& cMtl) { return RecalcCostPrice(cMtl.Code); }

bool RecalcCostPrice(const QString& goodsCode)
{
    return posting::Posted("CalcMtlCostPrice", QStringLiteral("cOrder"), [&] {
        posting::LockGoods({goodsCode});
        ReplayCost({goodsCode});
        return true;
    });
}

bool IsHasYY(const clsOrder& cOrder, QString& msg)
{
    const ProgressOffAtEnd progressOff;
    msg.clear();
    try {
        const int type = static_cast<int>(cOrder.OrderType());
        if (type == 31 || type == 41) {
            const auto rs = bills::Query(QStringLiteral("SELECT S.OrderCaption, S.Code FROM JXC_SFB AS S INNER JOIN "
                                                        "JXC_SFDetail AS D ON S.Code = D.BillCode Where D.RelBillCode = ?"),
                                         {cOrder.Code});
            if (!rs->Eof()) {
                msg = bills::ValueText(rs->Value(0)) + QLatin1Char(':') + bills::ValueText(rs->Value(1));
                return true;
            }
        }
        bool referred = false;
        const auto rs = bills::Query(QStringLiteral("Select OrderCaption, Code From v_cjio Where RelBillCode = ?"),
                                     {cOrder.Code});
        if (!rs->Eof()) {
            msg += bills::ValueText(rs->Value(0)) + QLatin1Char(':') + bills::ValueText(rs->Value(1));
            referred = true;
        }
        if (!msg.isEmpty())
            msg += QStringLiteral("\r请先删除引用该单据的单据号，然后再试着修改或者删除本单据！");
        return referred;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlJXC", QStringLiteral("IsHasYY"), QStringLiteral("cOrder"));
        return false;
    }
}

bool IsHasNextOrder(const clsOrder& cOrder, QString& msg)
{
    const ProgressOffAtEnd progressOff;
    msg.clear();
    try {
        if (cOrder.InOutType != 1 || cOrder.OrderType() == 1 || startup::gGoodsPriceCalcType <= 0)
            return false;
        const auto rs = bills::Query(QStringLiteral("Select OrderCaption, Code From JXC_IOCK Where ID > ? Order By ID"),
                                     {qlonglong(cOrder.ID)});
        if (rs->Eof())
            return false;
        msg = bills::ValueText(rs->Value(0)) + QLatin1Char(':') + bills::ValueText(rs->Value(1))
              + QStringLiteral("\r采用加权平均价计算方法，后面有相关的出入库单号，请先删除后面的出入库单号，才能修改本单的商品出入信息！");
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlJXC", QStringLiteral("IsHasNextOrder"), QStringLiteral("cOrder"));
        return false;
    }
}

void DoNothing(long) {}

} // namespace mdlJxc
