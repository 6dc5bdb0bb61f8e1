// The server lost in the middle of saving a long bill: the connection is cut
// while the save's transaction is open, the server going down as in a crash
// or staying up. The editor says so in Chinese and keeps the bill; nothing
// of the bill is stored, the stock is untouched, and the next save stores
// the bill whole.
#include "BillEditorDriving.h"

#include "core/FailureCause.h"
#include "platform/ui/MsgBoxStyle.h"
#include "support/PgOwnServer.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QFile>
#include <QProcess>

#include <memory>

using testsupport::Engine;

namespace saveoutage {

constexpr long kNewPurchaseReceipt = 1381;
constexpr int kGoods = 20;
constexpr int kLines = 200;

QString OutageGoods(int i) { return QStringLiteral("DX%1").arg(i, 2, 10, QLatin1Char('0')); }

class BillSaveOutage : public testsupport::MainWindowOnEngines {
protected:
    // One server for the suite; each test's account set is its own database there.
    static void SetUpTestSuite() { ownServerOfSuite = std::make_unique<testsupport::PgOwnServer>(); }
    static void TearDownTestSuite() { ownServerOfSuite.reset(); }

    void SetUp() override {
        if (!ownServer.IsReady())
            GTEST_SKIP() << ownServer.ErrorText().toStdString();
        // The account set lies on a server of the test's own, which it stops.
        ASSERT_TRUE(ownServer.StartIfStopped());
        ownServer.MakeTheTestServer();
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        for (int i = 0; i < kGoods; ++i)
            ASSERT_TRUE(core::gDbAdo->ExecSqlParams(
                QStringLiteral("Insert Into Pub_CJB (Code, Name, Unit, CostPrice) Values (?, ?, '个', 1)"),
                {OutageGoods(i), OutageGoods(i)}));
    }

    // The stock of every goods equals what the stored bills' lines bring.
    void ExpectStockFollowsTheStoredLines() {
        for (int i = 0; i < kGoods; ++i) {
            const QString goods = OutageGoods(i);
            EXPECT_EQ(billtest::Number(QStringLiteral("Select Coalesce(Sum(Amount), 0) From JXC_CKCJB Where CLCode = ?"),
                                       {goods}),
                      billtest::Number(QStringLiteral("Select Coalesce(Sum(L.Amount), 0) From JXC_IOCKCJB L Inner Join "
                                                      "JXC_IOCK H On H.Code = L.BillCode Where L.CLCode = ?"),
                                       {goods}))
                << goods.toStdString();
        }
    }

    // A new purchase receipt of 200 lines typed into the editor.
    dlgOrder* TypeALongReceipt() {
        EXPECT_TRUE(session->Pick(kNewPurchaseReceipt));
        dlgOrder* bill = testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
        if (!bill)
            return nullptr;
        billtest::Header(*bill, "Vender", QStringLiteral("宏达钢铁贸易公司"));
        billtest::Header(*bill, "InCK", QStringLiteral("总仓"));
        const int first = bill->grdPage().FixedRows();
        for (int n = 0; n < kLines; ++n) {
            billtest::Type(*bill, first + n, "CLCode", OutageGoods(n % kGoods));
            billtest::Type(*bill, first + n, "Amount", QString::number(n % 7 + 1));
            billtest::Type(*bill, first + n, "CJPrice", QStringLiteral("10"));
        }
        EXPECT_EQ(billtest::LineRows(*bill), kLines);
        return bill;
    }

    // 保存 pressed, and the connection cut while the save's transaction is
    // open: the user is told in Chinese, and the bill stays in the editor.
    void ExpectTheSaveCutOff(dlgOrder& bill, testsupport::PgOwnServer::Cut cut) {
        QProcess watcher;
        ASSERT_TRUE(ownServer.CutWhenATransactionWrites(watcher, core::gDbAdo->DBName, cut))
            << watcher.readAll().toStdString();
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        billtest::Press(bill, "Save");
        // The watcher may already have cut the session and ended while the
        // save was still telling the user; waiting on an ended process fails.
        ASSERT_TRUE(watcher.state() == QProcess::NotRunning || watcher.waitForFinished(60000));
        EXPECT_EQ(watcher.exitCode(), 0) << watcher.readAll().toStdString();
        EXPECT_EQ(LastMessage(), QStringLiteral("保存失败") + QString::fromUtf16(core::kConnectionLostCause));
        EXPECT_TRUE(bill.isVisible());
        EXPECT_TRUE(bill.IsChanged());
        EXPECT_EQ(billtest::LineRows(bill), kLines) << "what was typed stays in the editor";
    }

    void ExpectNothingStored(const QString& code) {
        EXPECT_EQ(billtest::Number(QStringLiteral("Select Count(*) From JXC_IOCK Where Code = ?"), {code}), 0);
        EXPECT_EQ(billtest::Number(QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode = ?"), {code}), 0);
        ExpectStockFollowsTheStoredLines();
    }

    void ExpectTheNextSaveStoresTheBillWhole(dlgOrder& bill) {
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        billtest::Press(bill, "Save");
        ASSERT_EQ(LastMessage(), QStringLiteral("已经成功保存到数据库中!")) << ErrorLog().toStdString();
        const QString stored = bill.CurrentOrder()->Code;
        EXPECT_EQ(billtest::Number(QStringLiteral("Select Count(*) From JXC_IOCK Where Code = ?"), {stored}), 1);
        EXPECT_EQ(billtest::Number(QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode = ?"), {stored}),
                  kLines);
        ExpectStockFollowsTheStoredLines();
        EXPECT_EQ(session->Ui().ScriptProblems(), "");
    }

    QString ErrorLog() {
        QFile log(session->Folder().Path() + QStringLiteral("/Log/ErrorOper.log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    QString LastMessage() { return session->Ui().Messages().isEmpty() ? QString() : session->Ui().Messages().back(); }

    static inline std::unique_ptr<testsupport::PgOwnServer> ownServerOfSuite;
    testsupport::PgOwnServer& ownServer = *ownServerOfSuite;
};

INSTANTIATE_TEST_SUITE_P(Engines, BillSaveOutage, ::testing::Values(Engine::Network), testsupport::EngineTestName);

// Lost by the server going down in a crash: the bill stays in the editor,
// nothing of it is stored once the server is back, and saving it again then
// stores it whole.
TEST_P(BillSaveOutage, TheBillStaysInTheEditorAndIsStoredWholeOnceTheServerIsBack) {
    if (!Started())
        return;
    dlgOrder* bill = TypeALongReceipt();
    ASSERT_NE(bill, nullptr);
    const QString code = bill->txtCode().text();

    ExpectTheSaveCutOff(*bill, testsupport::PgOwnServer::Cut::Server);
    ASSERT_TRUE(ownServer.Start());
    ExpectNothingStored(code);
    ExpectTheNextSaveStoresTheBillWhole(*bill);
}

// Lost by the session alone, the server staying up (a network cut, or the
// session ended at the server): the statements after the failure open the
// connection again, and still the user is told the connection was lost.
TEST_P(BillSaveOutage, ASessionCutOffIsToldAsALostConnectionAndTheNextSaveStoresTheBill) {
    if (!Started())
        return;
    dlgOrder* bill = TypeALongReceipt();
    ASSERT_NE(bill, nullptr);
    const QString code = bill->txtCode().text();

    ExpectTheSaveCutOff(*bill, testsupport::PgOwnServer::Cut::Session);
    ExpectNothingStored(code);
    ExpectTheNextSaveStoresTheBillWhole(*bill);
}

} // namespace saveoutage
