// The bill's lines in the line grid: loading the stored ones, typing goods
// codes and quantities into cells, and the input focus keys.
#include "OrderState.h"

#include "bills/BillText.h"
#include "bills/mdlMtl.h"
#include "bills/posting/BillTraits.h"
#include "bills/posting/mdlJxc.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/WhereConditions.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/MainWindowProgress.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/WaitCursor.h"

using platform::grid::GridControl;

bool billeditor::RowHasData(const GridControl& grid, int row)
{
    if (mdlMtl::LineOfRow(grid, row))
        return true;
    for (int col = 1; col < grid.Cols(); ++col)
        if (!grid.TextMatrix(row, col).trimmed().isEmpty())
            return true;
    return false;
}

int billeditor::FirstRowWithoutGoods(GridControl& grid)
{
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        if (grid.IsSubtotal(row))
            continue;
        clsMtlPtr line = mdlMtl::LineOfRow(grid, row);
        if (!line) {
            line = clsMtl::New();
            mdlMtl::UpdateGridRowToMtl(grid, row, *line);
        }
        if (line->Code.isEmpty() && line->name.isEmpty() && line->Amount() != 0)
            return row;
    }
    return -1;
}

bool dlgOrder::LoadProp()
{
    GridControl& grid = *d->grdPage;
    if (grid.Cols() == 0 || !d->mcOrder)
        return false;
    // A bill of many lines takes a while: the main window says what it does.
    const core::ProgressShown progress(QStringLiteral("开始加载商品资料"));
    const platform::ui::WaitCursor wait;
    // A kind without a line table, or without lines at all, leaves the grid
    // and the line kind as they are.
    const long kind = GetPropType(d->mlngOrderType);
    if (kind == 0 || d->mstrTableDetail.isEmpty()) {
        LoadApprovalSteps();
        return true;
    }
    d->mlngPropType = kind;
    if (d->mlngPropType == 2 || d->mlngPropType == 4) {
        const bool loaded = LoadFeeLines();
        RefreshSumRow();
        LoadApprovalSteps();
        return loaded;
    }
    bool loaded = false;
    try {
        const mdlJxc::BillTraits traits = mdlJxc::TraitsOf(static_cast<int>(d->mlngOrderType));
        if (traits.lineTable.isEmpty() || !core::gDbAdo) {
            grid.SetRows(grid.FixedRows());
        } else {
            controls::WhereConditions where(controls::SqlFormOf(core::gDbAdo->DBType));
            where.Add(QStringLiteral("BillCode"), controls::Compare::Equal, controls::ColumnType::Text,
                      d->mcOrder->Code);
            // A transfer stores each line leaving and entering; the leaving rows are the bill's lines.
            if (d->mlngOrderType == 57)
                where.AddFixed(QStringLiteral("IOType = -1"));
            // An assembly's product row shows in the header, not among its components.
            if (d->mlngOrderType == 58)
                where.AddFixed(QStringLiteral("(IsZZCX Is Null Or IsZZCX <> 1)"));
            loaded = mdlMtl::LoadMtlRsToGrid(grid, core::gDbAdo.get(),
                                             QStringLiteral("Select * From ") + traits.lineTable
                                                 + QStringLiteral(" Where 1=1") + where.Text()
                                                 + QStringLiteral(" Order By OrderNo"));
            // Stored lines show their tax rate and amounts as typed ones do:
            // the loader writes the stored fields only.
            for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
                mdlMtl::UpdateTailGridByRow(grid, row);
            if (d->mlngOrderType == 58)
                SerailMtl(*d->mcOrder, true);
            ShowNewPrices();
            // The bill's anti-counterfeit codes, whatever the scanning mode:
            // a save in the mixed mode stores what this list then holds.
            if (d->mlngGridTypeD == 90 && d->grdDetail) {
                d->grdDetail->SetRows(d->grdDetail->FixedRows());
                mdlJxc::LoadDetail(*d->grdDetail, *d->mcOrder);
            }
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadProp"), QStringLiteral("cOrder"));
    }
    if (d->mlngSeeMode != 1 && d->mcOrder->FlagE != -1 && d->mcOrder->CheckFlag != 1)
        EnsureEntryRow();
    // A stored bill shows the totals it was stored with: its lines' sums go
    // to the totals row only. The front desk's room bill takes its amount due
    // from its lines, so there the whole recount runs.
    if (IsHotelMode())
        CalcOrderMtlPrice();
    else
        RefreshSumRow();
    LoadApprovalSteps();
    return loaded;
}

void dlgOrder::EnsureEntryRow()
{
    GridControl& grid = *d->grdPage;
    if (grid.Cols() == 0 || d->mlngPropType != 1)
        return;
    if (grid.Rows() > grid.FixedRows() && !billeditor::RowHasData(grid, grid.Rows() - 1))
        return;
    grid.SetRows(grid.Rows() + 1);
    grid.SetTextMatrix(grid.Rows() - 1, 0, QString::number(grid.Rows() - grid.FixedRows()));
}

void dlgOrder::DropEmptyRows()
{
    GridControl& grid = *d->grdPage;
    for (int row = grid.Rows() - 1; row >= grid.FixedRows(); --row)
        if (!billeditor::RowHasData(grid, row))
            grid.RemoveItem(row);
}

void dlgOrder::SetInputFocus(long target)
{
    GridControl& grid = *d->grdPage;
    if (target == 6) {
        const int col = grid.ColIndex(QStringLiteral("Amount"));
        if (col < 0 || grid.Row() < grid.FixedRows())
            return;
        grid.SetCol(col);
        grid.EditCell();
    }
    if (target == 5)
        FocusBarCodeBox();
}
