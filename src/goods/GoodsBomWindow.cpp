// The bill of materials of the current goods item on its tab: lines added,
// deleted and chosen (also through a second goods window as the picker),
// saved as a whole when no component leads back to the item, audited, and
// printed with the item.
#include "GoodsBom.h"
#include "GoodsMaster.h"
#include "GoodsState.h"
#include "frmGoods.h"

#include "bills/mdlMtl.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/RunGlobals.h"
#include "core/UserOptions.h"
#include "exchange/export/GridExport.h"
#include "grid/GridRowOperations.h"
#include "grid/mdlGridExOrder.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/WaitCursor.h"
#include "printing/CompanyInfoParms.h"
#include "security/UserPermissions.h"
#include "windows/MainWindowLookup.h"
#include "windows/WindowRegistry.h"
#include "startup/AccountSetParameters.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace goods;
using platform::grid::GridControl;
using platform::ui::MsgBox;

namespace {

// Copies the records from the recordset's current position to its end, each as a map from field
// name to value. The recordset is left at its end, so a second call on it would find nothing more.
// A null recordset gives an empty list, and of two fields with the same name the later one wins.
QVariantList RowsOf(const platform::db::RecordsetPtr& rs) {
    QVariantList rows;
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        QVariantMap row;
        for (int i = 0; i < rs->FieldCount(); ++i)
            row.insert(rs->FieldAt(i).name, rs->Value(i));
        rows << row;
    }
    return rows;
}

} // namespace

// Add puts in one row and Delete takes the selected ones; any other operation just renumbers the
// rows. A new line has no code yet, and SaveBOM passes over it for as long as that stays so.
void frmGoods::ProcAddDelMtl(shell::RecordOperation operation) {
    GridControl& grid = *d->grdProp[kBomTab];
    if (operation == shell::RecordOperation::Add) {
        const int row = mdlGridEx::GridInsertRow(&grid, true);
        auto line = std::make_shared<clsMtl>();
        line->SetAmount(1);
        // The row carries its line as an object, which SaveBOM and the code cell's button read
        // back through LineOfRow.
        grid.SetRowData(row, QVariant::fromValue(line));
    } else if (operation == shell::RecordOperation::Delete) {
        mdlGridEx::GridDelSelRows(grid, QString(), 0);
    }
    mdlGridEx::RefreshGridRowNo(grid);
}

// Opens another window of this same class with this one as its receiver. Its insert command comes
// back through HandOver to InsertMtlBom, once for each selected item, and its replace command to
// ReplaceMtl, which works on whatever row is current here at that moment.
void frmGoods::ProcSelMtlBom() {
    auto* picker = new frmGoods(window());
    picker->setWindowFlag(Qt::Window);
    // Each call makes a new picker; without this, closed ones would stay in memory until their
    // parent window goes.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    GridControl& grid = *d->grdProp[kBomTab];
    clsMtlPtr line = grid.Row() >= grid.FixedRows() ? mdlMtl::LineOfRow(grid, grid.Row()) : nullptr;
    picker->Init(1, objectName(), line);
    picker->SetReceiver(this);
    picker->Form_Load();
    picker->show();
    d->bomPicker = picker;
}

// Adds one chosen item as an unsaved line with a quantity of 1. False ends the picker's loop in
// ProcInsertMtl: with A, B and C selected and B already in the grid, A is added, B is reported and
// C is not tried, while A stays.
bool frmGoods::InsertMtlBom(const clsMtl& tMtl) {
    try {
        GridControl& grid = *d->grdProp[kBomTab];
        const int codeCol = grid.ColIndex(QStringLiteral("Code"));
        for (int row = grid.FixedRows(); codeCol >= 0 && row < grid.Rows(); ++row) {
            // Codes that differ only in case count as the same, so "ab1" is refused beside "AB1".
            if (grid.TextMatrix(row, codeCol).compare(tMtl.Code, Qt::CaseInsensitive) == 0) {
                MsgBox(Utf8("编码【") + tMtl.Code + Utf8("】 已经存在！请重新选择!"), platform::ui::vbExclamation);
                return false;
            }
        }
        // Just the item itself is refused here. A longer chain such as A->B->A needs the stored
        // bills of materials and is looked for in SaveBOM.
        if (d->cMtl && d->cMtl->Code == tMtl.Code) {
            MsgBox(Utf8("编码【") + tMtl.Code + Utf8("】 跟主编码相同，请重新选择!"), platform::ui::vbExclamation);
            return false;
        }
        // The changes below go to a clone, as the goods belong to the caller. The ID is cleared
        // because it is the key of the goods item, not of a line, and with IsSaved off the code
        // cell's button still accepts other goods for the row.
        clsMtlPtr line = tMtl.Clone();
        line->ID = 0;
        line->IsSaved = false;
        line->SetAmount(1);
        // The row is made only after both checks have passed, so a refused item leaves no blank
        // row behind.
        const int row = mdlGridEx::GridInsertRow(&grid, true);
        // Once with the derived cells worked out, then as the item holds them.
        mdlMtl::UpdateMtlToGrid(grid, line, row, true);
        return mdlMtl::UpdateMtlToGrid(grid, line, row, false);
    } catch (...) {
        // An exception is logged and counts as a refusal, so the picker stops there as well.
        mdlFile::WriteErrorLog(this, QStringLiteral("InsertMtlBom"));
        return false;
    }
}

// Goods handed in by a picker this window opened go into the bill of
// materials (the picker calls InsertMtlBom); a goods item another window
// hands in as a line becomes a goods item of the catalogue.
void frmGoods::SetMtl(clsMtl& tMtl) { InsertMtlBom(tMtl); }
void frmGoods::InsertMtl(const clsMtl& tMtl, bool) {
    // The catalogue's InsertMtl writes the new ID and the group into the item it is given. It
    // works on this copy, so the caller's item stays unchanged.
    clsMtl item = tMtl;
    InsertMtl(item);
}
void frmGoods::ReplaceMtl(const clsMtl& tMtl) {
    GridControl& grid = *d->grdProp[kBomTab];
    const int row = grid.Row();
    // With no line current, or a heading row, there is nothing to replace.
    if (row < grid.FixedRows() || row >= grid.Rows())
        return;
    clsMtlPtr line = tMtl.Clone();
    line->SetAmount(1);
    mdlMtl::UpdateMtlToGrid(grid, line, row, false);
}

// Gathers the lines from the grid, checks them for loops and then replaces the stored ones in one
// go. The parent is the item on the current row of the upper grid. When a check or the write
// refuses, the function returns before any line is marked as saved.
bool frmGoods::SaveBOM() {
    GridControl& grid = *d->grdProp[kBomTab];
    const clsMtlPtr parent = RowGoods(d->grdPage->Row());
    if (!parent || !d->db)
        return false;
    std::vector<clsMtlPtr> lines;
    QStringList codes;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        clsMtlPtr line = mdlMtl::LineOfRow(grid, row);
        if (!line) {
            line = std::make_shared<clsMtl>();
            mdlMtl::UpdateGridRowToMtl(grid, row, *line);
        }
        // SaveBomLines fails as a whole on a line without a code, so blank rows are dropped first.
        // Rows X, blank, Y are stored as X in place 1 and Y in place 2; a grid of blank rows alone
        // passes an empty list.
        if (line->Code.trimmed().isEmpty())
            continue;
        lines.push_back(line);
        codes << line->Code.trimmed();
    }
    if (d->db == core::gDbAdo.get()) {
        // The shared check walks the account set's stored lines and tells
        // the chains it found itself.
        if (!mdlMtl::IsValidBOM(grid, parent->Code))
            return false;
    } else {
        // A library's lines are in the library, which the shared check does
        // not read; the chain is told the same way.
        const QString loop = FindBomLoop(*d->db, parent->Code, codes);
        // The text is also filled when a look-up failed, so a bill of materials that could not be
        // checked is not saved.
        if (!loop.isEmpty()) {
            MsgBox(QStringLiteral("\r") + loop + Utf8("该物料清单存在循环引用问题！"), platform::ui::vbExclamation);
            return false;
        }
    }
    platform::ui::WaitCursor wait;
    if (!SaveBomLines(*d->db, parent->Code, lines)) {
        MsgBox(Utf8("物料清单保存失败！"), platform::ui::vbExclamation);
        return false;
    }
    // Marked only after the write succeeded, as the code cell's button no longer changes the goods
    // of a saved line.
    for (const clsMtlPtr& line : lines)
        line->IsSaved = true;
    // The first save stamps the user and the date; an item that already names its maker keeps
    // both. The stamp is tried on a copy, and the item and the text boxes follow only if it was
    // written. A failed stamp does not turn the result to false, because the lines are stored by
    // then.
    if (parent->BillMan.isEmpty()) {
        clsMtl stamped = *parent;
        stamped.BillMan = core::gUserName;
        stamped.BillDate = QDate::currentDate().toString(Qt::ISODate);
        if (UpdateMtl(stamped)) {
            parent->BillMan = stamped.BillMan;
            parent->BillDate = stamped.BillDate;
            d->txtBillMan->setText(parent->BillMan);
            d->txtBillDate->setText(parent->BillDate);
        }
    }
    return true;
}

// The audit is written first and kept only when written: a refused write
// leaves the item as it was, so a later save cannot store it by the way.
void frmGoods::ProcAudit(long flag) {
    if (mdlSystem::IsNoPermMsg(d->msgID, shell::RecordOperation::Audit))
        return;
    clsMtlPtr goods = d->cMtl;
    if (!goods)
        return;
    // A flag of 1 audits and any other value takes the audit off; the value itself is stored as
    // CheckFlag. The toolbar passes 1 or 0, the opposite of the item's present state.
    if (flag == 1 && goods->CheckFlag == 1) {
        MsgBox(Utf8("已经审核不能再审核！"), platform::ui::vbExclamation);
        return;
    }
    // An ID of 0 means the item has no row in the database yet that could take the audit.
    if (goods->ID == 0) {
        MsgBox(Utf8("还未选择单据！请选择单据！或先保存当前单据！"), platform::ui::vbExclamation);
        return;
    }
    clsMtl changed = *goods;
    if (flag == 1) {
        changed.AuthDate = QDate::currentDate().toString(Qt::ISODate);
        changed.AuthMan = core::gUserName;
    } else {
        // With this setting at 1, only the user who audited may undo it: if A audited, B gets a
        // message naming A and nothing changes.
        if (startup::gAuditSame == 1 && core::gUserName != goods->AuthMan) {
            MsgBox(Utf8("系统设置了单据审核和反审核必须是同一个人！该单据被[") + goods->AuthMan +
                       Utf8("]审核，请联系[") + goods->AuthMan + Utf8("反审]"),
                   platform::ui::vbInformation);
            return;
        }
        changed.AuthDate.clear();
        changed.AuthMan.clear();
    }
    changed.CheckFlag = flag;
    if (!UpdateMtl(changed)) {
        MsgBox(Utf8("无法完成此操作"), platform::ui::vbExclamation);
        return;
    }
    // These go into the same object that d->cMtl points to, so the next toolbar click reads the
    // new state.
    goods->CheckFlag = changed.CheckFlag;
    goods->AuthDate = changed.AuthDate;
    goods->AuthMan = changed.AuthMan;
    ShowAuditState();
    MsgBox(flag == 1 ? Utf8("单据审核成功！") : Utf8("单据反审核成功！"), platform::ui::vbInformation);
}

// The row commands work on the bill of materials whichever tab is in front, while Export takes the
// grid of the visible tab. A key not listed does nothing.
void frmGoods::tbrProp_ButtonClick(const QString& key) {
    GridControl& grid = *d->grdProp[kBomTab];
    const bool audited = d->cMtl && d->cMtl->CheckFlag == 1;
    if (key == QLatin1String("Add")) {
        if (audited)
            MsgBox(Utf8("已经审核不能再增加"));
        else
            ProcAddDelMtl(shell::RecordOperation::Add);
    } else if (key == QLatin1String("Delete")) {
        if (audited)
            MsgBox(Utf8("已经审核不能再删除"));
        else
            ProcAddDelMtl(shell::RecordOperation::Delete);
    } else if (key == QLatin1String("Top") || key == QLatin1String("First")) {
        // SaveBOM reads the rows from top to bottom, so a line's position in the grid becomes its
        // stored place.
        mdlGridEx::GridMoveRow(grid, QStringLiteral("first"));
    } else if (key == QLatin1String("Up")) {
        mdlGridEx::GridMoveRow(grid, QStringLiteral("pre"));
    } else if (key == QLatin1String("Down")) {
        mdlGridEx::GridMoveRow(grid, QStringLiteral("next"));
    } else if (key == QLatin1String("Bottom") || key == QLatin1String("Last")) {
        mdlGridEx::GridMoveRow(grid, QStringLiteral("bottom"));
    } else if (key == QLatin1String("Save")) {
        // Without a chosen item SaveBOM would return false with no message, so the user is told
        // here.
        if (d->grdPage->Row() < d->grdPage->FixedRows()) {
            MsgBox(Utf8("表格上方还未选择货品！"), platform::ui::vbExclamation);
            return;
        }
        if (SaveBOM())
            MsgBox(Utf8("已经成功保存！"), platform::ui::vbExclamation);
    } else if (key == QLatin1String("Audit")) {
        if (d->cMtl)
            ProcAudit(audited ? 0 : 1);
    } else if (key == QLatin1String("PrintPreview")) {
        ProcPrintPreview(0);
    } else if (key == QLatin1String("Export") || key == QLatin1String("Excel")) {
        const int tab = d->TabProp->currentIndex();
        // The index is -1 when the tab widget has no page, and a page need not have a grid of its
        // own.
        if (tab >= 0 && tab < int(d->grdProp.size()))
            mdlIO::ProcExport(this, *d->grdProp[size_t(tab)], d->TabProp->tabText(tab));
    } else if (key == QLatin1String("Import")) {
        // Lines read from a spreadsheet join the bill of materials' grid,
        // to be stored with its Save.
        shell::WindowRequest request = shell::MakeWindowRequest(
            shell::WindowKind::ImportExport, Utf8("导入"),
            {{QStringLiteral("GridImportMtl"),
              {QVariant::fromValue<QObject*>(&grid), qlonglong(kBomGridType), QString(), qlonglong(-1)}}});
        request.owner = shell::MainWindowWidget();
        shell::OpenWindow(request);
    }
}

// The print button's menu opens the goods print's template in the designer.
void frmGoods::tbrProp_ButtonMenuClick(const QString& key) {
    const QString k = key.toLower();
    if (k == QLatin1String("printset") || k == QLatin1String("rptdesign"))
        ProcPrintPreview(1);
}

// The goods item with its bill of materials through the preview window and
// the template of the warehouse folder.
void frmGoods::ProcPrintPreview(long mode) {
    try {
        if (mdlSystem::IsNoPermMsg(d->msgID, shell::RecordOperation::Print) || !d->db)
            return;
        QVariantMap parms;
        printing::AddCompanyInfoParms(parms, *d->db);
        // The caption also names the template file: with none set, the path ends in
        // 仓库管理/物料结构清单.tab below the report folder.
        const QString caption = d->printCaption.isEmpty() ? Utf8("物料结构清单") : d->printCaption;
        const QString path = QDir(core::gDftPathRpt).filePath(Utf8("仓库管理/") + caption + QStringLiteral(".tab"));
        if (!QFile::exists(path)) {
            MsgBox(Utf8("报表文件[") + path + Utf8("]不存在，请在样式设计中选择相应的报表文件！"),
                   platform::ui::vbExclamation);
            return;
        }
        const clsMtlPtr goods = RowGoods(d->grdPage->Row());
        platform::db::RecordsetPtr main =
            d->db->OpenRsParams(QStringLiteral("Select * From v_Pub_CJB Where ID=?"), {qlonglong(goods ? goods->ID : 0)});
        // With the bill of materials in front, the detail rows are its stored lines, so changes in
        // the grid not yet saved are not printed. On another tab, or when that query gives no
        // recordset, the item's own record serves as the detail.
        platform::db::RecordsetPtr sub;
        if (goods && d->curTab == kBomTab)
            sub = d->db->OpenRsParams(QStringLiteral("Select * From SC_BOM Where ParentCode=? Order By OrderNo"),
                                      {goods->Code});
        if (!sub)
            sub = d->db->OpenRsParams(QStringLiteral("Select * From v_Pub_CJB Where ID=?"),
                                      {qlonglong(goods ? goods->ID : 0)});
        shell::WindowRequest request;
        request.kind = shell::WindowKind::PrintPreview;
        request.function = Utf8("打印预览");
        // The rows are handed over as plain values, so the preview does not read from the
        // recordsets. Mode 0 is the preview and mode 1, from the button's menu, the template
        // designer.
        request.setUp = {{QStringLiteral("Init"), {qlonglong(mode), path, RowsOf(main), RowsOf(sub)}}};
        if (mode == 0)
            request.setUp.push_back({QStringLiteral("SetDirectToPrint"), {qlonglong(0)}});
        request.setUp.push_back({QStringLiteral("SetParms"), {parms, QString(), QVariant()}});
        request.instance = shell::WindowInstance::New;
        request.show = shell::WindowShow::Modal;
        request.owner = this;
        shell::OpenWindow(request);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcPrintPreview"));
    }
}
