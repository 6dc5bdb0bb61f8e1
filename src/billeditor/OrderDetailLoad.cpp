// What loading a bill adds beside its goods lines: the settlement lines of
// receipt and payment kinds and the lines of a voucher, and the approval
// steps of the kinds whose detail grid shows them.
#include "OrderState.h"

#include "bills/AccountSet.h"
#include "bills/BillText.h"
#include "bills/clsFee.h"
#include "bills/posting/OrderAuthSteps.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"

using platform::grid::GridControl;

bool dlgOrder::LoadFeeLines()
{
    GridControl& grid = *d->grdPage;
    grid.SetRows(grid.FixedRows());
    if (d->mstrTableDetail.isEmpty() || !d->mcOrder)
        return false;
    try {
        const auto rs = bills::Query(QStringLiteral("Select * From ") + d->mstrTableDetail
                                         + QStringLiteral(" Where BillCode = ? Order By OrderNo, ID"),
                                     {d->mcOrder->Code});
        for (; !rs->Eof(); rs->MoveNext()) {
            const int row = grid.Rows();
            grid.SetRows(row + 1);
            grid.SetTextMatrix(row, 0, QString::number(row - grid.FixedRows() + 1));
            // A column keyed with no field of the line table stays empty.
            for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
                const QString key = grid.ColKey(col);
                if (rs->HasField(key))
                    grid.SetTextMatrix(row, col, bills::ValueText(rs->Value(key)));
            }
            // A voucher's line lives in its cells alone.
            if (d->mlngPropType != 2)
                continue;
            auto fee = std::make_shared<clsFee>();
            fee->Serial(true, *rs);
            fee->BillCode = d->mcOrder->Code;
            grid.SetRowData(row, QVariant::fromValue(fee));
        }
        return grid.Rows() > grid.FixedRows();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadProp"), QStringLiteral("cOrder"));
        return false;
    }
}

void dlgOrder::LoadApprovalSteps()
{
    if (d->mlngGridTypeD == 92 && d->mcOrder && d->grdDetail)
        mdlJxc::LoadOrderAuth(*d->grdDetail, d->mlngGridType, *d->mcOrder);
}

platform::grid::GridControl& dlgOrder::grdDetail() const { return *d->grdDetail; }
