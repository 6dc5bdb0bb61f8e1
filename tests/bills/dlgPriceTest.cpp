/*
 * Checks the price dialog against a single bill line. Init hands over the line and Form_Load fills
 * the boxes, so they run in that order. A typed value counts once ApplyBox has run for its box,
 * and the dependent boxes are then worked out again. mRet tells how the dialog was left: 2 from
 * loading onwards and after Cancel, 1 after OK.
 */
#include "bills/clsMtl.h"
#include "bills/dlgPrice.h"
#include "startup/AccountSetParameters.h"
#include "support/ScopedEnv.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace dlgpricetests {

namespace {

class dlgPriceTest : public ::testing::Test {
protected:
    // The money length is a global, so TearDown puts it back to 0 and later tests in the same
    // program don't inherit the 2.
    void SetUp() override { startup::gMoneyLen = 2; }
    void TearDown() override { startup::gMoneyLen = 0; }

    static clsMtlPtr Line(double origin, double agio, double cess, double amount)
    {
        auto line = std::make_shared<clsMtl>();
        line->name = "螺母";
        line->Unit = "个";
        line->SetOriginPrice(origin);
        line->SetAgio(agio);
        line->Cess = cess;
        line->SetAmount(amount);
        line->BillCode = "CK001";
        line->CKName = "总仓";
        line->RelOrderType = 41;
        line->IsSaved = false;
        return line;
    }
    // setText only changes what the box shows; ApplyBox makes the dialog take the value over.
    static void Type(dlgPrice& dialog, QLineEdit* box, const char* text)
    {
        box->setText(QString::fromUtf8(text));
        dialog.ApplyBox(box);
    }

    // Must stay before registry, whose initialiser reads its path: members are built in
    // declaration order.
    QTemporaryDir home;
    testsupport::ScopedEnv registry{"QV_REGISTRY_DIR", home.path()};
};

} // namespace

TEST_F(dlgPriceTest, TheBoxesShowThePricesAndTotalsOfTheLine)
{
    dlgPrice dialog;
    // 100 * 0.5 = 50 and 50 * 1.25 = 62.5 for one piece; two pieces make 100 + 25 = 125.
    dialog.Init(Line(100, 0.5, 25, 2));
    dialog.Form_Load();
    EXPECT_EQ(dialog.windowTitle(), "材料单价");
    EXPECT_EQ(dialog.mRet, 2);
    EXPECT_EQ(dialog.txtName->text(), "螺母");
    EXPECT_EQ(dialog.txtCJPrice->text(), "50");
    EXPECT_EQ(dialog.txtPrice->text(), "62.5");
    EXPECT_EQ(dialog.txtSumHK->text(), "100");
    EXPECT_EQ(dialog.txtSumCess->text(), "25");
    EXPECT_EQ(dialog.txtSumP->text(), "125");
    EXPECT_TRUE(dialog.txtSumP->isReadOnly());
    EXPECT_FALSE(dialog.txtPrice->isReadOnly());

    Type(dialog, dialog.txtOriginPrice, "200");
    // 125 / 1.25 = 100, half of the 200 just typed, so the ratio stays 0.5.
    Type(dialog, dialog.txtPrice, "125");
    EXPECT_EQ(dialog.txtCJPrice->text(), "100");
    EXPECT_EQ(dialog.txtAgio->text(), "0.5");
    Type(dialog, dialog.txtAgio, "0");
    EXPECT_EQ(dialog.txtCJPrice->text(), "200") << "a ratio of 0 keeps the list price";
    EXPECT_EQ(dialog.txtSumP->text(), "0");
    Type(dialog, dialog.txtCJPrice, "abc");
    EXPECT_EQ(dialog.txtOriginPrice->text(), "0") << "no number applies 0";

    dlgPrice fresh;
    // Without a list price the ratio is kept and the list price follows from it: 40 / 0.5 = 80.
    fresh.Init(Line(0, 0.5, 0, 1));
    fresh.Form_Load();
    Type(fresh, fresh.txtCJPrice, "40");
    EXPECT_EQ(fresh.txtOriginPrice->text(), "80");
    EXPECT_EQ(fresh.txtSumHK->text(), "40");
}

// The caller's line keeps its bill, warehouse and everything a copy would
// drop; only the prices come back, and only on OK.
TEST_F(dlgPriceTest, OkGivesThePricesBackAndCancelNothing)
{
    const clsMtlPtr line = Line(100, 0.5, 25, 2);
    {
        dlgPrice dialog;
        dialog.Init(line);
        dialog.Form_Load();
        Type(dialog, dialog.txtCJPrice, "80");
        dialog.cmdCancel_Click();
        EXPECT_EQ(dialog.mRet, 2);
    }
    EXPECT_DOUBLE_EQ(line->CJPrice(), 50);

    dlgPrice dialog;
    dialog.Init(line);
    dialog.Form_Load();
    // Here the list price of 100 stays and the ratio gives way: 80 / 100 = 0.8.
    Type(dialog, dialog.txtCJPrice, "80");
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.mRet, 1);
    EXPECT_DOUBLE_EQ(line->CJPrice(), 80);
    EXPECT_DOUBLE_EQ(line->Agio(), 0.8);
    EXPECT_EQ(line->BillCode, "CK001");
    EXPECT_EQ(line->CKName, "总仓");
    EXPECT_EQ(line->RelOrderType, 41);

    const clsMtlPtr free = Line(100, 0, 0, 3);
    dlgPrice untouched;
    untouched.Init(free);
    untouched.Form_Load();
    EXPECT_EQ(untouched.txtSumP->text(), "0");
    // Were the ratio worked out again from the shown price, it would become 100 / 100 = 1 and the
    // total 300.
    untouched.cmdOK_Click();
    EXPECT_DOUBLE_EQ(free->Agio(), 0) << "a ratio of 0 survives an unchanged OK";
    EXPECT_DOUBLE_EQ(free->SumP(), 0);
}

} // namespace dlgpricetests
