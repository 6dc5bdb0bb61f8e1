// A contract typed while the server goes away: the save says, in the user's
// words, that the connection was lost; the form keeps what was typed; once
// the server is back the next save reconnects and stores the contract.
#include "InputFormFixture.h"

#include "core/FailureCause.h"
#include "support/PgOwnServer.h"

namespace {

using inputformtest::Engine;
using inputformtest::InputFormTest;

class ContractOutage : public InputFormTest {
protected:
    void SetUp() override {
        if (!ownServer.IsReady())
            GTEST_SKIP() << ownServer.ErrorText().toStdString();
        // The account set lies on a server of the test's own, which it stops.
        ownServer.MakeTheTestServer();
        InputFormTest::SetUp();
    }

    testsupport::PgOwnServer ownServer;
};

TEST_P(ContractOutage, TheFormKeepsTheContractUntilTheServerIsBack) {
    auto form = Open(dlgInputEx::kAdd, 4001, QStringLiteral("HTB"));
    form->show();
    Type(*form, "Name", QStringLiteral("断网时录入的合同"));
    ChooseGroup(*form, 101);
    const QString code = Input(*form, "Code")->Text();
    const QString lost = QStringLiteral("保存失败：") + QString::fromUtf16(core::kConnectionLostCause);

    ASSERT_TRUE(ownServer.Stop());
    // While it is away, each save tries once and says so, in Chinese only.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        EXPECT_FALSE(form->SaveData(true));
        EXPECT_EQ(ui.Messages(), QStringList(attempt, lost));
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->mRet, 2);
        EXPECT_EQ(Input(*form, "Name")->Text(), QStringLiteral("断网时录入的合同"));
        EXPECT_EQ(Input(*form, "Code")->Text(), code);
    }

    ASSERT_TRUE(ownServer.Start());
    ASSERT_TRUE(form->SaveData(true)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(ui.Messages().size(), 2) << "nothing more to tell";
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Scalar(QStringLiteral("Select Code From HTB Where Name='断网时录入的合同'")).toString(), code);
}

INSTANTIATE_TEST_SUITE_P(Engines, ContractOutage, ::testing::Values(Engine::Server), inputformtest::EngineName);

} // namespace
