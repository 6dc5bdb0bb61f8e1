// A bill saved when the account set's disk has no room left: the editor says
// the disk is full, in Chinese, and keeps the bill; nothing of it is stored,
// and once there is room again the next save stores it whole.
#include "BillEditorDriving.h"

#include "core/FailureCause.h"
#include "platform/ui/MsgBoxStyle.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QFile>

namespace fulldisk {

// Types a 120-line purchase receipt into the real editor, stops the database file from growing,
// and presses Save twice. The first press, with the limit in force, must end in the disk-full
// message and leave no row in the bill, line or stock tables. MakeRoom then lifts the limit, and
// the second press must store every line. FillTheDisk has to come after the goods insert in SetUp,
// since its limit holds for whatever the connection writes next.
constexpr long kNewPurchaseReceipt = 1381;
// Partly filled pages can still take rows under the page limit, so a bill of a few lines might
// fit; 120 lines need new pages.
constexpr int kLines = 120;

class BillSaveFullDisk : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        ASSERT_TRUE(core::gDbAdo->ExecSql(
            QStringLiteral("Insert Into Pub_CJB (Code, Name, Unit, CostPrice) Values ('FD01', '满盘商品', '个', 1)")));
    }

    // The file may grow no further than it is now, with no free page left
    // inside it, as on a full disk.
    static void FillTheDisk() {
        // VACUUM rebuilds the file without free pages; otherwise the save could reuse them and
        // succeed despite the page limit.
        ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("VACUUM")));
        const auto pages = core::gDbAdo->OpenRs(QStringLiteral("PRAGMA page_count"));
        ASSERT_TRUE(pages && !pages->Eof());
        ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("PRAGMA max_page_count = %1").arg(pages->Value(0).toLongLong())));
    }
    static void MakeRoom() { ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("PRAGMA max_page_count = 1073741823"))); }

    QString ErrorLog() {
        QFile log(session->Folder().Path() + QStringLiteral("/Log/ErrorOper.log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    QString LastMessage() { return session->Ui().Messages().isEmpty() ? QString() : session->Ui().Messages().back(); }
};

INSTANTIATE_TEST_SUITE_P(Engines, BillSaveFullDisk, ::testing::Values(testsupport::Engine::StandAlone),
                         testsupport::EngineTestName);

TEST_P(BillSaveFullDisk, TheEditorSaysTheDiskIsFullAndKeepsTheBillUntilThereIsRoom) {
    if (!Started())
        return;
    ASSERT_TRUE(session->Pick(kNewPurchaseReceipt));
    dlgOrder* bill = testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
    ASSERT_NE(bill, nullptr);
    billtest::Header(*bill, "Vender", QStringLiteral("宏达钢铁贸易公司"));
    billtest::Header(*bill, "InCK", QStringLiteral("总仓"));
    const int first = bill->grdPage().FixedRows();
    for (int n = 0; n < kLines; ++n) {
        billtest::Type(*bill, first + n, "CLCode", QStringLiteral("FD01"));
        billtest::Type(*bill, first + n, "Amount", QString::number(n % 5 + 1));
        billtest::Type(*bill, first + n, "CJPrice", QStringLiteral("10"));
    }
    // Read before the failed save, to look for rows under the code the bill carried then. After
    // the good save the code comes from CurrentOrder() instead, so the check holds even if the
    // code has changed.
    const QString code = bill->txtCode().text();

    FillTheDisk();
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    billtest::Press(*bill, "Save");
    EXPECT_EQ(LastMessage(), QStringLiteral("保存失败") + QString::fromUtf16(core::kDiskFullCause)) << ErrorLog().toStdString();
    EXPECT_TRUE(bill->isVisible());
    EXPECT_EQ(billtest::LineRows(*bill), kLines) << "what was typed stays in the editor";
    MakeRoom();
    EXPECT_EQ(billtest::Number(QStringLiteral("Select Count(*) From JXC_IOCK Where Code = ?"), {code}), 0);
    EXPECT_EQ(billtest::Number(QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode = ?"), {code}), 0);
    // Coalesce turns the sum over no rows into 0, so a goods without any stock row passes as well
    // as one whose stock is 0.
    EXPECT_EQ(billtest::Number(QStringLiteral("Select Coalesce(Sum(Amount), 0) From JXC_CKCJB Where CLCode = 'FD01'")), 0);

    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    billtest::Press(*bill, "Save");
    ASSERT_EQ(LastMessage(), QStringLiteral("已经成功保存到数据库中!"));
    const QString stored = bill->CurrentOrder()->Code;
    EXPECT_EQ(billtest::Number(QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode = ?"), {stored}), kLines);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

} // namespace fulldisk
