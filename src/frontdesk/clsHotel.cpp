// The room object's money rules, display texts and copy.
#include "clsHotel.h"

#include "bills/BillText.h"
#include "core/Clock.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "platform/db/DbGate11.h"

#include <QDateTime>
#include <QStringList>

namespace frontdesk {

QString StateName(long state)
{
    static const QStringList names{QStringLiteral("可供"), QStringLiteral("开单"), QStringLiteral("预订"),
                                   QStringLiteral("清洁"), QStringLiteral("维修"), QStringLiteral("保留"),
                                   QStringLiteral("停用")};
    // The names are indexed by state, so their order is fixed: 0 gives the first, 6 the last, and
    // 7 or -1 an empty text.
    return state >= 0 && state < names.size() ? names.at(int(state)) : QString();
}

} // namespace frontdesk

namespace {

// Separates the lines of the display texts; the views turn it into a visible break.
const QChar kCr(13);

QString NowText() { return core::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Minute boundaries passed from the start text to now.
qint64 MinutesSince(const QString& start)
{
    // Both moments are cut to whole minutes before subtracting, so from 10:00:59 to 10:01:01
    // counts as 1 although two seconds passed. A start in the future gives a negative number.
    const QDateTime begin = bills::ParseDateText(start);
    const QDateTime now = core::Now();
    auto minuteOf = [](const QDateTime& t) { return t.toSecsSinceEpoch() / 60; };
    return minuteOf(now) - minuteOf(begin);
}

QString Num(double value) { return bills::NumText(value); }

} // namespace

// Derived from the two totals, not read from mYHMoney. A price above the total also gives a
// positive figure: 500 and 450 give 50, and so do 450 and 500.
double clsHotel::YHMoney() const { return bills::RoundTo(qAbs(TotalSumHK - TotalPrice), 2); }

void clsHotel::SetYHMoney(double dYHMoeny)
{
    mYHMoney = dYHMoeny;
    // Uses TotalSumHK as it is now, so the total must be set before the discount.
    TotalPrice = TotalSumHK - dYHMoeny;
}

double clsHotel::SSMoney()
{
    // The settlement state is looked at before the payment mode, so an on-account bill keeps its
    // own sum even when the mode is free.
    if (JSState == QStringLiteral("退单") || JSState == QStringLiteral("免费")) {
        mSSMoney = 0;
    } else if (JSState == QStringLiteral("挂账")) {
        // With no amount on account yet, nothing is collected, rather than the whole remaining
        // price.
        if (GZMoney == 0)
            mSSMoney = 0;
        else if (mbTYJ == 1)
            mSSMoney = TotalPrice - QDMoney - DJQMoney - GZMoney;
        else
            mSSMoney = TotalPrice - YJMoney - QDMoney - DJQMoney - GZMoney;
    } else if (SKMode == QStringLiteral("免费")) {
        mSSMoney = 0;
    } else {
        // May go below zero: a price of 300 with a deposit of 500 gives -200.
        mSSMoney = TotalPrice - YJMoney - QDMoney - DJQMoney;
    }
    // The field keeps the unrounded sum; only the result is rounded.
    return bills::RoundTo(mSSMoney, 2);
}

// Works the amount out afresh, which also refreshes mSSMoney. 250 paid against 200 to collect
// gives 50, and a negative result means too little was paid.
double clsHotel::GetZLMoney() { return bills::RoundTo(BKZFMoney - SSMoney(), 2); }

QString clsHotel::HasXHSJ() const
{
    const qint64 n = MinutesSince(BeginDate);
    // 1505 minutes give 1 day, 1 hour (25 % 24) and 5 minutes.
    return QStringLiteral("%1天%2小时%3分").arg(n / 1440).arg((n / 60) % 24).arg(n % 60);
}

QString clsHotel::GenNewBillCode()
{
    // The unit's code followed by the time to the second, so codes of one unit differ by the
    // second they were made in.
    BillCode = Code + core::Now().toString(QStringLiteral("yyMMddHHmmss"));
    return BillCode;
}

double clsHotel::GetOriginPrice()
{
    // Overwrites the stored OriginPrice on each call, so a value set there by hand does not last.
    OriginPrice = HourJF != 0 ? PriceHour : PriceDay;
    return OriginPrice;
}

void clsHotel::UpdatePrice()
{
    const double base = GetOriginPrice();
    // A factor of 0 means no discount, not a free room: a base of 200 costs 160 at 0.8 and 200 at
    // 0. The result is not rounded.
    Price = (Agio == 0 ? 1.0 : Agio) * base;
}

QString clsHotel::GetStrState() const { return frontdesk::StateName(State); }

QString clsHotel::GetYYTime(long lType)
{
    // A missing start is set to now and stays in the object, which is why this method is not
    // const.
    if (BeginDate.isEmpty())
        BeginDate = NowText();
    const qint64 n = MinutesSince(BeginDate);
    // Less than a minute, or a start still to come, shows as nothing.
    if (n < 1)
        return QString();
    const qint64 m = n % 60;
    const qint64 h = (n - m) / 60;
    // Only type 21 splits off days: 1505 minutes read 1 day 1 hour 5 minutes there and 25 hours 5
    // minutes elsewhere.
    if (lType == 21)
        return QStringLiteral("%1天%2小时%3分").arg((h - h % 24) / 24).arg(h % 24).arg(m);
    return QStringLiteral("%1小时%2分").arg(h).arg(m);
}

QString clsHotel::GetCellText(long lShowState) const
{
    // Mode 1 adds the state and group lines; the other modes start with the code alone. The
    // optional fields below add a line only when filled, so the number of lines varies.
    QString text = lShowState == 1 ? Code + kCr + GetStrState() + kCr + GroupName : Code;
    if (!ParentCode.isEmpty())
        text += kCr + QStringLiteral("主:") + ParentCode;
    if (!Customer.isEmpty())
        text += kCr + Customer;
    if (!Remark.isEmpty())
        text += kCr + Remark;
    if (lShowState == 1 && State == 1)
        text += kCr + (HourJF != 0 ? QStringLiteral("钟点房") : QStringLiteral("全天房"));
    return text;
}

QString clsHotel::GetDetailText(long lType)
{
    QString text;
    // Appends label, value and the given number of line ends; 2 leaves a blank line after the
    // item, while 1 keeps it close to the next.
    auto item = [&text](const char* label, const QString& value, int crs) {
        text += QString::fromUtf8(label) + value + QString(crs, kCr);
    };
    if (lType == 22) {
        item("餐桌编号:", Code, 2);
        if (State == 1) {
            item("最低消费:", Num(MinConsume), 2);
            item("所在区域:", Address, 2);
            item("进店时间:", BeginDate, 2);
            item("已用时间:", GetYYTime(22), 2);
            item("应收金额:", Num(TotalPrice), 2);
        } else if (State == 2) {
            item("预定宾客:", Customer, 2);
            item("宾客电话:", Tel, 2);
            item("预抵时间:", BeginDate, 2);
            item("保留时间:", RemainTimes, 2);
            item("最低消费:", Num(MinConsume), 2);
            item("所在区域:", Address, 2);
        } else {
            item("最低消费:", Num(MinConsume), 2);
            item("所在区域:", Address, 2);
        }
        return text;
    }
    if (State == 1) {
        item("房间编号:", Code, 2);
        item("宾客姓名:", Customer, 1);
        item("标准单价:", Num(GetOriginPrice()), 1);
        item("折后单价:", Num(Price), 2);
        item("房间电话:", RoomTel, 1);
        item("所在区域:", Address, 2);
        item("进店时间:", BeginDate, 1);
        item("已用时间:", GetYYTime(lType), 2);
        item("已交押金:", Num(YJMoney), 1);
        item("应收金额:", Num(TotalPrice), 2);
        item(CanHourJF != 0 ? "钟点计费:" : "全天房:", Num(TotalPrice), 2);
        // Must come before the count below, because GetChildCodeList is what refreshes FJCount.
        item("子房间号:", GetChildCodeList(), 1);
        if (FJCount >= 2)
            item("子房间数:", QString::number(FJCount), 2);
    } else if (State == 2) {
        item("房间编号:", Code, 2);
        item("预定宾客:", Customer, 2);
        item("宾客电话:", Tel, 2);
        item("房间电话:", RoomTel, 2);
        item("所在区域:", Address, 2);
        item("预抵时间:", BeginDate, 2);
        item("预离时间:", EndDate, 2);
        item("保留时间:", RemainTimes, 2);
    } else {
        item("房间编号:", Code, 2);
        item("标准单价:", Num(GetOriginPrice()), 2);
        item("房间电话:", RoomTel, 2);
        item("所在区域:", Address, 2);
    }
    return text;
}

QString clsHotel::GetChildCodeList()
{
    if (!core::gDbAdo)
        return QString();
    // The view name comes from two fixed texts and can be put into the statement; the ID is bound
    // as a parameter.
    const QString view = IsHotel == 1 ? QStringLiteral("v_Hotel") : QStringLiteral("v_YL_SP");
    const auto rs = core::gDbAdo->OpenRsParams(
        QStringLiteral("select code from %1 where ParentID=? Order By Code").arg(view), {qlonglong(ID)});
    if (!rs) {
        mdlFile::WriteErrorLog(core::ErrOwner::Object(QStringLiteral("clsHotel")), QStringLiteral("GetChildCodeList"),
                               QString(), core::gDbAdo->ErrorText());
        // FJCount keeps its former value when the query fails.
        return QString();
    }
    QString text;
    long count = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        // The comma goes before every code but the first, with a line break after each sixth: of
        // seven codes, the seventh starts the second line.
        if (count > 0)
            text += count % 6 == 0 ? QStringLiteral(",") + kCr : QStringLiteral(",");
        text += bills::ValueText(rs->Value(0));
        ++count;
    }
    FJCount = count;
    return text;
}

bool clsHotel::IsOverTime()
{
    if (!IsKTV || State != 1 || YZDays == 0)
        return false;
    if (BeginDate.isEmpty())
        BeginDate = NowText();
    // YZDays is counted in hours here, and the answer turns true in the last 20 minutes: for 2 the
    // limit is 100, so it holds from minute 101 on.
    return MinutesSince(BeginDate) > YZDays * 60 - 20;
}

// A field with no line here has its default in the copy, so a new field that the editor needs must
// be added. IsKTV is among those left out, so IsOverTime is false for a copy.
std::shared_ptr<clsHotel> clsHotel::Clone() const
{
    auto c = std::make_shared<clsHotel>();
    // Field by field rather than a plain copy: the working copy starts from
    // the class defaults for what the editor must not inherit (the colours,
    // the settlement choices of the checkout screen, the child count).
    c->ID = ID;
    c->ParentID = ParentID;
    c->OrderNo = OrderNo;
    c->BillCode = BillCode;
    c->ParentCode = ParentCode;
    c->Code = Code;
    c->name = name;
    c->GroupName = GroupName;
    c->Address = Address;
    c->RoomTel = RoomTel;
    c->GateKeyCode = GateKeyCode;
    c->PriceDay = PriceDay;
    c->PriceHalf = PriceHalf;
    c->PriceHour = PriceHour;
    c->PriceYJ = PriceYJ;
    c->DJQMoney = DJQMoney;
    // Must stay ahead of the two totals below. The copy's TotalSumHK is still 0 here, so a
    // discount of 50 sets its TotalPrice to -50 until the real price is copied over it; the call
    // serves to fill mYHMoney.
    c->SetYHMoney(YHMoney());
    c->RemainTimes = RemainTimes;
    c->AmountBed = AmountBed;
    c->CanHourJF = CanHourJF;
    c->HourJF = HourJF;
    c->IsHotel = IsHotel;
    c->BeginDate = BeginDate;
    c->EndDate = EndDate;
    c->YZDays = YZDays;
    c->XZDays = XZDays;
    c->YDLKDate = YDLKDate;
    c->Agio = Agio;
    c->AgioType = AgioType;
    c->OriginPrice = OriginPrice;
    c->Price = Price;
    c->BillDate = BillDate;
    c->BillMan = BillMan;
    c->State = State;
    c->InOutType = InOutType;
    c->InvoiceType = InvoiceType;
    c->TotalPrice = TotalPrice;
    c->TotalSumHK = TotalSumHK;
    c->YJMoney = YJMoney;
    c->QDMoney = QDMoney;
    c->SKMoney = SKMoney;
    c->BKZFMoney = BKZFMoney;
    c->InvoiceFlag = InvoiceFlag;
    c->JSState = JSState;
    c->SKMode = SKMode;
    c->FKMode = FKMode;
    c->RZState = RZState;
    c->IDNumber = IDNumber;
    c->CustomerCode = CustomerCode;
    c->Tel = Tel;
    c->Customer = Customer;
    c->IDClass = IDClass;
    c->CorpName = CorpName;
    c->CusSource = CusSource;
    c->CusGrade = CusGrade;
    c->CusType = CusType;
    c->CusAddress = CusAddress;
    c->CusCount = CusCount;
    c->Sex = Sex;
    c->Grade = Grade;
    c->FlagF = FlagF;
    c->EmpMan = EmpMan;
    c->Remark = Remark;
    c->OrderType = OrderType;
    c->OrderCaption = OrderCaption;
    c->MinConsume = MinConsume;
    c->MaxMans = MaxMans;
    c->AutoCancel = AutoCancel;
    c->OutDepartMent = OutDepartMent;
    c->InDepartMent = InDepartMent;
    c->Custom1 = Custom1;
    c->Custom2 = Custom2;
    c->Custom3 = Custom3;
    c->Custom4 = Custom4;
    c->Custom5 = Custom5;
    return c;
}
