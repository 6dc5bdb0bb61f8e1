// Changes of the goods master from the goods window: the edit through the
// input form and in place in the grid, both carrying the goods code and
// texts into the lines that copy them, and the synchronisation of names or
// units into the bill lines of selected goods.
#include "GoodsMaster.h"
#include "GoodsState.h"
#include "frmGoods.h"

#include "bills/mdlMtl.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/OperationLog.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/WaitCursor.h"
#include "records/RecordForms.h"
#include "security/UserPermissions.h"

#include <QDateTime>

using namespace goods;
using platform::grid::GridControl;
using platform::ui::MsgBox;

namespace {

// Asks before goods with stock or order lines are changed; with a command id
// also wants the goods audit right. False: leave the goods as it is.
bool InUseChangeAllowed(long msgID) {
    const QString question = Utf8("该商品已经有出入库记录，不能再修改商品信息,修改后库存汇总将会产生问题！\r"
                                  "如果一定要修改该商品信息系统建议删除出入库资料中有关该商品资料信息再出库！\r"
                                  "管理员权限将可以对此修改，一定要修改该商品资料吗？");
    if (MsgBox(question, platform::ui::vbQuestion | platform::ui::vbOKCancel) != platform::ui::vbOK)
        return false;
    if (msgID != 0 && mdlSystem::IsNoPerm(msgID, shell::RecordOperation::Audit)) {
        MsgBox(Utf8("您需要商品资料审核权限，才能执行此操作！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"),
               platform::ui::vbExclamation);
        return false;
    }
    return true;
}

void LogCodeChange(const QString& oldCode, const QString& newCode) {
    if (oldCode != newCode)
        mdlJxc::AddLogInfoEx(oldCode, Utf8("商品资料"), Utf8("变更为 ") + newCode, 0);
}

} // namespace

void frmGoods::ProcEditMtl() {
    if (mdlSystem::IsNoPermMsg(d->msgID, shell::RecordOperation::Edit))
        return;
    GridControl& grid = *d->grdPage;
    const int row = grid.Row();
    if (row < grid.FixedRows() || row >= grid.Rows() || !d->db)
        return;
    try {
        const int codeCol = grid.ColIndex(QStringLiteral("Code"));
        const QString oldCode = codeCol >= 0 ? grid.TextMatrix(row, codeCol) : QString();
        const auto inUse = IsGoodsInUse(*d->db, oldCode);
        if (!inUse)
            return;
        if (*inUse && !InUseChangeAllowed(d->msgID))
            return;
        if (d->curGroupIndex == -1)
            d->curGroupIndex = 0;
        mdlDoc::RecordRequest request;
        request.operation = 3;
        request.parentID = d->curGroupIndex;
        request.grid = &grid;
        request.gridType = kGoodsGridType;
        request.table = d->table;
        request.groupTable = d->groupTable;
        request.db = d->db;
        if (mdlDoc::ObjectAddEdit(request, this) != 1)
            return;
        clsMtlPtr goods = RowGoods(row);
        mdlMtl::UpdateGridRowToMtl(grid, row, *goods);
        if (!SyncGoodsCopies(*d->db, oldCode, *goods, *inUse)) {
            MsgBox(Utf8("商品资料已保存，但同步单据和库存中的商品信息失败！"), platform::ui::vbExclamation);
            return;
        }
        // A goods item already in the bills leaves a trace of every change
        // through the form, its code kept or not.
        if (*inUse)
            mdlJxc::AddLogInfoEx(oldCode, Utf8("商品资料"), Utf8("变更为 ") + goods->Code, 0);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcEditMtl"));
    }
}

void frmGoods::grdPage_BeforeEdit(int row, int col, bool& cancel) {
    (void)row;
    (void)col;
    if (d->mode == 1)
        cancel = true;
}

// An in-place edit is written at once, bound, under the edit right; a code or
// name goes the way of the edit through the form (in-use guard, copies in
// step). A refused or failed edit keeps the cell's former value.
void frmGoods::grdPage_ValidateEdit(int row, int col, bool& cancel) {
    GridControl& grid = *d->grdPage;
    try {
        if (!d->db || row < grid.FixedRows() || row >= grid.Rows()) {
            cancel = true;
            return;
        }
        const QString key = grid.ColKey(col);
        // A check-box cell is ticked without an editor: the value to store is
        // the one the tick shows, the opposite of the cell's text.
        const bool ticked = grid.ColDataType(col) == 11 && grid.EditWindow() == nullptr;
        const QString text = ticked ? (grid.CellChecked(row, col) == 1 ? QStringLiteral("0") : QStringLiteral("1"))
                                    : grid.EditText();
        if (!ticked && text == grid.TextMatrix(row, col))
            return;
        if (mdlSystem::IsNoPermMsg(d->msgID, shell::RecordOperation::Edit) || !IsPlainColumn(key) ||
            key.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) {
            cancel = true;
            return;
        }
        const long id = long(core::LeadingNumber(grid.TextMatrix(row, grid.ColIndex(QStringLiteral("ID")))));
        if (id <= 0) {
            cancel = true;
            return;
        }
        if (key.compare(QLatin1String("Code"), Qt::CaseInsensitive) == 0 ||
            key.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
            cancel = !EditGoodsCode(row, col, text.trimmed());
            return;
        }
        QVariant value;
        const int type = grid.ColDataType(col);
        if (type == 3 || type == 5) {
            const QString list = grid.ColComboList(col);
            if (!list.contains(QLatin1Char('#')) && RefusedNotANumber(grid, col, text)) {
                cancel = true;
                return;
            }
            value = core::LeadingNumber(text);
            if (list.contains(QLatin1Char('#'))) {
                // A list whose items carry values: the chosen item's value.
                for (const QString& item : list.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
                    const int semi = item.indexOf(QLatin1Char(';'));
                    if (item.startsWith(QLatin1Char('#')) && semi > 0 && item.mid(semi + 1) == text)
                        value = core::LeadingNumber(item.mid(1, semi - 1));
                }
            }
            grid.SetEditText(QString::number(value.toDouble(), 'g', 15));
        } else if (type == 11) {
            value = core::LeadingNumber(text) == 1 ? 1 : 0;
        } else {
            value = text;
        }
        if (!d->db->ExecSqlParams(QStringLiteral("Update %1 Set %2=? Where ID=?").arg(d->table, key),
                                  {value, qlonglong(id)})) {
            cancel = true;
            return;
        }
    } catch (...) {
        cancel = true;
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_ValidateEdit"));
    }
}

// Writes a new code or name of the row's goods with every copy of it; false
// when refused or failed.
bool frmGoods::EditGoodsCode(int row, int col, const QString& text) {
    GridControl& grid = *d->grdPage;
    clsMtlPtr goods = RowGoods(row);
    if (!goods)
        return false;
    const QString key = grid.ColKey(col);
    const bool isCode = key.compare(QLatin1String("Code"), Qt::CaseInsensitive) == 0;
    if (text.isEmpty()) {
        MsgBox(isCode ? Utf8("商品编码不能为空！") : Utf8("商品名称不能为空！"), platform::ui::vbExclamation);
        return false;
    }
    if (isCode) {
        const auto taken = IsGoodsCodeTaken(*d->db, text, goods->ID);
        if (!taken)
            return false;
        if (*taken) {
            MsgBox(Utf8("编码") + text + Utf8("已经存在，请重新输入!"), platform::ui::vbExclamation);
            return false;
        }
    }
    const QString oldCode = goods->Code;
    const auto inUse = IsGoodsInUse(*d->db, oldCode);
    if (!inUse || (*inUse && !InUseChangeAllowed(d->msgID)))
        return false;
    clsMtl changed = *goods;
    if (isCode)
        changed.Code = text;
    else
        changed.name = text;
    MasterEdit edit{goods->ID, isCode ? QStringLiteral("Code") : QStringLiteral("Name"), text};
    if (!SyncGoodsCopies(*d->db, oldCode, changed, *inUse, edit)) {
        MsgBox(Utf8("修改失败，商品资料未变！"), platform::ui::vbExclamation);
        return false;
    }
    goods->Code = changed.Code;
    goods->name = changed.name;
    if (*inUse)
        LogCodeChange(oldCode, changed.Code);
    return true;
}

void frmGoods::grdPage_DblClick() {
    GridControl& grid = *d->grdPage;
    const int row = grid.Row();
    if (row < grid.FixedRows() || row >= grid.Rows())
        return;
    const bool hasCaller = d->goodsReceiver || d->listReceiver;
    if (!hasCaller || d->mode != 1) {
        ProcEditMtl();
        return;
    }
    clsMtlPtr goods = RowGoods(row);
    if (!goods)
        return;
    goods->SetOriginPrice(goods->SalePrice);
    HandOver(goods, d->editTextBox == 1);
}

void frmGoods::UpdateMtlIO(const QString& strField) {
    // The lines are the account set's: a library's names would overwrite
    // them by code, whatever goods the account set keeps under that code.
    if (RefusedOnLibrary(Utf8("同步出入库记录")))
        return;
    if (mdlSystem::IsNoPerm(d->msgID, shell::RecordOperation::Execute)) {
        MsgBox(Utf8("需要有商品资料执行权限才能执行此操作，管理员可以在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"),
               platform::ui::vbExclamation);
        return;
    }
    const bool unitOnly = strField == QLatin1String("Unit");
    const int ask = platform::ui::vbQuestion | platform::ui::vbOKCancel;
    if (unitOnly) {
        if (MsgBox(Utf8("执行此同步操作将会把当前选定的商品出入库记录中的单位同步为同一种类型的单位，如果有的商品涉及多单位出库，切勿执行此操作！\r"
                        "执行此操作将可以避免汇总时候出现同一个编码出现多个汇总的情况，确定执行此操作吗?"),
                   ask) != platform::ui::vbOK)
            return;
        if (MsgBox(Utf8("因为执行此操作将是不可逆转的操作，涉及多单位出入库记录的将被同步成一个单位！请认真考虑是否执行此操作，确认要同步点击确定执行此操作，如果还没想好请先取消！"),
                   ask, Utf8("再次确认是否同步单位")) != platform::ui::vbOK)
            return;
    } else if (MsgBox(Utf8("执行此同步操作将会把当前选定的商品出入库记录中的名称、型号规格等内容同步为当前商品的名称、型号规格！\r"
                           "执行此操作将可以避免汇总时候出现同一个编码出现多个汇总的情况，确定执行此操作吗?"),
                      ask) != platform::ui::vbOK) {
        return;
    }
    platform::ui::WaitCursor wait;
    std::vector<const clsMtl*> items;
    const std::vector<clsMtlPtr> selected = SelectedGoods();
    for (const clsMtlPtr& item : selected)
        items.push_back(item.get());
    // The bill lines live in the account set, whichever database the window shows.
    platform::db::DbGate11* lines = core::gDbAdo.get();
    if (!lines || !SyncLineTexts(*lines, items, unitOnly)) {
        MsgBox(Utf8("同步失败!"), platform::ui::vbExclamation);
        return;
    }
    MsgBox(Utf8("同步完成!"), platform::ui::vbExclamation);
}

bool frmGoods::UpdateMtl(const clsMtl& cMtl) { return d->db && goods::UpdateMtl(*d->db, cMtl); }

void frmGoods::ProcFindSame(const QString& strField) {
    if (!IsPlainColumn(strField) || !d->db)
        return;
    const QString sql = QStringLiteral("select * from %1 where %2 in (select %2 from %1 group by %2 having count(*)>1)")
                            .arg(d->view, strField);
    mdlMtl::LoadMtlRsToGrid(*d->grdPage, d->db, sql);
}
