// The money checks of the input form's save: a contract's payments together
// never apply for more than the contract's total, whether they were stored
// before, saved a moment ago in the same keep-adding session or are the
// payment being edited; a receipt above its planned amount is saved only
// when the user insists.
#include "InputFormFixture.h"

#include "platform/ui/MsgBoxStyle.h"

#include <QCheckBox>

#include <optional>
#include <string>
#include <vector>

namespace {

using inputformtest::Engine;
using inputformtest::InputFormTest;

constexpr long kPaymentType = 9902;
constexpr long kContract = 1001;
constexpr long kOtherContract = 1002;

class InputFormMoneyChecks : public InputFormTest {
protected:
    void SetUp() override {
        InputFormTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // A payment record type of the contracts: its amount and a remark.
        ExecSys("Insert Into DBTblList (ID, GridType, Caption, tblName, TableGroup, TGField, RowHeight, ColWidth, lblWidth) "
                "Values (9902, 9902, '付款记录', 'HT_FKB', 'HTB', 'ObjID', 300, 2400, 1100)");
        ExecSys("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) "
                "Values (9902, 'FKMoneySQ', '申请金额', 0, 1, 2, 2)");
        ExecSys("Insert Into DBTblField (ObjID, Code, Title, Style, [Row], Col, ColCount) "
                "Values (9902, 'Remark', '备注', 0, 2, 2, 2)");
        ASSERT_TRUE(Exec(QStringLiteral("Update HTB Set TotalPrice=1000 Where ID=%1").arg(kContract)));
    }

    long StorePayment(long contract, double amount) {
        const long id = Count("Select Max(ID) From HT_FKB") + 1;
        Exec(QStringLiteral("Insert Into HT_FKB (ID, ObjID, FKMoneySQ) Values (%1, %2, %3)").arg(id).arg(contract).arg(amount));
        return id;
    }

    // A new payment of the contract, opened from the contract as its
    // payments tab opens it.
    std::unique_ptr<dlgInputEx> OpenNewPayment() {
        auto form = std::make_unique<dlgInputEx>();
        form->Init(dlgInputEx::kAdd, kPaymentType, kContract, nullptr, Record(QStringLiteral("HT_FKB"), 0), QString(),
                   Record(QStringLiteral("HTB"), kContract), QString(), 0);
        form->Form_Load();
        return form;
    }

    long Payments(long contract) {
        return Count(QStringLiteral("Select Count(*) From HT_FKB Where ObjID=%1").arg(contract));
    }
};

// New payments typed one after another in one opening (keep-adding when
// there are several), against a contract of 1000 that may hold payments
// already.
TEST_P(InputFormMoneyChecks, NewPaymentsNeverTogetherExceedTheContract) {
    struct Save {
        double amount;
        bool saved;
    };
    const struct {
        const char* name;
        std::vector<double> stored;
        std::vector<double> storedElsewhere;
        std::vector<Save> saves;
        const char* refusal;
    } cases[] = {
        {"one payment of the whole contract", {}, {}, {{1000, true}}, nullptr},
        {"one payment above the contract", {}, {}, {{1000.5, false}}, "总付款金额[1000.5]合同总金额[1000]"},
        {"stored payments count", {700}, {}, {{400, false}}, "总付款金额[1100]合同总金额[1000]"},
        {"another contract's payments do not", {}, {900}, {{1000, true}}, nullptr},
        {"two consecutive payments within", {}, {}, {{600, true}, {400, true}}, nullptr},
        {"the payment saved just before counts", {}, {}, {{600, true}, {600, false}}, "总付款金额[1200]合同总金额[1000]"},
        {"every payment of the session counts",
         {100},
         {},
         {{500, true}, {300, true}, {200, false}},
         "总付款金额[1100]合同总金额[1000]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("Delete From HT_FKB");
        for (const double amount : c.stored)
            StorePayment(kContract, amount);
        for (const double amount : c.storedElsewhere)
            StorePayment(kOtherContract, amount);
        const qsizetype shown = ui.Messages().size();
        auto form = OpenNewPayment();
        form->show();
        form->chkAddType->setChecked(c.saves.size() > 1);
        long expected = Payments(kContract);
        for (const Save& save : c.saves) {
            Type(*form, "FKMoneySQ", QString::number(save.amount));
            EXPECT_EQ(form->SaveData(true), save.saved) << save.amount;
            if (save.saved)
                ++expected;
            EXPECT_EQ(Payments(kContract), expected) << save.amount;
        }
        const QStringList messages = ui.Messages().mid(shown);
        if (c.refusal)
            EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.refusal)});
        else
            EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    }
}

// An edited payment is counted once, with its new amount; saving it again
// after a print-and-save still counts it once.
TEST_P(InputFormMoneyChecks, AnEditedPaymentIsCountedOnceWithItsNewAmount) {
    const long edited = StorePayment(kContract, 600);
    StorePayment(kContract, 300);
    auto form = Open(dlgInputEx::kEdit, kPaymentType, QStringLiteral("HT_FKB"), edited);
    Type(*form, "FKMoneySQ", QStringLiteral("700"));
    ASSERT_TRUE(form->SaveData(false)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("Select FKMoneySQ From HT_FKB Where ID=%1").arg(edited)).toDouble(), 700);
    Type(*form, "FKMoneySQ", QStringLiteral("701"));
    EXPECT_FALSE(form->SaveData(false));
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("总付款金额[1001]合同总金额[1000]"));
    EXPECT_EQ(Scalar(QStringLiteral("Select FKMoneySQ From HT_FKB Where ID=%1").arg(edited)).toDouble(), 700);

    // A new payment saved for printing becomes the edited one.
    Exec(QStringLiteral("Delete From HT_FKB Where ID=%1").arg(edited));
    auto added = OpenNewPayment();
    Type(*added, "FKMoneySQ", QStringLiteral("600"));
    ASSERT_TRUE(added->SaveData(false)) << ui.Messages().join('|').toStdString();
    Type(*added, "FKMoneySQ", QStringLiteral("700"));
    ASSERT_TRUE(added->SaveData(false)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(Payments(kContract), 2);
    EXPECT_EQ(Count(QStringLiteral("Select Sum(FKMoneySQ) From HT_FKB Where ObjID=%1").arg(kContract)), 1000);
}

// Without the contract's row the total cannot be read: the save stops.
TEST_P(InputFormMoneyChecks, APaymentWithoutItsContractIsNotSaved) {
    auto form = std::make_unique<dlgInputEx>();
    form->Init(dlgInputEx::kAdd, kPaymentType, kContract, nullptr, Record(QStringLiteral("HT_FKB"), 0), QString(), nullptr,
               QString(), 0);
    form->Form_Load();
    Type(*form, "FKMoneySQ", QStringLiteral("10"));
    EXPECT_FALSE(form->SaveData(false));
    EXPECT_EQ(Payments(kContract), 0);
}

// A receipt above the planned amount of its instalment: asked about, saved
// only when the user insists.
TEST_P(InputFormMoneyChecks, AReceiptAboveItsPlanIsSavedOnlyWhenTheUserInsists) {
    const struct {
        const char* planned;
        const char* received;
        std::optional<int> answer; // the answer to the question, when asked
        bool saved;
    } cases[] = {
        {"1000", "1000", std::nullopt, true},
        {"800", "1000", platform::ui::vbNo, false},
        {"800", "1000", platform::ui::vbYes, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.planned) + " / " + c.received);
        const qsizetype shown = ui.Messages().size();
        const long before = Count("Select Count(*) From HT_SFB");
        auto form = std::make_unique<dlgInputEx>();
        form->Init(dlgInputEx::kAdd, 4002, kContract, nullptr, Record(QStringLiteral("HT_SFB"), 0), QString(),
                   Record(QStringLiteral("HTB"), kContract), QString(), 0);
        form->Form_Load();
        Type(*form, "YSMoney", QString::fromLatin1(c.planned));
        Type(*form, "SSMoney", QString::fromLatin1(c.received));
        if (c.answer)
            ui.AnswerMsgBox(*c.answer);
        EXPECT_EQ(form->SaveData(false), c.saved) << ui.Messages().join('|').toStdString();
        EXPECT_EQ(Count("Select Count(*) From HT_SFB"), before + (c.saved ? 1 : 0));
        const QStringList messages = ui.Messages().mid(shown);
        if (c.answer)
            EXPECT_EQ(messages, QStringList{QStringLiteral("实际收款[%1]大于收付款计划金额[%2]，是否强制执行本次操作？")
                                                .arg(QLatin1String(c.received), QLatin1String(c.planned))});
        else
            EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    }
}

// A receipt is weighed against what its instalment still has open: the
// instalment's other receipts count, those of another instalment or another
// contract do not, and the receipt edited counts once, with its new amount.
TEST_P(InputFormMoneyChecks, AnEditedReceiptIsWeighedAgainstWhatItsInstalmentLeavesOpen) {
    const auto store = [&](long contract, const QString& instalment, double amount) {
        const long id = Count("Select Max(ID) From HT_SFB") + 1;
        Exec(QStringLiteral("Insert Into HT_SFB (ID, Code, ObjID, SFKName, SSMoney, YSMoney) "
                            "Values (%1, 'SF%1', %2, '%3', %4, 1000)")
                 .arg(id)
                 .arg(contract)
                 .arg(instalment)
                 .arg(amount));
        return id;
    };
    store(kContract, QStringLiteral("尾款"), 600);
    const long edited = store(kContract, QStringLiteral("尾款"), 300);
    store(kContract, QStringLiteral("进度款"), 900);
    store(kOtherContract, QStringLiteral("尾款"), 900);
    const struct {
        const char* received;
        const char* question; // asked, and answered 否
    } cases[] = {
        {"400", nullptr},
        {"400.01", "实际收款[400.01]大于收付款计划未收付金额[400]，是否强制执行本次操作？"},
    };
    auto form = Open(dlgInputEx::kEdit, 4002, QStringLiteral("HT_SFB"), edited);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.received);
        const qsizetype shown = ui.Messages().size();
        Type(*form, "SSMoney", QString::fromLatin1(c.received));
        if (c.question)
            ui.AnswerMsgBox(platform::ui::vbNo);
        EXPECT_EQ(form->SaveData(false), !c.question) << ui.Messages().join('|').toStdString();
        const QStringList messages = ui.Messages().mid(shown);
        if (c.question)
            EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.question)});
        else
            EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("Select SSMoney From HT_SFB Where ID=%1").arg(edited)).toDouble(), 400);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, InputFormMoneyChecks, ::testing::Values(Engine::File, Engine::Server),
                         inputformtest::EngineName);

} // namespace
