#include "clsMtl.h"

#include "BillText.h"
#include "LinePool.h"
#include "core/Numbers.h"
#include "platform/base/AppError.h"

#include <cmath>

namespace {

// The ratio as the prices use it: a ratio of exactly 0 counts as 1.
double PriceRatio(double agio) { return agio == 0 ? 1.0 : agio; }

double Checked(double value)
{
    if (!std::isfinite(value))
        throw platform::AppError(6, QStringLiteral("溢出"));
    return value;
}

double Divide(double dividend, double divisor)
{
    if (divisor == 0)
        throw platform::AppError(11, QStringLiteral("除数为零"));
    return Checked(dividend / divisor);
}

int WholeDivisor(double factor)
{
    const int whole = bills::WholeOf(factor);
    if (whole == 0)
        throw platform::AppError(11, QStringLiteral("辅助单位换算系数太小，不能拆分数量"));
    return whole;
}

} // namespace

clsMtl::clsMtl()
{
    SetAgio(1);
    XFDate = bills::NowText();
    AgioFlag = 1;
    XQDate = bills::TodayText();
}

std::shared_ptr<clsMtl> clsMtl::New() { return std::allocate_shared<clsMtl>(bills::linepool::Allocator<clsMtl>()); }

void clsMtl::SetFZUnit(const QString& text)
{
    if (text.isEmpty())
        return;
    mstrFZUnit = text;
    CalcUnitXS(text);
}

void clsMtl::CalcUnitXS(const QString&)
{
    const QStringList parts = mstrFZUnit.split(QLatin1Char('='));
    if (parts.size() > 1)
        mdUXS1 = core::LeadingNumber(parts.at(1));
    if (parts.size() > 2)
        mdUXS2 = core::LeadingNumber(parts.at(2));
}

void clsMtl::SetUPrice1(double value)
{
    if (mdUXS1 != 0)
        SetCJPrice(Divide(value, mdUXS1));
}

void clsMtl::SetUPrice2(double value)
{
    // Divided by the unit-2 quantity, not by its factor: the price given is
    // the value of the unit-2 part of the line.
    if (mdUAmount2 != 0)
        SetCJPrice(Divide(value, mdUAmount2));
}

void clsMtl::SetUAmount2(double value)
{
    mdUAmount2 = value;
    CalcSumAmount();
}

void clsMtl::CalcSumAmount()
{
    if (mstrFZUnit.isEmpty())
        return;
    SetAmount(bills::RoundQuantity(Checked(mdUXS1 * mdUAmount1 + mdUBAmount + mdUXS2 * mdUAmount2)));
}

void clsMtl::CalcFJAmount()
{
    const double q = mAmount;
    const double f1 = mdUXS1;
    const double f2 = mdUXS2;
    // Packages are counted in whole units of the whole part of the quantity;
    // a fraction stays with the base unit, so that 7.5 never becomes a
    // negative share of a package and the parts always add up again.
    const int whole = bills::WholeOf(std::trunc(q));
    const double fraction = q - whole;
    int left = 0;
    if (f2 != 0) {
        left = whole % WholeDivisor(f2);
        mdUAmount2 = (whole - left) / f2;
    } else {
        left = whole;
    }
    int base = 0;
    if (f1 != 0) {
        base = left % WholeDivisor(f1);
        mdUAmount1 = (left - base) / f1;
    } else if (f2 != 0) {
        // Without a unit 1, what unit 2 leaves belongs to the base unit, so
        // that the three parts still add up to the quantity.
        mdUAmount1 = 0;
        base = left;
    }
    // The loose count as the quantity's own decimals, without the binary rest
    // of the subtraction (12345.6 - 12345 is 0.600000000000364).
    mdUBAmount = f1 != 0 || f2 != 0 ? bills::RoundQuantity(base + fraction) : base;
}

double clsMtl::PerJS()
{
    if (MtlType == 7)
        return 0;
    if (JS == 0)
        JS = 1;
    return Checked(mAmount / JS);
}

QString clsMtl::GetWarnMsg(const QString& sCkName)
{
    if (UpAmount != 0 && CurCkSumAmount > UpAmount) {
        const double over = CurCkSumAmount - UpAmount;
        if (over > 0) {
            KCFlag = 1;
            return QStringLiteral("商品[") + Code + QStringLiteral("]在仓库 [") + sCkName + QStringLiteral("]中上限是")
                   + bills::NumText(UpAmount) + QStringLiteral("新库存将超过") + bills::NumText(over);
        }
    } else if (DownAmount != 0 && CurCkSumAmount < DownAmount) {
        KCFlag = -1;
        if (CurCkSumAmount - DownAmount < 0)
            return QStringLiteral("商品[") + Code + QStringLiteral("]在仓库 [") + sCkName + QStringLiteral("]中下限是")
                   + bills::NumText(DownAmount) + QStringLiteral("新库存量") + bills::NumText(CurCkSumAmount);
    }
    return QString();
}

void clsMtl::SetCJPrice(double value)
{
    mCJPrice = value;
    if (value == 0)
        mOriginPrice = 0;
    if (mOriginPrice != 0)
        mAgio = Checked(value / mOriginPrice);
    else
        mOriginPrice = Checked(value / PriceRatio(mAgio));
}

void clsMtl::SetOriginPrice(double value)
{
    mOriginPrice = value;
    mCJPrice = Checked(PriceRatio(mAgio) * mOriginPrice);
}

void clsMtl::SetAgio(double value)
{
    mAgio = value;
    mCJPrice = Checked(PriceRatio(mAgio) * mOriginPrice);
}

double clsMtl::Price()
{
    mPrice = Checked(CJPrice() * TaxFactor());
    return mPrice;
}

void clsMtl::SetPrice(double value)
{
    mPrice = value;
    if (CJPrice() == 0)
        SetCJPrice(Divide(value, TaxFactor()));
}

void clsMtl::UpdatePrice(double priceWithTax)
{
    mPrice = priceWithTax;
    SetCJPrice(Divide(priceWithTax, TaxFactor()));
}

// Every money amount of a line is rounded to the money decimals where it is
// computed: the goods value and the tax each, and the total as their sum, so
// that goods value + tax = total to the cent on screen, in the database and
// in the bill's total. The unit prices stay as they are.
double clsMtl::SumHK() const { return bills::RoundMoney(Checked(CJPrice() * mAmount)); }
double clsMtl::SumP() { return mAgio == 0 ? 0.0 : bills::RoundMoney(Checked(SumHK() + SumCess())); }
double clsMtl::SumPrice() const { return SumHK(); }

void clsMtl::UpdateSumP(double dSum)
{
    const double price = Price();
    if (price != 0)
        SetAmount(bills::RoundQuantity(Checked(dSum / price)));
}

double clsMtl::SumPEx() { return bills::RoundMoney(Checked(SumP() + CusVal1 + CusVal2 + CusVal3)); }
double clsMtl::SumJF() const { return Checked(mAmount * JF); }
double clsMtl::SumYH() { return bills::RoundMoney(Checked((OriginPrice() - Price()) * mAmount)); }
double clsMtl::SumDiffPrice() { return bills::RoundMoney(Checked((PriceNew - Price()) * mAmount)); }
double clsMtl::SumCess() const { return bills::RoundMoney(Checked(mAmount * CJPrice() * Cess / 100.0)); }
double clsMtl::SumLR() { return bills::RoundMoney(Checked((Price() - CostPrice) * mAmount)); }
double clsMtl::SumLRRate() { return CostPrice == 0 ? 0.0 : Checked((Price() - CostPrice) * 100.0 / CostPrice); }
double clsMtl::SumCost() const { return bills::RoundMoney(Checked(mAmount * CostPrice)); }

std::shared_ptr<clsMtl> clsMtl::Clone() const
{
    auto copy = New();
    clsMtl& c = *copy;
    c.ID = ID;
    c.StopJS = StopJS;
    c.CheckFlag = CheckFlag;
    c.CustomerID = CustomerID;
    c.OrderNo = OrderNo;
    c.BillCode = BillCode;
    c.RelBillCode = RelBillCode;
    c.Code = Code;
    c.EditFlag = EditFlag;
    c.MoneyType = MoneyType;
    c.IsRoom = IsRoom;
    c.RateType = RateType;
    c.CodeEx = CodeEx;
    c.BarCode = BarCode;
    c.Color = Color;
    c.SizeEx = SizeEx;
    c.PinPai = PinPai;
    c.PiHao = PiHao;
    c.SNLen = SNLen;
    c.SNPre = SNPre;
    c.PosCode = PosCode;
    c.FCode = FCode;
    c.SetFZUnit(FZUnit());
    c.SetUAmount1(UAmount1());
    c.SetUAmount2(UAmount2());
    c.SetUPrice1(UPrice1());
    c.name = name;
    c.GroupName = GroupName;
    c.ProductArea = ProductArea;
    c.Provide = Provide;
    c.Unit = Unit;
    c.XHType = XHType;
    c.MtlType = MtlType;
    c.SetAmount(Amount());
    c.UpAmount = UpAmount;
    c.DownAmount = DownAmount;
    c.BuyPrice = BuyPrice;
    c.SalePrice = SalePrice;
    c.CostPrice = CostPrice;
    c.SetAgio(Agio());
    c.Cess = Cess;
    c.Price1 = Price1;
    c.Price2 = Price2;
    c.DefaultCK = DefaultCK;
    c.SetOriginPrice(OriginPrice());
    c.SetCJPrice(CJPrice());
    c.UseDate = UseDate;
    c.BillMan = BillMan;
    c.EmpMan = EmpMan;
    c.AgioFlag = AgioFlag;
    c.TDFlag = TDFlag;
    c.Remark = Remark;
    c.CusText1 = CusText1;
    c.CusText2 = CusText2;
    c.CusText3 = CusText3;
    c.CusText4 = CusText4;
    c.CusText5 = CusText5;
    c.CusVal1 = CusVal1;
    c.CusVal2 = CusVal2;
    c.CusVal3 = CusVal3;
    c.HourJF = HourJF;
    c.ColorID = ColorID;
    c.SizeGroupID = SizeGroupID;
    c.ColorGroupID = ColorGroupID;
    c.JS = JS;
    c.Memos = Memos;
    c.XFDate = XFDate;
    c.XQDate = XQDate;
    c.SJJHDate = SJJHDate;
    return copy;
}

QString clsMtl::GetCellText() const
{
    return Code + QStringLiteral("\r\n") + name + QStringLiteral("\r\n价格:") + bills::NumText(SalePrice);
}
