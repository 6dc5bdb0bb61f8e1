#include "GoodsBillCommands.h"

#include "FollowUpBills.h"
#include "PostingSupport.h"
#include "mdlJxc.h"
#include "startup/AccountSetParameters.h"

namespace {

using posting::Fail;

struct StoredLine {
    QString code;
    QString relBillCode;
    long relOrderType = 0;
};

std::vector<StoredLine> StoredLines(const QString& table, const QString& billCode)
{
    std::vector<StoredLine> lines;
    const auto rs = bills::Query(QStringLiteral("Select CLCode, RelBillCode, RelOrderType From ") + table
                                     + QStringLiteral(" Where BillCode = ?"),
                                 {billCode});
    for (; !rs->Eof(); rs->MoveNext())
        lines.push_back({bills::ValueText(rs->Value(0)), bills::ValueText(rs->Value(1)),
                         bills::WholeOf(core::LeadingNumber(bills::ValueText(rs->Value(2))))});
    return lines;
}

bool Refused(const clsOrder& cOrder, QString* refusal)
{
    QString msg;
    if (!mdlJxc::IsHasYY(cOrder, msg))
        return false;
    if (refusal)
        *refusal = msg;
    return true;
}

} // namespace

namespace mdlJxc {

bool SaveGoodsBill(clsOrder& cOrder, platform::grid::GridControl& grid, QString* refusal)
{
    if (TraitsOf(static_cast<int>(cOrder.OrderType())).lineKind != LineKind::Goods) {
        mdlFile::WriteErrorLog("mdlJXC", QStringLiteral("SaveGoodsBill"), cOrder.Code,
                               QStringLiteral("单据类型 %1 没有商品明细").arg(cOrder.OrderType()));
        return false;
    }
    return SaveBill(
        cOrder, grid,
        [](clsOrder& order, platform::grid::GridControl& lines) {
            long newIDFlag = 0;
            return SaveMtls(order, lines, order.InOutType, order.InOutType < 0 ? order.OutCK : order.InCK, newIDFlag);
        },
        refusal);
}

bool SaveBill(clsOrder& cOrder, platform::grid::GridControl& grid, const BillLineStore& storeLines, QString* refusal)
{
    if (cOrder.ID > 0 && Refused(cOrder, refusal))
        return false;
    return posting::Posted("SaveGoodsBill", cOrder.Code, [&] {
        const BillTraits traits = TraitsOf(static_cast<int>(cOrder.OrderType()));
        if (traits.headerTable.isEmpty())
            Fail(QStringLiteral("单据类型 %1 没有单据表").arg(cOrder.OrderType()));
        const bool goods = traits.lineKind == LineKind::Goods;
        const bool isNew = cOrder.ID <= 0;
        clsOrder previous = cOrder;
        std::vector<StoredLine> previousLines;
        if (cOrder.ID > 0) {
            if (!GetOrderInfo(previous, static_cast<int>(cOrder.OrderType())))
                Fail(QStringLiteral("单据[%1]不存在").arg(cOrder.Code));
            if (goods && storeLines) {
                previousLines = StoredLines(traits.lineTable, previous.Code);
                bills::Execute(QStringLiteral("Delete From ") + traits.lineTable + QStringLiteral(" Where BillCode = ?"),
                               {previous.Code});
            }
            if (!EditOrder(cOrder))
                Fail(QStringLiteral("单据表头无法保存"));
        } else if (!AddOrder(cOrder)) {
            Fail(QStringLiteral("单据表头无法保存"));
        }
        if (storeLines && !storeLines(cOrder, grid))
            Fail(QStringLiteral("单据明细无法保存"));
        // What the previous state held and this one no longer does.
        if (traits.movesStock() && cOrder.OrderType() > 10) {
            std::vector<clsMtl> held(previousLines.size());
            std::vector<clsMtl*> recounted;
            for (std::size_t i = 0; i < previousLines.size(); ++i) {
                held[i].Code = previousLines[i].code;
                recounted.push_back(&held[i]);
            }
            UpdateCKKCByOrderMtls(previous, recounted);
        }
        for (const StoredLine& line : previousLines) {
            if (!line.relBillCode.isEmpty()
                && (!UpdateRelOrderExec(line.relBillCode, cOrder.OrderType(), line.relOrderType, &cOrder)
                    || !UpdateRelOrderFlag(line.relBillCode, line.relOrderType)))
                Fail(QStringLiteral("源单[%1]无法更新").arg(line.relBillCode));
        }
        const long type = cOrder.OrderType();
        // Only a receipt that names the department taking the goods issues them at once.
        if (isNew && startup::gAutoBuildLLD == 1 && (type == 31 || type == 53) && !cOrder.InDepartMent.trimmed().isEmpty()
            && !BuildAutoMaterialIssue(cOrder, grid))
            Fail(QStringLiteral("领料出库单无法生成"));
        if (!UpdateCrmInfoByOrder(cOrder) || (previous.CustomerCode != cOrder.CustomerCode && !UpdateCrmInfoByOrder(previous)))
            Fail(QStringLiteral("往来单位的金额无法更新"));
        return true;
    });
}

bool RemoveGoodsBill(clsOrder& cOrder, platform::grid::GridControl& grid, bool voidIt, QString* refusal)
{
    if (Refused(cOrder, refusal))
        return false;
    return posting::Posted(voidIt ? "VoidGoodsBill" : "DelGoodsBill", cOrder.Code, [&] {
        const bool removed = voidIt ? VoidOrder(cOrder) : DelOrder(cOrder);
        if (!removed)
            Fail(QStringLiteral("单据[%1]无法%2").arg(cOrder.Code, voidIt ? QStringLiteral("作废") : QStringLiteral("删除")));
        if (!UpdateRelOrderInfo(cOrder, grid))
            Fail(QStringLiteral("源单无法更新"));
        if (TraitsOf(static_cast<int>(cOrder.OrderType())).movesStock() && !UpdateCKKCByOrder(cOrder, grid))
            Fail(QStringLiteral("库存无法更新"));
        if (!UpdateCrmInfoByOrder(cOrder))
            Fail(QStringLiteral("往来单位的金额无法更新"));
        return true;
    });
}

} // namespace mdlJxc
