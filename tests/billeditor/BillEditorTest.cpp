// The bill editor as the user runs it: a new purchase receipt opened by its
// command in the real main window, filled in, saved, changed, voided and
// deleted, on the stand-alone and the network account set, with only the
// dialogs played.
#include "billeditor/dlgOrder.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "windows/ListPickReceiver.h"
#include "windows/WindowRegistry.h"
#include "startup/AccountSetParameters.h"
#include "core/SysIni.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QDate>
#include <QDateTimeEdit>
#include <QPalette>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using testsupport::Engine;

namespace {

// This is the menu command, not the bill kind. The tests that construct a dlgOrder themselves pass
// the kind number 31 to Init instead.
constexpr long kNewPurchaseReceipt = 1381;

// Each test runs once per engine and leaves early when Started() is false. The helpers change a
// bill through the editor's own controls, cell handler and toolbar actions, while Number and Stock
// read the result with separate SQL, so an expectation compares what the editor shows with what
// was really stored.
class BillEditorTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override
    {
        // The base goes first because the count and the insert below already use core::gDbAdo.
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        // Kept before a test can change it, so that TearDown has the value to put back.
        savedDelState = startup::gDelState;
        // A network account set is the template as it stands: it gets the
        // goods library's goods the way a new stand-alone set does.
        if (Number("Select Count(*) From Pub_CJB Where Code = '010002'") == 0) {
            // The insert runs only on a count of exactly 0; a count query that gives no row yields
            // -1 and skips it. The cost of 1.2 set here is the starting cost that the receipt test
            // calculates from. A fatal failure in SetUp keeps the test body from running.
            ASSERT_TRUE(core::gDbAdo->ExecSql(
                "Insert Into Pub_CJB (ID, Code, Name, Unit, FZUnit, SalePrice, CostPrice) "
                "Values (2, '010002', '中性笔', '支', '盒=12=144', 2, 1.2)"));
        }
    }
    // gDelState is a global that outlives the test, so a 1 left behind by the voiding test would
    // turn deletion into voiding for the tests after it.
    void TearDown() override { startup::gDelState = savedDelState; }

    // Gives the first column of the first row, or -1 when there is no recordset or no row. A count
    // query returns a row even if nothing matches, so there 0 means "none found" and -1 means the
    // query itself gave nothing.
    static double Number(const QString& sql, const QVariantList& params = {})
    {
        const auto rs = core::gDbAdo->OpenRsParams(sql, params);
        return rs && !rs->Eof() ? rs->Value(0).toDouble() : -1.0;
    }
    // Counts the main warehouse only. It starts at 380, so a receipt of 20 is expected to give
    // 400; the 50 held in the shop never appear in this figure.
    static double Stock() { return Number("Select Amount From JXC_CKCJB Where CKName = '总仓' And CLCode = '010002'"); }

    // Uses EXPECT because a fatal assertion needs a function that returns void. A failed pick
    // therefore does not stop here, and the caller has to check the pointer before using it.
    dlgOrder* OpenNewReceipt()
    {
        EXPECT_TRUE(session->Pick(kNewPurchaseReceipt)) << "the menu carries the command";
        return testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the test runs on
    // with the field unset. The same holds for Type and Press.
    static void Header(dlgOrder& bill, const char* field, const QString& text)
    {
        ControlItem* item = bill.CtrlItems()->GetItem(QString::fromLatin1(field));
        ASSERT_NE(item, nullptr) << field;
        item->SetText(text);
    }
    static void Type(dlgOrder& bill, int row, const char* key, const QString& text)
    {
        platform::grid::GridControl& grid = bill.grdPage();
        const int col = grid.ColIndex(QString::fromLatin1(key));
        ASSERT_GT(col, 0) << key;
        grid.SetTextMatrix(row, col, text);
        // Writing the cell text from code is not an edit by the user, so the handler is called by
        // hand. It does the follow-up work on the row, such as filling CLName from a typed CLCode.
        bill.grdPage_AfterEdit(row, col);
    }
    static void Press(dlgOrder& bill, const char* key)
    {
        QAction* button = bill.ToolButton(QString::fromLatin1(key));
        ASSERT_NE(button, nullptr) << key;
        // trigger() is a call, not a click, so the conditions that would stop a user are checked
        // first. The handler runs inside trigger(), which is why tests queue their message box
        // answers before calling Press.
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << key;
        button->trigger();
    }
    // A receipt of 20 pens at 2.26 into the main warehouse.
    void FillReceipt(dlgOrder& bill)
    {
        Header(bill, "Vender", "宏达钢铁贸易公司");
        Header(bill, "InCK", "总仓");
        const int first = bill.grdPage().FixedRows();
        // The goods code goes in first, since it identifies the row, and the price last, so that
        // 2.26 is what stands there. The bill total is then 20 * 2.26 = 45.2.
        Type(bill, first, "CLCode", "010002");
        Type(bill, first, "Amount", "20");
        Type(bill, first, "CJPrice", "2.26");
    }
    // Messages pile up over the whole test, so this can return one from an earlier step if the
    // last step raised none. Where that matters, a test compares the number of messages before and
    // after.
    QString LastMessage() { return session->Ui().Messages().isEmpty() ? QString() : session->Ui().Messages().back(); }

    long savedDelState = 0;
};

// Supplies the engines as the test parameter; without an instantiation no TEST_P body of this
// fixture would run.
QV_ON_BOTH_ENGINES(Engines, BillEditorTest);

// Takes one receipt through its whole life. The steps build on each other: the stock goes 380,
// 400, 410 and back to 380, so a step that fails also upsets the figures after it.
TEST_P(BillEditorTest, ANewReceiptIsSavedChangedAndDeletedWithItsStockAndCost)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNewReceipt();
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->windowTitle(), "采购入库单");
    const QString drawn = bill->txtCode().text();
    EXPECT_TRUE(drawn.startsWith("RK")) << drawn.toStdString();
    EXPECT_EQ(bill->lblFlag().text(), "未审核");
    EXPECT_FALSE(bill->ToolButton("OK")->isVisible()) << "opened by a command, not modal";

    FillReceipt(*bill);
    const int first = bill->grdPage().FixedRows();
    // Only the code was typed; the name comes from the goods table by way of grdPage_AfterEdit.
    EXPECT_EQ(bill->grdPage().TextMatrix(first, bill->grdPage().ColIndex("CLName")), "中性笔");
    EXPECT_EQ(bill->grdPage().Rows(), first + 2) << "an empty row to type the next goods into";
    EXPECT_TRUE(bill->IsChanged());

    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Save");
    ASSERT_EQ(LastMessage(), "已经成功保存到数据库中!");
    EXPECT_EQ(bill->mRet, 1);
    EXPECT_FALSE(bill->IsChanged());
    // The number is read back after saving instead of being taken from drawn, of which only the
    // prefix is checked.
    const QString code = bill->CurrentOrder()->Code;
    EXPECT_EQ(bill->txtCode().text(), code) << "the number the bill was stored under";
    // All conditions sit in one query, so 1 means a single row satisfies them together. V001 was
    // never typed: the customer code is derived from the vendor's name.
    EXPECT_EQ(Number("Select Count(*) From JXC_IOCK Where Code = ? And OrderType = 31 And InCK = '总仓' And "
                     "Vender = '宏达钢铁贸易公司' And CustomerCode = 'V001'",
                     {code}),
              1);
    EXPECT_EQ(Number("Select Amount From JXC_IOCKCJB Where BillCode = ? And CLCode = '010002'", {code}), 20);
    EXPECT_EQ(Stock(), 400);
    // 430 at 1.2 in stock (380 in the main warehouse, 50 in the shop), 20
    // received at 2.26; the cost is stored to six decimals.
    EXPECT_NEAR(Number("Select CostPrice From Pub_CJB Where Code = '010002'"), (430 * 1.2 + 20 * 2.26) / 450, 5e-7);
    // The open amount is the total less what is paid: 45.2 - 0.
    EXPECT_EQ(bill->lblSFK().text(), "未收付款：45.2");

    // Changing the stored bill stores the change and recounts the stock.
    Type(*bill, first, "Amount", "30");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Edit");
    ASSERT_EQ(LastMessage(), "保存或修改单据成功！");
    EXPECT_EQ(Number("Select Amount From JXC_IOCKCJB Where BillCode = ? And CLCode = '010002'", {code}), 30);
    // One line after the change shows that the stored line was replaced and no second one added
    // beside it.
    EXPECT_EQ(Number("Select Count(*) From JXC_IOCKCJB Where BillCode = ?", {code}), 1);
    // 380 + 30, not 400 + 30: the 20 booked by the first save are taken back before the new amount
    // counts.
    EXPECT_EQ(Stock(), 410);

    // Deleting it gives the stock and the cost back.
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    Press(*bill, "Delete");
    // The question is still the last message, so a successful deletion raises no box of its own
    // and needs just the one answer.
    EXPECT_EQ(LastMessage(), "确实要删除单据【编号=" + code + "】的单据吗？");
    EXPECT_EQ(Number("Select Count(*) From JXC_IOCK Where Code = ?", {code}), 0);
    EXPECT_EQ(Number("Select Count(*) From JXC_IOCKCJB Where BillCode = ?", {code}), 0);
    EXPECT_EQ(Stock(), 380);
    EXPECT_NEAR(Number("Select CostPrice From Pub_CJB Where Code = '010002'"), 1.2, 1e-9);
    // The editor moves on to the first stored receipt.
    ASSERT_NE(bill->CurrentOrder(), nullptr);
    EXPECT_EQ(bill->CurrentOrder()->Code, "RK20260105001");
    EXPECT_EQ(bill->txtCode().text(), "RK20260105001");
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

TEST_P(BillEditorTest, WithVoidingOnTheDeleteButtonVoidsAndGivesTheStockBack)
{
    if (!Started())
        return;
    // The account set's option: bills are voided instead of deleted.
    mdlSystem::SaveParmValue("DelState", "1");
    // Set before the editor opens, because the button is expected to read 作废 as soon as the window
    // is there.
    startup::gDelState = 1;
    dlgOrder* bill = OpenNewReceipt();
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->ToolButton("Delete")->text(), "作废");
    FillReceipt(*bill);
    // Nothing stored yet: nothing to void.
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    // Calls the operation directly instead of pressing the button, so the false it returns for an
    // unstored bill can be checked along with the message.
    EXPECT_FALSE(bill->ProcOrder(shell::RecordOperation::Void, true));
    EXPECT_EQ(LastMessage(), "单据还未增加到数据库，无法作废！");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Save");
    ASSERT_EQ(LastMessage(), "已经成功保存到数据库中!");
    const QString code = bill->CurrentOrder()->Code;
    EXPECT_EQ(Stock(), 400);
    EXPECT_EQ(bill->ToolButton("Delete")->text().toStdString(), "作废");

    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    Press(*bill, "Delete");
    EXPECT_EQ(LastMessage(), "单据作废后将无法恢复，确实要作废单据【编号=" + code + "】的单据吗？");
    // The row is still in the table and marked with -1, where a deletion would have removed it.
    EXPECT_EQ(Number("Select FlagE From JXC_IOCK Where Code = ?", {code}), -1);
    EXPECT_EQ(Stock(), 380);
    EXPECT_EQ(bill->lblFlag().text(), "作废");
    EXPECT_EQ(bill->grdPage().Editable(), 0) << "a void bill is locked";
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// 修改 on a stored bill stores it as it stands and says so, and nothing
// else; once the last bill of the kind is deleted no command that needs a
// bill can be pressed.
TEST_P(BillEditorTest, EditSaysTheBillIsStoredAndCommandsNeedABill)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNewReceipt();
    ASSERT_NE(bill, nullptr);
    FillReceipt(*bill);
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Save");
    ASSERT_EQ(LastMessage(), "已经成功保存到数据库中!");
    const QString code = bill->CurrentOrder()->Code;

    // Taking the messages from this position on gives exactly those raised by Edit. Looking at the
    // last message alone would miss an extra one before it.
    const qsizetype before = session->Ui().Messages().size();
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Edit");
    EXPECT_EQ(session->Ui().Messages().mid(before), QStringList{"保存或修改单据成功！"}) << "unchanged, stored again";
    EXPECT_EQ(bill->CurrentOrder()->Code, code);
    EXPECT_EQ(bill->txtCode().text(), code);
    EXPECT_FALSE(bill->IsChanged());
    // Storing the bill again must not book it again: the stock stays at 400 and does not become
    // 420.
    EXPECT_EQ(Stock(), 400);

    // Only this receipt is left: deleting it leaves the editor without a bill.
    ASSERT_TRUE(core::gDbAdo->ExecSql("Delete From JXC_IOCKCJB Where BillCode In (Select Code From JXC_IOCK "
                                      "Where OrderType = 31 And Code <> '" + code + "')"));
    // The headers go after the lines, because the statement above finds the lines to delete
    // through the codes in JXC_IOCK.
    ASSERT_TRUE(core::gDbAdo->ExecSql("Delete From JXC_IOCK Where OrderType = 31 And Code <> '" + code + "'"));
    // Checked before the deletion too, so that the disabled buttons further down are known to
    // result from it.
    for (const char* key : {"Oper", "Delete", "Edit", "Excel", "PrintPreview"})
        EXPECT_TRUE(bill->ToolButton(key)->isEnabled()) << key;
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    // The second answer is for the message that no record exists, which follows the confirmed
    // deletion when the editor looks for another bill to show. Answers are used in the order they
    // are queued.
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Delete");
    EXPECT_EQ(LastMessage(), "数据库中不存在记录！");
    EXPECT_EQ(bill->CurrentOrder(), nullptr);
    for (const char* key : {"Oper", "Delete", "Edit", "Excel", "PrintPreview"})
        EXPECT_FALSE(bill->ToolButton(key)->isEnabled()) << key;
    // These stay usable without a current bill.
    for (const char* key : {"Add", "Save", "First", "Last"})
        EXPECT_TRUE(bill->ToolButton(key)->isEnabled()) << key;
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// Each step puts right what caused the previous refusal before it brings in the next one, so every
// message can be traced to a single cause: first no lines, then a zero amount, then no warehouse.
TEST_P(BillEditorTest, SavesThatCannotBeDoneAreRefusedAndKeepTheBillUnsaved)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNewReceipt();
    ASSERT_NE(bill, nullptr);
    const int first = bill->grdPage().FixedRows();

    Header(*bill, "Vender", "宏达钢铁贸易公司");
    Header(*bill, "InCK", "总仓");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Save");
    EXPECT_EQ(LastMessage(), "单据没有数据，将无法保存！");

    Type(*bill, first, "CLCode", "010002");
    Type(*bill, first, "Amount", "0");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Save");
    EXPECT_EQ(LastMessage(), "商品[010002]数量为0,请输入数量或者删除！");

    // A valid amount is needed here; with 0 left in the row the save would have a second reason to
    // be refused.
    Type(*bill, first, "Amount", "5");
    Header(*bill, "InCK", "");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Save");
    EXPECT_EQ(LastMessage(), "请选择仓库！");
    // A refused save leaves 2 in mRet, whereas a successful one leaves 1.
    EXPECT_EQ(bill->mRet, 2);
    EXPECT_TRUE(bill->IsChanged());
    EXPECT_EQ(Number("Select Count(*) From JXC_IOCK Where Code = ?", {bill->CurrentOrder()->Code}), 0);

    // Add while the new bill was never stored keeps it.
    const QString drawn = bill->txtCode().text();
    // No answer is queued, so Add has to keep the unsaved bill without asking anything. The
    // unchanged number shows that no new bill was drawn.
    Press(*bill, "Add");
    EXPECT_EQ(bill->txtCode().text(), drawn);

    // Closing asks; Yes with a save that fails keeps the window and the changes.
    session->Ui().AnswerMsgBox(platform::ui::vbYes).AnswerMsgBox(platform::ui::vbOK);
    // The Yes answers the save question and the OK answers the refusal that follows, as the
    // warehouse is still empty. close() returning false means the window refused to close.
    EXPECT_FALSE(bill->close());
    // Two messages came up, so the question is the last but one and the refusal the last.
    EXPECT_EQ(session->Ui().Messages().at(session->Ui().Messages().size() - 2), "单据已经改变，是否保存当前单据?");
    EXPECT_EQ(LastMessage(), "请选择仓库！");
    EXPECT_TRUE(bill->isVisible());
    EXPECT_TRUE(bill->IsChanged());
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
    // No discards them.
    session->Ui().AnswerMsgBox(platform::ui::vbNo);
    // The bill is still changed and still cannot be saved, so closing succeeds only because No
    // skips the save.
    EXPECT_TRUE(bill->close());
}

TEST_P(BillEditorTest, AChangedBillAuditedAtAnyLevelClosesWithoutTheSaveQuestion)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNewReceipt();
    ASSERT_NE(bill, nullptr);
    Type(*bill, bill->grdPage().FixedRows(), "CLCode", "010002");
    ASSERT_TRUE(bill->IsChanged());
    // Set on the bill in memory only. The value 2 instead of 1 makes sure that the editor does not
    // take 1 alone as audited.
    bill->CurrentOrder()->CheckFlag = 2;
    const auto asked = session->Ui().Messages().size();
    EXPECT_TRUE(bill->close());
    // The count is compared because no answer was queued and an unchanged count is the proof that
    // no question came up.
    EXPECT_EQ(session->Ui().Messages().size(), asked) << "nothing asked";
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

TEST_P(BillEditorTest, TheBillMenuOpensANewBillOfEachKind)
{
    if (!Started())
        return;
    struct Case {
        long command;    // the menu entry
        long rights;     // the command whose rights the editor checks
        const char* caption;
        long orderType;
        bool hasLines;
    };
    // The first two numbers differ where the menu has its own entry for a kind: 28002 opens 销售订单,
    // but the rights checked are those of 1083. Several commands may share one order type, as 1381
    // and 1403 do with 31, so the caption and the rights tell them apart.
    const Case cases[] = {
        {1381, 1381, "采购入库单", 31, true},    {1090, 1090, "领料出库单", 51, true},
        {1221, 1221, "采购订单", 1, true},       {28002, 1083, "销售订单", 2, true},
        {1485, 1485, "生产订单", 6, true},       {1604, 1604, "销售报价单", 3, true},
        {1605, 1605, "物资需求单", 4, true},     {1603, 1603, "物资采购计划", 5, true},
        {1474, 1474, "物资需求汇总单", 7, true}, {1475, 1475, "委外加工订单", 8, true},
        {1611, 1611, "费用申请单", 9, true},     {1613, 1613, "内部调拨订单", 10, true},
        {28033, 1080, "采购退货单", 33, true},   {28036, 1081, "采购直拨入库单", 36, true},
        {28041, 1084, "销售出库单", 41, true},   {28042, 1086, "销售退货单", 42, true},
        {28044, 1089, "零售出库单", 44, true},   {1088, 1088, "委托代销出库单", 45, true},
        {28035, 1079, "其他入库单", 35, true},   {28043, 1087, "其他出库单", 43, true},
        {28052, 1047, "退料入库单", 52, true},   {28053, 1091, "生产入库单", 53, true},
        {28054, 1049, "调价单", 54, true},       {28055, 1051, "盘点单", 55, true},
        {1382, 1382, "库存盘点单", 56, true},    {28057, 1094, "调拨单", 57, true},
        {28058, 1092, "组装拆卸单", 58, true},   {28071, 1082, "采购付款单", 71, true},
        {28081, 1085, "销售收款单", 81, true},   {28061, 1063, "其他收入单", 61, false},
        {28062, 1064, "其他支出单", 62, false},  {28063, 1095, "费用报销单", 63, false},
        {1268, 1268, "资金转账单", 64, false},   {1602, 1602, "其他应收单", 2451, false},
        {1601, 1601, "其他应付单", 2453, false}, {1612, 1612, "请款单", 101, false},
        {1403, 1403, "门店进货单", 31, true},    {1402, 1402, "门店销售单", 41, true},
        {1401, 1401, "门店付款单", 71, true},    {1400, 1400, "门店收款单", 81, true},
        {33101, 33101, "记账凭证", 5101, true}, // the menu entry's own right governs vouchers
    };
    for (const Case& c : cases) {
        // Names the kind in each failure message; without it a failing line could belong to any
        // row of the table.
        SCOPED_TRACE(c.caption);
        EXPECT_TRUE(session->Pick(c.command)) << "the menu carries " << c.command;
        auto* bill = testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
        // Fatal, since the checks below use the pointer. It ends the test, so the kinds after a
        // missing window are not tried.
        ASSERT_NE(bill, nullptr);
        EXPECT_EQ(bill->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(bill->GetMsgID(), c.rights);
        EXPECT_EQ(bill->OrderType(), c.orderType);
        EXPECT_NE(bill->CtrlItems(), nullptr) << "the kind's header fields";
        EXPECT_FALSE(bill->txtCode().text().isEmpty());
        // isHidden() tells whether the widget itself was hidden, while isVisible() would also
        // depend on its parents being shown.
        EXPECT_EQ(!bill->grdPage().isHidden(), c.hasLines);
        // A quotation is never audited: no audit state, auditor or audit date shown.
        const bool auditShown = c.orderType != 3;
        EXPECT_EQ(!bill->lblFlag().isHidden(), auditShown);
        for (const char* audit : {"txtAuthMan", "txtAuthDate", "lblAuthMan", "lblAuthDate"}) {
            // The widgets are looked up by object name, so renaming one of them in the editor
            // makes this fail.
            const QWidget* widget = bill->findChild<QWidget*>(QString::fromLatin1(audit));
            ASSERT_NE(widget, nullptr) << audit;
            EXPECT_EQ(!widget->isHidden(), auditShown) << audit;
        }
        // One editor at a time: the next command closes this one.
    }
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// What a list window learns from the editor it opened.
class HandBack : public shell::ListPickReceiver {
public:
    // Required by the interface but not used here: the editor hands a bill back through
    // LoadOrderToGridByRow.
    void SetControlText(const QString&, const QString&, long) override {}
    void LoadOrderToGridByRow(const shell::BillRef& cOrder, long iMsgID) override
    {
        // Recorded before the throw, so a test can see that the call was made even when the list
        // fails.
        bills.push_back(cOrder);
        operations.push_back(iMsgID);
        if (fails)
            throw platform::AppError(3704, QStringLiteral("对象关闭时，不允许操作。"));
    }
    std::vector<shell::BillRef> bills;
    std::vector<long> operations;
    // Makes the list throw when it is handed a bill, as one that can no longer take it would.
    bool fails = false;
};

// Checks the round trip between a list and a modal editor: the request names a stored bill, OK
// saves the change and closes, and both the receiver and the result variable learn of it.
TEST_P(BillEditorTest, AStoredBillOpenedModalByAListIsHandedBackAfterOK)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNewReceipt();
    ASSERT_NE(bill, nullptr);
    FillReceipt(*bill);
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Save");
    const QString code = bill->CurrentOrder()->Code;
    // The bill was just saved, so this closes without a question, and the request below opens an
    // editor of its own on the stored bill.
    bill->close();
    ASSERT_EQ(Stock(), 400);

    // As a bill list asks for the bill of its current row.
    HandBack list;
    long saved = 0;
    // The list after "Init" holds the arguments of dlgOrder::Init in their order: the bill to
    // show, the kind 31, 1 for modal, 0 and an empty string. The direct calls in other tests pass
    // nullptr in place of the bill.
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::BillEditor, "单据录入",
        {{"Init", {QVariantMap{{"Code", code}, {"OrderType", 31}, {"OperType", 3}}, 31, 1, 0, QString()}}},
        shell::WindowShow::Modal, shell::WindowInstance::Replaced);
    request.receiver = static_cast<shell::ListPickReceiver*>(&list);
    request.result = &saved;
    QString shownCode;
    bool okShown = false;
    // Registered before OpenWindow, because a modal window does not return until it is closed and
    // everything done to it has to happen in this callback. It captures locals by reference, which
    // works because they outlive the OpenWindow call.
    session->OnNextModal([&](QDialog& dialog) {
        // A cast to a reference throws if some other dialog comes up, so the steps below cannot
        // run on the wrong window.
        auto& editor = dynamic_cast<dlgOrder&>(dialog);
        shownCode = editor.txtCode().text();
        okShown = editor.ToolButton("OK")->isVisible();
        // Gives OK something to store; the amount of 25 is looked for in the database afterwards.
        Type(editor, editor.grdPage().FixedRows(), "Amount", "25");
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        Press(editor, "OK");
    });
    ASSERT_TRUE(shell::OpenWindow(request));
    EXPECT_EQ(shownCode, code);
    EXPECT_TRUE(okShown);
    EXPECT_EQ(saved, 1);
    ASSERT_EQ(list.bills.size(), 1u);
    EXPECT_EQ(list.bills[0].Code, code);
    EXPECT_EQ(list.bills[0].OrderType, 31);
    // The 3 is the OperType from the request, passed back so that the list knows which operation
    // the bill belongs to.
    EXPECT_EQ(list.operations, std::vector<long>{3});
    EXPECT_EQ(Number("Select Amount From JXC_IOCKCJB Where BillCode = ?", {code}), 25);
    // 380 + 25: the first 20 are replaced, not added to.
    EXPECT_EQ(Stock(), 405);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// The bill is already stored when the receiver throws, so the failure must neither undo the save
// nor leave the modal window open, which would keep OpenWindow from returning.
TEST_P(BillEditorTest, AListThatCannotTakeTheBillDoesNotKeepTheEditorOpenAfterOK)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNewReceipt();
    ASSERT_NE(bill, nullptr);
    FillReceipt(*bill);
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Save");
    const QString code = bill->CurrentOrder()->Code;
    bill->close();

    HandBack list;
    list.fails = true;
    long saved = 0;
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::BillEditor, "单据录入",
        {{"Init", {QVariantMap{{"Code", code}, {"OrderType", 31}, {"OperType", 3}}, 31, 1, 0, QString()}}},
        shell::WindowShow::Modal, shell::WindowInstance::Replaced);
    request.receiver = static_cast<shell::ListPickReceiver*>(&list);
    request.result = &saved;
    // Starts as true so that the test also fails if the callback never runs.
    bool stillShown = true;
    session->OnNextModal([&](QDialog& dialog) {
        auto& editor = dynamic_cast<dlgOrder&>(dialog);
        Type(editor, editor.grdPage().FixedRows(), "Amount", "25");
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        Press(editor, "OK");
        // Read inside the callback, straight after OK, while the dialog object is certain to
        // exist.
        stillShown = editor.isVisible();
    });
    ASSERT_TRUE(shell::OpenWindow(request));
    EXPECT_EQ(list.bills.size(), 1u);
    EXPECT_FALSE(stillShown);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(Number("Select Amount From JXC_IOCKCJB Where BillCode = ?", {code}), 25);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// The bills here exist in memory only and are shown through LoadUIFromOrder, so any mix of flags
// can be tried without storing it. One editor shows them in turn, which also proves that no label
// or lock is left over from the bill before.
TEST_P(BillEditorTest, TheStateLabelsAndTheLockFollowTheBillShown)
{
    if (!Started())
        return;
    struct Case {
        const char* what;
        long checkFlag, flagE, flagF;
        double totalPrice, paid;
        const char* flag;
        const char* open; // nullptr: the open-money label is hidden
        const char* referenced;
        bool locked;
    };
    // The first row shows 45.2 - 0 as open, and the second 45.2 - 45.2, which reads 无欠款. An
    // audited bill is locked, but an executed and referenced one is not. Being void outranks the
    // audit in the label and hides the open money, and that row stays locked.
    const Case cases[] = {
        {"open, unpaid", 0, 0, 0, 45.2, 0, "未审核", "未收付款：45.2", "未引用", false},
        {"paid in full", 0, 0, 0, 45.2, 45.2, "未审核", "无欠款", "未引用", false},
        {"audited", 1, 0, 0, 10, 0, "已审核", "未收付款：10", "未引用", true},
        {"executed", 0, 2, 1, 10, 0, "未审核[已执行]", "未收付款：10", "已被引用", false},
        {"void and audited", 1, -1, 0, 10, 0, "作废", nullptr, "未引用", true},
    };
    dlgOrder bill;
    bill.Init(nullptr, 31, 0, 0, QString());
    bill.Form_Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto order = std::make_shared<clsOrder>();
        order->SetOrderType(31);
        order->Code = "RK-SHOWN";
        order->CheckFlag = c.checkFlag;
        order->FlagE = c.flagE;
        order->FlagF = c.flagF;
        order->TotalPrice = c.totalPrice;
        order->YSFMoney = c.paid;
        bill.LoadUIFromOrder(order);
        EXPECT_EQ(bill.lblFlag().text(), QString::fromUtf8(c.flag));
        // The text is compared only where the label shows, as it means nothing while hidden.
        EXPECT_EQ(bill.lblSFK().isHidden(), c.open == nullptr);
        if (c.open) {
            EXPECT_EQ(bill.lblSFK().text(), QString::fromUtf8(c.open));
        }
        EXPECT_EQ(bill.lblFlagF().text(), QString::fromUtf8(c.referenced));
        EXPECT_EQ(bill.grdPage().Editable() == 0, c.locked);
        EXPECT_EQ(bill.txtCode().text(), "RK-SHOWN");
    }
    // A view-only editor stays locked whatever the bill.
    dlgOrder viewer;
    viewer.Init(nullptr, 31, 0, 0, QString());
    // The view mode is set between Init and Form_Load, so it is known by the time the form loads.
    viewer.SetSeeMode(1);
    viewer.Form_Load();
    // Asks for unlocking outright; the view mode has to win.
    viewer.LockUI(false);
    EXPECT_EQ(viewer.grdPage().Editable(), 0);
}

// The edges of showing a bill: nothing to show, a bill without a date, the
// kind whose unaudited state shows no label, a void bill that was audited.
TEST_P(BillEditorTest, ShowingABillAtItsEdges)
{
    if (!Started())
        return;
    // Keeps both global captions and puts them back in its destructor, so they are restored even
    // when a failed ASSERT leaves the test early.
    struct Captions {
        QString audit = core::gStrAudit, unAudit = core::gStrUnAudit;
        ~Captions() { core::gStrAudit = audit, core::gStrUnAudit = unAudit; }
    } kept;
    // Set to known words before the editor is made, because the Audit button's text is compared
    // with them below.
    core::gStrAudit = QStringLiteral("审核");
    core::gStrUnAudit = QStringLiteral("反审");
    dlgOrder bill;
    bill.Init(nullptr, 31, 0, 0, QString());
    bill.Form_Load();
    auto shown = std::make_shared<clsOrder>();
    shown->SetOrderType(31);
    shown->Code = "RK-SHOWN";
    bill.LoadUIFromOrder(shown);
    bill.LoadUIFromOrder(nullptr);
    EXPECT_EQ(bill.txtCode().text(), "RK-SHOWN") << "nothing to show changes nothing";
    EXPECT_EQ(bill.lblFlag().text(), "未审核");

    // An empty date, a day that does not exist and text that is no date: all three have to end up
    // as today.
    for (const char* date : {"", "2026-02-30", "明天"}) {
        auto undated = std::make_shared<clsOrder>();
        undated->SetOrderType(31);
        undated->BillDate = QString::fromUtf8(date);
        bill.LoadUIFromOrder(undated);
        // Showing the bill changes the order object itself, not just the date control, so a later
        // save would store today's date.
        EXPECT_EQ(undated->BillDate, QDate::currentDate().toString("yyyy-MM-dd")) << date;
        EXPECT_EQ(bill.dtpDate().date(), QDate::currentDate()) << date;
    }

    auto voided = std::make_shared<clsOrder>();
    voided->SetOrderType(31);
    voided->CheckFlag = 1;
    voided->FlagE = -1;
    bill.LoadUIFromOrder(voided);
    // The button goes by the audit and not by the void state, so it still offers 反审 while the
    // label turns red.
    EXPECT_EQ(bill.ToolButton("Audit")->text(), "反审");
    EXPECT_EQ(bill.lblFlag().palette().color(QPalette::WindowText), QColor(Qt::red));
    auto open = std::make_shared<clsOrder>();
    open->SetOrderType(31);
    bill.LoadUIFromOrder(open);
    // Showing an unaudited bill afterwards has to bring the button's text back.
    EXPECT_EQ(bill.ToolButton("Audit")->text(), "审核");

    // A kind of bill type 46 hides its state label while unaudited and
    // leaves its text as it was.
    ASSERT_TRUE(core::gDbSys->ExecSql("Insert Into OrderList (ID, OrderType, Name, Caption, InOutType, SoftID) "
                                      "Values (9046, 46, '积分单', '积分单', 0, 0)"));
    dlgOrder points;
    points.Init(nullptr, 9046, 0, 0, QString());
    points.Form_Load();
    points.lblFlag().setText("原文");
    // Shown with a known text first, so that both the hiding and the untouched text can only come
    // from LoadUIFromOrder.
    points.lblFlag().show();
    auto pointsBill = std::make_shared<clsOrder>();
    pointsBill->SetOrderType(46);
    points.LoadUIFromOrder(pointsBill);
    EXPECT_TRUE(points.lblFlag().isHidden());
    EXPECT_EQ(points.lblFlag().text(), "原文");
}

// Header fields designed for a kind whose own row is missing still make
// the header's controls.
TEST_P(BillEditorTest, HeaderFieldsShowWithoutTheirKindsRow)
{
    if (!Started())
        return;
    // The field is tied to kind 9039 by ObjID, and no OrderList row with that ID is added. The
    // Init below uses the same number.
    ASSERT_TRUE(core::gDbSys->ExecSql(
        "Insert Into OrderField (ID, ObjID, OrderType, GridType, Field, Code, Title, Style, [Row], Col, [RowCount], "
        "ColCount) Values (93901, 9039, 31, 1431, 'InCK', 'InCK', '仓库', 0, 1, 1, 1, 1)"));
    dlgOrder bill;
    bill.Init(nullptr, 9039, 0, 0, QString());
    bill.Form_Load();
    ASSERT_NE(bill.CtrlItems(), nullptr);
    EXPECT_NE(bill.CtrlItems()->GetItem("InCK"), nullptr);
}

TEST_P(BillEditorTest, ToolbarByOpeningModeAndViewMode)
{
    if (!Started())
        return;
    struct Case {
        long modal;
        long seeMode;
        bool okShown, saveShown, addShown, deleteShown, auditShown;
    };
    // A modal editor offers OK in place of Save, Add and Delete, and loses OK as well in view
    // mode. See mode 2 shows the same buttons as an ordinary editor and differs in the title.
    // Audit is there in all four rows.
    const Case cases[] = {
        {0, 0, false, true, true, true, true},
        {1, 0, true, false, false, false, true},
        {1, 1, false, false, false, false, true},
        {0, 2, false, true, true, true, true},
    };
    for (const Case& c : cases) {
        dlgOrder bill;
        bill.Init(nullptr, 31, c.modal, 0, QString());
        bill.SetSeeMode(c.seeMode);
        bill.Form_Load();
        // This asks the action, not a widget, so it gives the right answer although the window is
        // never shown.
        const auto shown = [&](const char* key) { return bill.ToolButton(key)->isVisible(); };
        SCOPED_TRACE(testing::Message() << "modal " << c.modal << " see mode " << c.seeMode);
        EXPECT_EQ(shown("OK"), c.okShown);
        EXPECT_EQ(shown("Save"), c.saveShown);
        EXPECT_EQ(shown("Add"), c.addShown);
        EXPECT_EQ(shown("Delete"), c.deleteShown);
        EXPECT_EQ(shown("Audit"), c.auditShown);
        EXPECT_EQ(bill.windowTitle(), c.seeMode == 1   ? "采购入库单[查看模式]"
                                      : c.seeMode == 2 ? "采购入库单[查找模式]"
                                                       : "采购入库单");
        // The head names the bill alone, in bold above the flags.
        const auto* name = bill.findChild<QLabel*>(QStringLiteral("lblOrderName"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), "采购入库单");
        EXPECT_TRUE(name->font().bold());
        EXPECT_GT(name->font().pointSizeF(), bill.lblFlag().font().pointSizeF());
    }
}

} // namespace

// GetPropType is static and needs no editor, so this runs as a plain test without the fixture and
// its engines.
TEST(BillEditorLineKind, ByBillType)
{
    // Most pairs sit where the result changes: 59 gives 1, 60 gives 0 and 61 gives 2; 4699 gives
    // 2, 4700 gives 0 and 4701 gives 1; 5099 gives 1, 5100 gives 0 and 5101 gives 4. Moving a
    // limit by one therefore breaks a row.
    const std::pair<long, long> cases[] = {{1, 1},    {31, 1},    {59, 1},    {60, 0},    {61, 2},   {71, 2},
                                           {4699, 2}, {4700, 0},  {4701, 1},  {5099, 1},  {5100, 0}, {5101, 4}};
    for (const auto& [type, kind] : cases)
        EXPECT_EQ(dlgOrder::GetPropType(type), kind) << type;
}
