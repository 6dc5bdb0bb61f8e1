// The front-desk save by operation: the header inputs read into the working
// copy, the operation's checks with their questions and refusals, then the
// writes, each operation in one transaction of the front desk's saves.
#include "HotelEditorMode.h"

#include "HotelSaves.h"
#include "MemberCard.h"
#include "PlainNames.h"
#include "SettlementPane.h"
#include "admin/HotelBillingParms.h"
#include "bills/BillText.h"
#include "controls/ControlItems.h"
#include "core/BoundQueries.h"
#include "core/Clock.h"
#include "core/ErrorLog.h"
#include "core/FieldKinds.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "core/mdlReg.h"
#include "lists/OrderNumbering.h"
#include "frmHotel.h"
#include "mdlHotel.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "windows/CommandIds.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

using shell::Command;

namespace frontdesk {

namespace {

using platform::ui::MsgBox;

bool SaveWarn(const QString& text) {
    MsgBox(text, platform::ui::vbExclamation);
    return false;
}

bool SaveAsk(const QString& text) {
    return MsgBox(text, platform::ui::vbQuestion | platform::ui::vbYesNo) == platform::ui::vbYes;
}

bool SaveTold(const SaveResult& result) {
    if (!result.ok)
        SaveWarn(result.message);
    return result.ok;
}

// The rows of the editor's grid that hold a line (the entry row holds none).
QVector<clsMtlPtr> TypedLines(platform::grid::GridControl& grid) {
    QVector<clsMtlPtr> lines;
    for (const clsMtlPtr& line : mdlHotel::GridLines(grid))
        if (!line->Code.isEmpty())
            lines << line;
    return lines;
}

// Tells the resource board to show the new states.
void ReloadBoard() {
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* board = qobject_cast<frmHotel*>(widget)) {
            board->Reload();
            return;
        }
}

// The money columns of the stay row into the working copy; a stay without
// a row keeps what it has. The save is done by then, so a failed read is
// logged and does not turn it into a failure.
void TakeStoredMoney(clsHotel& stay) {
    try {
        const auto row = core::BoundRows(
            AccountSet(),
            QStringLiteral("Select YJMoney, YZDays, TotalPrice, TotalSumHK From Hotel_BKKD Where BillCode=?"),
            {stay.BillCode});
        if (row->Eof())
            return;
        stay.YJMoney = core::NumberOf(row->Value(0));
        stay.YZDays = static_cast<long>(core::IntegerOf(row->Value(1)));
        stay.TotalPrice = core::NumberOf(row->Value(2));
        stay.TotalSumHK = core::NumberOf(row->Value(3));
    } catch (...) {
        mdlFile::WriteErrorLog("HotelEditorMode", QStringLiteral("SaveOrderEx"));
    }
}

// A row with the number is stored already in the table. A table whose name
// is not plain is not asked: the save that writes to it refuses it.
bool NumberTaken(const QString& table, const QString& billCode) {
    if (!IsPlainName(table))
        return false;
    return core::BoundNumber(AccountSet(), QStringLiteral("Select Count(*) From %1 Where BillCode=?").arg(table),
                             {billCode}) > 0;
}

} // namespace

void HotelEditorMode::ReadInputs(dlgOrder& editor) { mcHotel->SerialControls(false, editor.CtrlItems()); }

bool HotelEditorMode::RoomTakesRoomFee() const { return mlngSoftID == 21 || mlngSoftID == 24 || mcHotel->IsHotel == 1; }

bool HotelEditorMode::SaveOrderEx(dlgOrder& editor) {
    bool saved = false;
    try {
        switch (editor.GetMsgID()) {
        case Id(Command::CheckIn):
            saved = SaveOpening(editor);
            break;
        case Id(Command::Reserve):
            saved = SaveBooking(editor);
            break;
        case Id(Command::AddConsumption):
            saved = SaveConsumption(editor);
            break;
        case Id(Command::Deposit):
            saved = SaveDeposit(editor);
            break;
        case Id(Command::CheckOut):
            saved = SaveCheckout(editor);
            break;
        case Id(Command::MergeBills):
            saved = SaveMerge(editor);
            break;
        case Id(Command::SplitBill):
            saved = SaveCancelMerge(editor);
            break;
        case Id(Command::ChangeRoom):
            saved = SaveChangeRoom(editor);
            break;
        case Id(Command::EditGuest):
            saved = SaveHead(editor);
            break;
        case Id(Command::Takeaway):
            saved = SaveDirectBill(editor);
            break;
        case Id(Command::Expenses):
            saved = SaveExpense(editor);
            break;
        default:
            saved = true;
            break;
        }
    } catch (...) {
        mdlFile::WriteErrorLog(&editor, QStringLiteral("SaveOrderEx"));
        return false;
    }
    if (!saved)
        return false;
    mShownInputs = InputTexts(editor.CtrlItems());
    editor.SetChanged(false);
    editor.SetSaved(true);
    ReloadBoard();
    return true;
}

void HotelEditorMode::TakeFreeNumber(dlgOrder& editor, const QString& table) {
    if (mEntryStored || !NumberTaken(table, mcHotel->BillCode))
        return;
    NewBillCode(editor);
    editor.txtCode().setText(mcHotel->BillCode);
}

bool HotelEditorMode::SaveOpening(dlgOrder& editor) {
    if (mlngSoftID == 21 || mlngKDModal != 0)
        mcHotel->IsHotel = 1;
    mcHotel->FlagF = 2;
    mcHotel->RZState = QStringLiteral("正在消费");
    ReadInputs(editor);
    if (mlngSoftID == 22 || mlngSoftID == 24 || (mlngSoftID == 29 && mlngKDModal == 0)) {
        editor.mlngRelOper = editor.HotelUI().chkRelOper->isChecked() ? 1 : 0;
        mdlReg::SaveRegSetting(QStringLiteral("chkRelOper1162"), qlonglong(editor.mlngRelOper));
    }
    // Stored here too: the editor that OK hides is not always closed.
    mdlReg::SaveRegSetting(editor.objectName() + QStringLiteral("chkPrintOrder") +
                               QString::number(editor.OrderListID()),
                           qlonglong(mlngPrintOrder));
    // Every resource row of the grid opens under the one bill number; the
    // resource the editor was opened for is the master.
    QVector<OpeningRow> rows;
    platform::grid::GridControl& grid = editor.grdPage();
    // A grid with a billing-method or an hourly column gives each row its
    // own; without one every row takes the working copy's. An hourly cell
    // reads as every flag cell does: empty is not hourly.
    const int rateCol = grid.ColIndex(QStringLiteral("RateType"));
    const int hourCol = grid.ColIndex(QStringLiteral("HourJF"));
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const auto room = grid.RowData(row).value<clsHotelPtr>();
        if (!room)
            continue;
        room->SerialGridRow(false, grid, row);
        OpeningRow opening;
        opening.code = room->Code;
        opening.name = room->name;
        opening.agio = room->Agio == 0 ? 1 : room->Agio;
        opening.originPrice = room->Code == mcHotel->Code ? mcHotel->OriginPrice : room->GetOriginPrice();
        opening.price = room->Code == mcHotel->Code ? mcHotel->Price : room->Price;
        opening.hourly = hourCol > 0 ? mdlDoc::StrToBool(grid.TextMatrix(row, hourCol)) : mcHotel->HourJF != 0;
        opening.rateType = rateCol > 0 ? core::LeadingInteger(grid.TextMatrix(row, rateCol)) : mcHotel->RateType;
        rows << opening;
    }
    if (rows.isEmpty())
        return SaveWarn(QStringLiteral("请选择要开单的") + mstrResName + QStringLiteral("！"));
    // Opening under another station's number would clear its stay.
    TakeFreeNumber(editor, QStringLiteral("Hotel_BKKD"));
    const QString booking = mcHotelSrc->State == 2 ? mcHotelSrc->BillCode : QString();
    if (!SaveTold(OpenStay(mstrResTable, *mcHotel, rows, RoomTakesRoomFee(), booking)))
        return false;
    mEntryStored = true;
    return true;
}

bool HotelEditorMode::SaveBooking(dlgOrder& editor) {
    ReadInputs(editor);
    // Each row books the resource its cells name, with the name and group
    // they show; a grid without a name or a group column books under the
    // stay's.
    QVector<BookingRow> rows;
    platform::grid::GridControl& grid = editor.grdPage();
    const auto cell = [&grid](int row, const char* key, const QString& absent = QString()) {
        const int col = grid.ColIndex(QString::fromLatin1(key));
        return col > 0 ? grid.TextMatrix(row, col) : absent;
    };
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        if (const QString code = cell(row, "Code"); !code.isEmpty())
            rows << BookingRow{code, cell(row, "Name", mcHotel->name), cell(row, "GroupName", mcHotel->GroupName)};
    if (rows.isEmpty())
        return SaveWarn(QStringLiteral("请选择要预订的") + mstrResName + QStringLiteral("！"));
    // Each resource booked is a booking of its own, under its own number of
    // the booking's day.
    const auto kind = editor.Kind();
    const QString day = editor.dtpDate().date().toString(QStringLiteral("yyyy-MM-dd"));
    const auto nextNumber = [&kind, &day] {
        return mdlSystem::GetOrderCodeEx(0, kind.tableName, QStringLiteral("BillCode"), kind.preCode, kind.format, day,
                                         QStringLiteral("BillDate"));
    };
    return SaveTold(BookStay(mstrResTable, *mcHotel, rows, nextNumber));
}

bool HotelEditorMode::SaveConsumption(dlgOrder& editor) {
    if (!editor.IsValidMtl())
        return false;
    ReadInputs(editor);
    clsHotel& stay = *mcHotel;
    // Only what this editor changed: the inputs typed over, its own lines;
    // what another station stored meanwhile stays.
    QStringList fields = ChangedFields(mShownInputs, InputTexts(editor.CtrlItems()));
    for (const QString& field : std::as_const(mPickedFields))
        if (!fields.contains(field))
            fields << field;
    if (!mdlHotel::SaveXFMX(
            TypedLines(editor.grdPage()), &stay,
            [&stay, &fields](platform::db::DbGate11& db) { WriteStayFields(db, stay, fields); }, &mLoadedLines))
        return SaveWarn(QStringLiteral("保存失败，已撤消本次的全部修改！"));
    mLoadedLines = LineIDs(editor.grdPage());
    mPickedFields.clear();
    // The stay's money as it is stored now: the totals of every line, the
    // deposit and days as the deposit records left them, also where another
    // station took a deposit while this editor was open. What the editor
    // shows and prints next reads it.
    TakeStoredMoney(stay);
    RefreshMoney(editor);
    return true;
}

// The consumption's lines as typed, stored the way OK stores them (a line
// stored before counts as printed), so that printing what is new finds the
// lines typed since; the header stays as typed until OK.
bool HotelEditorMode::WriteBackLines(dlgOrder& editor) {
    if (editor.GetMsgID() != 1164 || !editor.IsValidMtl())
        return false;
    if (!mdlHotel::SaveXFMX(TypedLines(editor.grdPage()), mcHotel.get(), {}, &mLoadedLines))
        return false;
    mLoadedLines = LineIDs(editor.grdPage());
    TakeStoredMoney(*mcHotel);
    RefreshMoney(editor);
    return true;
}

bool HotelEditorMode::SaveDeposit(dlgOrder& editor) {
    ReadInputs(editor);
    if (mcHotel->YJMoney == 0)
        mcHotel->YJMoney = mcHotel->TotalPrice;
    // Two stations that opened a deposit entry together were given the same
    // movement number; storing under it would replace the other station's
    // deposit. The first save of this entry takes the next free number then;
    // saving again from this entry replaces its own movement.
    if (!mEntryStored && NumberTaken(QStringLiteral("Hotel_YJGL"), mcHotel->BillCode)) {
        const auto kind = editor.Kind();
        mcHotel->BillCode = mdlSystem::GetOrderCodeEx(0, QStringLiteral("Hotel_YJGL"), QStringLiteral("BillCode"),
                                                      kind.preCode, kind.format, QString(), QStringLiteral("BillDate"));
        editor.txtCode().setText(mcHotel->BillCode);
    }
    if (!HotelAddYJ(mcHotelSrc->BillCode))
        return false;
    mEntryStored = true;
    return true;
}

bool HotelEditorMode::HotelAddYJ(const QString& stayBillCode) {
    auto movement = mcHotel->Clone();
    if (movement->SKMode.isEmpty())
        movement->SKMode = QStringLiteral("现金");
    return SaveTold(AddDeposit(*movement, stayBillCode));
}

bool HotelEditorMode::SaveCheckout(dlgOrder& editor) {
    ReadInputs(editor);
    mcHotel->EndDate = bills::NowText();
    editor.mlngRelOper = editor.HotelUI().chkRelOper->isChecked() ? 1 : 0;
    mdlReg::SaveRegSetting(QStringLiteral("chkRelOper1166"), qlonglong(editor.mlngRelOper));
    if (mcHotel->TotalPrice < mcHotel->MinConsume &&
        !SaveAsk(QStringLiteral("当前消费小于最低消费[") + bills::NumText(mcHotel->MinConsume) +
                 QStringLiteral("]，是否确定结账？")))
        return false;
    const QString kind = mcHotel->JSState;
    if ((kind == QStringLiteral("退单") || kind == QStringLiteral("免费")) && mcHotel->Remark.isEmpty())
        return SaveWarn(QStringLiteral("请在备注处输入免费或退单的原因!"));
    if (kind == QStringLiteral("退单") || kind == QStringLiteral("免费"))
        mcHotel->SKMode = kind;
    else if ((kind.isEmpty() || kind == QStringLiteral("已结账")) && mcHotel->SKMode.isEmpty())
        mcHotel->SKMode = QStringLiteral("现金");
    const double onAccount = mPane ? core::LeadingNumber(mPane->txtGZMoney->text()) : 0;
    if (kind == QStringLiteral("挂账") && onAccount <= 0)
        return SaveWarn(QStringLiteral("挂账金额必须大于0，否则没必要挂账操作!"));
    if (onAccount + mcHotel->GetZLMoney() < -0.0000001)
        return SaveWarn(QStringLiteral("付款金额不足!"));
    if (!IsCanJZ(mcHotel->CustomerCode, mcHotel->SKMode, mcHotel->TotalPrice, PasswordBox(&editor)))
        return false;
    // The group being settled: each resource of the left grid with its stay.
    QVector<GroupRow> group;
    platform::grid::GridControl& left = *editor.HotelUI().grdLeft;
    const int codeCol = left.ColIndex(QStringLiteral("Code"));
    const int billCol = left.ColIndex(QStringLiteral("BillCode"));
    for (int row = left.FixedRows(); codeCol >= 0 && billCol >= 0 && row < left.Rows(); ++row)
        if (!left.TextMatrix(row, billCol).isEmpty())
            group << GroupRow{left.TextMatrix(row, codeCol), left.TextMatrix(row, billCol)};
    CheckoutRequest request;
    request.resTable = mstrResTable;
    request.headerTable = editor.Kind().tableName.isEmpty() ? QStringLiteral("Hotel_SFB") : editor.Kind().tableName;
    request.flagF = mcHotel->FlagF;
    admin::LoadHotelBillingParms();
    request.cleaningMinutes = core::LeadingNumber(admin::gHotelJFParm[8]);
    request.signer = mPane ? mPane->Signer() : QString();
    request.headerHasSKMode = editor.CtrlItems() && editor.CtrlItems()->GetItem(QStringLiteral("SKMode"));
    mcHotel->ZLMoney = qAbs(mcHotel->GetZLMoney());
    // Settling under another station's number would replace its settlement
    // record and refund; a settled bill saved again keeps its own.
    if (request.flagF != 3)
        TakeFreeNumber(editor, request.headerTable);
    if (mcHotel->FlagF != 3)
        mcHotel->FlagF = 3;
    // A line changed on this screen (an amount or a price typed over) is
    // stored as settled, its timing stopped.
    if (!SaveTold(Checkout(request, *mcHotel, *mcHotelSrc, group, TypedLines(editor.grdPage()))))
        return false;
    mEntryStored = true;
    return true;
}

bool HotelEditorMode::SaveHead(dlgOrder& editor) {
    ReadInputs(editor);
    return SaveTold(UpdateStay(*mcHotel, ChangedFields(mShownInputs, InputTexts(editor.CtrlItems()))));
}

bool HotelEditorMode::SaveDirectBill(dlgOrder& editor) {
    ReadInputs(editor);
    // The bill's money is that of the lines typed.
    const QVector<clsMtlPtr> lines = TypedLines(editor.grdPage());
    double total = 0;
    for (const clsMtlPtr& line : lines)
        total += line->SumP();
    mcHotel->TotalSumHK = total;
    mcHotel->TotalPrice = total;
    if (mcHotel->GetZLMoney() < 0)
        return SaveWarn(QStringLiteral("付款金额不足!"));
    if (lines.isEmpty())
        return SaveWarn(QStringLiteral("单据没有数据，将无法保存！"));
    if (mcHotel->SKMode.isEmpty())
        mcHotel->SKMode = QStringLiteral("现金");
    if (!IsCanJZ(mcHotel->CustomerCode, mcHotel->SKMode, total, PasswordBox(&editor)))
        return false;
    // As in the checkout: a number another station settled under meanwhile
    // is left to it.
    TakeFreeNumber(editor, QStringLiteral("Hotel_SFB"));
    if (!SaveTold(DirectBill(*mcHotel, lines, mcHotelSrc ? mcHotelSrc->JSState : QString())))
        return false;
    mEntryStored = true;
    return true;
}

bool HotelEditorMode::SaveExpense(dlgOrder& editor) {
    ReadInputs(editor);
    mcHotel->OrderCaption = QStringLiteral("费用开支");
    const bool saved = SaveTold(AddExpense(editor.Kind().tableName, *mcHotel,
                                           [&editor](const QString& billCode) { return editor.StoreFeeLines(billCode); }));
    // Typing goes on after a refusal.
    if (!saved)
        editor.KeepEntryRow();
    return saved;
}

QSet<qlonglong> LineIDs(platform::grid::GridControl& grid) {
    QSet<qlonglong> ids;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        if (const auto line = grid.RowData(row).value<clsMtlPtr>(); line && line->IsSaved)
            ids.insert(line->ID);
    return ids;
}

// The codes of the resources moved into the lines.
QStringList ChosenCodes(platform::grid::GridControl& grid) {
    QStringList codes;
    const int col = grid.ColIndex(QStringLiteral("Code"));
    for (int row = grid.FixedRows(); col >= 0 && row < grid.Rows(); ++row)
        if (!grid.RowHidden(row) && !grid.TextMatrix(row, col).isEmpty())
            codes << grid.TextMatrix(row, col);
    return codes;
}

bool HotelEditorMode::SaveMerge(dlgOrder& editor) {
    if (!SaveAsk(QStringLiteral("合并账单后，主单将负责支付所有子单的消费款项！")))
        return false;
    ReadInputs(editor);
    if (mcHotel->Code != mcHotelSrc->Code) {
        const auto master = mdlHotel::GetHotelByCode(mcHotel->Code, editor.Kind().tableName, QStringLiteral("Code"));
        if (!master || master->State != 1)
            return SaveWarn(mstrResName + QStringLiteral("号") + mcHotel->Code +
                            QStringLiteral(" 不存在，请重新输入！"));
        mcHotel = master;
    }
    QStringList codes{mcHotel->Code};
    for (const QString& code : ChosenCodes(editor.grdPage()))
        if (!codes.contains(code))
            codes << code;
    if (codes.size() < 2)
        return SaveWarn(QStringLiteral("请选择要合并的") + mstrResName + QStringLiteral("！"));
    return SaveTold(MergeRooms(mstrResTable, *mcHotel, codes));
}

bool HotelEditorMode::SaveCancelMerge(dlgOrder& editor) {
    const QStringList codes = ChosenCodes(editor.grdPage());
    if (codes.isEmpty())
        return SaveWarn(QStringLiteral("请选择要拆分的") + mstrResName + QStringLiteral("！"));
    // Each resource leaves the master it was listed under; one that another
    // station has moved meanwhile is not taken from its new master.
    QHash<QString, long> seenParents;
    platform::grid::GridControl& grid = editor.grdPage();
    const int codeCol = grid.ColIndex(QStringLiteral("Code"));
    const int parentCol = grid.ColIndex(QStringLiteral("ParentID"));
    for (int row = grid.FixedRows(); codeCol >= 0 && parentCol >= 0 && row < grid.Rows(); ++row)
        if (!grid.RowHidden(row) && !grid.TextMatrix(row, codeCol).isEmpty())
            seenParents.insert(grid.TextMatrix(row, codeCol),
                               static_cast<long>(core::LeadingInteger(grid.TextMatrix(row, parentCol))));
    return SaveTold(CancelMerge(mstrResTable, codes, seenParents));
}

bool HotelEditorMode::SaveChangeRoom(dlgOrder& editor) {
    const QString w = mstrResName;
    ReadInputs(editor);
    const double typedPrice = mcHotel->Price;
    if (mcHotel->Code == mcHotelSrc->Code)
        return SaveWarn(QStringLiteral("新") + w + QStringLiteral("号跟原") + w + QStringLiteral("号相同！"));
    const QString typed = mcHotel->Code;
    const auto target = mdlHotel::GetHotelByCode(typed, editor.Kind().tableGroupEx, QStringLiteral("Code"));
    const QString missing = w + QStringLiteral("号") + typed + QStringLiteral(" 不存在，请重新输入！");
    if (!target)
        return SaveWarn(missing);
    mcHotel = target;
    if (target->GroupName.isEmpty())
        return SaveWarn(missing);
    if (target->State != 0)
        return SaveWarn(QStringLiteral("新") + w + QStringLiteral("是非可供状态，请选择可供的") + w +
                        QStringLiteral("！"));
    const clsHotel& old = *mcHotelSrc;
    const bool priced = mlngSoftID == 21 || mlngSoftID == 29;
    // A room of the same type keeps the price it was loaded with.
    if (!priced || target->GroupName != old.GroupName) {
        target->HourJF = old.HourJF;
        target->Agio = 1;
        target->UpdatePrice();
    }
    QString question;
    if (priced) {
        if (target->GroupName == old.GroupName) {
            question = QStringLiteral("新") + w + QStringLiteral("跟原") + w +
                       QStringLiteral("号类型相同，房价相同，确认要换房吗？");
        } else {
            // The list price stays beside the price charged, so the new room
            // fee shows the discount given.
            target->Price = typedPrice != 0 ? typedPrice : target->PriceDay;
            const QChar cr(13);
            question = QStringLiteral("原房间号：") + old.Code + QStringLiteral(" 类型：") + old.GroupName +
                       QStringLiteral(" 房价：") + bills::NumText(old.Price) + cr + QStringLiteral("新房间号：") +
                       target->Code + QStringLiteral(" 类型：") + target->GroupName + QStringLiteral(" 房价：") +
                       bills::NumText(target->Price) + cr + QStringLiteral("确认要换房吗？");
        }
    } else {
        question = QStringLiteral("确认要换") + w + QStringLiteral("吗？");
    }
    if (!SaveAsk(question))
        return false;
    // Across types the stay restarts on the new resource with a room fee of
    // its own; the old resource's room fee stays on the bill unless the
    // user lets it go.
    const bool dropOldRoomFee =
        target->GroupName != old.GroupName &&
        SaveAsk(QStringLiteral("您已经选择了不同类型的房间，是否删除原房间的开房及消费信息？"));
    return SaveTold(ChangeRoom(mstrResTable, *target, old, dropOldRoomFee));
}

} // namespace frontdesk
