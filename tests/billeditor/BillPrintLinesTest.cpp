// The lines a bill's print hands to its template, as the user prints from
// the bill editor: the bill's own lines once each (a transfer stores each
// line leaving and entering), with the computed columns templates name
// (GroupName), or summed per goods when the merge box is ticked; on
// both engines.
#include "BillEditorDriving.h"

#include "core/UserOptions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBoxStyle.h"
#include "windows/WindowRegistry.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace billprintlines {

using billtest::Header;
using billtest::Number;
using billtest::Type;

// The 单据 menu's 调拨单.
constexpr long kNewTransfer = 28057;

class BillPrintLinesTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override
    {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        if (Number("Select Count(*) From Pub_CJGroup Where ID = 1") == 0) {
            ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into Pub_CJGroup (ID, ParentID, Code, Name, OrderNo) "
                                              "Values (1, 0, '01', '办公用品', 1)"));
        }
        if (Number("Select Count(*) From Pub_CJB Where Code = '010002'") == 0) {
            ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into Pub_CJB (ID, Code, Name, GroupID, Unit, SalePrice, CostPrice) "
                                              "Values (2, '010002', '中性笔', 1, '支', 2, 1.2)"));
        }
        ASSERT_TRUE(core::gDbAdo->ExecSql("Update Pub_CJB Set GroupID = 1 Where Code = '010002'"));
        savedFolder = core::gDftPathRpt;
        core::gDftPathRpt = reports.path();
    }
    void TearDown() override
    {
        shell::UnregisterWindowOpener(shell::WindowKind::PrintPreview);
        core::gDftPathRpt = savedFolder;
        MainWindowOnEngines::TearDown();
    }

    // The lines recordset the preview window is asked to show.
    platform::db::RecordsetPtr PrintedLines(dlgOrder& bill, long mergeCode)
    {
        platform::db::RecordsetPtr lines;
        shell::RegisterWindowOpener(shell::WindowKind::PrintPreview, [&](const shell::WindowRequest& request) {
            lines = request.setUp.front().args.value(3).value<platform::db::RecordsetPtr>();
            return true;
        });
        bill.ProcPrintPreview(0, 0, mergeCode, 0);
        shell::UnregisterWindowOpener(shell::WindowKind::PrintPreview);
        return lines;
    }

    QTemporaryDir reports;
    QString savedFolder;
};

QV_ON_BOTH_ENGINES(Engines, BillPrintLinesTest);

TEST_P(BillPrintLinesTest, ATransferPrintsEachLineOnceWithItsComputedColumns)
{
    if (!Started())
        return;
    ASSERT_TRUE(session->Pick(kNewTransfer));
    dlgOrder* bill = testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
    ASSERT_NE(bill, nullptr);
    Header(*bill, "OutCK", "总仓");
    Header(*bill, "InCK", "门市仓");
    const int first = bill->grdPage().FixedRows();
    Type(*bill, first, "CLCode", "010002");
    Type(*bill, first, "Amount", "3");
    Type(*bill, first, "OriginPrice", "2");
    Type(*bill, first + 1, "CLCode", "010002");
    Type(*bill, first + 1, "Amount", "4");
    Type(*bill, first + 1, "OriginPrice", "2");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    billtest::Press(*bill, "Save");
    const QString code = bill->CurrentOrder()->Code;
    ASSERT_EQ(Number("Select Count(*) From JXC_IOCKCJB Where BillCode = ? And IOType < 0", {code}), 2)
        << session->Ui().Messages().join('|').toStdString();

    const QString path = bill->PrintTemplatePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const platform::db::RecordsetPtr lines = PrintedLines(*bill, 0);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->RecordCount(), 2) << "the leaving rows only";
    lines->MoveFirst();
    EXPECT_DOUBLE_EQ(lines->Value("Amount").toDouble(), 3) << "in the bill's order";
    EXPECT_EQ(lines->Value("GroupName").toString(), "办公用品");

    const platform::db::RecordsetPtr merged = PrintedLines(*bill, 1);
    ASSERT_TRUE(merged);
    ASSERT_EQ(merged->RecordCount(), 1) << "one row per goods";
    merged->MoveFirst();
    EXPECT_DOUBLE_EQ(merged->Value("Amount").toDouble(), 7);
    EXPECT_DOUBLE_EQ(merged->Value("SumHK").toDouble(), 14);
    EXPECT_TRUE(merged->HasField("SumP") && merged->HasField("SumCess") && merged->HasField("CodeEx"));
    EXPECT_FALSE(lines->HasField("M1")) << "the sizes print only when asked for";

    // 打印尺码: the lines go through the size table, one row per line.
    auto* sizes = bill->findChild<QCheckBox*>("chkPrintCM");
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(sizes->text(), "打印尺码");
    sizes->setChecked(true);
    const platform::db::RecordsetPtr sized = PrintedLines(*bill, 1);
    ASSERT_TRUE(sized);
    EXPECT_TRUE(sized->HasField("M1"));
    EXPECT_EQ(Number("Select Count(*) From JXC_IOCKCJBEx Where BillCode = ?", {code}), 2)
        << "one size row per line; the merge box does not sum them";
    // Saved in this window, the lines were stored leaving and then entering;
    // the print still reads each one back as the line leaving 总仓.
    ASSERT_EQ(sized->RecordCount(), 2);
    sized->MoveFirst();
    EXPECT_DOUBLE_EQ(sized->Value("Amount").toDouble(), 3);
    EXPECT_EQ(sized->Value("CKName").toString(), "总仓");
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

} // namespace billprintlines
