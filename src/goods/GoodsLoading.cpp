// The goods grid: its statement and loading, locating a goods item, the rows'
// goods items, and the row change that fills the property tabs.
#include "GoodsStatement.h"
#include "GoodsState.h"
#include "frmGoods.h"

#include "bills/mdlMtl.h"
#include "core/ErrorLog.h"
#include "grid/mdlGridExMarks.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/WaitCursor.h"
#include "security/DataScope.h"

#include <QCheckBox>

using namespace goods;
using platform::grid::GridControl;

// Collects the window's state for BuildMainStatement: the view, the permitted groups, the
// warehouse option and the order kept for the goods grid. When no statement can be built the
// result is an empty string, which LoadMainRSToGrid takes as nothing to load.
QString frmGoods::MainStatement(const QString& strCondition) const {
    MainStatementParts parts;
    parts.view = d->view;
    parts.condition = strCondition;
    parts.nodeIndexs = d->nodeIndexs;
    parts.scope = mdlSystem::GetPermGroupFilter(d->groupTable, QStringLiteral("GroupID"), 0, 0, 0);
    parts.showCK = d->showCK;
    parts.userCKList = mdlSystem::gUserCKList;
    const platform::tree::Node selected = d->treeGroup->SelectedItem();
    parts.selectedNodeChildren = selected ? selected.Children() : 0;
    parts.orderBy = mdlGridEx::GetGridOrderBySql(kGoodsGridType, true, QString());
    return BuildMainStatement(parts).value_or(QString());
}

// Returns 1 only when the loader reported success. The current item and the property tabs follow
// the rows the grid holds afterwards, not that result, so the tabs match the grid even after a
// failed load.
long frmGoods::LoadMainRSToGrid(const QString& strCondition) {
    platform::ui::WaitCursor wait;
    // Declared outside the try so that the handler can log the statement that failed.
    QString sql;
    try {
        sql = MainStatement(strCondition);
        // Leaves before the grid is touched: the rows, the current item and the tabs stay as they
        // were.
        if (sql.isEmpty())
            return 0;
        const bool loaded = mdlMtl::LoadMtlRsToGrid(*d->grdPage, d->db, sql);
        GridControl& grid = *d->grdPage;
        if (grid.Rows() > grid.FixedRows()) {
            // A cursor still on the heading rows would give RowGoods no item, so it is moved to
            // the first goods row.
            if (grid.Row() < grid.FixedRows())
                grid.SetRow(grid.FixedRows());
            d->cMtl = RowGoods(grid.Row());
            LoadProp(d->curTab, d->cMtl);
        } else {
            d->cMtl.reset();
            LoadProp(d->curTab, nullptr);
        }
        return loaded ? 1 : 0;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadMainRSToGrid"), QStringLiteral("strSql=") + sql);
        return 0;
    }
}

// Finds the goods' group by its code, selects that group, then looks for the row in the goods
// grid. Any key other than "Code" is ignored, as is an item without a code. A failed look-up and a
// code without a row end the same way, with a message only when bShowFindMsg asks for one.
void frmGoods::FindPos(const clsMtl& cMtl, const QString& strKey, bool bShowFindMsg) {
    if (cMtl.Code.isEmpty() || strKey.compare(QLatin1String("Code"), Qt::CaseInsensitive) != 0 || !d->db)
        return;
    try {
        const auto rs = d->db->OpenRsParams(QStringLiteral("SELECT C.Code AS CodeF, G.ID FROM Pub_CJB AS C INNER JOIN "
                                                           "Pub_CJGroup AS G ON C.GroupID = G.ID WHERE C.Code=?"),
                                            {cMtl.Code});
        if (!rs || rs->Eof()) {
            if (bShowFindMsg)
                platform::ui::MsgBox(QString::fromUtf8("没有可查询的数据！"), platform::ui::vbExclamation);
            return;
        }
        if (SelectGroup(rs->Value(1).toLongLong()))
            LocateGridRow(*d->grdPage, QStringLiteral("Code"), cMtl.Code);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("FindPos"), QStringLiteral("clsMtl"));
    }
}

// Stops at the first row whose cell equals the value in any letter case; false when the column or
// the value is not in the grid.
bool frmGoods::LocateGridRow(GridControl& grid, const QString& strKey, const QString& strValue) {
    const int col = grid.ColIndex(strKey);
    if (col < 0)
        return false;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        if (grid.TextMatrix(row, col).compare(strValue, Qt::CaseInsensitive) != 0)
            continue;
        grid.SetRow(row);
        grid.Select(row, col);
        grid.ShowCell(row, col);
        // Keeps rows visible below the one found: with row 40 found and 42 at the bottom, 42 - 40
        // is below 3, so row 40 becomes the top row unless it is there already.
        if (grid.BottomRow() - row < 3 && row > grid.TopRow())
            grid.SetTopRow(row);
        return true;
    }
    return false;
}

// Prefers the item the row already holds, which may know more than the cells show. Otherwise one
// is built from the cells, and only attach stores it as the row's data. Rows outside the goods
// rows give null.
clsMtlPtr frmGoods::RowGoods(int row, bool attach) const {
    GridControl& grid = *d->grdPage;
    if (row < grid.FixedRows() || row >= grid.Rows())
        return nullptr;
    if (clsMtlPtr held = mdlMtl::LineOfRow(grid, row))
        return held;
    auto built = std::make_shared<clsMtl>();
    mdlMtl::UpdateGridRowToMtl(grid, row, *built);
    if (attach)
        grid.SetRowData(row, QVariant::fromValue(built));
    return built;
}

// The selected goods rows' items, in the order of the selection; none when
// nothing is selected.
std::vector<clsMtlPtr> frmGoods::SelectedGoods() const {
    GridControl& grid = *d->grdPage;
    std::vector<clsMtlPtr> items;
    for (int i = 0; i < grid.SelectedRows(); ++i)
        if (clsMtlPtr item = RowGoods(grid.SelectedRow(i)))
            items.push_back(item);
    return items;
}

QStringList frmGoods::SelectedCodes() const {
    QStringList codes;
    for (const clsMtlPtr& item : SelectedGoods())
        if (!item->Code.isEmpty())
            codes << item->Code;
    return codes;
}

void frmGoods::grdPage_AfterRowColChange(int oldRow, int, int newRow, int) {
    GridControl& grid = *d->grdPage;
    // Moving sideways within one row keeps the item, so the tabs are not loaded again.
    if (newRow < grid.FixedRows() || newRow >= grid.Rows() || newRow == oldRow)
        return;
    try {
        // A row without its own item is shown from its cells, and stays so.
        d->cMtl = RowGoods(newRow, false);
        LoadProp(d->curTab, d->cMtl);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_AfterRowColChange"));
    }
}

// Only notes the option; MainStatement reads it when the next statement is built.
void frmGoods::chkShowCK_Click() { d->showCK = d->chkShowCK->isChecked(); }
