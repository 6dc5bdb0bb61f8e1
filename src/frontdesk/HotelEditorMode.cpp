// The front-desk mode as the bill editor sees it: how it is made and
// registered, how the board opens the editor on a resource, the side panes'
// handlers, the toolbar keys of the mode and what follows an OK.
#include "HotelEditorMode.h"

#include "ConsumptionReturns.h"
#include "KitchenTickets.h"

#include "PlainNames.h"
#include "SettlementPane.h"
#include "admin/dlgInput.h"
#include "bills/BillText.h"
#include "bills/mdlMtl.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/GroupTreeKeys.h"
#include "controls/GroupTreeLoad.h"
#include "controls/ModalShow.h"
#include "core/BoundQueries.h"
#include "core/Clock.h"
#include "core/Edition.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/OperationLog.h"
#include "core/mdlReg.h"
#include "grid/GridCopyRows.h"
#include "grid/mdlGridExOutline.h"
#include "grid/mdlGridExTotals.h"
#include "mdlHotel.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/UserPermissions.h"
#include "windows/MainWindowLookup.h"
#include "windows/CommandIds.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPointer>
#include <QTimer>

using shell::Command;

namespace frontdesk {

namespace {

QWidget* MainFrame() { return shell::MainWindowWidget(); }

// The editor the chaining opened last (modeless); closed before the next one.
QPointer<dlgOrder>& ChainedEditor() {
    // A QPointer becomes null by itself when the editor is deleted. That matters because a
    // modeless editor is deleted by its own closing, without a word to this code.
    static QPointer<dlgOrder> editor;
    return editor;
}

// The hours and minutes of a stored time ("00:00" for a date alone).
QString ClockText(const QString& stored) {
    // The longest form is tried first. "2024-05-01 14:30:00" and "2024-05-01 14:30" both give
    // "14:30", "2024-05-01" gives "00:00", and text that does not begin with a date gives an empty
    // string.
    QDateTime at = QDateTime::fromString(stored, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!at.isValid())
        at = QDateTime::fromString(stored, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!at.isValid())
        at = QDate::fromString(stored.left(10), QStringLiteral("yyyy-MM-dd")).startOfDay();
    return at.isValid() ? at.toString(QStringLiteral("HH:mm")) : QString();
}

// Null when the editor has no front-desk mode, so a caller either tests the result or has checked
// IsHotelMode before.
HotelEditorMode* ModeOf(dlgOrder& editor) { return dynamic_cast<HotelEditorMode*>(editor.HotelMode()); }

} // namespace

// True means the way is free: nothing was open, or the editor was closed. False means the user
// wants to go on with the open one, and the caller must not open another.
bool CloseChainedEditor(bool deleteNow) {
    QPointer<dlgOrder>& chained = ChainedEditor();
    if (!chained)
        return true;
    // The question is put only for a visible editor with unsaved work; a hidden one is closed
    // without asking.
    if (chained->isVisible() && chained->HoldsUnsavedWork()) {
        const HotelEditorMode* mode = ModeOf(*chained);
        const QString question = QStringLiteral("[%1]的“%2”还没有保存，是否放弃已输入的内容？")
                                     .arg(mode ? mode->ResourceCode() : QString(), chained->Kind().caption);
        if (platform::ui::MsgBox(question, platform::ui::vbQuestion | platform::ui::vbYesNo) != platform::ui::vbYes) {
            chained->raise();
            chained->activateWindow();
            return false;
        }
    }
    // Given up above (or nothing to give up): the editor asks no second time.
    chained->CloseDroppingChanges();
    // Closing alone leaves the deletion to the event loop. With deleteNow the editor is gone
    // before this returns, and the QPointer is null from then on.
    if (deleteNow)
        delete chained.data();
    return true;
}

// The mode edits a clone and keeps the caller's object beside it, so what the user types does not
// reach that object directly. FlagF and IsHotel are noted as they were at opening, because the
// set-up may change them in the clone. The hotel must not be null; the factory checks that.
HotelEditorMode::HotelEditorMode(const clsHotelPtr& cHotle)
    : mcHotel(cHotle->Clone()), mcHotelSrc(cHotle), mlngSoftID(core::gSoftID), mlngFlagF(cHotle->FlagF),
      mlngKDModal(cHotle->IsHotel) {}

void HotelEditorMode::LogRoomAction(const QString& action) {
    if (mcHotel)
        mdlJxc::AddLogInfoEx(mcHotel->Code, mcHotel->OrderCaption, action, 0);
}

// The bill editor reaches the front desk through these two hooks and needs no knowledge of its
// classes. They have to be set before the first editor is opened on a resource.
void RegisterHotelEditorMode() {
    billeditor::SetFrontDeskModeFactory(
        [](const std::shared_ptr<clsHotel>& hotel) -> std::unique_ptr<billeditor::FrontDeskMode> {
            // The constructor reads the hotel at once, so a missing one ends here and the editor
            // gets no front-desk mode.
            if (!hotel)
                return nullptr;
            return std::make_unique<HotelEditorMode>(hotel);
        });
    billeditor::SetLineGiftHandler(&frontdesk::ProcXFGift);
}

// False means that nothing could be opened: no room, no order type for this message, or an editor
// without the front-desk mode. True also covers the user keeping the earlier editor, since the
// request has been dealt with. The result is written for a modal editor that still exists after
// closing, and is left alone otherwise.
bool OpenHotelEditor(const clsHotelPtr& room, long msgID, bool modal, QWidget* owner, long softID, long* result) {
    // The order type is looked up before the room is tested, hence the check for null inside the
    // call.
    const long orderListID = mdlHotel::GetHotelOrderType(msgID, room ? room->IsHotel : 0, softID);
    if (!room || orderListID == 0)
        return false;
    // Typed consumption left in the chained editor is not thrown away unasked.
    if (!CloseChainedEditor(true))
        return true;
    auto* editor = new dlgOrder(owner ? owner : MainFrame());
    editor->setWindowFlag(Qt::Window);
    editor->InitEx(room, orderListID, 1, 0, QString());
    // The editor is not shown yet and nobody else knows it, so it can be deleted directly.
    if (!editor->IsHotelMode()) {
        delete editor;
        return false;
    }
    // The soft id and the message id have to be set before Form_Load, because the loading chooses
    // table, captions and layout by them.
    ModeOf(*editor)->SetSoftID(softID);
    editor->SetMsgID(msgID);
    editor->Form_Load();
    if (modal) {
        // The editor can be destroyed while its modal loop runs, for example together with its
        // owner. The guard is then null, and neither mRet nor deleteLater is touched.
        const QPointer<dlgOrder> guard(editor);
        controls::ShowModal(*editor);
        if (guard) {
            if (result)
                *result = guard->mRet;
            guard->deleteLater();
        }
        return true;
    }
    // A modeless editor is the one that CloseChainedEditor later finds. It deletes itself on
    // closing, which also empties this pointer; a modal one is never entered here.
    ChainedEditor() = editor;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->show();
    return true;
}

// The editor is the context object of each connection, so they end with it. Several handlers also
// use the mode itself, which therefore has to live as long as the editor. This runs once per
// editor, before the panes are filled.
void HotelEditorMode::ConnectPanes(dlgOrder& editor) {
    auto& ui = editor.HotelUI();
    QObject::connect(ui.Timer1, &QTimer::timeout, &editor, [&editor] {
        // The label shows the running time while the date box is hidden. Once the box is shown,
        // the timer leaves the label alone.
        if (editor.dtpDate().isHidden())
            editor.HotelUI().lblDate->setText(QStringLiteral("时间:") + QChar(13) +
                                              core::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    });
    // The left grid is there for choosing, so each attempt to edit a cell is cancelled.
    QObject::connect(ui.grdLeft, &platform::grid::GridControl::BeforeEdit, &editor,
                     [](int, int, bool& cancel) { cancel = true; });
    QObject::connect(
        ui.grdLeft, &platform::grid::GridControl::AfterRowColChange, &editor,
        [this, &editor](int oldRow, int, int newRow, int) { grdLeft_AfterRowColChange(editor, oldRow, newRow); });
    QObject::connect(ui.grdLeft, &platform::grid::GridControl::AfterCollapse, &editor,
                     [this, &editor](int row, int state) { grdLeft_AfterCollapse(editor, row, state); });
    QObject::connect(ui.treeNavigate, &platform::tree::TreeView::Expand, &editor,
                     [this, &editor](const platform::tree::Node& node) { treeNavigate_Expand(editor, node); });
    QObject::connect(ui.treeNavigate, &platform::tree::TreeView::DblClick, &editor,
                     [this, &editor] { treeNavigate_DblClick(editor); });
    QObject::connect(ui.chkRelOper, &QCheckBox::toggled, &editor,
                     [&editor](bool on) { editor.mlngRelOper = on ? 1 : 0; });
    QObject::connect(ui.chkPrintOrder, &QCheckBox::toggled, &editor, [this](bool on) { mlngPrintOrder = on ? 1 : 0; });
    // The door-card option is held and remembered per bill kind.
    const QString cardOption = editor.objectName() + QStringLiteral("BCard") + QString::number(editor.OrderListID());
    mlngBCard = core::LeadingInteger(mdlReg::GetRegSetting(cardOption, 0).toString());
    // Ticked before the handler is connected, so showing the stored choice does not write it back.
    // Unlike the two boxes above, this one is saved at each toggle.
    ui.chkBCard->setChecked(mlngBCard != 0);
    QObject::connect(ui.chkBCard, &QCheckBox::toggled, &editor, [this, cardOption](bool on) {
        mlngBCard = on ? 1 : 0;
        mdlReg::SaveRegSetting(cardOption, qlonglong(mlngBCard));
    });
}

// Follows the bill chosen on the left during checkout and shows its lines. Other operations and
// moves within a row are ignored.
void HotelEditorMode::grdLeft_AfterRowColChange(dlgOrder& editor, int oldRow, int newRow) {
    try {
        platform::grid::GridControl& left = *editor.HotelUI().grdLeft;
        if (oldRow == newRow || newRow < left.FixedRows() || mlngCheckOut != 1)
            return;
        const int idCol = left.ColIndex(QStringLiteral("ID"));
        if (idCol >= 0)
            editor.SetObjID(static_cast<long>(core::LeadingInteger(left.TextMatrix(newRow, idCol))));
        const int billCol = left.ColIndex(QStringLiteral("BillCode"));
        // A row is a master when the row below it lies deeper in the outline. With levels 1, 2, 2
        // the first row is a master and passes an empty bill code, while the other two pass their
        // own. The last row has nothing below it and so counts as a single bill.
        const bool master = newRow + 1 < left.Rows() && left.RowOutlineLevel(newRow + 1) > left.RowOutlineLevel(newRow);
        const QString bill = master || billCol < 0 ? QString() : left.TextMatrix(newRow, billCol);
        mdlHotel::UpdateGridShow(editor.grdPage(), bill);
    } catch (...) {
        mdlFile::WriteErrorLog(&editor, QStringLiteral("grdLeft_AfterRowColChange"));
    }
}

// Loads the children of a node when it is opened, so the grid starts with no more than the rows
// first needed.
void HotelEditorMode::grdLeft_AfterCollapse(dlgOrder& editor, int row, int state) {
    try {
        platform::grid::GridControl& left = *editor.HotelUI().grdLeft;
        if (state != 0 || row < left.FixedRows())
            return;
        const platform::grid::GridNode node = left.GetNode(row);
        if (!node.IsValid() || node.Children() == 0)
            return;
        // The first child tells what is still to load: a placeholder row carries a marker in its
        // row data. A first child without row data means there is nothing to fetch, so opening a
        // node again does not load it twice.
        const QVariant placeholder = left.RowData(node.GetNode(platform::grid::NodeFirstChild).Row());
        if (!placeholder.isValid())
            return;
        const auto kind = editor.Kind();
        // This marker asks for the entries of the group, linked by GroupID in pub_cjb and by ObjID
        // in other tables; the second marker asks for a further level of groups.
        if (placeholder.toInt() == mdlGridEx::kPlaceholderNoChildren)
            mdlGridEx::LoadGridChild(left, AccountSet(), kind.tableGroupEx, node,
                                     kind.tableGroupEx.toLower() == QLatin1String("pub_cjb") ? QStringLiteral("GroupID")
                                                                                             : QStringLiteral("ObjID"),
                                     QString());
        else if (placeholder.toInt() == mdlGridEx::kPlaceholderHasChildren)
            mdlGridEx::LoadGridIndex(left, AccountSet(), kind.tableGroup, node);
    } catch (...) {
    }
}

// Fills an opened group in two steps: first its entries, if they are still missing, then the
// groups below it.
void HotelEditorMode::treeNavigate_Expand(dlgOrder& editor, const platform::tree::Node& node) {
    platform::tree::TreeView& tree = *editor.HotelUI().treeNavigate;
    const auto kind = editor.Kind();
    // The key begins with the group's id, and what follows the number is ignored: 15K gives 15.
    const long groupID = long(core::LeadingNumber(node.Key()));
    try {
        const platform::tree::Node first = node.Child();
        // The temporary child stands in for entries not loaded yet. Testing for it keeps a group
        // that is opened again from getting its entries twice.
        if (!first.IsNothing() && first.Key() == mdlIndex::GetTempNodeKey(node.Key()) &&
            IsPlainName(kind.tableGroupEx)) {
            const bool showCode = editor.HotelUI().chkShowCode->isChecked();
            if (kind.tableGroup.toLower() == QLatin1String("pub_cjgroup")) {
                mdlIndex::LoadIndexChild(tree, &AccountSet(), kind.tableGroupEx, QStringLiteral("GroupID"), node,
                                         showCode, QStringLiteral("Name"), QStringLiteral("SalePrice"));
            } else {
                QString sql;
                // An opening lists resources in state 0 or 2, while a booking may choose any in
                // the group. For other messages the SQL stays empty and no entries are added.
                if (editor.GetMsgID() == Id(Command::CheckIn))
                    sql = QStringLiteral("Select * From %1 Where ObjID=%2 And (State = 0 Or State=2) Order By OrderNo")
                              .arg(kind.tableGroupEx)
                              .arg(groupID);
                else if (editor.GetMsgID() == Id(Command::Reserve))
                    sql = QStringLiteral("Select * From %1 Where ObjID=%2 Order By OrderNo ")
                              .arg(kind.tableGroupEx)
                              .arg(groupID);
                if (!sql.isEmpty()) {
                    // Soft id 21 shows the entries by Code and ignores the show-code box; the
                    // others show the Name and follow the box.
                    if (mlngSoftID == 21)
                        mdlIndex::LoadIndexChild(tree, &AccountSet(), sql, QStringLiteral("ObjID"), node, false,
                                                 QStringLiteral("Code"));
                    else
                        mdlIndex::LoadIndexChild(tree, &AccountSet(), sql, QStringLiteral("ObjID"), node, showCode,
                                                 QStringLiteral("Name"));
                }
            }
        }
    } catch (...) {
    }
    // Has a try block of its own, so a failure while loading the entries does not keep the
    // subgroups from appearing.
    try {
        mdlIndex::LoadIndexEx(tree, &AccountSet(), node, groupID, false, QString());
    } catch (...) {
    }
}

// What a chosen entry becomes depends on the editor's type: with 3 it is a further resource in the
// grid, with 1 a goods line, and with other types nothing happens.
void HotelEditorMode::treeNavigate_DblClick(dlgOrder& editor) {
    try {
        const platform::tree::Node node = editor.HotelUI().treeNavigate->SelectedItem();
        // Keys ending in C belong to entries. Groups end differently, and a double-click on them
        // adds nothing.
        if (node.IsNothing() || !node.Key().endsWith(QLatin1Char('C')))
            return;
        const QString text = node.Text();
        // With codes shown the caption carries the code in front, so "101|Standard" gives 101.
        // Without a bar in the text the code is taken from the node's tag.
        const QString code =
            text.contains(QLatin1Char('|')) ? text.section(QLatin1Char('|'), 0, 0) : node.Tag().toString();
        if (editor.PropType() == 3) {
            // A further resource of the opening.
            const auto resource = mdlHotel::GetHotelByCode(code, editor.Kind().tableGroupEx, QStringLiteral("Code"));
            if (!resource)
                return;
            // The price is brought up to date before the resource is written into its row.
            resource->UpdatePrice();
            platform::grid::GridControl& grid = editor.grdPage();
            const int col = grid.ColIndex(QStringLiteral("Code"));
            // Looks for the code among the rows already there, so one resource cannot be opened
            // twice in the same bill. Without a Code column the search is skipped.
            for (int row = grid.FixedRows(); col >= 0 && row < grid.Rows(); ++row)
                if (grid.TextMatrix(row, col) == code) {
                    platform::ui::MsgBox(QStringLiteral("该") + mstrResName + QStringLiteral("已经选择！"),
                                         platform::ui::vbExclamation);
                    return;
                }
            grid.SetRows(grid.Rows() + 1);
            resource->SerialGridRow(true, grid, grid.Rows() - 1, resource);
            return;
        }
        if (editor.PropType() != 1)
            return;
        const clsMtlPtr goods =
            mdlMtl::GetMtlFromDBByCode(code, editor.Kind().businessType, QString(), QStringLiteral("Code"));
        if (!goods)
            return;
        // These two types are not complete until a technician or a room is chosen, so no line is
        // added yet. The field and the waiting item have to be set before the list opens, because
        // the picked entry comes back through InsertMtlEx while the list is still running.
        if (goods->MtlType == 1 || goods->MtlType == 2) {
            // The line waits for its technician or room (InsertMtlEx).
            mstrPickField = goods->MtlType == 1 ? QStringLiteral("js") : QStringLiteral("fj");
            mcMtlPick = goods->Clone();
            OpenLinePicker(editor, goods->MtlType == 1 ? kTechnicianList : kRoomList);
            return;
        }
        goods->SetAmount(1);
        editor.InsertMtl(*goods, true);
        // The sum row and the bill's price are redone after the line is in, in the same order as
        // in InsertMtlEx.
        mdlGridEx::CalcGridSumRow(editor.grdPage(), editor.grdSum());
        editor.CalcOrderMtlPrice();
    } catch (...) {
    }
}

// The header's money again, after a settlement kind changed the bill; what
// the user typed into the custom fields survives the refill.
void HotelEditorMode::RefreshMoney(dlgOrder& editor) {
    ControlItems* items = editor.CtrlItems();
    if (!items)
        return;
    QStringList custom;
    for (int i = 1; i <= 4; ++i) {
        ControlItem* item = items->GetItem(QStringLiteral("Custom%1").arg(i));
        // A missing input adds an empty text, so the positions in the list still match the numbers
        // 1 to 4 when the texts are put back.
        custom << (item ? item->Text() : QString());
    }
    // Overwrites all the header inputs from the bill, which is why the custom texts were saved
    // above and are restored below.
    mcHotel->SerialControls(true, items);
    for (int i = 1; i <= 4; ++i)
        if (ControlItem* item = items->GetItem(QStringLiteral("Custom%1").arg(i)))
            item->SetText(custom.at(i - 1));
    // The amounts are written last. SSMoney and the change come from methods of the bill, so they
    // show the values that hold after the settlement kind changed.
    if (ControlItem* item = items->GetItem(QStringLiteral("SSMoney")))
        item->SetText(bills::NumText(mcHotel->SSMoney()));
    if (ControlItem* item = items->GetItem(QStringLiteral("BKZFMoney")))
        item->SetText(bills::NumText(mcHotel->BKZFMoney));
    if (ControlItem* item = items->GetItem(QStringLiteral("ZLMoney")))
        item->SetText(bills::NumText(mcHotel->GetZLMoney()));
}

// Takes the keys of the buttons that AddLineButtons makes. True means the key was dealt with here;
// false leaves it to the editor.
bool HotelEditorMode::ButtonClick(dlgOrder& editor, const QString& key) {
    if (key == QLatin1String("relAdd")) {
        editor.ProcAddDelMtl(shell::RecordOperation::Add);
        return true;
    }
    if (key == QLatin1String("relDelete")) {
        editor.ProcAddDelMtl(shell::RecordOperation::Delete);
        // The sum row still holds the deleted line's amounts until it is worked out again.
        mdlGridEx::CalcGridSumRow(editor.grdPage(), editor.grdSum());
        return true;
    }
    if (key == QLatin1String("relAddLike"))
        return LineCommand(editor, 11);
    if (key == QLatin1String("relPrintNew")) {
        // The consumption added since the last print.
        editor.ProcPrintPreview(0, 0, 0, 1);
        return true;
    }
    return false;
}

// Each goods row chosen on the left becomes a line of the bill, in the
// order the rows were chosen.
void HotelEditorMode::AddLeftRowsAsLines(dlgOrder& editor) {
    platform::grid::GridControl& left = *editor.HotelUI().grdLeft;
    for (int i = 0; i < left.SelectedRows(); ++i) {
        const int row = left.SelectedRow(i);
        // A selection can include the heading, which is no goods row and is passed over.
        if (row < left.FixedRows() || row >= left.Rows())
            continue;
        clsMtl line;
        mdlMtl::UpdateGridRowToMtlEx(left, row, line);
        editor.InsertMtl(line, true);
    }
}

void HotelEditorMode::cmdSelect_Click(dlgOrder& editor, int index) {
    try {
        auto& ui = editor.HotelUI();
        platform::grid::GridControl& lines = editor.grdPage();
        switch (editor.GetMsgID()) {
        case Id(Command::CheckIn):
        case Id(Command::Reserve):
        case Id(Command::AddConsumption):
            // The first button acts like a double-click in the tree. The second moves rows back
            // out of the bill for an opening or a booking, but for consumption it adds the goods
            // rows chosen on the left.
            if (index == 0)
                treeNavigate_DblClick(editor);
            else if (editor.GetMsgID() != Id(Command::AddConsumption))
                mdlGridEx::GridSelDstToSrc(lines, *ui.grdLeft);
            else
                AddLeftRowsAsLines(editor);
            break;
        case Id(Command::MergeBills):
        case Id(Command::SplitBill):
            // The same move serves both operations with opposite flags: merging passes true and
            // false, cancelling a merge false and true.
            if (index == 0)
                mdlGridEx::GridSelSrcToDst(*ui.grdLeft, lines, editor.GetMsgID() == Id(Command::MergeBills),
                                           editor.GetMsgID() == Id(Command::SplitBill));
            else
                mdlGridEx::GridSelDstToSrc(lines, *ui.grdLeft);
            break;
        default:
            break;
        }
    } catch (...) {
    }
}

// A technician's code typed into the consumption lines: a technician line
// taken in rotation, its fee typed into the price afterwards.
std::shared_ptr<clsMtl> HotelEditorMode::LineByCode(dlgOrder& editor, const QString& code) {
    // Type 1 is the entry of goods lines. In the other types a typed code is not looked up as a
    // technician, and the result is null.
    if (editor.PropType() != 1)
        return nullptr;
    try {
        // The typed code is bound as a parameter, so an apostrophe in it is just part of the code
        // searched for.
        const auto technician =
            core::BoundRows(AccountSet(), QStringLiteral("Select Code, Name, OrderNo From YL_JS Where Code=?"), {code});
        // Null for an unknown code and, after logging, for a failed query, so the caller cannot
        // tell the two apart.
        if (technician->Eof())
            return nullptr;
        auto line = clsMtl::New();
        line->Code = bills::ValueText(technician->Value(0));
        // Code and CodeEx both get the technician's code, and the name also goes into CusText2.
        // CodeEx and CusText2 are the fields InsertMtlEx fills for a technician picked from the
        // list, so both ways name the technician in the same place.
        line->CodeEx = line->Code;
        line->name = bills::ValueText(technician->Value(1));
        line->CusText2 = line->name;
        line->MtlType = 1;
        line->CusText1 = QStringLiteral("轮单");
        line->OrderNo = core::IntegerOf(technician->Value(2));
        line->SetOriginPrice(0);
        line->SetAgio(1);
        line->SetAmount(1);
        return line;
    } catch (...) {
        mdlFile::WriteErrorLog(&editor, QStringLiteral("LineByCode"), code);
        return nullptr;
    }
}

// Completes the line that treeNavigate_DblClick left waiting. A technician is added to the chosen
// item, which keeps its own code and name; for a room, the room's code and a fixed name take their
// place. A call with no known field waiting is ignored.
void HotelEditorMode::InsertMtlEx(dlgOrder& editor, const QString& sCode, const QString& strName,
                                  const QString& sParm) {
    const QString kind = mstrPickField.toLower();
    if (kind != QLatin1String("js") && kind != QLatin1String("fj"))
        return;
    // A clone is filled in, so the waiting item stays as it was. If none is waiting, the line
    // starts blank.
    auto line = mcMtlPick ? mcMtlPick->Clone() : clsMtl::New();
    line->SetAmount(1);
    if (kind == QLatin1String("js")) {
        line->CodeEx = sCode;
        line->OrderNo = long(core::LeadingNumber(sParm));
        line->CusText2 = strName;
    } else {
        line->Code = sCode;
        line->name = QStringLiteral("房间费");
        line->IsRoom = 1;
        line->MtlType = 2;
        line->HourJF = 1;
        // The room is charged by the method chosen; a cancelled choice
        // keeps the method the item had. With no billing methods set up
        // there is nothing to choose, so the box is not shown.
        dlgInput box(MainFrame());
        box.Init(dlgInput::kModeRateType, QString(), QString());
        // The count is read after Init, which is what fills the list of methods.
        if (box.cmbEdit->count() > 0) {
            controls::ShowModal(box);
            if (box.mRet == 1)
                line->RateType = box.SelectedID();
        }
    }
    editor.InsertMtl(*line, true);
    mdlGridEx::CalcGridSumRow(editor.grdPage(), editor.grdSum());
    editor.CalcOrderMtlPrice();
    if (kind == QLatin1String("js")) {
        // The guest leaves when the technician's service ends.
        mcHotel->Remark = QStringLiteral("技师:") + line->CodeEx + QStringLiteral("预离:") + ClockText(line->XQDate);
        mcHotel->YDLKDate = line->XQDate;
        // Notes the two fields set by the program, in lower case and once each, however many
        // technicians are picked.
        for (const QString& field : {QStringLiteral("remark"), QStringLiteral("ydlkdate")})
            if (!mPickedFields.contains(field))
                mPickedFields << field;
        if (ControlItems* items = editor.CtrlItems()) {
            if (ControlItem* remark = items->GetItem(QStringLiteral("Remark")))
                remark->SetText(mcHotel->Remark);
            if (ControlItem* leave = items->GetItem(QStringLiteral("YDLKDate")))
                leave->SetText(mcHotel->YDLKDate);
        }
    }
}

// False without the print permission or when PrintKitchenTickets gives back an empty result; true
// otherwise.
bool HotelEditorMode::ProcPrintPreviewEx(dlgOrder& editor) {
    if (mdlSystem::IsNoPermMsg(editor.GetMsgID(), kPrintOperation))
        return false;
    return !PrintKitchenTickets(mcHotel->BillCode, KitchenTicketTemplate(editor.OrderListID()), editor.PrintHeaderRs(),
                                CurrentTicketPrinter())
                .isEmpty();
}

// Carries out the options ticked in the editor. For an opening or added consumption mlngRelOper
// means going on to the next editor, while for a checkout it means printing, matching the caption
// SetUpCheckout gives the box.
void HotelEditorMode::AfterOK(dlgOrder& editor) {
    const long msgID = editor.GetMsgID();
    if (msgID == Id(Command::CheckIn) || msgID == Id(Command::AddConsumption)) {
        if (mlngPrintOrder == 1)
            editor.ProcPrintPreview(0, editor.Option(QStringLiteral("PrintDirect")), 0, 0);
        if (editor.mlngRelOper == 1) {
            // Puts back the IsHotel noted in mlngKDModal, because ShowNextOrder chooses the
            // resource table by it.
            mcHotel->IsHotel = mlngKDModal;
            mdlHotel::ShowNextOrder(msgID, mcHotel, mlngSoftID);
        }
    } else if (msgID == Id(Command::CheckOut) && editor.mlngRelOper == 1) {
        editor.ProcPrintPreview(0, editor.Option(QStringLiteral("PrintDirect")), 0, 0);
    }
}

} // namespace frontdesk

namespace mdlHotel {

// Leads from the opening to consumption and from consumption to checkout; other messages end the
// chain. If the user keeps the editor that is still open, nothing further happens.
void ShowNextOrder(long msgID, const clsHotelPtr& hotel, long softID) {
    if (!frontdesk::CloseChainedEditor(false))
        return;
    if (!hotel)
        return;
    const long next = msgID == Id(Command::CheckIn)          ? Id(Command::AddConsumption)
                      : msgID == Id(Command::AddConsumption) ? Id(Command::CheckOut)
                                                              : 0;
    if (next == 0)
        return;
    // The resource as it is stored now: the opening gave it its bill.
    clsHotelPtr room = hotel;
    if (const auto stored = GetHotelByCode(hotel->Code, frontdesk::ResourceTable(softID, hotel->IsHotel == 1),
                                           QStringLiteral("Code"))) {
        // The stored record takes over the working copy's IsHotel, so the next editor treats the
        // resource as the same kind. If no record is found, it opens on the object passed in.
        stored->IsHotel = hotel->IsHotel;
        room = stored;
    }
    // Opened modeless, so it becomes the chained editor that the next step will close.
    frontdesk::OpenHotelEditor(room, next, false, nullptr, softID);
}

} // namespace mdlHotel
