// A sales issue entered as the user enters it: opened by its command in the
// real main window, goods typed into the cells through the grid's editor,
// scanned by barcode with quantities, the customer picked by name with its
// discount reaching the lines, a unit changed, the keys and menus of the
// line grid, and saved, on the stand-alone and the network account set.
#include "billeditor/BillCommands.h"
#include "BillEditorDriving.h"
#include "billeditor/dlgOrder.h"
#include "bills/dlgPrice.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "core/MainWindowProgress.h"
#include "core/Edition.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "core/UserOptions.h"
#include "goods/frmGoods.h"
#include "grid/popBillCode.h"
#include "grid/popParms.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/UserPermissions.h"
#include "windows/WindowRegistry.h"
#include "startup/AccountSetParameters.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace salesissue {

// The 单据 menu's 销售出库单, which opens the sales issue under the rights
// of the router's new-sales-issue command.
constexpr long kNewSalesIssue = 28041;
constexpr long kSalesIssueRights = 1084;

class SalesIssueTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override
    {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        // A network account set is the template as it stands: it gets the
        // goods library's goods the way a new stand-alone set does.
        if (Number("Select Count(*) From Pub_CJB Where Code = '010002'") == 0) {
            ASSERT_TRUE(core::gDbAdo->ExecSql(
                "Insert Into Pub_CJB (ID, Code, Name, GroupID, Unit, FZUnit, SalePrice, CostPrice, BarCode) "
                "Values (2, '010002', '中性笔', 1, '支', '盒=12=144', 2, 1.2, '6901000100028')"));
        }
        if (Number("Select Count(*) From Pub_CJGroup Where ID = 1") == 0) {
            ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into Pub_CJGroup (ID, ParentID, Code, Name, OrderNo) "
                                              "Values (1, 0, '01', '办公用品', 1)"));
        }
        if (Number("Select Count(*) From Pub_CJB Where Code = '010001'") == 0) {
            ASSERT_TRUE(core::gDbAdo->ExecSql(
                "Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, CostPrice, BarCode) "
                "Values (1, '010001', 'A4复印纸', '包', 22, 18.5, '6901000100011')"));
        }
        // Pens come in boxes of twelve.
        ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into Sys_UnitTran (Name, BaseUnit, XS, OrderNo) "
                                          "Values ('支', '支', 1, 20)"));
        ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into Sys_UnitTran (Name, BaseUnit, XS, OrderNo) "
                                          "Values ('盒', '支', 12, 21)"));
        mdlSystem::InitSysParms();
        ASSERT_TRUE(core::gDbAdo->ExecSql("Update Pub_Customer Set YHAgio = 0.9 Where Code = 'C001'"));
    }

    static double Number(const QString& sql, const QVariantList& params = {})
    {
        const auto rs = core::gDbAdo->OpenRsParams(sql, params);
        return rs && !rs->Eof() ? rs->Value(0).toDouble() : -1.0;
    }
    static QString Text(const QString& sql, const QVariantList& params = {})
    {
        const auto rs = core::gDbAdo->OpenRsParams(sql, params);
        return rs && !rs->Eof() ? rs->Value(0).toString() : QStringLiteral("-");
    }

    dlgOrder* OpenNewIssue()
    {
        EXPECT_TRUE(session->Pick(kNewSalesIssue)) << "the 单据 menu carries the command";
        return testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
    }
    static ControlItem* Header(dlgOrder& bill, const char* field)
    {
        ControlItem* item = bill.CtrlItems()->GetItem(QString::fromLatin1(field));
        EXPECT_NE(item, nullptr) << field;
        return item;
    }
    static void Edit(dlgOrder& bill, int row, const char* key, const QString& text) {
        billtest::TypeInEditor(bill, row, key, text);
    }
    static QString Cell(dlgOrder& bill, int row, const char* key)
    {
        return bill.grdPage().TextMatrix(row, bill.grdPage().ColIndex(QString::fromLatin1(key)));
    }
    static void Scan(dlgOrder& bill, const QString& text)
    {
        bill.txtBarCode().setText(text);
        QTest::keyClick(&bill.txtBarCode(), Qt::Key_Return);
    }
    QString LastMessage() { return session->Ui().Messages().isEmpty() ? QString() : session->Ui().Messages().back(); }
};

QV_ON_BOTH_ENGINES(Engines, SalesIssueTest);

// A customer without a discount rate of its own, none (C002) or 0 (C003),
// buys at full price: the bill and its lines keep the rate 1.
TEST_P(SalesIssueTest, ACustomerWithoutADiscountRateBuysAtFullPrice)
{
    if (!Started())
        return;
    ASSERT_TRUE(core::gDbAdo->ExecSql("Update Pub_Customer Set YHAgio = 0 Where Code = 'C003'"));
    struct Case {
        const char* name;
        const char* code;
    };
    for (const Case& c : {Case{"东方电子科技公司", "C002"}, Case{"城南物业管理公司", "C003"}}) {
        SCOPED_TRACE(c.code);
        dlgOrder* bill = OpenNewIssue();
        ASSERT_NE(bill, nullptr);
        const int first = bill->grdPage().FixedRows();
        Edit(*bill, first, "CLCode", "010001");
        Edit(*bill, first, "Amount", "5");
        ControlItem* customer = Header(*bill, "Customer");
        customer->SetText(QString::fromUtf8(c.name));
        QTest::keyClick(customer->txtBox, Qt::Key_Return);
        EXPECT_EQ(bill->CurrentOrder()->CustomerCode, QString::fromLatin1(c.code));
        EXPECT_EQ(Header(*bill, "Agio")->Text(), "1");
        EXPECT_EQ(Cell(*bill, first, "Agio"), "1");
        EXPECT_EQ(Cell(*bill, first, "SumP"), "110");
        EXPECT_DOUBLE_EQ(bill->CurrentOrder()->TotalPrice, 110);
        bill->SetChanged(false);
        bill->close();
    }
}

TEST_P(SalesIssueTest, ASalesIssueIsEnteredByCodeBarcodeAndCellsWithTheCustomersDiscountAndSaved)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNewIssue();
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->windowTitle(), "销售出库单");
    Header(*bill, "OutCK")->SetText("总仓");
    const int first = bill->grdPage().FixedRows();

    // A goods code typed into the code cell brings the goods at its sale price.
    Edit(*bill, first, "CLCode", "010002");
    EXPECT_EQ(Cell(*bill, first, "CLName"), "中性笔");
    EXPECT_EQ(Cell(*bill, first, "Amount"), "1");
    EXPECT_EQ(Cell(*bill, first, "CJPrice"), "2");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Edit(*bill, first, "Amount", "12kg");
    EXPECT_EQ(LastMessage(), "数量必须是数字！");
    EXPECT_EQ(Cell(*bill, first, "Amount"), "1") << "a text that is no number is refused";
    ASSERT_NE(bill->grdPage().EditWindow(), nullptr) << "the editor stays open with the typing";
    bill->grdPage().SetEditText("12");
    bill->grdPage().FinishEditing();
    EXPECT_EQ(Cell(*bill, first, "Amount"), "12");
    EXPECT_TRUE(bill->IsChanged());

    // Scanning: a known barcode adds to its line, another one with a quantity makes a new line.
    Scan(*bill, "6901000100028\t12");
    EXPECT_EQ(Cell(*bill, first, "Amount"), "24");
    Scan(*bill, "6901000100011\t3");
    EXPECT_EQ(Cell(*bill, first + 1, "CLName"), "A4复印纸");
    EXPECT_EQ(Cell(*bill, first + 1, "Amount"), "3");
    EXPECT_EQ(bill->txtBarCode().text(), "") << "the box is emptied for the next scan";
    const int rowsBefore = bill->grdPage().Rows();
    Scan(*bill, "");
    Scan(*bill, "0000000000000");
    EXPECT_EQ(bill->grdPage().Rows(), rowsBefore) << "an empty box and an unknown barcode add nothing";
    EXPECT_EQ(Cell(*bill, first, "Amount"), "24");

    // The customer typed by name: its discount reaches every line and the header.
    ControlItem* customer = Header(*bill, "Customer");
    customer->SetText("华信建设有限公司");
    QTest::keyClick(customer->txtBox, Qt::Key_Return);
    EXPECT_EQ(bill->CurrentOrder()->CustomerCode, "C001");
    EXPECT_EQ(Header(*bill, "Agio")->Text(), "0.9");
    EXPECT_EQ(Cell(*bill, first, "Agio"), "0.9");
    EXPECT_EQ(Cell(*bill, first + 1, "Agio"), "0.9");
    EXPECT_EQ(Cell(*bill, first, "CJPrice"), "1.8");
    // 24 pens at 1.8 and 3 packs at 19.8.
    EXPECT_NEAR(bill->CurrentOrder()->TotalPrice, 43.2 + 59.4, 1e-9);

    // Two dozen pens become two boxes at twelve times the price.
    Edit(*bill, first, "Unit", "盒");
    EXPECT_EQ(Cell(*bill, first, "Unit"), "盒");
    EXPECT_EQ(Cell(*bill, first, "Amount"), "2");
    EXPECT_EQ(Cell(*bill, first, "OriginPrice"), "24");
    EXPECT_NEAR(bill->CurrentOrder()->TotalPrice, 43.2 + 59.4, 1e-9);

    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    // F9 in the line grid saves.
    QTest::keyClick(bill->grdPage().View(), Qt::Key_F9);
    ASSERT_EQ(LastMessage(), "已经成功保存到数据库中!");
    EXPECT_FALSE(bill->IsChanged()) << "showing the stored bill again changes nothing";
    const QString code = bill->CurrentOrder()->Code;
    EXPECT_EQ(Text("Select Customer From JXC_IOCK Where Code = ? And OrderType = 41", {code}), "华信建设有限公司");
    EXPECT_NEAR(Number("Select TotalPrice From JXC_IOCK Where Code = ?", {code}), 102.6, 1e-6);
    EXPECT_EQ(Text("Select Unit From JXC_IOCKCJB Where BillCode = ? And CLCode = '010002'", {code}), "盒");
    EXPECT_EQ(Number("Select Amount From JXC_IOCKCJB Where BillCode = ? And CLCode = '010002'", {code}), 2);
    EXPECT_NEAR(Number("Select Agio From JXC_IOCKCJB Where BillCode = ? And CLCode = '010001'", {code}), 0.9, 1e-9);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

TEST_P(SalesIssueTest, DerivedCellsRefuseTypingAndAFailedEditKeepsCellAndLineTogether)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNewIssue();
    ASSERT_NE(bill, nullptr);
    const int first = bill->grdPage().FixedRows();
    Edit(*bill, first, "CLCode", "010002");
    platform::grid::GridControl& grid = bill->grdPage();
    grid.Select(first, grid.ColIndex("CLName"));
    grid.EditCell();
    EXPECT_EQ(grid.EditWindow(), nullptr) << "the name comes with the goods";

    // A code that only begins like the line's is other goods; no goods has it
    // and none is picked: without a word, the code is gone from cell and line
    // alike.
    const auto shown = session->Ui().Messages().size();
    Edit(*bill, first, "CLCode", "0100021");
    EXPECT_EQ(session->Ui().Messages().size(), shown) << LastMessage().toStdString();
    EXPECT_EQ(Cell(*bill, first, "CLCode"), "");
    ASSERT_NE(bill->grdPage().RowData(first).value<clsMtlPtr>(), nullptr);
    EXPECT_EQ(bill->grdPage().RowData(first).value<clsMtlPtr>()->Code, "");

    // Delete starts a cell over empty: a quantity cleared reads 0.
    Edit(*bill, first + 1, "CLCode", "010001");
    Edit(*bill, first + 1, "Amount", "4");
    grid.Select(first + 1, grid.ColIndex("Amount"));
    QTest::keyClick(grid.View(), Qt::Key_Delete);
    ASSERT_NE(grid.EditWindow(), nullptr);
    EXPECT_EQ(grid.EditText(), "");
    grid.FinishEditing();
    EXPECT_EQ(Cell(*bill, first + 1, "Amount"), "0");

    // An emptied code looks in the goods list; leaving it keeps the line's
    // other cells.
    Edit(*bill, first + 1, "Amount", "3");
    int listed = 0;
    session->OnNextModal([&listed](QDialog& dialog) {
        auto& popup = dynamic_cast<popBillCode&>(dialog);
        listed = popup.grdPage().Rows() - popup.grdPage().FixedRows();
        popup.close();
    });
    Edit(*bill, first + 1, "CLCode", "");
    EXPECT_GE(listed, 2) << "every goods is offered";
    EXPECT_EQ(Cell(*bill, first + 1, "CLCode"), "");
    EXPECT_EQ(Cell(*bill, first + 1, "Amount"), "3");
    EXPECT_FALSE(Cell(*bill, first + 1, "CLName").isEmpty());
    bill->SetChanged(false);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

TEST_P(SalesIssueTest, TheLineGridsMenuAndTheBatchCommands)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNewIssue();
    ASSERT_NE(bill, nullptr);
    std::vector<QString> captions;
    for (const dlgOrder::PopupEntry& entry : bill->PopupMenuItems(bill->LinePopupKind()))
        captions.push_back(entry.caption);
    std::vector<QString> expected{"增加", "删除", "批量修改", "查找", "显示隐藏列"};
    if (core::gHideBOM == 0)
        expected.push_back("展开物料清单(BOM)");
    expected.insert(expected.end(), {"上移", "下移", "按照编码重新排序", "查看商品图片", "查看全部商品图片"});
    EXPECT_EQ(captions, expected);
    std::vector<long> settlement;
    for (const dlgOrder::PopupEntry& entry : bill->PopupMenuItems(1))
        settlement.push_back(entry.id);
    EXPECT_EQ(settlement, (std::vector<long>{11, 12, 13, 1261}));

    const int first = bill->grdPage().FixedRows();
    Edit(*bill, first, "CLCode", "010002");
    Edit(*bill, first, "Amount", "10");
    Edit(*bill, first + 1, "CLCode", "010001");
    platform::grid::GridControl& grid = bill->grdPage();
    grid.Select(first, 1, first + 1, 1);
    session->Ui().AnswerInput("0.5");
    bill->CmdBars_Execute(billeditor::Id(billeditor::BillCommand::Discount));
    EXPECT_EQ(Cell(*bill, first, "Agio"), "0.5");
    EXPECT_EQ(Cell(*bill, first, "SumP"), "10") << "the row's amounts follow the discount";
    EXPECT_NEAR(bill->CurrentOrder()->TotalPrice, 10 + 11, 1e-9);

    // Batch numbers go on from the highest of the kind's other bills: their
    // lines carry none, so numbering starts at 1.
    bill->ProcAutoPiHao();
    EXPECT_EQ(Cell(*bill, first, "PiHao"), "00000001");
    EXPECT_EQ(Cell(*bill, first + 1, "PiHao"), "00000002");
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

TEST_P(SalesIssueTest, HeaderChoicesAndKeysReachEveryLine)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNewIssue();
    ASSERT_NE(bill, nullptr);
    const int first = bill->grdPage().FixedRows();
    Edit(*bill, first, "CLCode", "010002");     // a pen, of the group 办公用品
    Edit(*bill, first + 1, "CLCode", "010001"); // paper, of the group 纸张

    // A discount type with a group list: the pen's group has its own discount.
    ControlItem* agioType = Header(*bill, "AgioType");
    emit bill->CtrlItems()->GotFocus(agioType);
    ASSERT_GE(agioType->cmbBox->findText("批发价"), 0) << "the discount types are the field's list";
    agioType->cmbBox->setCurrentIndex(agioType->cmbBox->findText("批发价"));
    EXPECT_EQ(Cell(*bill, first, "Agio"), "0.85");
    EXPECT_EQ(Cell(*bill, first + 1, "Agio"), "0.9");
    EXPECT_EQ(Header(*bill, "Agio")->Text(), "0.9");

    // A VAT invoice taxes every line at 17; a rate typed into the header and Enter replaces it.
    ControlItem* invoice = Header(*bill, "InvoiceType");
    emit bill->CtrlItems()->GotFocus(invoice);
    invoice->cmbBox->setCurrentIndex(invoice->cmbBox->findText("增值税发票"));
    EXPECT_EQ(Header(*bill, "Cess")->Text(), "17");
    EXPECT_EQ(Cell(*bill, first, "Cess"), "17");
    EXPECT_EQ(Cell(*bill, first + 1, "Cess"), "17");
    ControlItem* cess = Header(*bill, "Cess");
    cess->SetText("13");
    QTest::keyClick(cess->txtBox, Qt::Key_Return);
    EXPECT_EQ(Cell(*bill, first, "Cess"), "13");
    EXPECT_EQ(Cell(*bill, first + 1, "Cess"), "13");

    // Saved and shown again, the bill keeps the discounts and rate it was given.
    Header(*bill, "OutCK")->SetText("总仓");
    Header(*bill, "Customer")->SetText("华信建设有限公司");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    QTest::keyClick(bill->grdPage().View(), Qt::Key_F9);
    ASSERT_EQ(LastMessage(), "已经成功保存到数据库中!");
    EXPECT_FALSE(bill->IsChanged());
    EXPECT_EQ(Cell(*bill, first, "Agio"), "0.85");
    const clsMtlPtr pen = bill->grdPage().RowData(first).value<clsMtlPtr>();
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(pen->Cess, 13);
    // A pen at 1.7 and a pack at 19.8, each with 13% tax: the totals follow the stored lines.
    EXPECT_NEAR(bill->CurrentOrder()->TotalPrice, (1.7 + 19.8) * 1.13, 0.01);
    EXPECT_NEAR(Number("Select Cess From JXC_IOCKCJB Where BillCode = ? And CLCode = '010002'",
                       {bill->CurrentOrder()->Code}), 13, 1e-9);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

TEST_P(SalesIssueTest, AVendorTypedByNameFillsTheReceipt)
{
    if (!Started())
        return;
    ASSERT_TRUE(session->Pick(shell::Command::PurchaseReceipt));
    dlgOrder* bill = testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
    ASSERT_NE(bill, nullptr);
    ControlItem* vender = Header(*bill, "Vender");
    vender->SetText("宏达钢铁贸易公司");
    QTest::keyClick(vender->txtBox, Qt::Key_Return);
    EXPECT_EQ(bill->CurrentOrder()->Vender, "宏达钢铁贸易公司");
    EXPECT_EQ(bill->CurrentOrder()->CustomerCode, "V001");
    EXPECT_TRUE(bill->IsChanged());
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// Anti-counterfeit codes mixed with goods barcodes: a receipt records the
// codes against the scanned goods; an issue finds the goods of a received
// code; a code counts once.
TEST_P(SalesIssueTest, AntiCounterfeitCodesByDirection)
{
    if (!Started())
        return;
    ASSERT_TRUE(session->Pick(shell::Command::PurchaseReceipt));
    dlgOrder* receipt = testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
    ASSERT_NE(receipt, nullptr);
    auto* mixed = receipt->findChild<QCheckBox*>("chkBarCodeMode");
    ASSERT_NE(mixed, nullptr);
    mixed->setChecked(true);
    const int first = receipt->grdPage().FixedRows();
    Scan(*receipt, "0000000000000");
    EXPECT_EQ(receipt->grdPage().Rows(), first + 1) << "an unknown barcode adds no empty line";
    Scan(*receipt, "6901000100028");
    EXPECT_EQ(Cell(*receipt, first, "CLName"), "中性笔");
    EXPECT_EQ(Cell(*receipt, first, "Amount"), "0");
    Scan(*receipt, "80000001");
    Scan(*receipt, "80000001");
    Scan(*receipt, "8000000233");
    EXPECT_EQ(Cell(*receipt, first, "Amount"), "60") << "48 and 12 pieces, the repeated code once";
    EXPECT_EQ(receipt->DetailGrid().Rows() - receipt->DetailGrid().FixedRows(), 2);
    // The codes' totals row under them follows the codes.
    const auto detailTotal = [receipt] {
        const auto* sums = receipt->findChild<platform::grid::GridControl*>("grdDetailSum");
        return sums ? sums->TextMatrix(sums->Rows() - 1, receipt->DetailGrid().ColIndex("Amount")) : QString("<none>");
    };
    EXPECT_EQ(receipt->findChild<platform::grid::GridControl*>("grdDetailSum")->isHidden(),
              receipt->DetailGrid().isHidden());
    EXPECT_EQ(detailTotal(), "60");
    receipt->DetailGrid().Select(receipt->DetailGrid().Rows() - 1, 1);
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    receipt->CmdBars_Execute(billeditor::Id(billeditor::BillCommand::DeleteDetailRows));
    EXPECT_EQ(receipt->DetailGrid().Rows() - receipt->DetailGrid().FixedRows(), 1);
    EXPECT_EQ(detailTotal(), "48");
    session->Ui().AnswerMsgBox(platform::ui::vbNo);
    receipt->close();

    // Codes received with the pens.
    ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into JXC_IOCKCJB (BillCode, CLCode, CLName, IOType, Amount, OrderNo) "
                                      "Values ('RK-ANTI', '010002', '中性笔', 1, 60, 1)"));
    ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into JXC_IOCKCJBAnti (BillCode, CLCode, AntiCode, BarCode, Amount) "
                                      "Values ('RK-ANTI', '010002', '80000001', '6901000100028', 48)"));
    dlgOrder* issue = OpenNewIssue();
    ASSERT_NE(issue, nullptr);
    issue->findChild<QCheckBox*>("chkBarCodeMode")->setChecked(true);
    Scan(*issue, "80000001");
    EXPECT_EQ(Cell(*issue, first, "CLName"), "中性笔");
    EXPECT_EQ(Cell(*issue, first, "Amount"), "48");
    Scan(*issue, "80000001");
    EXPECT_EQ(Cell(*issue, first, "Amount"), "48") << "a code counts once";
    Scan(*issue, "8000000199");
    EXPECT_EQ(Cell(*issue, first, "Amount"), "60") << "found under its first eight characters";
    Scan(*issue, "80000009");
    EXPECT_EQ(Cell(*issue, first, "Amount"), "60") << "a code never received adds nothing";
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// Printing asks to save a changed bill first, needs the kind's template and
// marks the bill executed only once a print has been made.
TEST_P(SalesIssueTest, PrintingNeedsTheTemplateAndMarksOnlyAMadePrint)
{
    if (!Started())
        return;
    QTemporaryDir reports;
    ASSERT_TRUE(reports.isValid());
    const QString savedFolder = core::gDftPathRpt;
    const long savedExec = startup::gPrintExec;
    core::gDftPathRpt = reports.path();
    startup::gPrintExec = 1;
    ASSERT_TRUE(core::gDbSys->ExecSql("Update OrderList Set ParentPath = '销售', RptFileName = 'C:\\模板\\出库单.rpt' "
                                      "Where ID = 41"));
    // The kind's own template, not one of its listed alternatives.
    ASSERT_TRUE(core::gDbSys->ExecSql("Delete From OrderDftRpt Where ObjID = 41"));
    dlgOrder* bill = OpenNewIssue();
    ASSERT_NE(bill, nullptr);
    Header(*bill, "OutCK")->SetText("总仓");
    Header(*bill, "Customer")->SetText("华信建设有限公司");
    Edit(*bill, bill->grdPage().FixedRows(), "CLCode", "010002");

    // F10 on a changed bill: saved first, then the template is looked for.
    ASSERT_EQ(dlgOrder::KeyCommand(QKeySequence(Qt::Key_F10)), 3);
    session->Ui().AnswerMsgBox(platform::ui::vbYes).AnswerMsgBox(platform::ui::vbOK).AnswerMsgBox(platform::ui::vbOK);
    bill->CmdBars_Execute(billeditor::Id(billeditor::BillCommand::PrintAfterSave));
    const QStringList shown = session->Ui().Messages();
    ASSERT_GE(shown.size(), 3);
    EXPECT_EQ(shown.at(shown.size() - 3), "单据已经改变，需先保存修改才能打印，是否保存当前单据?");
    const QString templatePath = reports.path() + "/销售/出库单.tab";
    EXPECT_EQ(shown.back(), "报表文件[" + templatePath + "]不存在，请在样式设计中选择相应的报表文件！");
    const QString code = bill->CurrentOrder()->Code;
    EXPECT_EQ(Number("Select FlagE From JXC_IOCK Where Code = ?", {code}), 0) << "nothing printed, nothing marked";

    // With the template the preview window is asked for; until a print is
    // made the bill stays as it is.
    QDir().mkpath(reports.path() + "/销售");
    QFile file(templatePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    long madePrint = 0;
    std::vector<shell::WindowRequest> asked;
    shell::RegisterWindowOpener(shell::WindowKind::PrintPreview, [&](const shell::WindowRequest& request) {
        asked.push_back(request);
        if (request.result)
            *request.result = madePrint;
        return true;
    });
    EXPECT_FALSE(bill->ProcPrintPreview(0, 0, 0, 0));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].setUp.front().args.value(1).toString(), templatePath);
    EXPECT_EQ(Number("Select FlagE From JXC_IOCK Where Code = ?", {code}), 0);
    EXPECT_EQ(bill->CurrentOrder()->FlagE, 0);
    madePrint = 1;
    EXPECT_TRUE(bill->ProcPrintPreview(0, 1, 0, 0));
    EXPECT_EQ(Number("Select FlagE From JXC_IOCK Where Code = ?", {code}), 1) << "marked once printed";
    shell::UnregisterWindowOpener(shell::WindowKind::PrintPreview);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
    core::gDftPathRpt = savedFolder;
    startup::gPrintExec = savedExec;
}

// The size print's scratch table holds each bill's rows: printing one bill
// leaves another's in place.
TEST_P(SalesIssueTest, TheSizePrintReplacesOnlyItsOwnBillsRows)
{
    if (!Started())
        return;
    ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into JXC_IOCKCJBEx (ID, BillCode, CLCode, Amount, OrderNo) "
                                      "Values (900, 'CK-OTHER', '010001', 5, 1)"));
    dlgOrder* bill = OpenNewIssue();
    ASSERT_NE(bill, nullptr);
    platform::grid::GridControl& grid = bill->grdPage();
    const int first = grid.FixedRows();
    Edit(*bill, first, "CLCode", "010002");
    Edit(*bill, first, "Amount", "7");
    // A size column as a colour and size layout has it.
    grid.SetCols(grid.Cols() + 1);
    const int size = grid.Cols() - 1;
    grid.SetTextMatrix(0, size, "尺码S");
    grid.SetTextMatrix(first, size, "4");
    ASSERT_TRUE(bill->HasSizeColumns());

    for (int round = 0; round < 2; ++round) {
        const auto rs = bill->GetSubRsEx();
        ASSERT_NE(rs, nullptr);
        ASSERT_EQ(rs->RecordCount(), 1) << "printed twice, the bill's rows are there once";
        EXPECT_EQ(rs->Value("CLCode").toString(), "010002");
        EXPECT_EQ(rs->Value("Amount").toDouble(), 7);
        EXPECT_EQ(rs->Value("M1").toDouble(), 4);
        EXPECT_EQ(rs->Value("OriginPrice").toDouble(), 2);
    }
    EXPECT_EQ(Number("Select Count(*) From JXC_IOCKCJBEx Where BillCode = 'CK-OTHER'"), 1);
    session->Ui().AnswerMsgBox(platform::ui::vbNo);
}

// The totals of a receipt bill's settlement lines against a typed amount to
// settle and a typed discount. The settlement lines are a fixture: two lines
// settling 600 and 400 in the settled-money column.
TEST_P(SalesIssueTest, SettlementTotalsFollowATypedAmountAndDiscount)
{
    if (!Started())
        return;
    dlgOrder bill;
    bill.Init(nullptr, 81, 0, 0, QString());
    bill.Form_Load();
    ASSERT_EQ(bill.PropType(), 2);
    platform::grid::GridControl& grid = bill.grdPage();
    grid.SetCols(2);
    grid.SetFixedRows(1);
    grid.SetRows(3);
    grid.SetColKey(1, "BCSFMoney");
    grid.SetTextMatrix(1, 1, "600");
    grid.SetTextMatrix(2, 1, "400");
    bill.CalcOrderFeePrice(QString());
    EXPECT_EQ(Header(bill, "TotalSumHK")->Text(), "1000");
    EXPECT_EQ(Header(bill, "TotalPrice")->Text(), "1000");
    EXPECT_EQ(Header(bill, "YHMoney")->Text(), "0");

    const auto enter = [](ControlItem* item, const QString& text) {
        item->SetText(text);
        QTest::keyClick(item->txtBox, Qt::Key_Return);
    };
    enter(Header(bill, "TotalPrice"), "900");
    EXPECT_EQ(Header(bill, "YHMoney")->Text(), "100");
    EXPECT_EQ(Header(bill, "TotalSumHK")->Text(), "1000");
    EXPECT_DOUBLE_EQ(bill.CurrentOrder()->RealSFMoney, 900);
    enter(Header(bill, "YHMoney"), "50");
    EXPECT_EQ(Header(bill, "TotalPrice")->Text(), "950");
    EXPECT_DOUBLE_EQ(bill.CurrentOrder()->TotalPrice, 950);

    // A changed line discards the typed discount.
    grid.SetTextMatrix(2, 1, "500");
    bill.CalcOrderFeePrice(QStringLiteral("BCSFMoney"));
    EXPECT_EQ(Header(bill, "TotalPrice")->Text(), "1100");
    EXPECT_EQ(Header(bill, "YHMoney")->Text(), "0");
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
    bill.SetChanged(false);
}

// Card numbers imported into an issue: a received number becomes a new line
// of this bill; empty, repeated and never received numbers are listed in the
// result file.
TEST_P(SalesIssueTest, ImportedCardNumbersBecomeLinesOrAreListedAsRefused)
{
    if (!Started())
        return;
    QTemporaryDir logs;
    const QString savedLogs = core::gDftPathLog;
    core::gDftPathLog = logs.path();
    ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, BarCode, IOType, "
                                      "Amount, CJPrice, OrderNo) Values (777, 'RK-CARD', '010002', '中性笔', '支', "
                                      "'K0001', 1, 1, 2, 1)"));
    dlgOrder* bill = OpenNewIssue();
    ASSERT_NE(bill, nullptr);
    platform::grid::GridControl source;
    source.SetCols(2);
    source.SetRows(5);
    source.SetFixedRows(1);
    source.SetColKey(1, "BarCode");
    const char* numbers[] = {"K0001", "", "K0001", "K0002"};
    for (int row = 1; row < 5; ++row)
        source.SetTextMatrix(row, 1, QString::fromLatin1(numbers[row - 1]));
    source.Select(1, 1, 4, 1);
    for (int row = 1; row < 5; ++row)
        source.SetIsSelected(row, true);

    // The status bar follows the import and is cleared after it.
    QStringList progress;
    core::SetProgressDisplay({[&](const QString& text) { progress << text; },
                              [&](int percent) { progress << QString::number(percent); },
                              [&] { progress << "off"; }});
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    EXPECT_EQ(bill->GridImpMtlByBarCode(source), 1);
    core::ResetProgressDisplay();
    EXPECT_EQ(LastMessage(), "成功导入1条记录!");
    EXPECT_EQ(progress, QStringList({"开始导入卡号", "25", "off"}));
    const int first = bill->grdPage().FixedRows();
    const clsMtlPtr line = bill->grdPage().RowData(first).value<clsMtlPtr>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Code, "010002");
    EXPECT_EQ(line->BarCode, "K0001");
    EXPECT_EQ(line->BillCode, bill->CurrentOrder()->Code) << "the receipt's line is a new line of this bill";
    EXPECT_NE(line->ID, 777);
    const QStringList files = QDir(logs.path()).entryList({"*.txt"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile result(logs.filePath(files.first()));
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(result.readAll());
    EXPECT_TRUE(text.contains("行号[2]条码为空！")) << text.toStdString();
    EXPECT_TRUE(text.contains("已经扫描过该条码[K0001]，请勿重复扫描！")) << text.toStdString();
    EXPECT_TRUE(text.contains("条码K0002还未入库，请先做入库操作，再出库!")) << text.toStdString();
    EXPECT_EQ(session->Ui().ShownOf(platform::ui::DialogKind::ShellOpen).size(), 1u) << "the refusals are shown";

    // The line saves with the bill's own number.
    Header(*bill, "OutCK")->SetText("总仓");
    Header(*bill, "Customer")->SetText("华信建设有限公司");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    QTest::keyClick(bill->grdPage().View(), Qt::Key_F9);
    ASSERT_EQ(LastMessage(), "已经成功保存到数据库中!");
    EXPECT_EQ(Number("Select Count(*) From JXC_IOCKCJB Where BarCode = 'K0001'"), 2);
    EXPECT_EQ(Number("Select Count(*) From JXC_IOCKCJB Where ID = 777 And BillCode = 'RK-CARD'"), 1);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
    core::gDftPathLog = savedLogs;
}

// The manual panel: a goods code looked up with Enter shows the goods and
// its price; a quantity and Enter add a line without opening a cell.
TEST_P(SalesIssueTest, TheManualPanelAddsALineByCodeQuantityAndPrice)
{
    if (!Started())
        return;
    const long savedKeyEnter = core::gKeyEnter;
    core::gKeyEnter = 0;
    dlgOrder* bill = OpenNewIssue();
    ASSERT_NE(bill, nullptr);
    auto* manual = bill->findChild<QRadioButton*>("optInputMode1");
    auto* entryRow = bill->findChild<QCheckBox*>("chkShowFZInPut");
    ASSERT_TRUE(manual && entryRow);
    entryRow->setChecked(true); // the entry row shows with 辅助输入
    manual->setChecked(true);
    auto* code = bill->findChild<QLineEdit*>("txtCLCode");
    auto* amount = bill->findChild<QLineEdit*>("txtAmount");
    auto* price = bill->findChild<QLineEdit*>("txtPrice");
    ASSERT_TRUE(code && amount && price);
    EXPECT_TRUE(code->isVisibleTo(bill));
    EXPECT_FALSE(bill->txtBarCode().isVisibleTo(bill));

    code->setText("010002");
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(bill->findChild<QLineEdit*>("txtCLName")->text(), "中性笔");
    EXPECT_EQ(price->text(), "2") << "an issue shows the sale price";
    amount->setText("6");
    QTest::keyClick(amount, Qt::Key_Return);
    const int first = bill->grdPage().FixedRows();
    EXPECT_EQ(Cell(*bill, first, "CLName"), "中性笔");
    EXPECT_EQ(Cell(*bill, first, "Amount"), "6");
    EXPECT_EQ(Cell(*bill, first, "SumP"), "12");
    EXPECT_EQ(code->text(), "") << "ready for the next code";
    code->setText("010002");
    QTest::keyClick(code, Qt::Key_Return);
    amount->setText("1");
    QTest::keyClick(amount, Qt::Key_Return);
    EXPECT_EQ(Cell(*bill, first + 1, "Amount"), "1") << "the panel never merges into a line";

    // Panel and scanner lines go in as picked lines do: the bill's price
    // kind (here price 1) sets the list price over the typed one.
    ASSERT_TRUE(core::gDbAdo->ExecSql("Update Pub_CJB Set Price1 = 1.5 Where Code = '010002'"));
    ASSERT_TRUE(core::gDbAdo->ExecSql("Update Pub_CJB Set Price1 = 21 Where Code = '010001'"));
    const long savedPriceType = core::gDftPriceType;
    core::gDftPriceType = 1;
    code->setText("010002");
    QTest::keyClick(code, Qt::Key_Return);
    amount->setText("2");
    QTest::keyClick(amount, Qt::Key_Return);
    EXPECT_EQ(Cell(*bill, first + 2, "OriginPrice"), "1.5");
    EXPECT_EQ(Cell(*bill, first + 2, "SumP"), "3");
    manual->setChecked(false);
    bill->findChild<QRadioButton*>("optInputMode0")->setChecked(true);
    Scan(*bill, "6901000100011\t2");
    EXPECT_EQ(Cell(*bill, first + 3, "CLName"), "A4复印纸");
    EXPECT_EQ(Cell(*bill, first + 3, "OriginPrice"), "21");
    core::gDftPriceType = savedPriceType;
    core::gKeyEnter = savedKeyEnter;
    bill->SetChanged(false);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// A price typed into a line gives the line's amount and the bill's total at
// once, before any other cell is touched.
TEST_P(SalesIssueTest, ATypedPriceGivesTheLinesAmountAndTheTotalAtOnce)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNewIssue();
    ASSERT_NE(bill, nullptr);
    const int first = bill->grdPage().FixedRows();
    Edit(*bill, first, "CLCode", "010002");
    Edit(*bill, first, "Amount", "10");
    Edit(*bill, first + 1, "CLCode", "010001");
    Edit(*bill, first + 1, "Amount", "1");
    const double other = Cell(*bill, first + 1, "SumP").toDouble();
    for (const auto& [price, sum] : {std::pair{"3.5", "35"}, std::pair{"4", "40"}}) {
        Edit(*bill, first, "Price", QString::fromLatin1(price));
        EXPECT_EQ(Cell(*bill, first, "Price"), QString::fromLatin1(price));
        EXPECT_EQ(Cell(*bill, first, "SumP"), QString::fromLatin1(sum)) << price;
        EXPECT_NEAR(bill->CurrentOrder()->TotalPrice, QString::fromLatin1(sum).toDouble() + other, 1e-9) << price;
        if (ControlItem* total = bill->CtrlItems()->GetItem(QStringLiteral("TotalPrice"))) {
            EXPECT_NEAR(core::LeadingNumber(total->Text()), QString::fromLatin1(sum).toDouble() + other, 1e-9) << price;
        }
    }
    bill->SetChanged(false);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// The button at the right edge of a goods code cell opens the goods picker
// under the cell: a picked goods fills the line with quantity 1, a cancel
// leaves the line, 置空 empties it and 查找 opens the goods catalogue.
TEST_P(SalesIssueTest, TheCodeCellsButtonOpensTheGoodsPicker)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNewIssue();
    ASSERT_NE(bill, nullptr);
    platform::grid::GridControl& grid = bill->grdPage();
    const int first = grid.FixedRows();
    const int col = grid.ColIndex("CLCode");
    const auto clickButton = [&] {
        grid.Select(first, col);
        const QRect cell = grid.View()->visualRect(grid.View()->model()->index(first, col));
        QTest::mouseClick(grid.View()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(cell.right() - 4, cell.center().y()));
    };

    QString title;
    session->OnNextModal([&title](QDialog& dialog) {
        auto& picker = dynamic_cast<popParms&>(dialog);
        title = picker.findChild<QLabel*>("lblTil")->text();
        picker.GroupClick("1K"); // the root group lists the whole catalogue
        platform::grid::GridControl& goods = picker.grdPage();
        goods.Select(goods.FindRow("010002", -1, goods.ColIndex("Code"), false), 1);
        QTest::keyClick(&picker, Qt::Key_Return);
    });
    clickButton();
    ASSERT_FALSE(session->ModalsShown().empty());
    EXPECT_EQ(session->ModalsShown().back(), "popParms");
    EXPECT_EQ(title, "请选择商品");
    EXPECT_EQ(Cell(*bill, first, "CLCode"), "010002");
    EXPECT_EQ(Cell(*bill, first, "CLName"), "中性笔");
    EXPECT_EQ(Cell(*bill, first, "Amount"), "1");

    session->OnNextModal([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    clickButton();
    EXPECT_EQ(Cell(*bill, first, "CLName"), "中性笔") << "a cancel keeps the line";

    session->OnNextModal([](QDialog& dialog) { dialog.findChild<QAction*>("Null")->trigger(); });
    clickButton();
    EXPECT_EQ(Cell(*bill, first, "CLCode"), "");
    EXPECT_EQ(Cell(*bill, first, "CLName"), "");

    session->OnNextModal([](QDialog& dialog) { dialog.findChild<QAction*>("Find")->trigger(); });
    clickButton();
    auto* catalogue = testsupport::MainWindowSession::OpenWindowOf<frmGoods>("frmGoods");
    ASSERT_NE(catalogue, nullptr) << "查找 opens the goods catalogue";
    catalogue->close();
    bill->SetChanged(false);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// Goods picked by the code cell's button into a stock count come with their
// book stock in the counted warehouse, so the count is set against it.
TEST_P(SalesIssueTest, GoodsPickedIntoAStockCountComeWithTheirBookStock)
{
    if (!Started())
        return;
    const double book = Number("Select Sum(IOType * Amount) From v_cjkc Where CKName = '总仓' And CLCode = '010002'");
    ASSERT_GT(book, 0) << "the account set holds pens in 总仓";
    ASSERT_TRUE(session->Pick(shell::Command::StockCount)) << "the 单据 menu carries the stock count";
    dlgOrder* bill = testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
    ASSERT_NE(bill, nullptr);
    Header(*bill, "InCK")->SetText(QStringLiteral("总仓"));
    platform::grid::GridControl& grid = bill->grdPage();
    const int first = grid.FixedRows();
    const int col = grid.ColIndex("CLCode");
    grid.Select(first, col);
    const QRect cell = grid.View()->visualRect(grid.View()->model()->index(first, col));
    session->OnNextModal([](QDialog& dialog) {
        auto& picker = dynamic_cast<popParms&>(dialog);
        picker.GroupClick("1K");
        platform::grid::GridControl& goods = picker.grdPage();
        goods.Select(goods.FindRow("010002", -1, goods.ColIndex("Code"), false), 1);
        QTest::keyClick(&picker, Qt::Key_Return);
    });
    QTest::mouseClick(grid.View()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.right() - 4, cell.center().y()));
    EXPECT_EQ(Cell(*bill, first, "CLCode"), "010002");
    EXPECT_EQ(Cell(*bill, first, "QMAmount"), QString::number(book)) << "the book stock of 总仓";
    EXPECT_EQ(bill->CurrentOrder()->InCK, "总仓") << "the counted warehouse is the header's";
    bill->SetChanged(false);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// The button at the right edge of a price cell opens the price dialog on the
// line; a click further left only selects the cell.
TEST_P(SalesIssueTest, ThePriceCellsButtonOpensThePriceDialog)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNewIssue();
    ASSERT_NE(bill, nullptr);
    const int first = bill->grdPage().FixedRows();
    Edit(*bill, first, "CLCode", "010002");
    Edit(*bill, first, "Amount", "10");
    platform::grid::GridControl& grid = bill->grdPage();
    const int col = grid.ColIndex("Price");
    grid.Select(first, col);
    const QRect cell = grid.View()->visualRect(grid.View()->model()->index(first, col));
    const size_t before = session->ModalsShown().size();
    QTest::mouseClick(grid.View()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.left() + 3, cell.center().y()));
    EXPECT_EQ(session->ModalsShown().size(), before) << "the left of the cell is no button";

    session->OnNextModal([](QDialog& dialog) {
        auto& price = dynamic_cast<dlgPrice&>(dialog);
        price.Form_Load();
        price.txtAgio->setText("0.5");
        price.ApplyBox(price.txtAgio);
        price.cmdOK_Click();
    });
    QTest::mouseClick(grid.View()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.right() - 4, cell.center().y()));
    ASSERT_EQ(session->ModalsShown().size(), before + 1);
    EXPECT_EQ(session->ModalsShown().back(), "dlgPrice");
    EXPECT_EQ(Cell(*bill, first, "Agio"), "0.5");
    EXPECT_EQ(Cell(*bill, first, "CJPrice"), "1");
    EXPECT_EQ(Cell(*bill, first, "SumP"), "10");
    EXPECT_NEAR(bill->CurrentOrder()->TotalPrice, 10, 1e-9);
    bill->SetChanged(false);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// A user without the right to change discounts types nothing into the
// discount field, whatever the letter case of its name in the layout.
TEST_P(SalesIssueTest, ADiscountFieldTakesNoTypingWithoutTheRight)
{
    if (!Started())
        return;
    ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into Sys_Users (ID, Name, ParentID) Values (3, '李四', 1)"));
    const double role = Number("Select ID From Sys_Roles Where Code = '1084'");
    ASSERT_GT(role, 0);
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams("Insert Into Sys_Permission (UserID, RoleID, PermString) "
                                            "Values (3, ?, 'AAXAAAAAAAAAAAA')",
                                            {qlonglong(role)}));
    core::gUserID = 3;
    core::gUserName = "李四";
    ASSERT_TRUE(mdlSystem::InitUserPerm(0));
    ASSERT_TRUE(mdlSystem::IsNoPerm(kSalesIssueRights, shell::RecordOperation::Edit)) << "the fixture's user lacks the discount right";
    ASSERT_FALSE(mdlSystem::IsNoPerm(kSalesIssueRights, shell::RecordOperation::Browse));

    dlgOrder* bill = OpenNewIssue();
    ASSERT_NE(bill, nullptr);
    ControlItem* agio = Header(*bill, "Agio");
    ASSERT_EQ(agio->FieldName, "Agio") << "the layout names it with a capital";
    agio->SetText("");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    QTest::keyClicks(agio->txtBox, "5");
    EXPECT_EQ(agio->Text(), "") << "nothing is typed";
    EXPECT_EQ(LastMessage(), "用户李四没有对该操作的权限，执行该操作需要有结账修改的权限 ,请联系管理员为您开通权限！\r\r是否以其他用户登录？");
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// A part of a customer's name offers the matching customers; the one picked
// fills the bill with its discount.
TEST_P(SalesIssueTest, APartOfACustomersNameOffersTheMatchingCustomers)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNewIssue();
    ASSERT_NE(bill, nullptr);
    Edit(*bill, bill->grdPage().FixedRows(), "CLCode", "010002");
    QStringList offered;
    session->OnNextModal([&offered](QDialog& dialog) {
        auto& popup = dynamic_cast<popBillCode&>(dialog);
        platform::grid::GridControl& grid = popup.grdPage();
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            offered << grid.TextMatrix(row, grid.ColIndex("Name"));
        popup.KeyPress(13);
    });
    ControlItem* customer = Header(*bill, "Customer");
    customer->SetText("华信");
    QTest::keyClick(customer->txtBox, Qt::Key_Return);
    EXPECT_EQ(offered, QStringList{"华信建设有限公司"});
    EXPECT_EQ(customer->Text(), "华信建设有限公司");
    EXPECT_EQ(bill->CurrentOrder()->CustomerCode, "C001");
    EXPECT_EQ(Cell(*bill, bill->grdPage().FixedRows(), "Agio"), "0.9");
    bill->SetChanged(false);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

} // namespace salesissue
