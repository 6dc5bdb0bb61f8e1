// The goods window's commands: the top toolbar, the pop-up menus and their
// dispatcher, deleting goods, a goods item handed to the catalogue, and the
// hand-back of chosen goods to the window that opened the picker.
#include "GoodsMaster.h"
#include "GoodsProps.h"
#include "GoodsState.h"
#include "frmGoods.h"

#include "bills/mdlMtl.h"
#include "controls/GroupTreeEdit.h"
#include "controls/GroupTreeMoves.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/mdlIndex.h"
#include "core/RunGlobals.h"
#include "exchange/export/GridExport.h"
#include "grid/GridRowOperations.h"
#include "grid/GridShortCodes.h"
#include "core/Connections.h"
#include "grid/GridTableRows.h"
#include "grid/mdlGridExBatchEdit.h"
#include "grid/mdlGridExOrder.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "records/RecordForms.h"
#include "records/RecordReCode.h"
#include "accounts/UserManagementCommands.h"
#include "security/UserPermissions.h"
#include "windows/DesignerRequests.h"
#include "windows/ListPickReceiver.h"
#include "windows/WindowRegistry.h"

#include <QCursor>
#include <QMenu>
#include <QTabWidget>
#include <QVariantMap>

using namespace goods;
using platform::grid::GridControl;
using platform::ui::MsgBox;

namespace {

using shell::Command;
using shell::RecordOperation;

constexpr long Of(GoodsCommand command) { return static_cast<long>(command); }

// A goods item as a record window takes it: its fields by name.
QVariantMap FieldsOf(const clsMtl& mtl) {
    return {{QStringLiteral("ID"), qlonglong(mtl.ID)},          {QStringLiteral("Code"), mtl.Code},
            {QStringLiteral("Name"), mtl.name},                 {QStringLiteral("XHType"), mtl.XHType},
            {QStringLiteral("Unit"), mtl.Unit},                 {QStringLiteral("BarCode"), mtl.BarCode},
            {QStringLiteral("CodeEx"), mtl.CodeEx},             {QStringLiteral("PinPai"), mtl.PinPai},
            {QStringLiteral("Color"), mtl.Color},               {QStringLiteral("BuyPrice"), mtl.BuyPrice},
            {QStringLiteral("SalePrice"), mtl.SalePrice},       {QStringLiteral("CostPrice"), mtl.CostPrice},
            {QStringLiteral("Price"), mtl.SalePrice},           {QStringLiteral("Amount"), mtl.Amount()},
            {QStringLiteral("GroupID"), qlonglong(mtl.GroupID)}, {QStringLiteral("Remark"), mtl.Remark}};
}

// The column designer over one of the window's grids, which it lays out again
// after Apply. A window shown modal cannot be left for a modeless designer,
// so over one the designer is modal too.
void OpenColumnDesigner(QDialog& window, GridControl* grid, long gridType, long sortSettings, long msgID) {
    const bool modal = window.isModal();
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::Designer, Utf8("显示隐藏列"),
        {{QStringLiteral("SetMsgID"), {qlonglong(msgID)}},
         {QStringLiteral("Init"), {grid ? grid->objectName() : QString(), qlonglong(gridType), qlonglong(sortSettings), QVariant()}}},
        modal ? shell::WindowShow::Modal : shell::WindowShow::Modeless);
    if (modal)
        request.owner = &window;
    request.receiver = shell::ColumnDesignerGrids{grid, nullptr};
    shell::OpenWindow(request);
}

// The grid type a property tab's grid shows: the stock tab shows batches
// while the batch view is on.
long PropGridType(const GoodsState& state) {
    switch (state.curTab) {
    case kPriceTab: return kPriceGridType;
    case kBomTab: return kBomGridType;
    default: return state.showPiHao ? kBatchGridType : kStockGridType;
    }
}

// Adds the goods item as a new row of a table that is not the account set's
// goods master (a goods library): every column they share, by name. The
// item takes the new key.
bool StoreInOwnTable(platform::db::DbGate11& db, const QString& table, clsMtl& item) {
    const auto id = mdlIndex::InsertWithNewID(&db, table, QString(), [&](int newID) {
        const platform::db::RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From %1 Where 1=0").arg(table));
        if (!rs)
            return false;
        clsMtl stored = item;
        stored.ID = newID;
        rs->AddNew();
        stored.Serial(false, rs.get());
        rs->Update();
        return true;
    });
    if (!id)
        return false;
    item.ID = *id;
    return true;
}

} // namespace

void frmGoods::tbrTop_ButtonClick(const QString& key) {
    const QString k = key.toLower();
    try {
        if (k == QLatin1String("add") || k == QLatin1String("addsame")) {
            if (mdlSystem::IsNoPermMsg(d->msgID, RecordOperation::Add))
                return;
            if (k == QLatin1String("addsame") && d->grdPage->Row() < d->grdPage->FixedRows())
                return;
            mdlDoc::RecordRequest request;
            request.operation = k == QLatin1String("add") ? 2 : 8;
            request.parentID = d->curGroupIndex < 0 ? 0 : d->curGroupIndex;
            request.grid = d->grdPage;
            request.gridType = kGoodsGridType;
            request.table = d->table;
            request.groupTable = d->groupTable;
            request.db = d->db;
            // The new row goes in after the current one: every row below
            // it moves down a number.
            if (mdlDoc::ObjectAddEdit(request, this) == 1)
                mdlGridEx::RefreshGridRowNo(*d->grdPage);
        } else if (k == QLatin1String("edit")) {
            ProcCommand(GoodsCommand::EditGoods);
        } else if (k == QLatin1String("delete")) {
            ProcDelMtlInfo();
        } else if (k == QLatin1String("import")) {
            // Spreadsheet rows become goods of the current group; the grid
            // then shows the catalogue again with them. The import writes
            // the account set, where a library's group means nothing.
            if (RefusedOnLibrary(Utf8("导入商品资料")))
                return;
            shell::WindowRequest request = shell::MakeWindowRequest(
                shell::WindowKind::ImportExport, Utf8("商品资料导入"),
                {{QStringLiteral("ProcImport"),
                  {qlonglong(d->curGroupIndex < 0 ? 0 : d->curGroupIndex), qlonglong(kGoodsGridType), d->groupTable,
                   d->table, Utf8("商品资料")}}},
                shell::WindowShow::Modal);
            request.owner = this;
            if (shell::OpenWindow(request))
                LoadMainRSToGrid(QString());
        } else if (k == QLatin1String("export")) {
            mdlIO::ProcExportExcel(this, *d->grdPage);
        } else if (k == QLatin1String("top") || k == QLatin1String("bottom") || k == QLatin1String("up") ||
                   k == QLatin1String("down")) {
            if (d->db)
                mdlGridEx::GridGotoPos(*d->grdPage, k, *d->db, d->table);
        } else if (k == QLatin1String("set")) {
            if (!mdlSystem::IsAdministratorMsg())
                return;
            // The drop-down lists of the window's data, beside this window. A
            // library's lists are edited over the window, so that the editor
            // cannot outlive the library's connection.
            const bool library = d->db && d->db != core::gDbAdo.get();
            const QVariant database = library ? QVariant::fromValue(d->db) : QVariant(shell::AccountSetDatabaseArg());
            shell::WindowRequest request = shell::MakeWindowRequest(
                shell::WindowKind::Dictionary, Utf8("下拉设置"),
                {{QStringLiteral("Init"), {QString(), database, QStringLiteral("Pub_TypeDetail"), true}}},
                library ? shell::WindowShow::Modal : shell::WindowShow::Modeless,
                library ? shell::WindowInstance::New : shell::WindowInstance::Shared);
            if (library)
                request.owner = this;
            shell::OpenWindow(request);
        } else if (k == QLatin1String("recode")) {
            if (!RefusedOnLibrary(Utf8("重新编码")) && !mdlSystem::IsNoPermMsg(d->msgID, RecordOperation::Execute))
                mdlDoc::ObjectReCode(*d->grdPage, d->table);
        } else if (k == QLatin1String("find")) {
            LoadMainRSToGrid(GetSqlContent());
        } else if (k == QLatin1String("advsql")) {
            ProcAdvSearch();
        } else if (k == QLatin1String("insert")) {
            ProcInsertMtl();
        } else if (k == QLatin1String("replace")) {
            ProcReplaceMtl();
        } else if (k == QLatin1String("exit")) {
            close();
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"), k);
    }
}

std::vector<frmGoods::MenuItem> frmGoods::PopupMenuItems(long iType) const {
    switch (iType) {
    case 0:
        return {{Of(GoodsCommand::AddGoods), Utf8("增加货品")},
                {Of(GoodsCommand::EditGoods), Utf8("修改货品")},
                {Of(GoodsCommand::DeleteGoods), Utf8("删除货品")},
                {Of(GoodsCommand::BatchChange), Utf8("批量修改"), true},
                {Of(GoodsCommand::GridColumns), Utf8("显示隐藏列"), true},
                {Id(Command::SortSettings), Utf8("自定义排列顺序")},
                {Id(Command::MakePinyinCodes), Utf8("生成拼音码"), true},
                {Of(GoodsCommand::FindSameCode), Utf8("查找编码相同"), true},
                {Of(GoodsCommand::FindSameName), Utf8("查找名称相同"), true},
                {Of(GoodsCommand::SyncNames), Utf8("同步名称型号规格"), true},
                {Of(GoodsCommand::SyncUnits), Utf8("同步单位")},
                {Of(GoodsCommand::RenumberInOrder), Utf8("按照当前排序生产新序号"), true}};
    case 1:
        return {{Id(Command::AddGroup), Utf8("增加分组")},
                {Id(Command::AddSubGroup), Utf8("增加子分组")},
                {Id(Command::RenameGroup), Utf8("修改分组名称")},
                {Id(Command::DeleteGroup), Utf8("删除分组")},
                {Id(Command::MoveGroupUp), Utf8("上移"), true},
                {Id(Command::MoveGroupDown), Utf8("下移")},
                {Id(Command::GroupRights), Utf8("查看权限设置"), true},
                {Of(GoodsCommand::ShowCodes), Utf8("显示编码"), true},
                {Of(GoodsCommand::ShowAll), Utf8("显示所有"), true}};
    case 2:
        return {{Of(GoodsCommand::InsertGoods), Utf8("插入商品")},
                {Of(GoodsCommand::ReplaceGoods), Utf8("替换商品")},
                {Of(GoodsCommand::GridColumns), Utf8("显示隐藏列"), true}};
    case 3:
        return {{Id(Command::PropAdd), Utf8("增加价格")},
                {Id(Command::PropDelete), Utf8("删除")},
                {Id(Command::PropColumns), Utf8("显示隐藏列")},
                {Id(Command::PropEdit), Utf8("设置为当前缺省价格")}};
    case 4:
        return {{Id(Command::PropAdd), Utf8("增加")},
                {Id(Command::PropDelete), Utf8("删除")},
                {Id(Command::PropColumns), Utf8("显示隐藏列")},
                {Of(GoodsCommand::SortBomByCode), Utf8("按编码重新排序"), true}};
    case 5:
        // The cost recount is on no menu of its own; it belongs beside the stock recount.
        return {{Of(GoodsCommand::RecountStock), Utf8("重算并刷新库存")},
                {Id(Command::PropColumns), Utf8("显示隐藏列")}};
    default:
        return {};
    }
}

void frmGoods::ShowPopupMenu(long iType) {
    try {
        QMenu menu(this);
        for (const MenuItem& item : PopupMenuItems(iType)) {
            if (item.group && !menu.isEmpty())
                menu.addSeparator();
            QAction* action = menu.addAction(item.caption);
            action->setData(qlonglong(item.id));
            if ((item.id == Of(GoodsCommand::ShowCodes) && d->showCode) || (item.id == Of(GoodsCommand::ShowAll) && d->expandAll)) {
                action->setCheckable(true);
                action->setChecked(true);
            }
        }
        if (QAction* picked = menu.exec(QCursor::pos()))
            ProcCommand(long(picked->data().toLongLong()));
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ShowPopupMenu"));
    }
}

void frmGoods::ProcCommand(long id) {
    platform::tree::TreeView& tree = *d->treeGroup;
    try {
        switch (id) {
        case Of(GoodsCommand::AddGoods): tbrTop_ButtonClick(QStringLiteral("add")); break;
        case Of(GoodsCommand::EditGoods): ProcEditMtl(); break;
        case Of(GoodsCommand::DeleteGoods): ProcDelMtlInfo(); break;
        case Of(GoodsCommand::BatchChange):
            if (!RefusedOnLibrary(Utf8("批量修改")) && !mdlSystem::IsNoPermMsg(d->msgID, RecordOperation::Edit))
                mdlGridEx::GridBatchEdit(*d->grdPage, d->table, d->groupTable);
            break;
        case Of(GoodsCommand::GridColumns):
            if (mdlSystem::IsNoPerm(kGoodsAuditCommand, RecordOperation::Audit)) {
                MsgBox(Utf8("必须有商品审核权限才能设置显示隐藏列等操作,请联系管理员开通此权限!"), platform::ui::vbExclamation);
                break;
            }
            OpenColumnDesigner(*this, d->grdPage, kGoodsGridType, 0, d->msgID);
            break;
        case Id(Command::SortSettings): OpenColumnDesigner(*this, d->grdPage, kGoodsGridType, 1, d->msgID); break;
        case Id(Command::PropColumns): OpenColumnDesigner(*this, d->grdProp[d->curTab], PropGridType(*d), 0, d->msgID); break;
        case Of(GoodsCommand::InsertGoods): ProcInsertMtl(); break;
        case Of(GoodsCommand::ReplaceGoods): ProcReplaceMtl(); break;
        // The root 全部商品 stands for the top of the group table.
        case Id(Command::AddGroup): mdlIndex::IndexAdd(tree, d->db, 0, mdlIndex::ZeroNode::TopLevel); break;
        case Id(Command::AddSubGroup): mdlIndex::IndexAddEx(tree, d->db, 1, mdlIndex::ZeroNode::TopLevel); break;
        case Id(Command::RenameGroup): mdlIndex::IndexReName(tree, d->db, QString()); break;
        case Id(Command::DeleteGroup): mdlIndex::IndexDel(tree, d->db, d->table, true, false); break;
        case Id(Command::MoveGroupUp): mdlIndex::IndexMoveUpDown(tree, d->db, 0); break;
        case Id(Command::MoveGroupDown): mdlIndex::IndexMoveUpDown(tree, d->db, 1); break;
        case Id(Command::GroupRights):
            if (!mdlSystem::IsNoPermMsg(Command::UserSettings, RecordOperation::Browse) &&
                !mdlSystem::IsNoPermMsg(Command::UserRights, RecordOperation::Browse))
                security::ShowGroupPermissionEditor(d->groupTable, this);
            break;
        case Id(Command::PropAdd):
            if (d->propMtl && d->db && !mdlSystem::IsNoPermMsg(d->msgID, RecordOperation::Edit)) {
                if (AddPrice(*d->db, d->propMtl->Code))
                    LoadProp(kPriceTab, d->propMtl);
                else
                    MsgBox(Utf8("增加价格失败！"), platform::ui::vbExclamation);
            }
            break;
        case Id(Command::PropDelete):
            if (d->curTab == kPriceTab)
                mdlGridEx::GridDelFromDB(*d->grdProp[kPriceTab], d->db, QStringLiteral("Pub_CJPrice"), false, false, 0);
            else if (d->curTab == kBomTab)
                ProcAddDelMtl(RecordOperation::Delete);
            break;
        case Id(Command::PropEdit): ProcSetDftPrice(); break;
        case Id(Command::MakePinyinCodes):
            // The short codes are written to the account set's goods: an
            // open goods library would have its rows matched by another
            // file's IDs.
            if (RefusedOnLibrary(Utf8("生成拼音码")))
                break;
            if (!mdlSystem::IsNoPermMsg(d->msgID, RecordOperation::Edit)) {
                grid::ShortCodeGridOf codes(*d->grdPage);
                mdlSystem::UpdateGridSName(codes, d->table);
            }
            break;
        case Of(GoodsCommand::FindSameCode): ProcFindSame(QStringLiteral("Code")); break;
        case Of(GoodsCommand::FindSameName): ProcFindSame(QStringLiteral("Name")); break;
        case Of(GoodsCommand::RecountStock): ProcRecalcStock(); break;
        case Of(GoodsCommand::SyncNames): UpdateMtlIO(QString()); break;
        case Of(GoodsCommand::SyncUnits): UpdateMtlIO(QStringLiteral("Unit")); break;
        case Of(GoodsCommand::ShowCodes): d->showCode = !d->showCode; break;
        case Of(GoodsCommand::ShowAll): d->expandAll = !d->expandAll; break;
        case Of(GoodsCommand::CalcCostPrice): ProcCalcCostPrice(); break;
        case Of(GoodsCommand::SortBomByCode):
            if (mdlGridEx::UpdateOrderByField(d->grdProp[kBomTab], QStringLiteral("SC_BOM"), QStringLiteral("Code"))
                    .toBool())
                LoadProp(d->curTab, d->propMtl);
            break;
        case Of(GoodsCommand::RenumberInOrder): {
            long first = d->grdPage->FixedRows();
            long last = d->grdPage->Rows() - 1;
            QString table = d->table;
            if (d->db)
                mdlGridEx::RefreshOrderNo(*d->grdPage, first, last, true, *d->db, table);
            break;
        }
        default: break;
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcCommand"), QString::number(id));
    }
}

// Deletes the selected goods and their pictures, all or none; rows without an
// ID are refused rather than taking every unnumbered row with them, and the
// grid loses the rows only once the database has.
void frmGoods::ProcDelMtlInfo() {
    if (mdlSystem::IsNoPermMsg(d->msgID, RecordOperation::Delete) || !d->db)
        return;
    GridControl& grid = *d->grdPage;
    try {
        QString prompt;
        QList<int> rows;
        if (!mdlGridEx::ShowDelMsg(grid, prompt, 0, rows) || rows.isEmpty())
            return;
        const int idCol = grid.ColIndex(QStringLiteral("ID"));
        QVariantList ids;
        for (int row : rows) {
            const long id = idCol >= 0 ? long(core::LeadingNumber(grid.TextMatrix(row, idCol))) : 0;
            if (id <= 0) {
                MsgBox(Utf8("选中的商品中有未保存的行（没有ID），不能删除！"), platform::ui::vbExclamation);
                return;
            }
            ids << qlonglong(id);
        }
        if (!DeleteGoods(*d->db, ids)) {
            MsgBox(Utf8("删除失败，商品资料未变！"), platform::ui::vbExclamation);
            return;
        }
        std::sort(rows.begin(), rows.end(), std::greater<int>());
        for (int row : rows)
            grid.RemoveItem(row);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcDelMtlInfo"));
    }
}

// A goods item handed to the catalogue becomes a new goods row of the
// window's database (the library when one is open), refused when its code is
// there already. The account set's goods master is written by the shared
// goods-row store, so the catalogue and the bills keep one row format.
bool frmGoods::InsertMtl(clsMtl& cMtl) {
    if (!d->db)
        return false;
    try {
        const auto taken = IsGoodsCodeTaken(*d->db, cMtl.Code, 0);
        if (!taken)
            return false;
        if (*taken) {
            MsgBox(Utf8("编码") + cMtl.Code + Utf8("已经存在，请重新输入!"));
            return false;
        }
        const platform::tree::Node selected = d->treeGroup->SelectedItem();
        if (selected)
            cMtl.GroupName = selected.Text();
        if (cMtl.GroupID == 0)
            cMtl.GroupID = d->curGroupIndex < 0 ? 0 : d->curGroupIndex;
        platform::db::DbGate11& db = *d->db;
        if (d->db == core::gDbAdo.get() && d->table.compare(QLatin1String("Pub_CJB"), Qt::CaseInsensitive) == 0) {
            // The account set's goods master: the shared goods-row store
            // (new key to the item, every column its row format knows).
            clsMtl stored = cMtl;
            if (!mdlMtl::AddEditMtl(stored))
                return false;
            cMtl.ID = stored.ID;
        } else {
            // A goods library keeps its own table: every column the goods
            // item and the table share is stored, by name.
            if (!StoreInOwnTable(db, d->table, cMtl))
                return false;
        }
        const int row = mdlGridEx::GridInsertRow(d->grdPage, true);
        const bool shown = mdlMtl::UpdateMtlToGrid(*d->grdPage, std::make_shared<clsMtl>(cMtl), row, false);
        mdlGridEx::RefreshGridRowNo(*d->grdPage);
        return shown;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("InsertMtl"));
        return false;
    }
}

// False when a goods window building its bill of materials refused the item.
bool frmGoods::HandOver(const clsMtlPtr& mtl, bool toSetMtl) {
    if (!mtl)
        return false;
    if (d->goodsReceiver) {
        if (toSetMtl) {
            clsMtl copy = *mtl;
            d->goodsReceiver->SetMtl(copy);
        } else if (auto* goodsWindow = dynamic_cast<frmGoods*>(d->goodsReceiver)) {
            return goodsWindow->InsertMtlBom(*mtl);
        } else {
            d->goodsReceiver->InsertMtl(*mtl, true);
        }
    } else if (d->listReceiver) {
        if (toSetMtl)
            d->listReceiver->SetControlText(mtl->Code, mtl->name, mtl->ID);
        else
            d->listReceiver->InsertMtl(FieldsOf(*mtl));
    }
    return true;
}

void frmGoods::ProcInsertMtl() {
    try {
        // The first item refused ends the hand-over; the caller's rows are
        // then left as numbered.
        for (const clsMtlPtr& item : SelectedGoods())
            if (!HandOver(item, false)) {
                mdlFile::WriteErrorLog(this, QStringLiteral("ProcInsertMtl"), item->Code);
                return;
            }
        if (d->goodsReceiver)
            if (GridControl* lines = d->goodsReceiver->LinesToRenumber())
                mdlGridEx::RefreshGridRowNo(*lines);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcInsertMtl"));
    }
}

void frmGoods::ProcReplaceMtl() {
    try {
        // The item the first selected row holds; a row without one hands
        // nothing over.
        GridControl& grid = *d->grdPage;
        const clsMtlPtr item = grid.SelectedRows() > 0 ? mdlMtl::LineOfRow(grid, grid.SelectedRow(0)) : nullptr;
        if (!item)
            return;
        if (d->goodsReceiver && d->goodsReceiver->ReplacesLines()) {
            d->goodsReceiver->ReplaceMtl(*item);
            return;
        }
        // A window without line replacement (a list window, the input form)
        // keeps its rows: inserting instead would add where the user asked
        // to replace.
        if (!d->goodsReceiver && !d->listReceiver)
            return;
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcReplaceMtl"), item->Code,
                               Utf8("调用窗口不能替换商品"));
        MsgBox(Utf8("当前窗口不能替换商品，请用【插入商品】！"), platform::ui::vbExclamation);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcReplaceMtl"));
    }
}
