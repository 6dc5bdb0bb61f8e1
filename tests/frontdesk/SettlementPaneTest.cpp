/*
 * Ticks the boxes of a settlement pane as a cashier would and checks both the pane and the
 * clsHotel it works on. The pane writes each change straight into that object, so one test goes
 * through several settlement kinds in turn and each step starts from the state the step before
 * left. The tests of the amounts need no database. Signing does, because the signer is checked
 * against Sys_Users; it also depends on the globals core::gUserName and startup::gUserPwd, which
 * have to be set before cmdOK_Click is called.
 */
#include "FrontDeskDbTest.h"

#include "core/RunGlobals.h"
#include "frontdesk/SettlementPane.h"
#include "security/PasswordHash.h"
#include "startup/UserLogin.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>

namespace {

using Pane = SettlementPane;

// A cash bill of 500 with a deposit of 200, which leaves 300 to collect, the figure the tests come
// back to. It is declared before the pane in every test because the pane keeps working on its
// hotel and must be destroyed first.
struct Bill {
    clsHotel hotel;
    Bill()
    {
        hotel.TotalPrice = 500;
        hotel.TotalSumHK = 500;
        hotel.YJMoney = 200;
        hotel.SKMode = QStringLiteral("现金");
    }
};

TEST(SettlementPaneTest, FreeBillCollectsNothingAndRefundsTheDeposit)
{
    Bill bill;
    Pane pane(bill.hotel);
    // setChecked emits the toggled signal as a click does, and only when the state really changes.
    pane.chkFkType[Pane::kFree]->setChecked(true);
    EXPECT_EQ(bill.hotel.JSState, QStringLiteral("免费"));
    EXPECT_EQ(bill.hotel.SKMode, QStringLiteral("免费"));
    EXPECT_EQ(bill.hotel.BKZFMoney, 0);
    EXPECT_EQ(bill.hotel.SSMoney(), 0);
    // With nothing to pay, the deposit has nothing to be set against, so the pane ticks the refund
    // itself; mbTYJ carries that choice as 1.
    EXPECT_TRUE(pane.chkFkType[Pane::kRefundDeposit]->isChecked());
    EXPECT_TRUE(pane.chkFkType[Pane::kRefundDeposit]->isEnabled());
    EXPECT_EQ(bill.hotel.mbTYJ, 1);
    // Unchecked, the bill is paid again in the mode it had.
    pane.chkFkType[Pane::kFree]->setChecked(false);
    EXPECT_TRUE(bill.hotel.JSState.isEmpty());
    EXPECT_EQ(bill.hotel.SKMode, QStringLiteral("现金"));
    // 500 less the deposit of 200, which is deducted again now that it is no longer refunded.
    EXPECT_EQ(bill.hotel.SSMoney(), 300);
    EXPECT_FALSE(pane.chkFkType[Pane::kRefundDeposit]->isChecked());
    EXPECT_FALSE(pane.chkFkType[Pane::kRefundDeposit]->isEnabled());
    EXPECT_EQ(bill.hotel.mbTYJ, 0);
}

TEST(SettlementPaneTest, OnAccountTakesTheRemainderAndGivesItBackWhenUnchecked)
{
    Bill bill;
    Pane pane(bill.hotel);
    // Starting from a free bill shows that a new kind also takes back what the old one had ticked,
    // here the refund of the deposit.
    pane.chkFkType[Pane::kFree]->setChecked(true);
    pane.chkFkType[Pane::kOnAccount]->setChecked(true);
    EXPECT_FALSE(pane.chkFkType[Pane::kFree]->isChecked());
    EXPECT_FALSE(pane.chkFkType[Pane::kRefundDeposit]->isChecked());
    EXPECT_EQ(bill.hotel.JSState, QStringLiteral("挂账"));
    // The pane proposes the whole remainder, 500 - 200 = 300, so the amount to collect falls to
    // 500 - 200 - 300 = 0.
    EXPECT_EQ(pane.txtGZMoney->text(), QStringLiteral("300"));
    EXPECT_EQ(bill.hotel.GZMoney, 300);
    // The pane is never shown in a test, so isVisible() would be false for each of its children;
    // isVisibleTo asks whether the frame would show if the pane did.
    EXPECT_TRUE(pane.FrameGZ->isVisibleTo(&pane));
    EXPECT_EQ(bill.hotel.BKZFMoney, 0);
    EXPECT_EQ(bill.hotel.SSMoney(), 0);

    pane.chkFkType[Pane::kOnAccount]->setChecked(false);
    EXPECT_EQ(pane.txtGZMoney->text(), QStringLiteral("0"));
    EXPECT_EQ(bill.hotel.GZMoney, 0);
    EXPECT_FALSE(pane.FrameGZ->isVisibleTo(&pane));
    EXPECT_TRUE(bill.hotel.JSState.isEmpty());
    EXPECT_EQ(bill.hotel.BKZFMoney, 300); // what an ordinary bill leaves to collect
    EXPECT_EQ(bill.hotel.SKMode, QStringLiteral("现金"));
}

TEST(SettlementPaneTest, CancelledBillReplacesTheOtherKindsAndSigningClearsTheKind)
{
    Bill bill;
    Pane pane(bill.hotel);
    pane.chkFkType[Pane::kOnAccount]->setChecked(true);
    pane.chkFkType[Pane::kCancelled]->setChecked(true);
    EXPECT_FALSE(pane.chkFkType[Pane::kOnAccount]->isChecked());
    EXPECT_EQ(bill.hotel.JSState, QStringLiteral("退单"));
    EXPECT_TRUE(pane.chkFkType[Pane::kRefundDeposit]->isChecked());
    // Unlike a free bill, a cancelled one leaves the payment mode alone.
    EXPECT_EQ(bill.hotel.SKMode, QStringLiteral("现金"));

    // Signing is no settlement kind of its own: it removes the cancellation and leaves JSState
    // empty, but opens the frame for the signer.
    pane.chkFkType[Pane::kSigned]->setChecked(true);
    EXPECT_FALSE(pane.chkFkType[Pane::kCancelled]->isChecked());
    EXPECT_TRUE(bill.hotel.JSState.isEmpty());
    EXPECT_TRUE(pane.frameQD->isVisibleTo(&pane));
    // Signed and on account together; unchecking the signature empties the kind.
    pane.chkFkType[Pane::kOnAccount]->setChecked(true);
    pane.chkFkType[Pane::kSigned]->setChecked(false);
    EXPECT_TRUE(bill.hotel.JSState.isEmpty());
    EXPECT_TRUE(pane.chkFkType[Pane::kOnAccount]->isChecked());

    pane.chkFkType[Pane::kInvoice]->setChecked(true);
    EXPECT_EQ(bill.hotel.InvoiceFlag, QStringLiteral("是"));
}

// Runs on the database because cmdOK_Click looks up the signer there.
class SignBillTest : public frontdesktest::FrontDeskDbTest {};

TEST_P(SignBillTest, OnlyAUserWhoMaySignLowersTheAmountAndIsRecorded)
{
    Bill bill;
    Pane pane(bill.hotel);
    core::gUserName = QStringLiteral("Admin");
    startup::gUserPwd.clear();
    pane.chkFkType[Pane::kSigned]->setChecked(true);
    pane.txtUser->setText(QStringLiteral("Admin"));
    // A refused signer must leave both the signed amount and the recorded name untouched.
    pane.txtPwd->setText(QStringLiteral("wrong"));
    pane.txtQDMoney->setText(QStringLiteral("100"));
    EXPECT_FALSE(pane.cmdOK_Click());
    EXPECT_EQ(ui.Messages().value(0), QStringLiteral("用户Admin不存在或者密码错误！请重新输入"));
    EXPECT_EQ(bill.hotel.QDMoney, 0);
    EXPECT_TRUE(pane.Signer().isEmpty());

    pane.txtUser->clear(); // the logged-in user
    pane.txtPwd->clear();
    // The amount typed before the refusal is still in its box, so 100 is signed now without typing
    // it again.
    ASSERT_TRUE(pane.cmdOK_Click()) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(bill.hotel.QDMoney, 100);
    EXPECT_EQ(bill.hotel.SSMoney(), 200); // 500 - 200 deposit - 100 signed
    EXPECT_EQ(pane.Signer(), QStringLiteral("Admin"));
    EXPECT_FALSE(pane.frameQD->isVisibleTo(&pane));
}

// The logged-in user signs with an empty name by typing the own password,
// checked against the stored hash: the same whether the login typed the
// password or was remembered (and so kept none).
TEST_P(SignBillTest, TheLoggedInUserSignsWithTheOwnPasswordAfterAnyLogin)
{
    // From here on Admin has a stored hash, so the empty password accepted in the test above is
    // refused in the third case below.
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(QStringLiteral("Update Sys_Users Set Pwd = ? Where Name = ?"),
                                            {security::HashPassword(QStringLiteral("开门1")), QStringLiteral("Admin")}));
    core::gUserName = QStringLiteral("Admin");
    // The first two cases differ only in what the login kept and both sign; the last two fail on
    // what was typed.
    const struct {
        const char* loginPassword; // what the login kept: empty after a remembered one
        const char* typed;
        bool signs;
    } cases[] = {
        {"", "开门1", true},
        {"开门1", "开门1", true},
        {"", "", false},
        {"开门1", "开门2", false},
    };
    for (const auto& c : cases) {
        // A new bill and pane for each case, so that a signer or amount accepted earlier cannot
        // make a refusal look like a success.
        Bill bill;
        Pane pane(bill.hotel);
        startup::gUserPwd = QString::fromUtf8(c.loginPassword);
        ui.Reset();
        pane.chkFkType[Pane::kSigned]->setChecked(true);
        // The name box is left empty on purpose: that is what selects the logged-in user.
        pane.txtPwd->setText(QString::fromUtf8(c.typed));
        pane.txtQDMoney->setText(QStringLiteral("100"));
        const QString label = QStringLiteral("login \"%1\", typed \"%2\"").arg(c.loginPassword, c.typed);
        EXPECT_EQ(pane.cmdOK_Click(), c.signs) << label.toStdString() << ui.Messages().join('|').toStdString();
        EXPECT_EQ(bill.hotel.QDMoney, c.signs ? 100 : 0) << label.toStdString();
        EXPECT_EQ(pane.Signer(), c.signs ? QStringLiteral("Admin") : QString()) << label.toStdString();
        if (!c.signs) {
            EXPECT_EQ(ui.Messages().value(0), QStringLiteral("用户Admin不存在或者密码错误！请重新输入"));
        }
    }
    // The kept password is a global and would otherwise still be set for the tests that run after
    // this one.
    startup::gUserPwd.clear();
    // Looks for the part that the right and the wrong password have in common, so one check covers
    // both.
    EXPECT_FALSE(ErrorLogText().contains(QStringLiteral("开门"))) << "no password in the error log";
}

FRONTDESK_ENGINES(SignBillTest);

} // namespace
