// Inserting an empty line and deleting the selected lines of the line grid,
// for goods lines, settlement lines and voucher lines. A deleted line leaves the grid only:
// saving the bill rewrites its lines and recounts the stock and the sources
// of every goods the stored bill had, so closing without saving leaves the
// stored bill, its stock and its sources as they were.
#include "OrderState.h"

#include "bills/clsFee.h"
#include "bills/mdlMtl.h"
#include "core/ErrorLog.h"
#include "grid/GridRowOperations.h"
#include "grid/mdlGridExOrder.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "security/UserPermissions.h"

namespace {

using billeditor::Warn;
using platform::grid::GridControl;

const QString kLinesLocked = QStringLiteral("已经审核或者执行的单据,不能再做增加删除操作!");

bool LinesLocked(const clsOrderPtr& order) { return order && (order->CheckFlag == 1 || order->FlagE == 1); }

} // namespace

void dlgOrder::ProcAddDelMtl(shell::RecordOperation lOper)
{
    if (d->busy || mdlSystem::IsNoPermMsg(d->mlngMsgID, lOper))
        return;
    if (LinesLocked(d->mcOrder)) {
        Warn(kLinesLocked);
        return;
    }
    GridControl& grid = *d->grdPage;
    try {
        if (lOper == shell::RecordOperation::Add) {
            const int row = mdlGridEx::GridInsertRow(&grid, true);
            auto line = clsMtl::New();
            mdlMtl::UpdateGridRowToMtl(grid, row, *line);
            // The new line takes the bill's discount.
            const double agio = d->mcOrder ? d->mcOrder->Agio : 0;
            line->SetAgio(agio == 0 ? 1 : agio);
            mdlMtl::UpdateMtlToGrid(grid, line, row, false);
            // The rows are numbered again and the totals row sums them again;
            // the new line is the user's entry row, so none is added.
            mdlGridEx::RefreshGridRowNo(grid);
            RefreshSumRow();
            return;
        } else if (lOper == shell::RecordOperation::Delete) {
            // A stored consumption line of the front desk is only ever taken back by a return.
            for (int i = grid.SelectedRows() - 1; i >= 0; --i) {
                const int row = grid.SelectedRow(i);
                const clsMtlPtr line = mdlMtl::LineOfRow(grid, row);
                if (d->mlngOrderType > 2000 && line && line->IsSaved) {
                    Warn(QStringLiteral("已经保存的消费信息不能删除，请选择消费退单！"));
                    grid.SetIsSelected(row, false);
                    return;
                }
            }
            if (grid.SelectedRows() == 0 || !mdlGridEx::GridDelSelRows(grid, QString(), 0))
                return;
            if (d->mbLoaded)
                d->mbChanged = true;
        }
        mdlGridEx::RefreshGridRowNo(grid);
        CalcOrderMtlPrice();
        EnsureEntryRow();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcAddDelMtl"));
    }
}

void dlgOrder::ProcAddDelFee(shell::RecordOperation lOper)
{
    // No right of its own: the lines change on screen only, and storing the
    // change takes the right to store the bill.
    if (d->busy)
        return;
    if (LinesLocked(d->mcOrder)) {
        Warn(kLinesLocked);
        return;
    }
    GridControl& grid = *d->grdPage;
    try {
        // A voucher's line is its cells: it carries no line object, and its
        // debit and credit are balanced when it is stored, not in the header.
        const bool voucher = d->mlngPropType == 4;
        if (lOper == shell::RecordOperation::Add) {
            const int row = mdlGridEx::GridInsertRow(&grid, true);
            if (!voucher) {
                auto line = std::make_shared<clsFee>();
                billeditor::ReadFeeRow(grid, row, *line);
                grid.SetRowData(row, QVariant::fromValue(line));
            }
        } else if (lOper == shell::RecordOperation::Delete) {
            if (mdlGridEx::GridDelSelRows(grid, QString(), 0) && d->mbLoaded)
                d->mbChanged = true;
            if (voucher)
                RefreshSumRow();
            else
                CalcOrderFeePrice(QString());
        }
        mdlGridEx::RefreshGridRowNo(grid);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcAddDelFee"));
    }
}
