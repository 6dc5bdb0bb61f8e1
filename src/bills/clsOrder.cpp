/*
 * Derives a bill header's money figures, ties the bill type to its kind flags and voucher part,
 * and copies headers. The figures are computed on demand from the stored sums, and a computed
 * result that is not finite throws before it is returned or stored. Reading and setting the
 * discount share TotalSumHK as the sum before discount, with zero meaning not set yet, so even
 * reading the discount can write to the header.
 */
#include "clsOrder.h"

#include "BillText.h"
#include "clsVoucherPart.h"
#include "platform/base/AppError.h"

#include <cmath>

namespace {

double CheckedAmount(double value)
{
    if (!std::isfinite(value))
        throw platform::AppError(6, QStringLiteral("溢出"));
    return value;
}

} // namespace

double clsOrder::YHMoney()
{
    if (TotalSumHK == 0)
        TotalSumHK = TotalPrice;
    return bills::RoundTo(std::fabs(CheckedAmount(TotalSumHK - TotalPrice)), 2);
}

void clsOrder::SetYHMoney(double dYHMoeny)
{
    // With TotalPrice 100 and no base yet, a discount of 10 makes the base 110 and leaves
    // TotalPrice at 100. With a base of 100 already set, the same discount lowers TotalPrice to
    // 90.
    if (TotalSumHK == 0)
        TotalSumHK = CheckedAmount(TotalPrice + dYHMoeny);
    TotalPrice = CheckedAmount(TotalSumHK - dYHMoeny);
}

double clsOrder::GetZLMoney() const { return bills::RoundTo(CheckedAmount(BKZFMoney - SSMoney), 2); }

double clsOrder::WSFMoney() const { return CheckedAmount(TotalPrice - YSFMoney - YTMoney - YUSFK); }

void clsOrder::SetOrderType(long vNewValue)
{
    mOrderType = vNewValue;
    if (vNewValue >= 4701 && vNewValue <= 4704)
        HasSCD = true;
    else if (vNewValue == 5101)
        HasCW = true;
    // An existing part is kept, so setting the type again does not discard what it holds.
    if (HasCW && !mCW)
        mCW = std::make_shared<clsVoucherPart>();
}

clsVoucherPart* clsOrder::Voucher() const { return dynamic_cast<clsVoucherPart*>(mCW.get()); }

std::shared_ptr<clsOrder> clsOrder::Clone() const
{
    auto copy = std::make_shared<clsOrder>();
    clsOrder& c = *copy;
    c.ID = ID;
    c.ObjID = ObjID;
    c.Code = Code;
    c.HTCode = HTCode;
    c.ProjName = ProjName;
    c.InDepartMent = InDepartMent;
    c.OutDepartMent = OutDepartMent;
    c.CustomerCode = CustomerCode;
    c.Vender = Vender;
    c.Customer = Customer;
    c.LinkMan = LinkMan;
    c.LinkCall = LinkCall;
    c.DHDate = DHDate;
    c.JHDate = JHDate;
    c.JHAddress = JHAddress;
    c.BillMan = BillMan;
    c.BillDate = BillDate;
    c.AuthMan = AuthMan;
    c.AuthDate = AuthDate;
    c.TotalPrice = TotalPrice;
    c.YUSFK = YUSFK;
    c.RealSFMoney = RealSFMoney;
    c.EmpCode = EmpCode;
    c.EmpMan = EmpMan;
    c.OldCode = OldCode;
    c.CheckCode = CheckCode;
    c.MoneyType = MoneyType;
    c.BGMan = BGMan;
    c.YSMan = YSMan;
    c.FlagF = FlagF;
    c.Remark = Remark;
    // Going through the setter gives the copy its own flags and, for 5101, a new voucher part
    // instead of a share in this one's.
    c.SetOrderType(mOrderType);
    c.OrderCaption = OrderCaption;
    c.SHType = SHType;
    c.JHQX = JHQX;
    c.InCK = InCK;
    c.OutCK = OutCK;
    c.SRType = SRType;
    c.ZCType = ZCType;
    c.InAccount = InAccount;
    c.OutAccount = OutAccount;
    c.FKMode = FKMode;
    c.SKMode = SKMode;
    c.FKType = FKType;
    c.SKType = SKType;
    c.TKType = TKType;
    c.JSType = JSType;
    c.JSTypeEx = JSTypeEx;
    c.SFKTimeLimit = SFKTimeLimit;
    c.AgioType = AgioType;
    c.Agio = Agio;
    c.Cess = Cess;
    c.ChangeType = ChangeType;
    c.InOutType = InOutType;
    c.InvoiceType = InvoiceType;
    c.ZZCXType = ZZCXType;
    c.TotalJF = TotalJF;
    c.MemGrade = MemGrade;
    c.HasRelOrder = HasRelOrder;
    c.Custom1 = Custom1;
    c.Custom2 = Custom2;
    c.Custom3 = Custom3;
    c.Custom4 = Custom4;
    c.Custom5 = Custom5;
    c.FKTypeT = FKTypeT;
    c.SKTypeT = SKTypeT;
    c.TKTypeT = TKTypeT;
    return copy;
}
