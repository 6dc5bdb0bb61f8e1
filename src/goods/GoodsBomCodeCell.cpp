// The button of the code cell in the bill of materials: on a line not yet
// saved it opens the goods pop-up under the cell, whose answer empties the
// line, opens a second goods window as the picker (查找), or puts the chosen
// goods into the line with a quantity of 1. Saved lines keep their goods.
#include "GoodsState.h"
#include "frmGoods.h"

#include "bills/mdlMtl.h"
#include "core/ErrorLog.h"
#include "grid/popParms.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"

using namespace goods;
using platform::grid::GridControl;

namespace {

// The picker kind of the goods pop-up that offers 置空 and 查找 beside the goods.
constexpr long kGoodsPickerKind = 2;

} // namespace

void frmGoods::MarkBomCodeButton() {
    GridControl& grid = *d->grdProp[kBomTab];
    const int col = grid.ColIndex(QStringLiteral("Code"));
    if (col >= 0 && grid.ColComboList(col).isEmpty())
        grid.SetColComboList(col, QStringLiteral("..."));
}

void frmGoods::grdProp_CellButtonClick(int index, int row, int col) {
    if (index != kBomTab)
        return;
    GridControl& grid = *d->grdProp[kBomTab];
    try {
        if (row < grid.FixedRows() || row >= grid.Rows() ||
            grid.ColKey(col).compare(QLatin1String("Code"), Qt::CaseInsensitive) != 0)
            return;
        clsMtlPtr line = mdlMtl::LineOfRow(grid, row);
        if (!line) {
            line = clsMtl::New();
            mdlMtl::UpdateGridRowToMtl(grid, row, *line);
            grid.SetRowData(row, QVariant::fromValue(line));
        }
        // A saved line is changed by deleting it and adding another.
        if (line->IsSaved)
            return;
        if (grid.EditWindow())
            grid.FinishEditing(true);
        grid.SetRow(row);
        QString result = grid.TextMatrix(row, col);
        if (!mdlGridEx::ShowPopEditor(grid, QStringLiteral("Code"), QStringLiteral("请选择商品"), result,
                                      kGoodsPickerKind))
            return;
        if (result.isEmpty()) {
            mdlMtl::UpdateMtlToGrid(grid, clsMtl::New(), row, true);
            return;
        }
        if (result == QLatin1String("Find")) {
            ProcSelMtlBom();
            return;
        }
        const int codeCol = grid.ColIndex(QStringLiteral("Code"));
        for (int other = grid.FixedRows(); other < grid.Rows(); ++other) {
            if (grid.TextMatrix(other, codeCol).compare(result, Qt::CaseInsensitive) == 0) {
                platform::ui::MsgBox(Utf8("编码【") + result + Utf8("】 已经存在！请重新选择!"),
                                     platform::ui::vbExclamation);
                return;
            }
        }
        if (d->cMtl && d->cMtl->Code.compare(result, Qt::CaseInsensitive) == 0) {
            platform::ui::MsgBox(Utf8("编码【") + result + Utf8("】 跟主编码相同，请重新选择!"),
                                 platform::ui::vbExclamation);
            return;
        }
        clsMtlPtr picked = mdlMtl::GetMtlFromDBByCode(result, 0, QString(), QStringLiteral("Code"));
        if (!picked)
            picked = clsMtl::New();
        picked->SetAmount(1);
        mdlMtl::UpdateMtlToGrid(grid, picked, row, true);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("Grid_BeforeMouseDown"));
    }
}
