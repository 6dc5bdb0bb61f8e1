/*
 * Checks the arithmetic of one goods line: how list price, ratio, deal price and tax-inclusive
 * price derive from each other, how totals are rounded, how a quantity splits into packages, when
 * stock limits warn and what a clone carries over. The setters recompute related values as they
 * are called, so the order of calls in a test is part of what it checks. Most tests run a table of
 * cases, each on a new line object. The money decimals are a global setting that one test changes
 * and puts back.
 */
#include "bills/BillText.h"
#include "bills/clsMtl.h"
#include "platform/base/AppError.h"
#include "startup/AccountSetParameters.h"

#include <QDate>
#include <gtest/gtest.h>

namespace clsmtltests {

namespace {

// The list price goes in before the ratio, so the deal price is already derived when the line is
// returned: 100 at 0.5 gives 50. A ratio of 0 leaves the deal price at the full list price.
clsMtl Line(double origin, double agio, double cess = 0, double amount = 0)
{
    clsMtl line;
    line.SetOriginPrice(origin);
    line.SetAgio(agio);
    line.Cess = cess;
    line.SetAmount(amount);
    return line;
}

} // namespace

TEST(clsMtlTest, ANewLineStartsAtRatioOneWithItsCreationDates)
{
    clsMtl line;
    EXPECT_DOUBLE_EQ(line.Agio(), 1);
    EXPECT_EQ(line.AgioFlag, 1);
    EXPECT_DOUBLE_EQ(line.CJPrice(), 0);
    EXPECT_DOUBLE_EQ(line.OriginPrice(), 0);
    EXPECT_EQ(line.XQDate, QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_TRUE(line.XFDate.startsWith(line.XQDate));
    EXPECT_TRUE(line.Code.isEmpty());
    EXPECT_DOUBLE_EQ(line.Amount(), 0);
}

// Each setter recomputes the others from the values as they stand.
TEST(clsMtlTest, PriceChain)
{
    struct Case {
        const char* what;
        double origin, agio;          // set in this order on a new line
        double writeCJ;               // then CJPrice written (NaN: not written)
        double cj, originAfter, agioAfter;
    };
    // NaN marks "not written" because 0 is itself a case: writing a deal price of 0 clears the
    // list price.
    const double none = std::nan("");
    // With no list price, the deal price is divided by the ratio: 50 / 0.5 = 100. With one, the
    // list price stays and the ratio gives way: 50 / 80 = 0.625.
    const Case cases[] = {
        {"list price times ratio", 100, 0.5, none, 50, 100, 0.5},
        {"ratio 0 counts as 1 for the price", 100, 0, none, 100, 100, 0},
        {"ratio on a line without list price", 0, 0.5, none, 0, 0, 0.5},
        {"deal price without list price derives it", 0, 0.5, 50, 50, 100, 0.5},
        {"deal price with list price re-derives the ratio", 80, 1, 50, 50, 80, 0.625},
        {"deal price 0 clears the list price and keeps the ratio", 80, 0.9, 0, 0, 0, 0.9},
    };
    for (const Case& c : cases) {
        clsMtl line;
        line.SetOriginPrice(c.origin);
        line.SetAgio(c.agio);
        if (!std::isnan(c.writeCJ))
            line.SetCJPrice(c.writeCJ);
        EXPECT_DOUBLE_EQ(line.CJPrice(), c.cj) << c.what;
        EXPECT_DOUBLE_EQ(line.OriginPrice(), c.originAfter) << c.what;
        EXPECT_DOUBLE_EQ(line.Agio(), c.agioAfter) << c.what;
    }
}

TEST(clsMtlTest, TaxInclusivePriceFollowsTheDealPrice)
{
    // At 25 % tax, 125 / 1.25 = 100. SetPrice derives the deal price only while that is 0, whereas
    // UpdatePrice replaces one already set.
    clsMtl line = Line(0, 1, 25);
    line.SetPrice(125);
    EXPECT_DOUBLE_EQ(line.CJPrice(), 100) << "written while the deal price is 0";
    line.SetCJPrice(50);
    line.SetPrice(125);
    EXPECT_DOUBLE_EQ(line.CJPrice(), 50) << "a written price does not move a deal price";
    EXPECT_DOUBLE_EQ(line.Price(), 62.5);
    line.UpdatePrice(125);
    EXPECT_DOUBLE_EQ(line.CJPrice(), 100);

    // At -100 % the divisor 1 + rate / 100 is 0; the exception has to come before the deal price
    // is touched.
    clsMtl broken = Line(0, 1, -100);
    EXPECT_THROW(broken.UpdatePrice(10), platform::AppError);
    EXPECT_DOUBLE_EQ(broken.CJPrice(), 0) << "a rate of -100 % leaves the deal price";
}

TEST(clsMtlTest, Totals)
{
    // Deal price 50 plus 25 % tax is 62.5, so two units come to 125. The discount is measured
    // against the list value, 200 - 125 = 75. The new price gives (70 - 62.5) x 2 = 15, and the
    // profit (62.5 - 50) x 2 = 25 is 25 % of the cost of 100.
    clsMtl line = Line(100, 0.5, 25, 2);
    EXPECT_DOUBLE_EQ(line.CJPrice(), 50);
    EXPECT_DOUBLE_EQ(line.Price(), 62.5);
    EXPECT_DOUBLE_EQ(line.SumHK(), 100);
    EXPECT_DOUBLE_EQ(line.SumPrice(), 100);
    EXPECT_DOUBLE_EQ(line.SumCess(), 25);
    EXPECT_DOUBLE_EQ(line.SumP(), 125);
    EXPECT_DOUBLE_EQ(line.SumYH(), 75);
    line.CusVal1 = 1;
    line.CusVal3 = 2;
    EXPECT_DOUBLE_EQ(line.SumPEx(), 128);
    line.JF = 3;
    EXPECT_DOUBLE_EQ(line.SumJF(), 6);
    line.PriceNew = 70;
    EXPECT_DOUBLE_EQ(line.SumDiffPrice(), 15);
    line.CostPrice = 50;
    EXPECT_DOUBLE_EQ(line.SumLR(), 25);
    EXPECT_DOUBLE_EQ(line.SumLRRate(), 25);
    EXPECT_DOUBLE_EQ(line.SumCost(), 100);

    clsMtl free = Line(100, 0, 0, 7);
    free.CusVal2 = 4;
    EXPECT_DOUBLE_EQ(free.SumP(), 0) << "ratio 0 carries the line at nothing";
    EXPECT_DOUBLE_EQ(free.SumPEx(), 4);
    EXPECT_DOUBLE_EQ(free.SumLRRate(), 0) << "no cost price";

    clsMtl sold = Line(0, 1, 25);
    sold.SetCJPrice(80);
    // The quantity comes from the tax-inclusive price: 80 x 1.25 = 100, and 200 / 100 = 2.
    sold.UpdateSumP(200);
    EXPECT_DOUBLE_EQ(sold.Amount(), 2);
}

// A line's money is rounded to the money decimals where it is computed,
// halves to the even cent as the decimal the product stands for, and the
// total is the goods value plus the tax to the cent.
TEST(clsMtlTest, MoneyIsRoundedToTheCentAndTheTotalIsItsParts)
{
    struct Case {
        const char* what;
        double origin, agio, cess, amount;
        long places;
        double goods, tax, total;
    };
    // The tests compare exactly, since rounded results must equal the decimal literals. In the
    // fifth case 10.005 goes to the even 10.00 and its tax to 1.00, so the total is 11.00,
    // although the unrounded 11.0055 would give 11.01. A return rounds as the mirror image of a
    // sale.
    const Case cases[] = {
        {"2.5 x 8.51 is 21.275, a half cent to the even cent", 8.51, 1, 0, 2.5, 2, 21.28, 0, 21.28},
        {"5 x 102.49 is 512.4499999999999 in binary, no half", 102.49, 1, 0, 5, 2, 512.45, 0, 512.45},
        {"tax on the goods value", 18.5, 1, 13, 10, 2, 185, 24.05, 209.05},
        {"a discount, then the tax", 100, 0.85, 13, 3, 2, 255, 33.15, 288.15},
        {"half cents in goods and tax: the total follows the parts", 10.005, 1, 10, 1, 2, 10, 1, 11},
        {"a return counts down", 8.51, 1, 13, -2.5, 2, -21.28, -2.77, -24.05},
        {"no money decimals", 5, 1, 0, 2.5, 0, 12, 0, 12},
        {"three money decimals", 8.51, 1, 13, 2.5, 3, 21.275, 2.766, 24.041},
        {"a tax of a third of a cent", 0.01, 1, 33.3333, 1, 2, 0.01, 0, 0.01},
    };
    // The setting is shared by the whole process, so it is restored at the end. The checks in
    // between are EXPECTs, which do not return early on a failure and skip that.
    const long before = startup::gMoneyLen;
    for (const Case& c : cases) {
        startup::gMoneyLen = c.places;
        clsMtl line = Line(c.origin, c.agio, c.cess, c.amount);
        EXPECT_EQ(line.SumHK(), c.goods) << c.what;
        EXPECT_EQ(line.SumCess(), c.tax) << c.what;
        EXPECT_EQ(line.SumP(), c.total) << c.what;
        // The sum of two rounded amounts can carry a binary rest of its own, so it is rounded
        // again before the exact comparison.
        EXPECT_EQ(bills::RoundMoney(line.SumHK() + line.SumCess()), line.SumP()) << c.what;
    }
    startup::gMoneyLen = 2;
    clsMtl free = Line(100, 0, 13, 2);
    EXPECT_EQ(free.SumHK(), 200);
    EXPECT_EQ(free.SumP(), 0) << "a ratio of 0 still carries the line at nothing";
    clsMtl costed = Line(8.51, 1, 0, 2.5);
    costed.CostPrice = 7.01;
    EXPECT_EQ(costed.SumCost(), 17.52) << "17.525 to the even cent";
    // Profit is not the difference of the rounded figures, 21.28 - 17.52 = 3.76, but (8.51 - 7.01)
    // x 2.5 = 3.75.
    EXPECT_EQ(costed.SumLR(), 3.75);
    startup::gMoneyLen = before;
}

// Quantities a line works out itself carry no binary rest: the loose count
// of a split, the sum of the units, a quantity from a total.
TEST(clsMtlTest, WorkedOutQuantitiesCarryNoBinaryNoise)
{
    // 12345 whole units are 246 x 50 = 12300 and 9 x 5 = 45, which leaves only the fraction 0.6
    // for the base unit.
    clsMtl split;
    split.SetFZUnit("箱=5=50");
    split.SetAmount(12345.6);
    split.CalcFJAmount();
    EXPECT_EQ(split.UAmount2(), 246);
    EXPECT_EQ(split.UAmount1(), 9);
    EXPECT_EQ(split.UBAmount(), 0.6) << "12345.6 - 12345 is 0.600000000000364 in binary";

    clsMtl summed;
    summed.SetFZUnit("箱=3");
    summed.SetUAmount1(0.1);
    summed.SetUBAmount(0);
    // Writing unit 2 triggers the sum, so it comes last even when it is 0.
    summed.SetUAmount2(0);
    EXPECT_EQ(summed.Amount(), 0.3) << "3 x 0.1 is 0.30000000000000004 in binary";

    clsMtl fromTotal = Line(3, 1);
    fromTotal.UpdateSumP(100);
    EXPECT_EQ(fromTotal.Amount(), 33.333333) << "to the six decimals a quantity is stored with";
}

TEST(clsMtlTest, AuxiliaryUnits)
{
    clsMtl line;
    line.SetFZUnit("箱=12=144");
    EXPECT_DOUBLE_EQ(line.mdUXS1, 12);
    EXPECT_DOUBLE_EQ(line.mdUXS2, 144);
    line.SetFZUnit("");
    EXPECT_EQ(line.FZUnit(), "箱=12=144") << "an empty text changes nothing";
    line.SetFZUnit("盒=6");
    EXPECT_DOUBLE_EQ(line.mdUXS1, 6);
    EXPECT_DOUBLE_EQ(line.mdUXS2, 144) << "a missing part keeps its factor";

    // 120 for a package of 6 is a deal price of 20.
    line.SetUPrice1(120);
    EXPECT_DOUBLE_EQ(line.CJPrice(), 20);
    EXPECT_DOUBLE_EQ(line.UPrice1(), 120);
    line.SetUAmount1(2);
    line.SetUBAmount(3);
    line.SetUAmount2(1);
    EXPECT_DOUBLE_EQ(line.Amount(), 6 * 2 + 3 + 144) << "unit 2 written last sums the split";
    // The divisor is the quantity of unit 2, here 1, and not its factor 144, so 120 / 1 leaves
    // 120.
    line.SetUPrice2(120);
    EXPECT_DOUBLE_EQ(line.CJPrice(), 120) << "divided by the unit-2 quantity";

    clsMtl plain;
    plain.SetAmount(5);
    plain.SetUAmount2(3);
    EXPECT_DOUBLE_EQ(plain.Amount(), 5) << "no auxiliary units, no sum";
    plain.SetUPrice1(10);
    EXPECT_DOUBLE_EQ(plain.CJPrice(), 0) << "no factor, no price";
}

TEST(clsMtlTest, SplitIntoAuxiliaryUnits)
{
    struct Case {
        double amount, f1, f2;
        double u2, u1, base;
    };
    // The larger unit 2 is filled first, then unit 1, and the rest stays in the base unit: 300 by
    // 12/144 is 2 x 144 = 288, then 1 x 12, rest 0. A factor of 0 means the line has no such unit.
    // A negative quantity gives parts with the same sign.
    const Case cases[] = {
        {25, 6, 12, 2, 0, 1},   {24, 6, 12, 2, 0, 0},     {-25, 6, 12, -2, 0, -1},
        {20, 6, 0, 0, 3, 2},    {300, 12, 144, 2, 1, 0},
        {150, 0, 144, 1, 0, 6}, // no unit 1: what unit 2 leaves stays in the base unit
        // A fraction stays with the base unit; the packages count whole units.
        {2.5, 6, 0, 0, 0, 2.5}, {7.5, 5, 50, 0, 1, 2.5}, {-7.5, 5, 50, 0, -1, -2.5}, {49.5, 5, 50, 0, 9, 4.5},
    };
    for (const Case& c : cases) {
        clsMtl line;
        // The factors are set directly, so a case can leave out either unit without building a
        // unit text.
        line.mdUXS1 = c.f1;
        line.mdUXS2 = c.f2;
        line.SetAmount(c.amount);
        line.CalcFJAmount();
        EXPECT_DOUBLE_EQ(line.UAmount2(), c.u2) << c.amount << " by " << c.f1 << "/" << c.f2;
        EXPECT_DOUBLE_EQ(line.UAmount1(), c.u1) << c.amount << " by " << c.f1 << "/" << c.f2;
        EXPECT_DOUBLE_EQ(line.UBAmount(), c.base) << c.amount << " by " << c.f1 << "/" << c.f2;
        EXPECT_DOUBLE_EQ(c.f2 * line.UAmount2() + c.f1 * line.UAmount1() + line.UBAmount(), c.amount)
            << "the parts add up to " << c.amount;
    }
    clsMtl tiny;
    tiny.mdUXS1 = 0.4;
    tiny.SetAmount(3);
    EXPECT_THROW(tiny.CalcFJAmount(), platform::AppError) << "a factor that rounds to 0 cannot split";
}

TEST(clsMtlTest, PiecesAndStockWarnings)
{
    clsMtl line;
    line.SetAmount(5);
    EXPECT_DOUBLE_EQ(line.PerJS(), 5);
    EXPECT_DOUBLE_EQ(line.JS, 1) << "a zero piece count becomes 1";
    clsMtl service;
    service.MtlType = 7;
    service.SetAmount(5);
    EXPECT_DOUBLE_EQ(service.PerJS(), 0);
    EXPECT_DOUBLE_EQ(service.JS, 0);

    clsMtl stock;
    stock.Code = "A01";
    // 5 is a marker that differs from the 1 and -1 set by the warnings, so it shows that a line
    // without limits keeps its flag.
    stock.KCFlag = 5;
    EXPECT_EQ(stock.GetWarnMsg("总仓"), "") << "no limits";
    EXPECT_EQ(stock.KCFlag, 5);
    stock.UpAmount = 100;
    stock.CurCkSumAmount = 130;
    EXPECT_EQ(stock.GetWarnMsg("总仓"), "商品[A01]在仓库 [总仓]中上限是100新库存将超过30");
    EXPECT_EQ(stock.KCFlag, 1);
    // Only a stock above the upper limit warns; equal to it does not.
    stock.CurCkSumAmount = 100;
    EXPECT_EQ(stock.GetWarnMsg("总仓"), "") << "at the limit";
    stock.DownAmount = 10;
    stock.CurCkSumAmount = 2.5;
    EXPECT_EQ(stock.GetWarnMsg("总仓"), "商品[A01]在仓库 [总仓]中下限是10新库存量2.5");
    EXPECT_EQ(stock.KCFlag, -1);
}

TEST(clsMtlTest, CloneCopiesItsChosenFieldsAndTheEndPrices)
{
    struct Case {
        double origin, agio, cj; // the source's storage as it stands
        double originCopy, agioCopy;
    };
    // The source's fields are written directly, which allows combinations the setters would have
    // changed. The copy ends up as if the deal price had been written last: 40 / 0.5 gives a list
    // price of 80, 100 / 100 turns ratio 0 into 1, and a deal price of 0 clears the list price.
    const Case cases[] = {
        {80, 0.9, 0, 0, 0.9},       // deal price 0
        {80, 0.9, 72, 80, 0.9},     // both prices
        {0, 0.5, 40, 80, 0.5},      // no list price
        {100, 0, 100, 100, 1},      // a ratio of 0 does not survive
    };
    for (const Case& c : cases) {
        clsMtl source;
        source.mOriginPrice = c.origin;
        source.mAgio = c.agio;
        source.mCJPrice = c.cj;
        const clsMtlPtr copy = source.Clone();
        EXPECT_DOUBLE_EQ(copy->CJPrice(), c.cj);
        EXPECT_DOUBLE_EQ(copy->OriginPrice(), c.originCopy) << c.origin << "/" << c.agio << "/" << c.cj;
        EXPECT_DOUBLE_EQ(copy->Agio(), c.agioCopy) << c.origin << "/" << c.agio << "/" << c.cj;
    }

    // The goods data and the total quantity go into the copy, while the split, warehouse, saved
    // mark, approver and bill date start empty; a field added to clsMtl needs the same choice.
    clsMtl source;
    source.ID = 9;
    source.Code = "A1";
    source.name = "螺母";
    source.SetFZUnit("箱=12=144");
    source.SetAmount(30);
    source.SetUBAmount(6);
    source.JF = 2;
    source.CKName = "总仓";
    source.IsSaved = true;
    source.AuthMan = "张三";
    source.BillDate = "2026-01-01";
    source.XQDate = "2026-02-02";
    const clsMtlPtr copy = source.Clone();
    EXPECT_EQ(copy->ID, 9);
    EXPECT_EQ(copy->name, "螺母");
    EXPECT_EQ(copy->FZUnit(), "箱=12=144");
    EXPECT_DOUBLE_EQ(copy->Amount(), 30);
    EXPECT_EQ(copy->XQDate, "2026-02-02");
    EXPECT_DOUBLE_EQ(copy->UBAmount(), 0);
    EXPECT_DOUBLE_EQ(copy->JF, 0);
    EXPECT_TRUE(copy->CKName.isEmpty());
    EXPECT_FALSE(copy->IsSaved);
    EXPECT_TRUE(copy->AuthMan.isEmpty());
    EXPECT_TRUE(copy->BillDate.isEmpty());

    // The colour comes first, and the separator keeps 3 and 12 apart from 31 and 2.
    clsMtlSL quantity;
    quantity.ColorID = 3;
    quantity.SizeID = 12;
    EXPECT_EQ(quantity.Key(), "3_12");
}

} // namespace clsmtltests
