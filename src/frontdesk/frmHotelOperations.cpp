// The board's operations on the chosen resource: they open the bill editor
// in its front-desk mode (a change of state and the consumption's return
// and gift ask in the input prompts); all write through the front desk's
// saves, which either write everything or nothing.
#include "frmHotel.h"

#include "ConsumptionReturns.h"
#include "HotelEditorMode.h"
#include "HotelSaves.h"
#include "KitchenTickets.h"
#include "MemberCard.h"
#include "PlainNames.h"
#include "SettlementPane.h"
#include "admin/dlgInput.h"
#include "bills/BillText.h"
#include "controls/ModalShow.h"
#include "core/BoundQueries.h"
#include "core/Clock.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "core/mdlIndex.h"
#include "mdlHotel.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/UserPermissions.h"
#include "windows/CommandIds.h"

#include <QComboBox>
#include <QLineEdit>

using shell::Command;

namespace {

// The consumption of a stay, whose print right covers its kitchen tickets.
constexpr long kConsumptionMsg = Id(Command::AddConsumption);

using platform::ui::MsgBox;

// Returns false in every case, so a caller can show the message and fail in one statement.
bool Warn(const QString& text)
{
    MsgBox(text, platform::ui::vbExclamation);
    return false;
}

// Passes the save's outcome on and shows its message when it failed.
bool Told(const frontdesk::SaveResult& result)
{
    if (!result.ok)
        MsgBox(result.message, platform::ui::vbExclamation);
    return result.ok;
}

// Reads the bill's lines from the database in OrderNo order; ChangeLine depends on that order when
// it takes the first match.
QVector<clsMtlPtr> StoredLines(const QString& billCode)
{
    QVector<clsMtlPtr> lines;
    const auto rs = core::BoundRows(frontdesk::AccountSet(),
                                    QStringLiteral("Select * From Hotel_XFMX Where BillCode=? Order By OrderNo"), {billCode});
    for (; !rs->Eof(); rs->MoveNext()) {
        auto line = clsMtl::New();
        line->Serial(true, rs.get());
        // Marks the line as one that already has a stored row.
        line->IsSaved = true;
        lines << line;
    }
    return lines;
}

} // namespace

bool frmHotel::RoomTakesRoomFee(const clsHotel& room) const
{
    return mSoftID == 21 || mSoftID == 24 || room.IsHotel == 1;
}

// Turns the typed name into a state number by comparing it with the names of states 0 to 6.
// Cancelling ends quietly, while an unknown name is reported. The save receives the state the
// board showed as well as the new one.
bool frmHotel::ChangeRoomState(const clsHotelPtr& room)
{
    const auto name = platform::ui::InputText(QStringLiteral("请输入新的状态（可供、清洁、维修、保留、停用）："),
                                              QStringLiteral("房态更改"), frontdesk::StateName(0));
    if (!name)
        return false;
    for (long state = 0; state <= 6; ++state)
        if (frontdesk::StateName(state) == name->trimmed())
            return Told(frontdesk::ChangeState(mResTable, room->Code, room->State, state));
    return Warn(QStringLiteral("状态[%1]不存在！").arg(name->trimmed()));
}

bool frmHotel::MergeBills(const clsHotelPtr& room)
{
    // A room may go on when its parent code is empty or its own. With room 101 and parent 102 the
    // user is sent to 102, whose bill holds the merged stay.
    if (!room->ParentCode.isEmpty() && room->ParentCode != room->Code)
        return Warn(QStringLiteral("[%1]已合并到[%2]的账单，请选择主%3！").arg(room->Code, room->ParentCode, QStringLiteral("房间")));
    return OpenEditor(room, Id(Command::MergeBills));
}

bool frmHotel::CheckOut(const clsHotelPtr& room)
{
    // The same rule as in MergeBills: a merged room is settled through its master and not by
    // itself.
    if (!room->ParentCode.isEmpty() && room->ParentCode != room->Code)
        return Warn(QStringLiteral("[%1]已合并到[%2]的账单，请在主%3结账！").arg(room->Code, room->ParentCode, QStringLiteral("房间")));
    return OpenEditor(room, Id(Command::CheckOut));
}

// The operation in the bill editor's front-desk mode, modal over the board:
// a command without a resource (direct bill, expense) works on an empty one.
bool frmHotel::OpenEditor(const clsHotelPtr& room, long msgID) {
    clsHotelPtr resource = room;
    if (!resource) {
        resource = std::make_shared<clsHotel>();
        // The empty resource gets the same flag that LoadMainRs gives to rooms of edition 21.
        resource->IsHotel = mSoftID == 21 ? 1 : 0;
    }
    // Starts as not saved. The call's return value tells whether the editor found a bill type, and
    // this variable tells how the editing ended; just the value 1 counts as success.
    long saved = 2;
    if (!frontdesk::OpenHotelEditor(resource, msgID, true, this, mSoftID, &saved))
        return Warn(QStringLiteral("没有找到该操作的单据类型！"));
    return saved == 1;
}

bool frmHotel::PrintKitchen(const clsHotelPtr& room)
{
    // The tickets print the room's consumption: the consumption's print right.
    if (mdlSystem::IsNoPermMsg(kConsumptionMsg, frontdesk::kPrintOperation))
        return false;
    const QString layout =
        frontdesk::KitchenTicketTemplate(mdlHotel::GetHotelOrderType(kConsumptionMsg, room->IsHotel, mSoftID));
    const QStringList printed =
        frontdesk::PrintKitchenTickets(room->BillCode, layout, nullptr, frontdesk::CurrentTicketPrinter());
    // An empty list means that no ticket was printed, and that counts as false.
    return !printed.isEmpty();
}

// Returns or gives away one line of the open bill: it finds the line by goods code, lets
// ProcXFGift or ProcXFReturn change the list, then saves the list and loads the board again.
// Leaving a prompt ends it before anything is read or written.
bool frmHotel::ChangeLine(bool gift)
{
    const clsHotelPtr room = OpenRoomSelected();
    if (!room)
        return false;
    QString user, password;
    // A gift asks for a user and password first, and both are handed to ProcXFGift; a return asks
    // for the goods code alone.
    if (gift) {
        dlgInput box(this);
        box.Init(dlgInput::kModeGiftBill, core::gUserName, QString());
        controls::ShowModal(box);
        if (box.mRet != 1)
            return false;
        user = box.cmbField->currentText();
        password = box.txtEdit->text();
    }
    const auto code = platform::ui::InputText(QStringLiteral("请输入商品编号："),
                                              gift ? QStringLiteral("消费赠单") : QStringLiteral("消费退单"));
    if (!code || code->trimmed().isEmpty())
        return false;
    QVector<clsMtlPtr> lines = StoredLines(room->BillCode);
    // Stays -1 when no line fits, and is passed on as it is.
    int index = -1;
    // Takes the first line with this code, TDFlag 0 and an amount above zero. If the lines with
    // that code have amounts -1, 2 and 3, the one with 2 is chosen.
    for (int i = 0; i < lines.size() && index < 0; ++i)
        if (lines[i]->Code == code->trimmed() && lines[i]->TDFlag == 0 && lines[i]->Amount() > 0)
            index = i;
    const bool changed = gift ? frontdesk::ProcXFGift(lines, index, room->Code, user, password)
                              : frontdesk::ProcXFReturn(lines, index, room->Code);
    if (!changed)
        return false;
    // The whole list goes to the save, not just the changed line, because stored lines missing
    // from it are deleted.
    if (!mdlHotel::SaveXFMX(lines, room.get()))
        return Warn(QStringLiteral("保存失败，已撤消本次的全部修改！"));
    // This path does not run through WinCmdMsg, so it has to refresh the board and restore the
    // selection itself.
    LoadMainRs(mSoftID);
    SelectCode(room->Code);
    return true;
}
