// Stock rows and the moving-average cost after a bill, and the guards
// against changing bills that others depend on.
#include "PostingSupport.h"
#include "bills/mdlMtl.h"
#include "mdlJxc.h"
#include "platform/grid/GridControl.h"
#include "startup/AccountSetParameters.h"

namespace {

using posting::Fail;

// The movements of stock-in bills that set the cost: purchase receipts and
// returns, and 53.
bool SetsCost(int orderType) { return orderType == 31 || orderType == 33 || orderType == 53; }

void Recount(const QString& ck, clsMtl& line) { mdlMtl::UpdateCKKCByMtl(ck, line); }

// The goods' cost replayed over its stored, not void, movements in bill
// order (header ID, then line order): each costing movement blends its cost
// into the stock before it, every other movement only moves the stock. The
// replay starts at the first costing movement. Raises on failure.
void ReplayCost(const QString& code)
{
    if (startup::gGoodsPriceCalcType == 0)
        return;
    const platform::db::RecordsetPtr rs = bills::Query(
        QStringLiteral("Select H.OrderType, L.IOType, L.Amount, L.CostPrice From JXC_IOCKCJB AS L "
                       "INNER JOIN JXC_IOCK AS H ON L.BillCode = H.Code "
                       "Where L.CLCode = ? And L.IOType <> 0 And (H.FlagE Is Null Or H.FlagE <> -1) "
                       "Order By H.ID, L.OrderNo, L.ID"),
        {code});
    bool started = false;
    double stock = 0;
    double cost = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        const int type = bills::WholeOf(core::LeadingNumber(bills::ValueText(rs->Value(0))));
        const double direction = core::LeadingNumber(bills::ValueText(rs->Value(1)));
        const double amount = core::LeadingNumber(bills::ValueText(rs->Value(2)));
        const double lineCost = core::LeadingNumber(bills::ValueText(rs->Value(3)));
        if (SetsCost(type)) {
            if (!started) {
                started = true;
                stock = 0;
                cost = lineCost;
            }
            const double after = stock + direction * amount;
            if (after != 0)
                cost = (amount * lineCost * direction + stock * cost) / after;
            stock = after;
        } else if (started) {
            stock += direction * amount;
        }
    }
    if (!started)
        return;
    bills::Execute(QStringLiteral("Update Pub_CJB Set CostPrice = ? Where Code = ?"), {cost, code});
}

} // namespace

namespace mdlJxc {

void UpdateCKKCByOrderMtl(const clsOrder& cOrder, clsMtl& cMtl)
{
    const BillTraits traits = TraitsOf(static_cast<int>(cOrder.OrderType()));
    posting::LockGoods(cMtl.Code);
    if (traits.cost == CostStep::BeforeStock)
        ReplayCost(cMtl.Code);
    switch (traits.warehouses) {
    case StockWarehouses::None:
        break;
    case StockWarehouses::In:
        Recount(cOrder.InCK, cMtl);
        break;
    case StockWarehouses::Out:
        Recount(cOrder.OutCK, cMtl);
        break;
    case StockWarehouses::InThenOut:
        Recount(cOrder.InCK, cMtl);
        Recount(cOrder.OutCK, cMtl);
        break;
    case StockWarehouses::ByAssembly:
        Recount(cOrder.ZZCXType != 0 ? cOrder.OutCK : cOrder.InCK, cMtl);
        break;
    case StockWarehouses::EachNamed:
        if (!cOrder.InCK.isEmpty())
            Recount(cOrder.InCK, cMtl);
        if (!cOrder.OutCK.isEmpty())
            Recount(cOrder.OutCK, cMtl);
        break;
    }
    if (traits.cost == CostStep::AfterStock)
        ReplayCost(cMtl.Code);
}

bool UpdateCKKCByOrder(const clsOrder& cOrder, platform::grid::GridControl& grid)
{
    return posting::Posted("UpdateCKKCByOrder", QStringLiteral("cMtl"), [&] {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const clsMtlPtr line = mdlMtl::LineOfRow(grid, row);
            if (!line)
                Fail(QStringLiteral("第 %1 行没有商品明细").arg(row));
            if (!line->Code.isEmpty())
                UpdateCKKCByOrderMtl(cOrder, *line);
        }
        return true;
    });
}

bool CalcMtlCostPrice(const clsOrder&, const clsMtl& cMtl) { return RecalcCostPrice(cMtl.Code); }

bool RecalcCostPrice(const QString& goodsCode)
{
    return posting::Posted("CalcMtlCostPrice", QStringLiteral("cOrder"), [&] {
        posting::LockGoods(goodsCode);
        ReplayCost(goodsCode);
        return true;
    });
}

bool IsHasYY(const clsOrder& cOrder, QString& msg)
{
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
