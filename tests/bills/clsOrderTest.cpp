/*
 * Checks the money and type rules of a bill header: the discount between its two totals, the
 * outstanding and change amounts, the kind flags that follow the bill type, and what a clone
 * keeps. Reading the discount can itself fill in a missing TotalSumHK, so the order of reads
 * matters in these tests.
 */
#include "bills/clsOrder.h"

#include <gtest/gtest.h>

namespace clsordertests {

TEST(clsOrderTest, DiscountFromTheTwoTotals)
{
    struct Case {
        double sumHK, price;
        double discount, sumHKAfter;
    };
    // The discount is the rounded distance between the totals, without a sign: 100 against 112.5
    // gives 12.5, against 90 gives 10. With TotalSumHK at 0 there is no discount, and the read
    // sets it to TotalPrice, as in the 0 / 80 case.
    const Case cases[] = {
        {0, 0, 0, 0},          {0, 80, 0, 80},    {100, 112.5, 12.5, 100},
        {100.004, 100, 0, 100.004}, {100, 90, 10, 100}, {100, 99.995, 0, 100}, // 0.005 rounds to the even 0.00
    };
    for (const Case& c : cases) {
        clsOrder order;
        order.TotalSumHK = c.sumHK;
        order.TotalPrice = c.price;
        EXPECT_DOUBLE_EQ(order.YHMoney(), c.discount) << c.sumHK << " / " << c.price;
        EXPECT_DOUBLE_EQ(order.TotalSumHK, c.sumHKAfter) << c.sumHK << " / " << c.price;
    }
}

TEST(clsOrderTest, WritingTheDiscountMovesTheNetTotal)
{
    struct Case {
        double sumHK, price, discount;
        double sumHKAfter, priceAfter;
    };
    // TotalSumHK leads when it is set: 150 - 20 = 130 becomes the price. When it is 0 it is built
    // from the price instead, 100 + 20 = 120.
    const Case cases[] = {{0, 100, 20, 120, 100}, {150, 100, 20, 150, 130}, {100, 0, -10, 100, 110}};
    for (const Case& c : cases) {
        clsOrder order;
        order.TotalSumHK = c.sumHK;
        order.TotalPrice = c.price;
        order.SetYHMoney(c.discount);
        EXPECT_DOUBLE_EQ(order.TotalSumHK, c.sumHKAfter) << c.discount;
        EXPECT_DOUBLE_EQ(order.TotalPrice, c.priceAfter) << c.discount;
    }
    clsOrder order;
    order.TotalSumHK = 100;
    order.SetYHMoney(-10);
    EXPECT_DOUBLE_EQ(order.YHMoney(), 10) << "the discount reads as an amount";
}

TEST(clsOrderTest, OutstandingAndChange)
{
    clsOrder order;
    EXPECT_DOUBLE_EQ(order.WSFMoney(), 0);
    EXPECT_DOUBLE_EQ(order.GetZLMoney(), 0);
    order.TotalPrice = 100;
    order.YSFMoney = 30;
    order.YTMoney = 10;
    order.YUSFK = 20;
    // 100 - 30 - 10 - 20 = 40; with 120 in place of 30 the result is -50, so an overpayment shows
    // as negative and is not cut off at 0.
    EXPECT_DOUBLE_EQ(order.WSFMoney(), 40);
    order.YSFMoney = 120;
    EXPECT_DOUBLE_EQ(order.WSFMoney(), -50);
    order.BKZFMoney = 50;
    order.SSMoney = 60;
    EXPECT_DOUBLE_EQ(order.GetZLMoney(), -10);
}

TEST(clsOrderTest, BillTypeSetsTheKindFlagsOnce)
{
    struct Case {
        long type;
        bool scd, cw;
    };
    // The types sit on both sides of each boundary: 4701 to 4704 set HasSCD, their neighbours 4700
    // and 4705 do not, and 5101 sets HasCW where 5100 does not.
    for (const Case& c : {Case{4700, false, false}, Case{4701, true, false}, Case{4704, true, false},
                          Case{4705, false, false}, Case{5100, false, false}, Case{5101, false, true}}) {
        clsOrder order;
        order.SetOrderType(c.type);
        EXPECT_EQ(order.OrderType(), c.type);
        EXPECT_EQ(order.HasSCD, c.scd) << c.type;
        EXPECT_EQ(order.HasCW, c.cw) << c.type;
    }
    clsOrder order;
    order.SetOrderType(4702);
    order.SetOrderType(2);
    EXPECT_TRUE(order.HasSCD) << "a flag once set stays";
    EXPECT_FALSE(order.Clone()->HasSCD) << "the copy's flags follow its type alone";
}

TEST(clsOrderTest, CloneCopiesTheBillAndLeavesItsStateBehind)
{
    clsOrder order;
    order.ID = 12;
    order.Code = "CK001";
    order.SetOrderType(4703);
    order.Customer = "华信";
    order.TotalPrice = 180;
    order.TotalSumHK = 200;
    order.CheckFlag = 1;
    order.FlagE = 1;
    order.Branch = "一分部";
    order.Custom5 = "五";
    order.Custom6 = "六";
    order.MemGrade = "金卡";
    order.AuthStatus = "办理审结";
    const clsOrderPtr copy = order.Clone();
    EXPECT_EQ(copy->ID, 12);
    EXPECT_EQ(copy->Code, "CK001");
    EXPECT_EQ(copy->OrderType(), 4703);
    EXPECT_TRUE(copy->HasSCD);
    EXPECT_EQ(copy->Customer, "华信");
    EXPECT_EQ(copy->Custom5, "五");
    EXPECT_EQ(copy->MemGrade, "金卡");
    EXPECT_EQ(copy->CheckFlag, 0);
    EXPECT_EQ(copy->FlagE, 0);
    EXPECT_TRUE(copy->Branch.isEmpty());
    EXPECT_TRUE(copy->Custom6.isEmpty());
    EXPECT_TRUE(copy->AuthStatus.isEmpty());
    // The order of these three checks matters: the copy starts with TotalSumHK 0, and reading the
    // discount then fills it from the copied TotalPrice of 180, not from the source's 200.
    EXPECT_DOUBLE_EQ(copy->TotalSumHK, 0);
    EXPECT_DOUBLE_EQ(copy->YHMoney(), 0);
    EXPECT_DOUBLE_EQ(copy->TotalSumHK, 180);
}

} // namespace clsordertests
