// What showing a bill fills besides its lines: the approval steps of a kind
// whose detail grid shows them, and the header controls copied to and from
// a header row; on both engines, in editors the 单据 menu opens.
#include "BillEditorDriving.h"

#include "core/Connections.h"
#include "bills/posting/mdlJxc.h"
#include "core/MainWindowProgress.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using billtest::Header;
using billtest::Number;
using billtest::Type;

namespace {

class BillEditorLoadingTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override
    {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        if (Number("Select Count(*) From Pub_CJB Where Code = '010002'") == 0) {
            EXPECT_TRUE(core::gDbAdo->ExecSql("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, CostPrice) "
                                              "Values (2, '010002', '中性笔', '支', 2, 1.2)"));
        }
    }
    dlgOrder* OpenNew(long command)
    {
        EXPECT_TRUE(session->Pick(command)) << "the menu carries " << command;
        return testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
    }
    QString Press(dlgOrder& bill, const char* button)
    {
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        billtest::Press(bill, button);
        return session->Ui().Messages().isEmpty() ? QString() : session->Ui().Messages().back();
    }
};

QV_ON_BOTH_ENGINES(Engines, BillEditorLoadingTest);

TEST_P(BillEditorLoadingTest, LoadingTheLinesShowsItsProgressAndEndsIt)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNew(1381);
    ASSERT_NE(bill, nullptr);
    Header(*bill, "Vender", "宏达钢铁贸易公司");
    Header(*bill, "InCK", "总仓");
    Type(*bill, bill->grdPage().FixedRows(), "CLCode", "010002");
    Type(*bill, bill->grdPage().FixedRows(), "Amount", "3");
    QStringList shown;
    bool on = false;
    core::SetProgressDisplay({[&](const QString& text) { shown << text; on = true; }, [](int) {}, [&] { on = false; }});
    const QString saved = Press(*bill, "Save"); // the stored bill is shown again, its lines loaded
    core::ResetProgressDisplay();
    EXPECT_EQ(saved, "已经成功保存到数据库中!");
    EXPECT_TRUE(shown.contains("开始加载商品资料")) << shown.join('|').toStdString();
    EXPECT_FALSE(on) << "the progress display ends with the loading";
}

// Showing a stored bill sums its lines into the totals row only: the header
// keeps the totals the bill was stored with, so opening it changes nothing.
TEST_P(BillEditorLoadingTest, AStoredBillShowsTheTotalsItWasStoredWith)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNew(1381);
    ASSERT_NE(bill, nullptr);
    Header(*bill, "Vender", "宏达钢铁贸易公司");
    Header(*bill, "InCK", "总仓");
    Type(*bill, bill->grdPage().FixedRows(), "CLCode", "010002");
    Type(*bill, bill->grdPage().FixedRows(), "Amount", "3");
    ASSERT_EQ(Press(*bill, "Save"), "已经成功保存到数据库中!");
    const QString code = bill->CurrentOrder()->Code;
    const double linesSum = bill->CurrentOrder()->TotalPrice;
    ASSERT_GT(linesSum, 0);
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams("Update JXC_IOCK Set TotalPrice = ? Where Code = ?", {linesSum + 1, code}));

    // Shown again from its stored header, as stepping back to it does.
    const clsOrderPtr stored = bill->CurrentOrder();
    ASSERT_TRUE(mdlJxc::GetOrderInfo(*stored, 31));
    ASSERT_EQ(stored->TotalPrice, linesSum + 1);
    bill->LoadUIFromOrder(stored);
    EXPECT_EQ(bill->CurrentOrder()->TotalPrice, linesSum + 1);
    ControlItem* total = bill->CtrlItems()->GetItem(QStringLiteral("TotalPrice"));
    if (total) {
        EXPECT_EQ(total->Text().toDouble(), linesSum + 1);
    }
    platform::grid::GridControl& sums = bill->grdSum();
    const int col = sums.ColIndex(QStringLiteral("SumP"));
    if (col > 0 && sums.Rows() > 0) {
        EXPECT_EQ(sums.TextMatrix(sums.Rows() - 1, col).toDouble(), linesSum) << "the totals row sums the lines";
    }
}

// A kind without a line table (the production plan) or without lines at all
// shows a bill and leaves the line grid and the line kind as they were.
TEST_P(BillEditorLoadingTest, AKindWithoutLinesLeavesTheGridAsItWas)
{
    if (!Started())
        return;
    ASSERT_TRUE(core::gDbSys->ExecSql("Insert Into OrderList (ID, OrderType, Name, Caption, InOutType, SoftID) "
                                      "Values (9060, 60, '无明细单', '无明细单', 0, 0)"));
    for (const auto& [kind, type] : {std::pair{4701L, 4701L}, std::pair{9060L, 60L}}) {
        SCOPED_TRACE(kind);
        dlgOrder bill;
        bill.Init(nullptr, kind, 0, 0, QString());
        bill.Form_Load();
        platform::grid::GridControl& grid = bill.grdPage();
        if (grid.Cols() < 2)
            grid.SetCols(2);
        grid.SetRows(grid.FixedRows() + 1);
        grid.SetTextMatrix(grid.FixedRows(), 1, "留在原处");
        const long lineKind = bill.PropType();
        auto order = std::make_shared<clsOrder>();
        order->SetOrderType(type);
        order->Code = "NL-1";
        bill.LoadUIFromOrder(order);
        EXPECT_EQ(grid.Rows(), grid.FixedRows() + 1);
        EXPECT_EQ(grid.TextMatrix(grid.FixedRows(), 1), "留在原处");
        EXPECT_EQ(bill.PropType(), lineKind);
    }
}

TEST_P(BillEditorLoadingTest, AnExpenseRequestShowsItsApprovalStepsInTheDetailGrid)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNew(1611);
    ASSERT_NE(bill, nullptr);
    Header(*bill, "Vender", "宏达钢铁贸易公司");
    Type(*bill, bill->grdPage().FixedRows(), "CLCode", "010002");
    Type(*bill, bill->grdPage().FixedRows(), "Amount", "2");
    ASSERT_EQ(Press(*bill, "Save"), "已经成功保存到数据库中!");
    platform::grid::GridControl& steps = bill->grdDetail();
    ASSERT_GT(steps.ColIndex("AuthCont"), 0) << "the approval-step grid";
    EXPECT_EQ(steps.Rows(), steps.FixedRows()) << "no step yet";

    const clsOrder& order = *bill->CurrentOrder();
    // The steps are kept under the kind's record-kind number (its grid type).
    const auto kindRow = core::gDbSys->OpenRs("Select GridType From OrderList Where ID=9");
    ASSERT_TRUE(kindRow && !kindRow->Eof());
    const qlonglong kindNumber = kindRow->Value(0).toLongLong();
    const QVariantList step1{kindNumber, qlonglong(order.FlowID), qlonglong(order.ID), "张经理", "同意", "通过"};
    const QVariantList step2{kindNumber, qlonglong(order.FlowID), qlonglong(order.ID), "李总", "再议", "退回"};
    const QVariantList otherBill{kindNumber, qlonglong(order.FlowID), qlonglong(order.ID + 1000), "王五", "无关",
                                "通过"};
    for (const QVariantList& row : {step1, step2, otherBill})
        ASSERT_TRUE(core::gDbAdo->ExecSqlParams("Insert Into OA_AuthStep (DBID, FlowID, ObjID, AuthMan, AuthCont, "
                                                "AuthResult) Values (?, ?, ?, ?, ?, ?)",
                                                row));
    // Shown again after a stored change.
    Type(*bill, bill->grdPage().FixedRows(), "Amount", "3");
    ASSERT_EQ(Press(*bill, "Edit"), "保存或修改单据成功！");
    ASSERT_EQ(steps.Rows(), steps.FixedRows() + 2);
    const int first = steps.FixedRows();
    EXPECT_EQ(steps.TextMatrix(first, steps.ColIndex("BillCode")), order.Code);
    EXPECT_EQ(steps.TextMatrix(first, steps.ColIndex("AuthMan")), "张经理");
    EXPECT_EQ(steps.TextMatrix(first, steps.ColIndex("AuthCont")), "同意");
    EXPECT_EQ(steps.TextMatrix(first + 1, steps.ColIndex("AuthResult")), "退回");
    EXPECT_EQ(session->Ui().ScriptProblems().toStdString(), "");
}

TEST_P(BillEditorLoadingTest, TheHeaderControlsAreCopiedToAndFromAHeaderRow)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNew(1381);
    ASSERT_NE(bill, nullptr);
    const auto rows = core::gDbAdo->OpenRs("Select * From JXC_IOCK Where Code = 'RK20260105001'");
    ASSERT_TRUE(rows && !rows->Eof());
    const QString vendor = rows->Value("Vender").toString();
    ASSERT_FALSE(vendor.isEmpty());
    ASSERT_TRUE(bill->SerialOrderEx(bill->CtrlItems(), *rows, true));
    EXPECT_EQ(bill->CtrlItems()->GetItem("Vender")->Text(), vendor);
    EXPECT_EQ(bill->CtrlItems()->GetItem("InCK")->Text(), rows->Value("InCK").toString());

    Header(*bill, "InCK", "门市仓");
    Header(*bill, "Remark", "改到门市仓");
    ASSERT_TRUE(bill->SerialOrderEx(bill->CtrlItems(), *rows, false));
    EXPECT_EQ(rows->Value("InCK").toString(), "门市仓");
    EXPECT_EQ(rows->Value("Remark").toString(), "改到门市仓");
    EXPECT_EQ(rows->Value("Vender").toString(), vendor);

    const auto none = core::gDbAdo->OpenRs("Select * From JXC_IOCK Where Code = 'none'");
    ASSERT_TRUE(none);
    EXPECT_FALSE(bill->SerialOrderEx(bill->CtrlItems(), *none, true)) << "no row";
    EXPECT_EQ(bill->CtrlItems()->GetItem("InCK")->Text(), "门市仓") << "nothing touched";
}

// A designer may put a header field on a control of another kind than the
// binding expects: the stock-in bill with its 交货日期 on a text box and its
// 制单人 on a drop-down still opens, shows a saved bill and takes its header.
TEST_P(BillEditorLoadingTest, AHeaderFieldOnAControlOfAnotherKindStillOpens)
{
    if (!Started())
        return;
    ASSERT_TRUE(core::gDbSys->ExecSql(
        "Insert Into OrderField (ID, ObjID, OrderType, GridType, Field, Code, Title, Style, [Row], Col, [RowCount], "
        "ColCount) Values (93101, 31, 31, 1431, 'JHDate', 'JHDate', '交货日期', 0, 4, 2, 1, 1)"));
    ASSERT_TRUE(core::gDbSys->ExecSql(
        "Insert Into OrderField (ID, ObjID, OrderType, GridType, Field, Code, Title, Style, [Row], Col, [RowCount], "
        "ColCount) Values (93102, 31, 31, 1431, 'BillMan', 'BillMan', '制单人', 1, 4, 4, 1, 1)"));
    dlgOrder* bill = OpenNew(1381);
    ASSERT_NE(bill, nullptr);
    ASSERT_NE(bill->CtrlItems()->GetItem("JHDate"), nullptr);
    // Showing a saved bill binds every header control.
    Press(*bill, "First");
    EXPECT_EQ(bill->txtCode().text(), "RK20260105001");
    EXPECT_EQ(bill->CtrlItems()->GetItem("InCK")->Text(),
              core::gDbAdo->OpenRs("Select InCK From JXC_IOCK Where Code = 'RK20260105001'")->Value(0).toString());


    // A new bill of the same kind takes its header through the odd controls.
    Press(*bill, "Add");
    Header(*bill, "Vender", "宏达钢铁贸易公司");
    Header(*bill, "InCK", "总仓");
    Header(*bill, "Remark", "交货日期写在文本框里");
    Type(*bill, bill->grdPage().FixedRows(), "CLCode", "010002");
    Type(*bill, bill->grdPage().FixedRows(), "Amount", "5");
    const QString code = bill->txtCode().text();
    EXPECT_EQ(Press(*bill, "Save"), "已经成功保存到数据库中!");
    EXPECT_EQ(billtest::Text("Select Remark From JXC_IOCK Where Code = ?", {code}), "交货日期写在文本框里");
}

} // namespace
