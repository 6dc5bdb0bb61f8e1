// The consumption commands of the line menu: a line given away (under an
// administrator's password), the timed charge of lines stopped or started
// again, and the quantity of a timed line changed in its cell. They work on
// the lines shown; the save stores them with the bill.
#include "FrontDeskMode.h"
#include "OrderState.h"

#include "admin/dlgInput.h"
#include "bills/mdlMtl.h"
#include "controls/ModalShow.h"
#include "core/ErrorLog.h"
#include "core/RunGlobals.h"
#include "grid/mdlGridExOrder.h"
#include "grid/mdlGridExTotals.h"
#include "platform/grid/GridControl.h"
#include "windows/MainWindowLookup.h"
#include "BillCommands.h"

#include <QComboBox>
#include <QLineEdit>

using platform::grid::GridControl;

namespace {

// The goods kinds charged by time.
bool IsTimed(const clsMtl& line) { return line.MtlType == 1 || line.MtlType == 2 || line.MtlType == 6; }

} // namespace

clsMtlPtr dlgOrder::CurrentLine() const {
    const GridControl& grid = *d->grdPage;
    const int row = grid.Row();
    if (row < grid.FixedRows() || row >= grid.Rows())
        return nullptr;
    return mdlMtl::LineOfRow(grid, row);
}

void dlgOrder::ProcXFGift() {
    try {
        GridControl& grid = *d->grdPage;
        // Who gives the line away is asked first, whatever row is current.
        QString user;
        QString password;
        {
            dlgInput box(shell::MainWindowWidget());
            box.Init(dlgInput::kModeGiftBill, core::gUserName, QString());
            controls::ShowModal(box);
            if (box.mRet != 1)
                return;
            user = box.cmbField->currentText();
            password = box.txtEdit->text();
        }
        const int row = grid.Row();
        const clsMtlPtr line = CurrentLine();
        // The room charge of the resource itself (of the bill elsewhere) is never given away.
        const QString reference =
            IsHotelMode() ? d->hotel->ResourceCode() : (d->mcOrder ? d->mcOrder->Code : QString());
        QVector<clsMtlPtr> lines;
        if (line)
            lines.push_back(line);
        if (!billeditor::GiveLineAway(lines, line ? 0 : -1, reference, user, password)) {
            if (line)
                grid.SetIsSelected(row, false);
            return;
        }
        mdlMtl::UpdateMtlToGrid(grid, line, row, true);
        mdlGridEx::RefreshGridRowNo(grid);
        CalcOrderMtlPrice();
        // The totals row nets the free line too.
        mdlGridEx::CalcGridSumRow(grid, *d->grdSum);
        d->mbChanged = true;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcXFGift"));
    }
}

void dlgOrder::ProcEditStopJS(long stop) {
    try {
        if (!d->mcOrder || d->mcOrder->ID <= 0) {
            billeditor::Warn(QStringLiteral("还未保存，不能停止计费！"));
            return;
        }
        GridControl& grid = *d->grdPage;
        std::vector<int> rows;
        for (int i = 0; i < grid.SelectedRows(); ++i)
            rows.push_back(grid.SelectedRow(i));
        if (rows.empty())
            rows.push_back(grid.Row());
        bool changed = false;
        for (const int row : rows) {
            if (row < grid.FixedRows() || row >= grid.Rows())
                continue;
            const clsMtlPtr line = mdlMtl::LineOfRow(grid, row);
            if (!line || !IsTimed(*line) || line->StopJS == stop)
                continue;
            line->StopJS = stop;
            mdlMtl::UpdateMtlToGrid(grid, line, row, false);
            changed = true;
        }
        if (changed)
            d->mbChanged = true;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcEditStopJS"));
    }
}

void dlgOrder::ProcEditTimedAmount() {
    const clsMtlPtr line = CurrentLine();
    if (!line || line->MtlType != 2)
        return;
    d->timedAmountRow = d->grdPage->Row();
    SetInputFocus(6);
    d->timedAmountRow = -1;
}

std::vector<dlgOrder::PopupEntry> dlgOrder::ConsumptionMenuItems() const {
    // Only on a line: the fixed rows show no menu at all.
    const clsMtlPtr line = CurrentLine();
    if (!line)
        return {};
    std::vector<PopupEntry> items{
        {billeditor::Id(billeditor::BillCommand::AddLine), QStringLiteral("增加消费"), false, true},
        {billeditor::Id(billeditor::BillCommand::AddSettlementLine), QStringLiteral("消费退单"), false, true},
        {billeditor::Id(billeditor::BillCommand::GiftLine), QStringLiteral("消费赠单"), false, true},
        {billeditor::Id(billeditor::BillCommand::DeleteLine), QStringLiteral("删除消费"), false, true},
        {billeditor::Id(billeditor::BillCommand::ToggleTiming), line->StopJS == 1 ? QStringLiteral("重新计时") : QStringLiteral("停止计时"), true, IsTimed(*line)},
        {billeditor::Id(billeditor::BillCommand::MoveLineUp), QStringLiteral("上移"), true, true},
        {billeditor::Id(billeditor::BillCommand::MoveLineDown), QStringLiteral("下移"), false, true},
    };
    if (line->MtlType == 2)
        items.push_back({billeditor::Id(billeditor::BillCommand::ChangeQuantity), QStringLiteral("修改数量"), false, true});
    items.push_back({billeditor::Id(billeditor::BillCommand::LineColumns), QStringLiteral("显示隐藏列"), false, true});
    // Only a stored, positive, not yet returned line is returned; at the
    // front desk a stored consumption is returned, never deleted.
    for (PopupEntry& item : items)
        if (const std::optional<bool> enabled =
                billeditor::LineCommandEnabled(item.id, d->mlngPropType, IsHotelMode(), line.get()))
            item.enabled = *enabled;
    return items;
}
