// The board's operations on the chosen resource: each asks what it needs in
// the input prompts and writes through the front desk's saves, which either
// write everything or nothing.
#include "frmHotel.h"

#include "ConsumptionReturns.h"
#include "HotelSaves.h"
#include "admin/dlgInput.h"
#include "KitchenTickets.h"
#include "SettlementPane.h"
#include "dlgHotelCheckout.h"
#include "controls/ModalShow.h"
#include "MemberCard.h"
#include "PlainNames.h"
#include "bills/BillText.h"
#include "core/BoundQueries.h"
#include "core/Clock.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "core/mdlIndex.h"
#include "mdlHotel.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"

namespace {

using platform::ui::MsgBox;

bool Warn(const QString& text)
{
    MsgBox(text, platform::ui::vbExclamation);
    return false;
}

bool Told(const frontdesk::SaveResult& result)
{
    if (!result.ok)
        MsgBox(result.message, platform::ui::vbExclamation);
    return result.ok;
}

// A number typed in a prompt; nullopt (the user told) when it is none.
std::optional<double> AskNumber(const QString& prompt, const QString& title, const QString& start)
{
    const auto text = platform::ui::InputText(prompt, title, start);
    if (!text)
        return std::nullopt;
    const auto value = bills::StrictNumber(text->trimmed());
    if (!value)
        MsgBox(QStringLiteral("请输入数字！"), platform::ui::vbExclamation);
    return value;
}

// A number for a new movement of the table: its prefix, the next ID and the time.
QString NewNumber(const QString& prefix, const QString& table)
{
    const auto id = mdlIndex::GetNewID(&frontdesk::AccountSet(), table);
    return prefix + core::Now().toString(QStringLiteral("yyMMddHHmmss")) + QString::number(id.value_or(0));
}

QVector<clsMtlPtr> StoredLines(const QString& billCode)
{
    QVector<clsMtlPtr> lines;
    const auto rs = core::BoundRows(frontdesk::AccountSet(),
                                    QStringLiteral("Select * From Hotel_XFMX Where BillCode=? Order By OrderNo"), {billCode});
    for (; !rs->Eof(); rs->MoveNext()) {
        auto line = clsMtl::New();
        line->Serial(true, rs.get());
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

bool frmHotel::OpenRoom(const clsHotelPtr& room)
{
    const QString title = QStringLiteral("宾客开单");
    const auto guest = platform::ui::InputText(QStringLiteral("请输入宾客姓名："), title);
    if (!guest)
        return false;
    auto master = room->Clone();
    master->Customer = guest->trimmed();
    master->YZDays = 1;
    if (RoomTakesRoomFee(*room)) {
        const auto deposit = AskNumber(QStringLiteral("请输入押金："), title, bills::NumText(room->PriceYJ * master->YZDays));
        if (!deposit)
            return false;
        master->YJMoney = *deposit;
    }
    master->HourJF = 0;
    master->Agio = 1;
    master->UpdatePrice();
    master->GenNewBillCode();
    frontdesk::OpeningRow row;
    row.code = room->Code;
    row.name = room->name;
    row.agio = 1;
    row.originPrice = master->OriginPrice;
    row.price = master->Price;
    return Told(frontdesk::OpenStay(mResTable, *master, {row}, RoomTakesRoomFee(*room),
                                    room->State == 2 ? room->BillCode : QString()));
}

bool frmHotel::AddConsumption(const clsHotelPtr& room)
{
    const QString title = QStringLiteral("增加消费");
    const auto code = platform::ui::InputText(QStringLiteral("请输入商品或技师编号："), title);
    if (!code || code->trimmed().isEmpty())
        return false;
    auto& db = frontdesk::AccountSet();
    auto line = clsMtl::New();
    const auto goods = core::BoundRows(db, QStringLiteral("Select Code, Name, Unit, SalePrice From Pub_CJB Where Code=?"),
                                       {code->trimmed()});
    if (!goods->Eof()) {
        const auto amount = AskNumber(QStringLiteral("请输入数量："), title, QStringLiteral("1"));
        if (!amount)
            return false;
        line->Code = bills::ValueText(goods->Value(0));
        line->name = bills::ValueText(goods->Value(1));
        line->Unit = bills::ValueText(goods->Value(2));
        line->SetOriginPrice(core::NumberOf(goods->Value(3)));
        line->SetAgio(1);
        line->SetAmount(*amount);
    } else {
        const auto technician =
            core::BoundRows(db, QStringLiteral("Select Code, Name, OrderNo From YL_JS Where Code=?"), {code->trimmed()});
        if (technician->Eof())
            return Warn(QStringLiteral("编号[%1]不存在，请重新输入！").arg(code->trimmed()));
        const auto fee = AskNumber(QStringLiteral("请输入技师费用："), title, QStringLiteral("0"));
        if (!fee)
            return false;
        line->Code = bills::ValueText(technician->Value(0));
        line->CodeEx = line->Code;
        line->name = bills::ValueText(technician->Value(1));
        line->MtlType = 1;
        line->CusText1 = QStringLiteral("轮单");
        line->OrderNo = core::IntegerOf(technician->Value(2));
        line->SetOriginPrice(*fee);
        line->SetAgio(1);
        line->SetAmount(1);
    }
    QVector<clsMtlPtr> lines = StoredLines(room->BillCode);
    lines << line;
    if (!mdlHotel::SaveXFMX(lines, room.get()))
        return Warn(QStringLiteral("保存失败，已撤消本次的全部修改！"));
    return true;
}

bool frmHotel::TakeDeposit(const clsHotelPtr& room)
{
    const QString title = QStringLiteral("续退押金");
    const auto amount = AskNumber(QStringLiteral("请输入押金金额（退押金输入负数）："), title, QStringLiteral("0"));
    if (!amount)
        return false;
    const auto days = AskNumber(QStringLiteral("请输入续住天数："), title, QStringLiteral("0"));
    if (!days)
        return false;
    auto movement = room->Clone();
    movement->BillCode = NewNumber(QStringLiteral("YJ"), QStringLiteral("Hotel_YJGL"));
    movement->YJMoney = *amount;
    movement->XZDays = long(core::RoundHalfEven(*days));
    movement->SKMode = QStringLiteral("现金");
    return Told(frontdesk::AddDeposit(*movement, room->BillCode));
}

bool frmHotel::MoveRoom(const clsHotelPtr& room)
{
    const auto code = platform::ui::InputText(QStringLiteral("请输入新的房间编号："), QStringLiteral("更换房间"));
    if (!code || code->trimmed().isEmpty())
        return false;
    const auto target = mdlHotel::GetHotelByCode(code->trimmed(), mResTable, QStringLiteral("Code"));
    if (!target)
        return Warn(QStringLiteral("编号[%1]不存在，请重新输入！").arg(code->trimmed()));
    if (target->State != 0)
        return Warn(QStringLiteral("[%1]当前的状态是[%2]，不能换入！").arg(target->Code, target->GetStrState()));
    bool dropOldFee = false;
    if (target->GroupName != room->GroupName)
        dropOldFee = MsgBox(QStringLiteral("您已经选择了不同类型的房间，是否删除原房间的开房及消费信息？"),
                            platform::ui::vbQuestion | platform::ui::vbYesNo) == platform::ui::vbYes;
    target->HourJF = room->HourJF;
    target->Agio = 1;
    target->UpdatePrice();
    return Told(frontdesk::ChangeRoom(mResTable, *target, *room, dropOldFee));
}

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
    if (!room->ParentCode.isEmpty() && room->ParentCode != room->Code)
        return Warn(QStringLiteral("[%1]已合并到[%2]的账单，请选择主%3！").arg(room->Code, room->ParentCode, QStringLiteral("房间")));
    const auto codes = platform::ui::InputText(QStringLiteral("请输入要合并到本单的编号（用逗号分隔）："),
                                               QStringLiteral("合并账单"));
    if (!codes)
        return false;
    QStringList list{room->Code};
    for (const QString& code : codes->split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!code.trimmed().isEmpty() && code.trimmed() != room->Code)
            list << code.trimmed();
    if (list.size() < 2)
        return false;
    return Told(frontdesk::MergeRooms(mResTable, *room, list));
}

bool frmHotel::CancelMerge(const clsHotelPtr& room)
{
    if (room->ParentCode.isEmpty() || room->ParentCode == room->Code)
        return Warn(QStringLiteral("[%1]没有合并到其他账单！").arg(room->Code));
    return Told(frontdesk::CancelMerge(mResTable, {room->Code}));
}

bool frmHotel::EditGuest(const clsHotelPtr& room)
{
    const auto guest =
        platform::ui::InputText(QStringLiteral("请输入宾客姓名："), QStringLiteral("更改宾客登记信息"), room->Customer);
    if (!guest)
        return false;
    // Only the guest's name changes: the deposit and totals stay as stored.
    return core::gDbAdo && core::gDbAdo->ExecSqlParams(QStringLiteral("Update Hotel_BKKD Set Customer=? Where BillCode=? And Code=?"),
                                                       {guest->trimmed(), room->BillCode, room->Code});
}

bool frmHotel::CheckOut(const clsHotelPtr& room)
{
    if (!room->ParentCode.isEmpty() && room->ParentCode != room->Code)
        return Warn(QStringLiteral("[%1]已合并到[%2]的账单，请在主%3结账！").arg(room->Code, room->ParentCode, QStringLiteral("房间")));
    auto& db = frontdesk::AccountSet();
    QVector<frontdesk::GroupRow> group;
    const auto members = core::BoundRows(
        db, QStringLiteral("Select Code, BillCode From %1 Where Code=? Or (ParentCode=? And State=1) Order By Code").arg(mResTable),
        {room->Code, room->Code});
    auto bill = room->Clone();
    bill->TotalPrice = 0;
    bill->TotalSumHK = 0;
    bill->YJMoney = 0;
    QStringList seen;
    for (; !members->Eof(); members->MoveNext()) {
        const frontdesk::GroupRow row{bills::ValueText(members->Value(0)), bills::ValueText(members->Value(1))};
        group << row;
        if (seen.contains(row.billCode))
            continue;
        seen << row.billCode;
        clsHotel stay;
        mdlHotel::CalcHotel(row.billCode, &stay);
        bill->TotalPrice += stay.TotalPrice;
        bill->TotalSumHK += stay.TotalSumHK;
        bill->YJMoney += core::BoundNumber(db, QStringLiteral("Select YJMoney From Hotel_BKKD Where BillCode=? And Code=?"),
                                           {row.billCode, row.code});
    }
    dlgHotelCheckout box(*bill, this);
    controls::ShowModal(box);
    if (box.mRet != 1)
        return false;
    if (!frontdesk::IsCanJZ(bill->CustomerCode, bill->SKMode, bill->TotalPrice, frontdesk::PasswordBox(this)))
        return false;
    bill->BillCode = NewNumber(QStringLiteral("JZ"), QStringLiteral("Hotel_SFB"));
    bill->EndDate = bills::NowText();
    bill->FlagF = 3;
    frontdesk::CheckoutRequest request;
    request.resTable = mResTable;
    request.signer = box.paneFkType->Signer();
    if (!Told(frontdesk::Checkout(request, *bill, *room, group, {})))
        return false;
    MsgBox(QStringLiteral("结账完成，单号：%1").arg(bill->BillCode), platform::ui::vbInformation);
    return true;
}

bool frmHotel::PrintKitchen(const clsHotelPtr& room)
{
    const QStringList printed = frontdesk::PrintKitchenTickets(room->BillCode, frontdesk::KitchenTicketTemplate(), nullptr,
                                                               frontdesk::CurrentTicketPrinter());
    return !printed.isEmpty();
}

bool frmHotel::ChangeLine(bool gift)
{
    const clsHotelPtr room = OpenRoomSelected();
    if (!room)
        return false;
    QString user, password;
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
    int index = -1;
    for (int i = 0; i < lines.size() && index < 0; ++i)
        if (lines[i]->Code == code->trimmed() && lines[i]->TDFlag == 0 && lines[i]->Amount() > 0)
            index = i;
    const bool changed = gift ? frontdesk::ProcXFGift(lines, index, room->Code, user, password)
                              : frontdesk::ProcXFReturn(lines, index, room->Code, 1);
    if (!changed)
        return false;
    if (!mdlHotel::SaveXFMX(lines, room.get()))
        return Warn(QStringLiteral("保存失败，已撤消本次的全部修改！"));
    LoadMainRs(mSoftID);
    SelectCode(room->Code);
    return true;
}
