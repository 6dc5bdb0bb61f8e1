#include "GoodsBillCommands.h"

#include "FollowUpBills.h"
#include "PostingSupport.h"
#include "mdlJxc.h"
#include "bills/clsVoucherPart.h"
#include "bills/mdlMtl.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "startup/AccountSetParameters.h"

#include <QSet>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace {

using posting::Fail;

struct StoredLine {
    QString code;
    QString relBillCode;
    long relOrderType = 0;
};

// The lines the bill has stored: goods lines with their goods, settlement
// lines with their source only; a kind without such lines has none.
std::vector<StoredLine> StoredLines(const mdlJxc::BillTraits& traits, const QString& billCode)
{
    std::vector<StoredLine> lines;
    const bool goods = traits.lineKind == mdlJxc::LineKind::Goods;
    if (!goods && traits.lineKind != mdlJxc::LineKind::Settlement)
        return lines;
    const auto rs = bills::Query(QStringLiteral("Select RelBillCode, RelOrderType") + (goods ? QStringLiteral(", CLCode") : QString())
                                     + QStringLiteral(" From ") + traits.lineTable + QStringLiteral(" Where BillCode = ?"),
                                 {billCode});
    for (; !rs->Eof(); rs->MoveNext())
        lines.push_back({goods ? bills::ValueText(rs->Value(2)) : QString(), bills::ValueText(rs->Value(0)),
                         bills::WholeOf(core::LeadingNumber(bills::ValueText(rs->Value(1))))});
    return lines;
}

// The lines naming each source once, in the order of their first line. A
// source is recounted from every line still referring to it, whichever line
// asks; once a source is enough, where once a line would rewrite a large
// source's lines once for each of them.
std::vector<StoredLine> OnePerSource(const std::vector<StoredLine>& lines)
{
    std::vector<StoredLine> sources;
    QSet<std::pair<QString, long>> seen;
    for (const StoredLine& line : lines)
        if (!line.relBillCode.isEmpty() && !seen.contains({line.relBillCode, line.relOrderType})) {
            seen.insert({line.relBillCode, line.relOrderType});
            sources.push_back(line);
        }
    return sources;
}

// Recounts the stock and cost of the goods of lines the bill no longer
// holds, in the warehouses of the bill's state that held them.
void RecountGoodsOf(const clsOrder& heldBy, const std::vector<StoredLine>& lines)
{
    std::vector<clsMtl> held(lines.size());
    std::vector<clsMtl*> recounted;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        held[i].Code = lines[i].code;
        recounted.push_back(&held[i]);
    }
    mdlJxc::UpdateCKKCByOrderMtls(heldBy, recounted);
}

// The source a removed line named gets back what the line took of it: the
// executed quantities and finished flag of a goods source, the settled money
// of a settled one.
bool GiveBackToSource(const mdlJxc::BillTraits& traits, const StoredLine& line, const clsOrder& removed)
{
    if (line.relBillCode.isEmpty())
        return true;
    switch (traits.rollback) {
    case mdlJxc::Rollback::SettledMoney:
        return mdlJxc::UpdateRelOrderByFee(line.relBillCode, traits.orderType, line.relOrderType, QString());
    case mdlJxc::Rollback::GoodsSources:
        return line.relOrderType == 0
               || (mdlJxc::UpdateRelOrderExec(line.relBillCode, traits.orderType, line.relOrderType, &removed)
                   && mdlJxc::UpdateRelOrderFlag(line.relBillCode, line.relOrderType));
    default:
        return true;
    }
}

// The bill in hand before a save. A save that fails is rolled back in the
// account set; the header and lines in hand go back with it, so that the
// next save stores the bill anew instead of looking for the header and
// lines the failed one numbered and never stored.
class BillInHand {
public:
    BillInHand(clsOrder& order, const platform::grid::GridControl& grid) : mOrder(order), mHeader(order)
    {
        if (const clsVoucherPart* voucher = order.Voucher())
            mVoucher = *voucher;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            if (clsMtlPtr line = mdlMtl::LineOfRow(grid, row))
                mLines.emplace_back(line, *line);
    }

    void PutBack()
    {
        mOrder = mHeader;
        if (clsVoucherPart* voucher = mOrder.Voucher(); voucher && mVoucher)
            *voucher = *mVoucher;
        for (auto& [line, before] : mLines)
            *line = before;
    }

private:
    clsOrder& mOrder;
    const clsOrder mHeader;
    // The header's copies share the voucher part: its numbers are kept apart.
    std::optional<clsVoucherPart> mVoucher;
    std::vector<std::pair<clsMtlPtr, clsMtl>> mLines;
};

// The rows as text, each column named; in a fixed order whatever order the
// engine returns them in.
QString PrintRows(platform::db::Recordset& rs)
{
    QStringList rows;
    for (; !rs.Eof(); rs.MoveNext()) {
        QString row;
        for (int f = 0; f < rs.FieldCount(); ++f)
            row += rs.FieldAt(f).name.toLower() + QLatin1Char('=') + bills::ValueText(rs.Value(f)) + QLatin1Char('\x1f');
        rows << row;
    }
    rows.sort();
    return rows.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The stored bill against the print its editor took: the header row is
// locked first, so nobody changes the bill between this look and the save.
void CheckBaseline(const clsOrder& cOrder, const mdlJxc::BillTraits& traits, mdlJxc::SaveBaseline& baseline)
{
    posting::LockRows(traits.headerTable, QStringLiteral("Code"), QStringLiteral("ID = ?"), {qlonglong(cOrder.ID)});
    const QString now = mdlJxc::StoredBillPrint(cOrder);
    baseline.found = now.isEmpty()                 ? mdlJxc::StoredBill::Gone
                     : now != baseline.readPrint ? mdlJxc::StoredBill::Changed
                                                 : mdlJxc::StoredBill::AsRead;
    if (baseline.found != mdlJxc::StoredBill::AsRead)
        Fail(QStringLiteral("单据[%1]已被其他用户%2").arg(cOrder.Code, baseline.found == mdlJxc::StoredBill::Gone
                                                                          ? QStringLiteral("删除")
                                                                          : QStringLiteral("修改")));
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

QString StoredBillPrint(const clsOrder& cOrder)
{
    const BillTraits traits = TraitsOf(static_cast<int>(cOrder.OrderType()));
    if (cOrder.ID <= 0 || traits.headerTable.isEmpty())
        return QString();
    const auto header = bills::Query(QStringLiteral("Select * From ") + traits.headerTable + QStringLiteral(" Where ID = ?"),
                                     {qlonglong(cOrder.ID)});
    if (header->Eof())
        return QString();
    const QString code = bills::ValueText(header->Value(QStringLiteral("Code")));
    QString print = PrintRows(*header);
    if (!traits.lineTable.isEmpty())
        print += PrintRows(*bills::Query(QStringLiteral("Select * From ") + traits.lineTable
                                             + QStringLiteral(" Where BillCode = ?"),
                                         {code}));
    return print;
}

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

bool SaveBill(clsOrder& cOrder, platform::grid::GridControl& grid, const BillLineStore& storeLines, QString* refusal,
              SaveBaseline* baseline)
{
    if (cOrder.ID > 0 && Refused(cOrder, refusal))
        return false;
    BillInHand inHand(cOrder, grid);
    const bool saved = posting::Posted("SaveGoodsBill", cOrder.Code, [&] {
        const BillTraits traits = TraitsOf(static_cast<int>(cOrder.OrderType()));
        if (traits.headerTable.isEmpty())
            Fail(QStringLiteral("单据类型 %1 没有单据表").arg(cOrder.OrderType()));
        const bool goods = traits.lineKind == LineKind::Goods;
        const bool isNew = cOrder.ID <= 0;
        clsOrder previous = cOrder;
        std::vector<StoredLine> previousLines;
        if (cOrder.ID > 0 && baseline && !baseline->readPrint.isEmpty())
            CheckBaseline(cOrder, traits, *baseline);
        if (cOrder.ID > 0) {
            if (!GetOrderInfo(previous, static_cast<int>(cOrder.OrderType())))
                Fail(QStringLiteral("单据[%1]不存在").arg(cOrder.Code));
            if (goods && storeLines) {
                previousLines = StoredLines(traits, previous.Code);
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
        if (traits.movesStock() && cOrder.OrderType() > 10)
            RecountGoodsOf(previous, previousLines);
        for (const StoredLine& line : OnePerSource(previousLines)) {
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
    if (!saved)
        inHand.PutBack();
    return saved;
}

bool RemoveGoodsBill(clsOrder& cOrder, bool voidIt, QString* refusal)
{
    if (Refused(cOrder, refusal))
        return false;
    return posting::Posted(voidIt ? "VoidGoodsBill" : "DelGoodsBill", cOrder.Code, [&] {
        const int type = static_cast<int>(cOrder.OrderType());
        const BillTraits traits = TraitsOf(type);
        // What the bill took is what its stored state holds: lines deleted
        // or changed on screen and not saved still count, and so do the
        // stored warehouses and partner.
        clsOrder stored = cOrder;
        if (!GetOrderInfo(stored, type))
            Fail(QStringLiteral("单据[%1]不存在").arg(cOrder.Code));
        const std::vector<StoredLine> lines = StoredLines(traits, stored.Code);
        const bool removed = voidIt ? VoidOrder(cOrder) : DelOrder(cOrder);
        if (!removed)
            Fail(QStringLiteral("单据[%1]无法%2").arg(cOrder.Code, voidIt ? QStringLiteral("作废") : QStringLiteral("删除")));
        for (const StoredLine& line : OnePerSource(lines))
            if (!GiveBackToSource(traits, line, cOrder))
                Fail(QStringLiteral("源单[%1]无法更新").arg(line.relBillCode));
        if (traits.movesStock())
            RecountGoodsOf(stored, lines);
        if (!UpdateCrmInfoByOrder(stored))
            Fail(QStringLiteral("往来单位的金额无法更新"));
        return true;
    });
}

} // namespace mdlJxc
