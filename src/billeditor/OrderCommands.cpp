// The editor's commands by id: one table serves the pop-up menus of the
// grids and the keys. Toolbar commands of the table reach the toolbar's own
// handler by their button key, so a key and its button do the same thing.
#include "BillCommands.h"
#include "LineRules.h"
#include "OrderState.h"

#include "bills/BillText.h"
#include "bills/mdlMtl.h"
#include "bills/posting/BillTraits.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "core/Edition.h"
#include "core/ErrorLog.h"
#include "grid/GridRowOperations.h"
#include "grid/mdlGridExBatchEdit.h"
#include "grid/mdlGridExOrder.h"
#include "grid/mdlGridExTotals.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "reports/analyses/StockAnalyses.h"
#include "windows/DesignerRequests.h"
#include "windows/CommandIds.h"
#include "windows/WindowRegistry.h"

#include <QCursor>
#include <QKeySequence>
#include <QMenu>
#include <QApplication>
#include <QKeyEvent>

using platform::grid::GridControl;

namespace {

using billeditor::BillCommand;
using billeditor::Id;
using shell::Command;
using shell::RecordOperation;

// Runs the editor's commands from one table, whether they come from a key or from a grid's pop-up
// menu. A key reaches TakeCommandKey, which asks KeyCommand for the id; a right click chooses a
// menu kind, builds its entries and takes the id from the chosen one. Both paths end in
// CmdBars_Execute, where hotel mode may take the command before the table is searched. The
// handlers further down work on the state in d, and those that change lines bring the totals up to
// date afterwards.
struct OrderCommandRow {
    BillCommand id;
    // Keys bound to the command, ";" between them; null for none.
    const char* keys;
    // A plain function pointer, so the table's lambdas cannot capture anything; all they need must
    // be reachable through the bill passed in.
    void (*run)(dlgOrder& bill);
};

// One row per command id; a new command is one more row.
const OrderCommandRow kOrderCommands[] = {
    {BillCommand::Ok, "F5;F7;F8", [](dlgOrder& b) { b.tbrTop_ButtonClick(QStringLiteral("OK")); }},
    {BillCommand::CheckOut, nullptr, [](dlgOrder& b) { b.tbrTop_ButtonClick(QStringLiteral("OK")); }},
    {BillCommand::Save, "F9",
     [](dlgOrder& b) {
         // mRet changes only after a successful save, so a refused one leaves the earlier result
         // standing.
         if (b.ProcSaveOrder(false))
             b.mRet = 1;
     }},
    {BillCommand::PrintAfterSave, "F10", [](dlgOrder& b) { b.PrintAfterSaveQuestion(); }},
    {BillCommand::GiftLine, nullptr, [](dlgOrder& b) { b.ProcXFGift(); }},
    {BillCommand::FocusCode, "F3", [](dlgOrder& b) { b.SetInputFocus(5); }},
    {BillCommand::FocusQuantity, "F4", [](dlgOrder& b) { b.SetInputFocus(6); }},
    {BillCommand::Close, "Esc", [](dlgOrder& b) { b.close(); }},
    {BillCommand::PrintPreview, "Ctrl+P", [](dlgOrder& b) { b.ProcPrintPreview(0, 0, 0, 1); }},
    // 增加 of a settlement grid adds a settlement line (the front desk's
    // consumption return has no goods line here to return).
    {BillCommand::AddSettlementLine, nullptr, [](dlgOrder& b) { b.LineAddDelete(RecordOperation::Add, true); }},
    {BillCommand::DeleteSettlementLine, nullptr, [](dlgOrder& b) { b.LineAddDelete(RecordOperation::Delete, true); }},
    {BillCommand::FindRelatedBill, nullptr, [](dlgOrder& b) { b.ProcRelOrder(0); }},
    {BillCommand::ExpandBom, nullptr,
     [](dlgOrder& b) {
         // The totals are taken after the expansion because they must cover the lines as it leaves
         // them.
         mdlMtl::ExpandGridBOM(b.grdPage());
         b.CalcOrderMtlPrice();
     }},
    {BillCommand::MakeUniqueCodes, nullptr, [](dlgOrder& b) { b.ProcAutoPiHao(); }},
    {BillCommand::Discount, nullptr, [](dlgOrder& b) { b.ProcBacthEdit(QStringLiteral("Agio")); }},
    {BillCommand::MoveLineUp, nullptr, [](dlgOrder& b) { mdlGridEx::GridMoveRow(b.grdPage(), QStringLiteral("pre")); }},
    {BillCommand::MoveLineDown, nullptr, [](dlgOrder& b) { mdlGridEx::GridMoveRow(b.grdPage(), QStringLiteral("next")); }},
    {BillCommand::AutoCount, nullptr, [](dlgOrder& b) { b.ProcStockCommand(Id(BillCommand::AutoCount)); }},
    {BillCommand::CountCurrentStock, nullptr, [](dlgOrder& b) { b.ProcStockCommand(Id(BillCommand::CountCurrentStock)); }},
    {BillCommand::ShowGoodsPicture, nullptr, [](dlgOrder& b) { b.ProcSeeImg(0); }},
    {BillCommand::ShowAllGoodsPictures, nullptr, [](dlgOrder& b) { b.ProcSeeImg(1); }},
    {BillCommand::SortByCode, nullptr,
     [](dlgOrder& b) {
         // A bill kind without a line table has nothing to reorder. The lines are loaded again
         // only when the reordering reports success; otherwise the grid stays as it is.
         const QString table = mdlJxc::TraitsOf(static_cast<int>(b.OrderType())).lineTable;
         if (!table.isEmpty() && mdlGridEx::UpdateOrderByField(&b.grdPage(), table, QStringLiteral("CLCode")).toBool())
             b.LoadProp();
     }},
    // 停止计时 or, on a stopped line, 重新计时.
    {BillCommand::ToggleTiming, nullptr,
     [](dlgOrder& b) {
         // The argument is the state wanted, not the present one: a line with StopJS 1 passes 0.
         // Any other line, and no line at all, passes 1.
         const clsMtlPtr line = b.CurrentLine();
         b.ProcEditStopJS(line && line->StopJS == 1 ? 0 : 1);
     }},
    // The goods lines' menu also serves a voucher's lines, which carry no
    // goods: the bill's kind of lines chooses the command.
    {BillCommand::AddLine, nullptr, [](dlgOrder& b) { b.LineAddDelete(RecordOperation::Add, b.PropType() != 1); }},
    {BillCommand::BatchChangeLines, nullptr,
     [](dlgOrder& b) {
         // The callback first copies the cells into the line object and then brings the rest of
         // the row up to date. In the reverse order the row would be worked out from the line's
         // old values.
         mdlGridEx::GridBatchEditMtl(b.grdPage(), b.LineGridType(), [&b](GridControl& grid, int row) {
             if (const clsMtlPtr line = mdlMtl::LineOfRow(grid, row)) {
                 mdlMtl::UpdateGridRowToMtl(grid, row, *line);
                 mdlMtl::UpdateTailGridByRow(grid, row);
             }
             b.CalcOrderMtlPrice();
         });
     }},
    {BillCommand::DeleteLine, nullptr, [](dlgOrder& b) { b.LineAddDelete(RecordOperation::Delete, b.PropType() != 1); }},
    {BillCommand::EditApproval, nullptr, [](dlgOrder& b) { b.ProcAuth(RecordOperation::Edit); }},
    {BillCommand::DeleteDetailRows, nullptr, [](dlgOrder& b) { mdlGridEx::GridDelSelRows(b.DetailGrid(), QString(), 0); }},
    {BillCommand::LeftGridColumns, nullptr, [](dlgOrder& b) { b.ProcColumnDesigner(Id(BillCommand::LeftGridColumns)); }},
    {BillCommand::DetailColumns, nullptr, [](dlgOrder& b) { b.ProcColumnDesigner(Id(BillCommand::DetailColumns)); }},
    {BillCommand::ChangeQuantity, nullptr, [](dlgOrder& b) { b.ProcEditTimedAmount(); }},
    {BillCommand::LineColumns, nullptr, [](dlgOrder& b) { b.ProcColumnDesigner(Id(BillCommand::LineColumns)); }},
    {BillCommand::FindGoods, nullptr, [](dlgOrder& b) { b.ProcSelectMtl(); }},
};

using Entry = dlgOrder::PopupEntry;

} // namespace

// A filter on the application sees events meant for other windows too, so TakeCommandKey has to
// narrow them down to this editor.
void dlgOrder::BindCommandKeys()
{
    // The editor's keys win over the main window's own while the focus is
    // in the editor (the main window binds F3 too): they are taken before
    // any shortcut is looked for.
    qApp->installEventFilter(this);
}

// Qt first offers a key as ShortcutOverride and, once that is accepted, delivers it as a KeyPress
// instead of firing a shortcut. The first event therefore only claims the key and the second runs
// the command; running it on both would execute one stroke twice. Returning true keeps the event
// from the focused widget.
bool dlgOrder::TakeCommandKey(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // The application also filters events of objects that are not widgets, which the cast drops.
    // isAncestorOf holds only within the same window, so keys typed in a dialog opened over the
    // editor are left to that dialog.
    if (!widget || (widget != this && !isAncestorOf(widget)) || !isVisible())
        return false;
    // The combination includes the modifiers, so P alone does not match "Ctrl+P" and can still be
    // typed into a cell.
    const auto* key = static_cast<QKeyEvent*>(event);
    const long id = KeyCommand(QKeySequence(key->keyCombination()));
    if (id == 0)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    CmdBars_Execute(id);
    return true;
}

// Returns 0 for a key that is not bound, so no command with a key may have the id 0. "F5;F7;F8" is
// split into three sequences, each compared as a whole; if two rows named the same key, the
// earlier row would win.
long dlgOrder::KeyCommand(const QKeySequence& key)
{
    for (const OrderCommandRow& command : kOrderCommands)
        if (command.keys)
            for (const QString& bound : QString::fromLatin1(command.keys).split(QLatin1Char(';')))
                if (QKeySequence(bound) == key)
                    return Id(command.id);
    return 0;
}

void dlgOrder::CmdBars_Execute(long id)
{
    // A command arriving while the editor is busy is dropped, not queued. TakeCommandKey still
    // reports the key as taken, so it does not reach the cell either.
    if (d->busy)
        return;
    // The hotel part gets the first chance at each id, and a true answer means the command is
    // done. The mode is tested first because d->hotel is used only in that mode.
    if (IsHotelMode() && d->hotel->LineCommand(*this, id))
        return;
    for (const OrderCommandRow& command : kOrderCommands) {
        if (Id(command.id) != id)
            continue;
        // Commands start from Qt event handlers, through which no exception may escape; the id
        // goes into the log to tell which command failed.
        try {
            command.run(*this);
        } catch (...) {
            mdlFile::WriteErrorLog(this, QStringLiteral("CmdBars_Execute"), QString::number(id));
        }
        return;
    }
}

// Three tests in order of weight: the message that opened the editor, then the kind of lines, then
// the grid type. Grid type 7 normally gives menu 1, but with mlngPropType 2 it gives 2, and with
// the check-in message 7. The numbers returned are the cases of PopupMenuItems, so a new one needs
// an entry there; unlisted grid types get the general menu 0.
long dlgOrder::LinePopupKind() const
{
    switch (static_cast<Command>(d->mlngMsgID)) {
    case Command::CheckIn:
    case Command::Reserve:
    case Command::MergeBills:
    case Command::SplitBill:
        return 7;
    default:
        break;
    }
    // Receipts and payments hold settlement lines whatever grid shows them.
    if (d->mlngPropType == 2)
        return 2;
    switch (d->mlngGridTypeC) {
    case 7:
    case 8:
    case 157:
    case 158:
        return 1;
    case 10:
    case 11:
    case 170:
    case 193:
        return 2;
    case 28:
    case 1432: // the stock-count lines: book, counted and difference
        return 9;
    case 2105:
    case 2205:
        return 6;
    case 2107:
    case 2207:
        return 5;
    case 2113:
        return 7;
    default:
        return 0;
    }
}

// Builds the entries for one menu kind, then goes over them again to set which are enabled. An
// unknown kind gives an empty list, for which ShowPopupMenu opens nothing.
std::vector<dlgOrder::PopupEntry> dlgOrder::PopupMenuItems(long kind) const
{
    const bool goods = d->mlngPropType == 1;
    std::vector<Entry> items;
    // Entries start enabled; group asks for a separator in front of the entry.
    const auto add = [&items](BillCommand id, const char* caption, bool group = false) {
        items.push_back({Id(id), QString::fromUtf8(caption), group, true});
    };
    switch (kind) {
    case 0:
    case 9:
        add(BillCommand::AddLine, "增加");
        add(BillCommand::DeleteLine, "删除");
        add(BillCommand::BatchChangeLines, "批量修改");
        add(BillCommand::FindGoods, "查找", true);
        add(BillCommand::LineColumns, "显示隐藏列");
        // Kind 9 shares the first five entries with kind 0 and then leaves the switch on its own,
        // without sorting or pictures. Lines that are not goods stop at those five, and the two
        // counting commands need order type 56 as well.
        if (kind == 9) {
            if (!goods)
                break;
            if (d->mlngOrderType == 56) {
                add(BillCommand::AutoCount, "自动盘点", true);
                add(BillCommand::CountCurrentStock, "计算当前库存");
            }
            add(BillCommand::MoveLineUp, "上移", true);
            add(BillCommand::MoveLineDown, "下移");
            break;
        }
        if (goods) {
            if (core::gHideBOM == 0)
                add(BillCommand::ExpandBom, "展开物料清单(BOM)");
            add(BillCommand::MoveLineUp, "上移", true);
            add(BillCommand::MoveLineDown, "下移");
        }
        add(BillCommand::SortByCode, "按照编码重新排序");
        // Unique codes are offered for order type 31 alone, whatever kind of lines the grid holds.
        if (d->mlngOrderType == 31)
            add(BillCommand::MakeUniqueCodes, "自动生成唯一码");
        if (goods) {
            add(BillCommand::ShowGoodsPicture, "查看商品图片", true);
            add(BillCommand::ShowAllGoodsPictures, "查看全部商品图片");
        }
        break;
    case 1:
    case 2:
        add(BillCommand::AddSettlementLine, "增加");
        add(BillCommand::DeleteSettlementLine, "删除");
        add(BillCommand::FindRelatedBill, "查找", true);
        add(BillCommand::LineColumns, "显示隐藏列");
        break;
    case 3:
        add(BillCommand::LeftGridColumns, "显示隐藏列");
        break;
    case 5:
        add(BillCommand::Discount, "打折");
        break;
    case 6:
        // This returns at once and skips the enabling pass at the end, so the entries keep the
        // state ConsumptionMenuItems gave them.
        return ConsumptionMenuItems();
    case 7:
        add(BillCommand::LineColumns, "显示隐藏列");
        break;
    case 8:
        add(BillCommand::DeleteDetailRows, "删除");
        add(BillCommand::DetailColumns, "显示隐藏列");
        break;
    case 10:
        add(BillCommand::EditApproval, "修改");
        add(BillCommand::DetailColumns, "显示隐藏列");
        break;
    default:
        break;
    }
    // While the menu is open the current line decides whether it can be
    // returned and, at the front desk, deleted.
    const platform::grid::GridControl& grid = *d->grdPage;
    const int row = grid.Row();
    // A heading row or a row outside the grid yields a null line, which LineCommandEnabled
    // receives as such.
    const clsMtlPtr line =
        row >= grid.FixedRows() && row < grid.Rows() ? mdlMtl::LineOfRow(grid, row) : clsMtlPtr();
    // An empty optional means the rule has no say about that command, and the entry stays enabled;
    // only a definite answer overrides it.
    for (Entry& item : items)
        if (const std::optional<bool> enabled =
                billeditor::LineCommandEnabled(item.id, d->mlngPropType, IsHotelMode(), line.get()))
            item.enabled = *enabled;
    return items;
}

void dlgOrder::ShowPopupMenu(long kind)
{
    try {
        QMenu menu(this);
        for (const PopupEntry& entry : PopupMenuItems(kind)) {
            // A group that comes first gets no separator, so the menu does not begin with a line.
            if (entry.group && !menu.isEmpty())
                menu.addSeparator();
            QAction* action = menu.addAction(entry.caption);
            action->setData(qlonglong(entry.id));
            action->setEnabled(entry.enabled);
        }
        if (menu.isEmpty())
            return;
        // exec returns null when the menu is dismissed. The chosen action belongs to the local
        // menu, so its id is read here while the menu still exists.
        if (const QAction* chosen = menu.exec(QCursor::pos()))
            CmdBars_Execute(chosen->data().toLongLong());
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ShowPopupMenu"));
    }
}

// The caller decides between settlement and goods lines. The grid commands pass PropType() != 1,
// so lines of any kind but goods go to ProcAddDelFee; the settlement menu passes true outright.
void dlgOrder::LineAddDelete(RecordOperation oper, bool settlement)
{
    if (settlement)
        ProcAddDelFee(oper);
    else
        ProcAddDelMtl(oper);
}

// Both stock commands need the warehouse from the InCK control. A bill without that control is
// left alone silently, while an empty choice brings a warning.
void dlgOrder::ProcStockCommand(long id)
{
    ControlItem* ck = d->mCtrlItems ? d->mCtrlItems->GetItem(QStringLiteral("InCK")) : nullptr;
    if (!ck)
        return;
    if (ck->Text().trimmed().isEmpty()) {
        billeditor::Warn(QStringLiteral("请选择要盘点的仓库！"));
        return;
    }
    // Id 34 renews the book stock of the lines already in the grid; any other id takes the branch
    // that builds the stock-take sheet.
    if (id == 34) {
        GridControl& grid = *d->grdPage;
        // The order matters: book stock first, then each row's derived values, and the bill's
        // totals last, since each step reads what the one before it wrote.
        mdlMtl::UpdateCKKCAll(grid, ck->Text().trimmed());
        // The differences changed: so did their amounts.
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            if (mdlMtl::LineOfRow(grid, row))
                mdlMtl::UpdateTailGridByRow(grid, row);
        CalcOrderMtlPrice();
    } else {
        // The stock-take sheet: the book stock of the warehouse, one line per goods group.
        platform::db::RecordsetPtr rs;
        QString condition = mdlRpt::WarehouseCondition(ck->Text().trimmed());
        mdlRpt::AnlyPDCKCJB(true, rs, *d->grdPage, condition, QStringLiteral("CLCode,Unit,CLName,XHType,Color,SizeEx "));
        CalcOrderMtlPrice();
    }
}

// The goods window hands its choice back through the GoodsLineReceiver interface, not as a result
// of this call. When it is opened modeless the choice comes later, so code after a call must not
// expect a new line. An editor with mlngModal 1 opens it modal, as a modal window would block
// input to a modeless one.
void dlgOrder::ProcSelectMtl()
{
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::GoodsWindow, QStringLiteral("商品目录"),
        {{QStringLiteral("Init"), {qlonglong(1), QVariant::fromValue<QObject*>(this)}},
         {QStringLiteral("SetEditTextBox"), {}}},
        d->mlngModal == 1 ? shell::WindowShow::Modal : shell::WindowShow::Modeless);
    request.owner = this;
    request.receiver = static_cast<shell::GoodsLineReceiver*>(this);
    shell::OpenWindow(request);
}

void dlgOrder::ProcBacthEdit(const QString& field)
{
    GridControl& grid = *d->grdPage;
    // Row numbers are gathered before the question is asked, without heading rows, and the same
    // list is used when the discount is applied.
    std::vector<int> rows;
    for (int i = 0; i < grid.SelectedRows(); ++i)
        if (grid.SelectedRow(i) >= grid.FixedRows())
            rows.push_back(grid.SelectedRow(i));
    if (rows.empty()) {
        billeditor::Warn(QStringLiteral("请选择要打折的数据行！"));
        grid.setFocus();
    }
    // Agio is the only field handled here; other names end without a change.
    if (field != QLatin1String("Agio"))
        return;
    const QString answer = platform::ui::InputBox(QStringLiteral("请输入打折比例！"), QStringLiteral("打折比例"),
                                                  QStringLiteral("1"));
    // The whole trimmed answer has to be a number. Anything else is logged with its text, and the
    // lines stay untouched.
    const std::optional<double> agio = bills::StrictNumber(answer.trimmed());
    if (!agio) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcBacthEdit"), answer);
        return;
    }
    // Zero is not applied as a discount; grdPage_CellButtonClick likewise replaces a zero with 1
    // before calling SetAgio.
    if (*agio == 0)
        return;
    for (int row : rows)
        if (const clsMtlPtr line = mdlMtl::LineOfRow(grid, row)) {
            line->SetAgio(*agio);
            // The line now differs from its stored form, so it is marked unsaved, as after typing
            // into a cell.
            line->IsSaved = false;
            // The row's amounts follow the new discount before the totals are taken.
            mdlMtl::UpdateMtlToGrid(grid, line, row, true);
        }
    if (!rows.empty() && d->mbLoaded)
        d->mbChanged = true;
    CalcOrderMtlPrice();
}

// Gives each goods line of the bill a new batch number, replacing one it may already have. Numbers
// go up in row order, so moving lines beforehand changes which line gets which.
void dlgOrder::ProcAutoPiHao()
{
    try {
        if (!core::gDbAdo || !d->mcOrder)
            return;
        // The bill's own stored lines are left out. Otherwise a second run on a saved bill would
        // start after its own numbers and push them higher each time.
        const platform::db::RecordsetPtr rs = core::gDbAdo->OpenRsParams(
            QStringLiteral("Select PiHao From v_cjio Where OrderType = ? And BillCode <> ?"),
            {qlonglong(d->mlngOrderType), d->mcOrder->Code});
        if (!rs)
            return;
        QStringList stored;
        for (; !rs->Eof(); rs->MoveNext())
            stored << bills::ValueText(rs->Value(0));
        // Numbering goes on after the batch numbers other bills of the kind
        // have stored; without any there is nothing to go on from.
        if (stored.isEmpty()) {
            mdlFile::WriteErrorLog(this, QStringLiteral("ProcAutoPiHao"), QString(), QStringLiteral("无当前记录。"));
            return;
        }
        // The base is the last number in use, and it is raised before each line: from a base of
        // 120 the first goods line gets the text for 121 and the next 122. Rows without goods are
        // passed over and use up no number.
        long number = billeditor::PiHaoBase(stored);
        GridControl& grid = *d->grdPage;
        const int col = grid.ColIndex(QStringLiteral("PiHao"));
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const clsMtlPtr line = mdlMtl::LineOfRow(grid, row);
            if (!line || line->Code.isEmpty())
                continue;
            line->PiHao = billeditor::PiHaoText(++number);
            // The layout may lack the PiHao column; the line object has its number all the same.
            if (col > 0)
                grid.SetTextMatrix(row, col, line->PiHao);
        }
        if (d->mbLoaded)
            d->mbChanged = true;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcAutoPiHao"));
    }
}

// Asks only when a bill with CheckFlag 0 has changes; otherwise printing starts directly.
// Answering no, or a save that does not succeed, ends without printing, so the paper cannot differ
// from the stored bill.
void dlgOrder::PrintAfterSaveQuestion()
{
    if (d->mcOrder && d->mcOrder->CheckFlag == 0 && d->mbChanged) {
        if (platform::ui::MsgBox(QStringLiteral("单据已经改变，需先保存修改才能打印，是否保存当前单据?"),
                                 platform::ui::vbQuestion | platform::ui::vbYesNo)
            != platform::ui::vbYes)
            return;
        if (!ProcSaveOrder(false))
            return;
    }
    // The user's print options go in here and the last argument is 0, where the Ctrl+P command
    // passes zeros and a final 1.
    ProcPrintPreview(0, d->mlngPrintDirect, d->mlngPrintMergeCode, 0);
}

// Button 2 opens the menus. The kind is worked out at each click, not when connecting, so a later
// change of grid type or kind of lines is followed. Both grids must exist by now, as connect needs
// a valid sender.
void dlgOrder::ConnectGridMenus()
{
    connect(d->grdPage, &GridControl::MouseDown, this, [this](int button, int, int, int) {
        if (button == 2)
            ShowPopupMenu(LinePopupKind());
    });
    connect(d->grdDetail, &GridControl::MouseDown, this, [this](int button, int, int, int) {
        // Grid type 90 gets the menu that deletes detail rows; any other type gets the one that
        // edits an approval.
        if (button == 2)
            ShowPopupMenu(d->mlngGridTypeD == 90 ? 8 : 10);
    });
}

// The line grid is the default, and the two other ids replace grid, totals and grid type together.
// The three must belong to the same grid, or the designer would pair one grid with another's
// column layout.
void dlgOrder::ProcColumnDesigner(long id) {
    // The grid with its grid type and totals grid: the designer lays the
    // grid on screen out again as the user changes its columns.
    GridControl* grid = d->grdPage;
    GridControl* totals = d->grdSum;
    long gridType = d->mlngGridTypeC;
    if (id == Id(BillCommand::DetailColumns)) {
        grid = d->grdDetail;
        totals = d->grdDetailSum;
        gridType = d->mlngGridTypeD;
    } else if (id == Id(BillCommand::LeftGridColumns)) {
        // The left grid has no totals grid, hence the null. The grid itself may be absent, in
        // which case the check below ends the command.
        grid = d->hotelUi.grdLeft;
        totals = nullptr;
        gridType = d->mlngRelGridType;
    }
    if (!grid)
        return;
    // The designer is modal whenever the editor is, because a modeless window could not take input
    // while a modal editor is open.
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::Designer, QStringLiteral("显示隐藏列"),
        {{QStringLiteral("SetMsgID"), {qlonglong(d->mlngMsgID)}},
         {QStringLiteral("Init"), {grid->objectName(), qlonglong(gridType), qlonglong(0), QVariant()}}},
        isModal() ? shell::WindowShow::Modal : shell::WindowShow::Modeless);
    request.receiver = shell::ColumnDesignerGrids{grid, totals};
    shell::OpenWindow(request);
}

// DeleteDetailRows works through this reference, so the detail grid has to exist before that
// command can run.
GridControl& dlgOrder::DetailGrid() const { return *d->grdDetail; }
long dlgOrder::LineGridType() const { return d->mlngGridTypeC; }
long dlgOrder::DetailGridType() const { return d->mlngGridTypeD; }
