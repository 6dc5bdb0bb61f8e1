/*
 * Makes new bills out of existing ones and fills the menu that offers this. BuildRelOrder asks
 * MakeFollowUpBill for a header and lines in memory, then either hands them to OpenBillEditor or,
 * for issues that need no editing, calls BuildAutoMaterialIssue, which saves a bill of its own
 * through posting::Posted. BuildLLDByGrid is another way in: it starts from a bare header and grid
 * rows instead of a source bill. Menu keys become target types in TargetTypeOfOperKey.
 */
#include "FollowUpBills.h"

#include "PostingSupport.h"
#include "bills/BillText.h"
#include "bills/mdlMtl.h"
#include "core/Clock.h"
#include "core/RunGlobals.h"
#include "lists/OrderNumbering.h"
#include "mdlJxc.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "windows/WindowRegistry.h"

using platform::grid::GridControl;

namespace {

using mdlJxc::FollowUpKind;

// The bracket stays open; the caller adds the date and the closing one.
QString SourceText(const clsOrder& source)
{
    return source.OrderCaption + QLatin1Char('[') + source.Code;
}

// The source's lines as the new bill's, linked to the source.
std::vector<clsMtlPtr> CopiedLines(GridControl& grid, const clsOrder& source, bool withSourceType)
{
    std::vector<clsMtlPtr> lines;
    // Lines with amount 0 are dropped only when the grid has an Amount column.
    const bool showsAmount = grid.ColIndex(QStringLiteral("Amount")) > 0;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        clsMtlPtr from = mdlMtl::LineOfRow(grid, row);
        // A row without a line object gets a temporary one filled from its cells.
        if (!from) {
            from = clsMtl::New();
            mdlMtl::UpdateGridRowToMtl(grid, row, *from);
        }
        if ((from->Code.isEmpty() && from->name.isEmpty()) || (showsAmount && from->Amount() == 0))
            continue;
        // Works on a clone, so the source's own lines keep their IDs and links.
        clsMtlPtr line = from->Clone();
        // Counts the lines kept, not the grid rows: the first two get ID -1 and -2 with OrderNo 1
        // and 2, even if a row between them was skipped.
        line->ID = -static_cast<long>(lines.size()) - 1;
        line->OrderNo = static_cast<long>(lines.size()) + 1;
        line->IsSaved = false;
        line->AmountExec = 0;
        line->RelBillCode = source.Code;
        line->RelOrderType = withSourceType ? source.OrderType() : 0;
        line->RelBillDate = source.BillDate;
        lines.push_back(line);
    }
    return lines;
}

// A follow-up of this kind that the source already has (not void).
QString ExistingFollowUp(const clsOrder& source, long targetType)
{
    const mdlJxc::BillTraits target = mdlJxc::TraitsOf(static_cast<int>(targetType));
    const auto rs = bills::Query(QStringLiteral("Select Code From ") + target.headerTable
                                     + QStringLiteral(" Where OldCode = ? And OrderType = ? And ") + posting::NotVoid(),
                                 {source.Code, qlonglong(targetType)});
    return rs->Eof() ? QString() : bills::ValueText(rs->Value(0));
}

} // namespace

namespace mdlJxc {

// Collects the editor's set-up calls, Init first, and adds the others only when the opening has
// something for them. Only a modal value of 1 opens a modal window.
bool OpenBillEditor(const BillEditorOpening& opening)
{
    std::vector<shell::SetUpCall> setUp{
        {QStringLiteral("Init"),
         {QVariant::fromValue(opening.order), qlonglong(opening.orderListID), qlonglong(opening.modal),
          qlonglong(opening.objID), opening.msg}},
    };
    if (opening.msgID != 0)
        setUp.push_back({QStringLiteral("SetMsgID"), {qlonglong(opening.msgID)}});
    if (opening.seeMode != 0)
        setUp.push_back({QStringLiteral("SetSeeMode"), {qlonglong(opening.seeMode)}});
    if (!opening.lines.empty()) {
        QVariantList lines;
        for (const clsMtlPtr& line : opening.lines)
            lines << QVariant::fromValue(line);
        setUp.push_back({QStringLiteral("InsertLines"), {lines}});
    }
    return shell::OpenWindow(shell::MakeWindowRequest(
        shell::WindowKind::BillEditor, QStringLiteral("单据编辑"), std::move(setUp),
        opening.modal == 1 ? shell::WindowShow::Modal : shell::WindowShow::Modeless, shell::WindowInstance::New));
}

// Type 4701 clears the menu first; the other types append to the items already there. The visible
// flag follows the items of this type, so a type without any hides the menu.
void InitOperMenu(OperMenu& menu, long orderType)
{
    using Items = std::vector<OperMenuItem>;
    Items items;
    switch (orderType) {
    case 1: items = {{"buildcgrkd", "生成采购收货单"}}; break;
    case 2: items = {{"buildxsckd", "生成销售出库单"}}; break;
    case 6: items = {{"buildcklld", "生成领料出库单"}, {"buildscddtocgdd", "生成采购订单"}}; break;
    case 31: items = {{"buildcgthd", "生成采购退货单"}}; break;
    case 41: items = {{"buildxsthd", "生成销售退货单"}}; break;
    case 53:
    case 4703: items = {{"SelYSD", "选择验收单"}}; break;
    case 4701:
        menu.items.clear();
        items = {{"FinishWork", "完工处理"}, {"UnFinishWork", "反完工处理"}};
        break;
    case 4702:
        items = {{"SelJHD", "选择计划单"}, {"BuildLLD", "生产领料单"},   {"BuildTLD", "生成退料单"},
                 {"BuildYSD", "生成验收单"}, {"FinishWork", "完工处理"}, {"UnFinishWork", "反完工处理"},
                 {"CheckBom", "检查加工单"}};
        break;
    case 4704: items = {{"SelJGD", "选择加工单"}, {"CheckBom", "检查验收单"}}; break;
    default: break;
    }
    menu.items.insert(menu.items.end(), items.begin(), items.end());
    menu.visible = !items.empty();
}

// Visibility depends on the type alone here. For 4702, flagFinish 1 enables UnFinishWork and
// disables FinishWork and the three Build keys; any other value does the reverse. Items not named
// keep their state.
void UpdateOperMenu(OperMenu& menu, long orderType, long flagFinish)
{
    menu.visible = orderType >= 4701 && orderType <= 4704;
    if (orderType != 4702)
        return;
    const bool finished = flagFinish == 1;
    for (OperMenuItem& item : menu.items) {
        if (item.key == QLatin1String("UnFinishWork"))
            item.enabled = finished;
        else if (item.key == QLatin1String("BuildLLD") || item.key == QLatin1String("BuildTLD")
                 || item.key == QLatin1String("BuildYSD") || item.key == QLatin1String("FinishWork"))
            item.enabled = !finished;
    }
}

// An unknown key gives 0, which FollowUpKindOf answers with None.
long TargetTypeOfOperKey(const QString& key)
{
    static const QHash<QString, long> targets{
        {"buildcgrkd", 31}, {"buildcklld", 51},      {"buildxsckd", 41},     {"buildcgdd", 1},  {"buildscddtocgdd", 1},
        {"buildxsddtoscdd", 6}, {"buildsczld", 10}, {"buildcgthd", 33}, {"buildxsthd", 42},
    };
    return targets.value(key);
}

// Clones the source's header, adjusts it by kind and attaches the copied lines; neither header nor
// lines are saved here. An unsupported pair returns nullopt and leaves refusal as it was, while a
// refused one puts the reason there.
std::optional<FollowUpBill> MakeFollowUpBill(const clsOrder& source, long targetType, GridControl& grid,
                                             const QString& billDate, QString* refusal)
{
    const auto refuse = [&](const QString& why) -> std::optional<FollowUpBill> {
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };
    FollowUpBill bill;
    bill.kind = FollowUpKindOf(static_cast<int>(source.OrderType()), static_cast<int>(targetType));
    if (bill.kind == FollowUpKind::None)
        return std::nullopt;
    if (bill.kind == FollowUpKind::MaterialIssue && source.FlagF == 1)
        return refuse(QStringLiteral("已经引用完毕，不能再生成领料出库单！"));
    OrderInfo info;
    InitOrderInfo(targetType, info);
    // Only these two kinds are limited to one follow-up per source and target type. A void one
    // does not count, so voiding it frees the source.
    if (bill.kind == FollowUpKind::StockFromOrder || bill.kind == FollowUpKind::Return) {
        const QString existing = ExistingFollowUp(source, targetType);
        if (!existing.isEmpty())
            return refuse(QStringLiteral("该单据已经生成了[") + info.caption + QStringLiteral("]") + existing
                          + QStringLiteral("，请先删除该单据后再重新生成！"));
    }
    // What is not set below carries over from the source. The audit and the reference mark belong
    // to the old bill, so they start empty.
    clsOrderPtr h = source.Clone();
    h->ID = 0;
    h->CheckFlag = 0;
    h->AuthMan.clear();
    h->AuthDate.clear();
    h->FlagF = 0;
    h->YSFMoney = 0;
    h->YTMoney = 0;
    h->SetOrderType(targetType);
    h->OrderCaption = info.caption;
    h->OldCode = source.Code;
    h->BillMan = core::gUserName;
    long direction = h->InOutType;
    QString lineCk;
    bool withSourceType = true;
    switch (bill.kind) {
    case FollowUpKind::StockFromOrder:
    case FollowUpKind::OrderFromOrder:
        // The new kind's own sense: a receipt comes in, an issue goes out.
        if (info.inOutType != 0)
            h->InOutType = info.inOutType;
        direction = h->InOutType;
        // A negative sense draws from OutCK, any other uses InCK, so InOutType -1 gives OutCK.
        lineCk = h->InOutType < 0 ? h->OutCK : h->InCK;
        h->EmpMan = core::gUserName;
        h->Remark = SourceText(source) + QStringLiteral("在") + source.BillDate + QStringLiteral("]产生");
        bill.message = QStringLiteral("已经成功生成[") + info.caption + QStringLiteral("]，还有部分信息未完善，请继续完善并保存");
        break;
    case FollowUpKind::Return:
        // The goods go back the way they came: 33 leaves the warehouse the source filled, 42
        // returns to the one it drew from.
        if (targetType == 33) {
            h->OutCK = source.InCK;
            h->InCK.clear();
            lineCk = h->OutCK;
        } else {
            h->InCK = source.OutCK;
            h->OutCK.clear();
            lineCk = h->InCK;
        }
        h->InOutType = -source.InOutType;
        direction = h->InOutType;
        h->Remark = source.OrderCaption + QLatin1Char('[') + source.BillDate + QStringLiteral("]产生");
        break;
    case FollowUpKind::MaterialIssue:
        h->InCK.clear();
        h->OutCK = source.InCK;
        h->InOutType = -1;
        direction = -1;
        lineCk = h->OutCK;
        if (source.OrderType() == 6003)
            h->Remark = QStringLiteral("由维修单[") + source.Code + QStringLiteral("]产生");
        else
            h->Remark = QStringLiteral("直拨领用单由采购入库单[") + source.Code + QStringLiteral("]产生");
        // Sources 6 and 6003 need details filled in by hand, so the editor opens modally. The
        // others (31, 41 and 53) skip the editor, and BuildAutoMaterialIssue saves the issue
        // directly.
        if (source.OrderType() == 6 || source.OrderType() == 6003) {
            bill.message = QStringLiteral("已经成功生成领料单，还有领料仓，领料部门，领料人等信息还未完善，请继续完善");
            bill.modal = true;
        } else {
            bill.openEditor = false;
        }
        break;
    case FollowUpKind::PurchaseFromProduction:
        h->InCK.clear();
        h->OutCK = source.InCK;
        h->InOutType = 1;
        direction = -1;
        lineCk = h->OutCK;
        h->EmpMan = core::gUserName;
        h->Remark = QStringLiteral("生产订单[") + source.Code + QStringLiteral("]采购订单");
        bill.message = QStringLiteral("已经成功生成采购订单，还有供应商信息未完善，请继续完善");
        bill.modal = true;
        // The lines then carry RelOrderType 0, though they still name the source's code and date.
        withSourceType = false;
        break;
    case FollowUpKind::None:
        break;
    }
    // Asked for after the checks, so a refused follow-up does not request a number.
    h->Code = mdlSystem::GetOrderCode(static_cast<int>(targetType), info.preCode, info.format, billDate);
    bill.header = h;
    bill.lines = CopiedLines(grid, source, withSourceType);
    for (const clsMtlPtr& line : bill.lines) {
        // Targets 1, 6 and 10 keep the IOType and CKName of the copied lines; the stock bills take
        // the sense and warehouse worked out above.
        if (targetType > 10) {
            line->IOType = direction;
            line->CKName = lineCk;
        }
        if (bill.kind == FollowUpKind::PurchaseFromProduction)
            line->XQDate = bills::TodayText();
    }
    return bill;
}

bool BuildRelOrder(const clsOrder& source, long targetType, GridControl& grid, const QString& billDate)
{
    QString refusal;
    const std::optional<FollowUpBill> bill = MakeFollowUpBill(source, targetType, grid, billDate, &refusal);
    if (!bill) {
        if (!refusal.isEmpty())
            platform::ui::MsgBox(refusal, platform::ui::vbExclamation);
        return false;
    }
    // Here the bill made above serves only for its flag; BuildAutoMaterialIssue makes its own
    // inside the transaction.
    if (!bill->openEditor)
        return BuildAutoMaterialIssue(source, grid);
    if (!bill->message.isEmpty())
        platform::ui::MsgBox(bill->message, platform::ui::vbExclamation);
    BillEditorOpening opening;
    opening.order = bill->header;
    opening.orderListID = targetType;
    opening.modal = bill->modal ? 1 : 0;
    opening.lines = bill->lines;
    return OpenBillEditor(opening);
}

// Runs as one posting, so that header and lines are stored together. posting::Fail has to leave
// the block, since the code after it uses the bill without another test.
bool BuildAutoMaterialIssue(const clsOrder& source, GridControl& grid)
{
    return posting::Posted("BuildRelOrder", QString(), [&] {
        QString refusal;
        const std::optional<FollowUpBill> bill = MakeFollowUpBill(source, 51, grid, source.BillDate, &refusal);
        if (!bill)
            posting::Fail(refusal.isEmpty() ? QStringLiteral("不能生成领料出库单") : refusal);
        // Having no lines is a success with nothing saved.
        if (bill->lines.empty())
            return true;
        clsOrder& issue = *bill->header;
        double total = 0;
        for (const clsMtlPtr& line : bill->lines)
            total += line->SumP();
        issue.TotalPrice = bills::RoundMoney(total);
        issue.TotalSumHK = issue.TotalPrice;
        if (!AddOrder(issue))
            posting::Fail(QStringLiteral("领料出库单无法保存"));
        // SaveMtls takes its lines from a grid, so one is built in memory. With no fixed rows,
        // grid row i holds line i.
        GridControl lines;
        lines.SetCols(1);
        lines.SetFixedCols(1);
        lines.SetFixedRows(0);
        lines.SetRows(static_cast<int>(bill->lines.size()));
        for (std::size_t i = 0; i < bill->lines.size(); ++i)
            lines.SetRowData(static_cast<int>(i), QVariant::fromValue(bill->lines[i]));
        long newIDFlag = 1;
        if (!SaveMtls(issue, lines, -1, issue.OutCK, newIDFlag))
            posting::Fail(QStringLiteral("领料出库单的明细无法保存"));
        return true;
    });
}

// Makes an issue from grid rows alone, with no source bill to link. Each row becomes a line, and
// the editor opens a bill of type 51 under the list ID 2451.
bool BuildLLDByGrid(const QString&, GridControl& grid)
{
    constexpr long kIssue = 51;
    constexpr long kCommand = 2451;
    OrderInfo info;
    InitOrderInfo(kIssue, info);
    auto header = std::make_shared<clsOrder>();
    header->SetOrderType(kIssue);
    header->InOutType = -1;
    header->OrderCaption = info.caption;
    header->Remark = QStringLiteral("由货品领用产生");
    header->BillMan = core::gUserName;
    header->BillDate = bills::TodayText();
    header->Code = mdlSystem::GetOrderCode(kIssue, info.preCode, info.format, header->BillDate);
    BillEditorOpening opening;
    opening.order = header;
    opening.orderListID = kCommand;
    opening.msgID = kCommand;
    const auto cell = [&](int row, const char* key) {
        const int col = grid.ColIndex(QString::fromLatin1(key));
        return col >= 0 ? core::LeadingNumber(grid.TextMatrix(row, col)) : 0.0;
    };
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        clsMtlPtr line = clsMtl::New();
        mdlMtl::UpdateGridRowToMtl(grid, row, *line);
        // Set after the row has been read into the line, so the SumAmount and AvgPrice cells have
        // the last word. The average price serves as cost and as price.
        line->SetAmount(cell(row, "SumAmount"));
        line->CostPrice = cell(row, "AvgPrice");
        line->UpdatePrice(line->CostPrice);
        line->ID = -static_cast<long>(opening.lines.size()) - 1;
        line->IOType = -1;
        opening.lines.push_back(line);
    }
    return OpenBillEditor(opening);
}

// Types 51 and 2451 both give 7, so the issue opened by BuildLLDByGrid gets the same answer by its
// bill type or its list ID. Types without a mapping give 0.
long GetRelOrderType(long orderType)
{
    if (orderType == 1)
        return 5;
    if (orderType == 4 || orderType == 7 || orderType == 51 || orderType == 2451)
        return 7;
    return 0;
}

} // namespace mdlJxc
