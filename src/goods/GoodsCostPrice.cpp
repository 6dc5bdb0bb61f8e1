// Command 16: the current goods item's moving average cost price computed
// again from its stored stock movements, written to the goods row and shown
// in the grid.
#include "GoodsState.h"
#include "frmGoods.h"

#include "bills/clsOrder.h"
#include "bills/mdlMtl.h"
#include "bills/posting/mdlJxc.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "windows/CommandIds.h"

using namespace goods;

void frmGoods::ProcCalcCostPrice() {
    platform::grid::GridControl& grid = *d->grdPage;
    const int row = grid.Row();
    const clsMtlPtr goods = RowGoods(row);
    if (!goods || goods->Code.isEmpty())
        return;
    try {
        // The movements live in the account set; a goods library has none.
        if (d->db != core::gDbAdo.get()) {
            platform::ui::MsgBox(Utf8("商品库中没有出入库单据，不能计算成本价！"), platform::ui::vbExclamation);
            return;
        }
        // The costing leaves a fixed cost price alone and logs its own failures.
        clsOrder order;
        order.Code = QStringLiteral("111");
        order.InOutType = 1;
        order.OperType = shell::Code(shell::RecordOperation::Add);
        if (!mdlJxc::CalcMtlCostPrice(order, *goods))
            return;
        const platform::db::RecordsetPtr rs =
            d->db->OpenRsParams(QStringLiteral("Select CostPrice From Pub_CJB Where Code=?"), {goods->Code});
        if (!rs || rs->Eof())
            return;
        goods->CostPrice = core::LeadingNumber(rs->Value(0).toString());
        mdlMtl::UpdateMtlToGrid(grid, goods, row, false);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcCalcCostPrice"), goods->Code);
    }
}
