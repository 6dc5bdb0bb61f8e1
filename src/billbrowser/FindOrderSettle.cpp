// Receivables and payables: the outstanding money of every listed bill, and
// the receipt or payment bills built from the amounts marked on the list.
#include "dlgFindOrder.h"

#include "SettlementBills.h"
#include "core/Clock.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "grid/GridCellText.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "security/DataScope.h"
#include "windows/WindowRegistry.h"

using platform::grid::GridControl;
using namespace billbrowser;

namespace {

// A cell read as a number: its leading number, 0 when it has none.
double NumberCell(const GridControl& grid, int row, const QString& key) {
    // An absent column counts as 0 too, so a list lacking one of the amounts still computes with
    // the rest.
    const int col = grid.ColIndex(key);
    return col < 0 ? 0 : core::LeadingNumber(grid.TextMatrix(row, col));
}

// An absent column gives the same empty text as an empty cell; callers cannot tell the two apart.
QString TextCell(const GridControl& grid, int row, const QString& key) {
    const int col = grid.ColIndex(key);
    return col < 0 ? QString() : grid.TextMatrix(row, col);
}

// Amounts as the user reads them: plain decimal text, no padding zeros.
QString MoneyText(double value) { return core::NumberText(value); }

} // namespace

// Writes what is still open on each row, TotalPrice less YSFMoney, YTMoney and YUSFK, and resets
// the SFKFlag mark to false. A total of 1000 with 300 in YSFMoney and 200 in YUSFK gives 500. If
// the grid lacks WSFMoney or SFKFlag, that half of the work is skipped. An exception ends the
// loop, and rows already done keep their new values.
void dlgFindOrder::UpdateWSFMoney(GridControl& grid, long msgID) {
    (void)msgID;
    try {
        const int wsf = grid.ColIndex(QStringLiteral("WSFMoney"));
        const int flag = grid.ColIndex(QStringLiteral("SFKFlag"));
        if (flag >= 0)
            grid.SetColHidden(flag, false);
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            if (wsf > 0) {
                const double open = NumberCell(grid, row, QStringLiteral("TotalPrice")) -
                                    NumberCell(grid, row, QStringLiteral("YSFMoney")) -
                                    NumberCell(grid, row, QStringLiteral("YTMoney")) -
                                    NumberCell(grid, row, QStringLiteral("YUSFK"));
                // The figure is written whatever its sign, but only more than 0.005 is coloured,
                // so a remainder of 0.004 left by floating-point subtraction does not mark a bill
                // as open.
                grid.SetTextMatrix(row, wsf, MoneyText(open));
                // 0x0000FF: pure red as the grid's colours are written.
                if (open > 0.005)
                    grid.SetCell(platform::grid::CellBackColor, row, wsf, 255);
            }
            if (flag >= 0)
                grid.SetTextMatrix(row, flag, grid::BoolText(false));
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("UpdateWSFMoney"));
    }
}

// Turns the amounts marked on the list into bills: the grid rows are copied, GroupSettleRows
// gathers them, the user confirms the sum, and BuildSettlementBills makes the bills. Parties that
// failed are then named and the list is reloaded. The kind found from msgID supplies the party
// column, the wording of the messages and the type under which the new bill is opened.
void dlgFindOrder::ProcBuildOrder(long msgID) {
    try {
        const SettleKind kind = SettleKindOf(msgID);
        GridControl& grid = *mGrdPage;
        std::vector<SettleRow> rows;
        // Every grid row is pushed, with or without an amount, because the groups refer to entries
        // of this vector by index; leaving rows out here is harmless only while groups and vector
        // stay in step.
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            SettleRow r;
            r.code = TextCell(grid, row, QStringLiteral("Code"));
            r.party = TextCell(grid, row, kind.partyKey);
            r.customerCode = TextCell(grid, row, QStringLiteral("CustomerCode"));
            r.billDate = TextCell(grid, row, QStringLiteral("BillDate"));
            r.totalPrice = NumberCell(grid, row, QStringLiteral("TotalPrice"));
            r.ysfMoney = NumberCell(grid, row, QStringLiteral("YSFMoney"));
            r.wsfMoney = NumberCell(grid, row, QStringLiteral("WSFMoney"));
            r.bcsfMoney = NumberCell(grid, row, QStringLiteral("BCSFMoney"));
            rows.push_back(r);
        }
        const std::vector<SettleGroup> groups = GroupSettleRows(rows);
        // The first amount taken starts the first bill, whose party it names:
        // without a party nothing of the run is built.
        if (!groups.empty() && groups.front().party.trimmed().isEmpty()) {
            // The group holds indexes into rows, not grid row numbers; its first one finds the
            // bill code to log. The run ends here before the user is asked anything.
            mdlFile::WriteErrorLog(this, QStringLiteral("ProcBuildOrder"), QString(),
                                   QStringLiteral("单据[%1]没有往来单位").arg(rows[size_t(groups.front().rows.front())].code));
            return;
        }
        double total = 0;
        for (const SettleGroup& group : groups)
            total += group.total;
        // The question comes before the test for empty groups, so with nothing marked the user
        // sees a sum of 0 and gets the hint below only after pressing OK.
        if (platform::ui::MsgBox(QStringLiteral("本次") + kind.word + QStringLiteral("额为:") + MoneyText(total) +
                                     QStringLiteral("是否确认") + kind.word + QStringLiteral("？"),
                                 platform::ui::vbQuestion | platform::ui::vbOKCancel) != platform::ui::vbOK)
            return;
        if (groups.empty()) {
            platform::ui::MsgBox(QStringLiteral("请设置需要") + kind.word +
                                     QStringLiteral("的内容，单击【收付款】列标志进行收付款操作,也可以在【本次收付款金额】直接输入") +
                                     kind.word + QStringLiteral(" 金额"),
                                 platform::ui::vbExclamation);
            return;
        }
        const std::vector<SettleResult> results =
            BuildSettlementBills(kind, rows, groups, core::gUserName, core::Now());
        QStringList failed;
        clsOrderPtr last;
        // Each result carries its own saved flag, so one party's failure does not hide the others;
        // last ends as the final saved bill, the only one offered for viewing.
        for (const SettleResult& result : results) {
            if (result.saved)
                last = result.bill;
            else
                failed << result.party;
        }
        if (!failed.isEmpty())
            platform::ui::MsgBox(QStringLiteral("以下单位的") + kind.word + QStringLiteral("单未能生成：") +
                                     failed.join(QStringLiteral("、")),
                                 platform::ui::vbExclamation);
        if (last && platform::ui::MsgBox(QStringLiteral("已经成功生成") + kind.word + QStringLiteral("单，是否查看生成的") +
                                             kind.word + QStringLiteral("单"),
                                         platform::ui::vbQuestion | platform::ui::vbYesNo) == platform::ui::vbYes)
            OpenBill(last, kind.newType, false, true);
        // Reloads even when some parties failed, since the others may have changed the outstanding
        // amounts.
        LoadRsOrderToGrid();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcBuildOrder"));
    }
}

// Opens a bill in an editor window of its own. The set-up calls are given by name with their
// arguments, Init first, then SetMsgID, and SetSeeMode only for viewing. The message id comes from
// the order's own type, not from orderListID, so order must not be null.
void dlgFindOrder::OpenBill(const clsOrderPtr& order, long orderListID, bool seeMode, bool modal) {
    std::vector<shell::SetUpCall> setUp{
        {QStringLiteral("Init"), {QVariant::fromValue(order), qlonglong(orderListID), 0, 0, QString()}},
        {QStringLiteral("SetMsgID"), {qlonglong(mdlSystem::GetMsgIDByOrderType(order->OrderType()))}}};
    if (seeMode)
        setUp.push_back({QStringLiteral("SetSeeMode"), {2}});
    // setUp is moved into the request, so any further call has to be added above this point.
    shell::WindowRequest request =
        shell::MakeWindowRequest(shell::WindowKind::BillEditor, QStringLiteral("单据录入"), std::move(setUp),
                                 modal ? shell::WindowShow::Modal : shell::WindowShow::Modeless,
                                 shell::WindowInstance::New);
    // The browser owns the bills it opens: they stay over it and go with it.
    request.owner = this;
    shell::OpenWindow(request);
}
