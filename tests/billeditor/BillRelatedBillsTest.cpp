// The bill editor's related-bill toolbar and its line imports as the user
// reaches them in the real main window, on both engines: the source-bill
// picker asked for the party the header names, the bill browser as a picker
// of stock-movement lines, goods lines read from a spreadsheet, the card
// number import reaching the editor, and the goods window numbering the
// lines it inserted.
#include "billbrowser/dlgFindOrder.h"
#include "billeditor/dlgOrder.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "exchange/import/dlgImpData.h"
#include "goods/frmGoods.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/MsgBoxStyle.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

namespace relatedbills {

using platform::grid::GridControl;
using testsupport::MainWindowSession;

constexpr long kNewPurchaseOrder = 1221;   // bill type 1
constexpr long kNewPurchaseReceipt = 1381; // bill type 31
constexpr long kNewSalesIssue = 28041;     // bill type 41
constexpr long kNewOtherIssue = 28043;     // bill type 43, no source bills

class BillRelatedBillsTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override
    {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        if (Number("Select Count(*) From Pub_CJB Where Code = '010002'") == 0) {
            ASSERT_TRUE(core::gDbAdo->ExecSql("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, CostPrice) "
                                              "Values (2, '010002', '中性笔', '支', 2, 1.2)"));
        }
    }
    static double Number(const QString& sql)
    {
        const auto rs = core::gDbAdo->OpenRs(sql);
        return rs && !rs->Eof() ? rs->Value(0).toDouble() : -1.0;
    }
    dlgOrder* Open(long command)
    {
        EXPECT_TRUE(session->Pick(command)) << "the menu carries the command";
        return MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
    }
    QString LastMessage() { return session->Ui().Messages().isEmpty() ? QString() : session->Ui().Messages().back(); }
    // Plays the source-bill picker: notes that it opened and closes it.
    MainWindowSession::ModalScript NotePicker(int& shown)
    {
        return [&shown](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), "dlgRelOrder");
            ++shown;
            dialog.reject();
        };
    }
    static QStringList Codes(const GridControl& grid)
    {
        QStringList codes;
        const int col = grid.ColIndex("CLCode");
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            if (!grid.TextMatrix(r, col).isEmpty())
                codes << grid.TextMatrix(r, col);
        return codes;
    }
    QString WriteCsv(const char* name, const char* text)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    QTemporaryDir dir;
};

QV_ON_BOTH_ENGINES(Engines, BillRelatedBillsTest);

// The related-bill button asks for the party first; the sales-order entry
// lists for every customer; a purchase order needs no vendor; a bill type
// without source bills has no related-bill button and refuses the command.
TEST_P(BillRelatedBillsTest, TheRelatedBillCommandsOpenThePickerForTheParty)
{
    if (!Started())
        return;
    int shown = 0;
    dlgOrder* issue = Open(kNewSalesIssue);
    ASSERT_NE(issue, nullptr);
    auto* bar = issue->findChild<QToolBar*>("tbrRelOper");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisibleTo(issue));
    QAction* relorder = issue->ToolButton("relorder");
    ASSERT_NE(relorder, nullptr);
    EXPECT_EQ(relorder->text(), "引用销售订单");
    EXPECT_FALSE(issue->ToolButton("relxsdd")->isVisible()) << "offered on purchase orders only";
    EXPECT_TRUE(issue->ToolButton("preorder")->isVisible());

    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    relorder->trigger();
    EXPECT_EQ(LastMessage(), "请选择客户！");
    EXPECT_EQ(shown, 0);
    session->OnNextModal(NotePicker(shown));
    issue->ToolButton("relxsdd")->trigger();
    EXPECT_EQ(shown, 1) << "sales orders are listed without a customer";
    issue->SetChanged(false);
    issue->close();

    dlgOrder* order = Open(kNewPurchaseOrder);
    ASSERT_NE(order, nullptr);
    ASSERT_TRUE(order->CtrlItems()->GetItem("Vender"));
    EXPECT_TRUE(order->CtrlItems()->GetItem("Vender")->Text().isEmpty());
    EXPECT_TRUE(order->ToolButton("relxsdd")->isVisible());
    session->OnNextModal(NotePicker(shown));
    order->ToolButton("relorder")->trigger();
    EXPECT_EQ(shown, 2) << "a purchase order needs no vendor: " << LastMessage().toStdString();
    order->SetChanged(false);
    order->close();

    dlgOrder* other = Open(kNewOtherIssue);
    ASSERT_NE(other, nullptr);
    // Its bar keeps the source-bill button, which tells that the kind has none.
    auto* reviewBar = other->findChild<QToolBar*>("tbrRelOper");
    ASSERT_NE(reviewBar, nullptr);
    EXPECT_TRUE(reviewBar->isVisibleTo(other));
    EXPECT_TRUE(other->ToolButton("relorder")->isVisible());
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    other->ToolButton("relorder")->trigger();
    EXPECT_EQ(LastMessage(), "该类型单据无相关单据信息");
    ASSERT_NE(other->ToolButton("RelAuth"), nullptr);
    EXPECT_TRUE(other->ToolButton("RelAuth")->isVisible());
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    ASSERT_NE(other->ToolButton("relcgjh"), nullptr);
    other->ToolButton("relcgjh")->trigger();
    EXPECT_EQ(LastMessage(), "该类型单据无相关单据信息");
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// 引用出入库商品 opens the bill browser beside the bill; the lines picked
// there become lines of the bill.
TEST_P(BillRelatedBillsTest, TheStockLinePickerHandsItsLinesToTheBill)
{
    if (!Started())
        return;
    dlgOrder* bill = Open(kNewPurchaseReceipt);
    ASSERT_NE(bill, nullptr);
    // A stored receipt of pens is the stock movement to pick from.
    bill->CtrlItems()->GetItem("Vender")->SetText("宏达钢铁贸易公司");
    bill->CtrlItems()->GetItem("InCK")->SetText("总仓");
    GridControl& grid = bill->grdPage();
    grid.SetTextMatrix(grid.FixedRows(), grid.ColIndex("CLCode"), "010002");
    bill->grdPage_AfterEdit(grid.FixedRows(), grid.ColIndex("CLCode"));
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill->ToolButton("Save")->trigger();
    ASSERT_EQ(LastMessage(), "已经成功保存到数据库中!");
    const QString stored = bill->CurrentOrder()->Code;
    bill->ToolButton("Add")->trigger();
    ASSERT_TRUE(Codes(grid).isEmpty());

    bill->ToolButton("preorder")->trigger();
    auto* browser = MainWindowSession::OpenWindowOf<dlgFindOrder>("dlgFindOrder");
    ASSERT_NE(browser, nullptr) << MainWindowSession::OpenWindowNames().join(',').toStdString();
    EXPECT_FALSE(browser->isModal());
    browser->LoadRsOrderToGrid();
    auto* lines = browser->findChild<GridControl*>("grdPage");
    ASSERT_NE(lines, nullptr);
    const int code = lines->ColIndex("CLCode");
    ASSERT_GE(code, 0);
    // Beside the account set's other recent movements.
    const int billCode = lines->ColIndex("Code");
    ASSERT_GE(billCode, 0);
    int row = lines->FixedRows();
    while (row < lines->Rows() && lines->TextMatrix(row, billCode) != stored)
        ++row;
    ASSERT_LT(row, lines->Rows()) << "the stored receipt is listed";
    EXPECT_EQ(lines->TextMatrix(row, code), "010002");
    lines->SetIsSelected(row, true);
    browser->InsertSelMtls();
    EXPECT_EQ(Codes(grid), QStringList{"010002"});
    browser->close();
    bill->SetChanged(false);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// 导入 reads goods lines from a spreadsheet into the bill: totalled and
// counted as a change. 导入卡号 hands the rows to the bill, which first asks
// for the goods the card numbers are of.
TEST_P(BillRelatedBillsTest, ImportedLinesBecomeLinesOfTheBill)
{
    if (!Started())
        return;
    dlgOrder* bill = Open(kNewPurchaseReceipt);
    ASSERT_NE(bill, nullptr);
    bill->CtrlItems()->GetItem("Vender")->SetText("宏达钢铁贸易公司");
    bill->SetChanged(false);
    const QString csv = WriteCsv("lines.csv", "商品编码,数量,单价\r\n010002,5,3\r\n");
    session->OnNextModal([&](QDialog& dialog) {
        auto* importer = qobject_cast<dlgImpData*>(&dialog);
        ASSERT_NE(importer, nullptr) << dialog.objectName().toStdString();
        ASSERT_TRUE(importer->OpenImportSource(csv));
        importer->chkCodeAuto->setChecked(true);
        importer->tbrTop_ButtonClick(QStringLiteral("Import"));
        importer->tbrTop_ButtonClick(QStringLiteral("Exit"));
    });
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill->ToolButton("PropImport")->trigger();
    GridControl& grid = bill->grdPage();
    ASSERT_EQ(Codes(grid), QStringList{"010002"}) << session->Ui().Messages().join('|').toStdString();
    EXPECT_TRUE(bill->IsChanged()) << "closing asks before the imported lines are lost";
    EXPECT_GT(bill->CurrentOrder()->TotalPrice, 0);

    const QString cards = WriteCsv("cards.csv", "BarCode\r\nK0001\r\n");
    int importShown = 0;
    session->OnNextModal([&](QDialog& dialog) {
        auto* importer = qobject_cast<dlgImpData*>(&dialog);
        ASSERT_NE(importer, nullptr) << dialog.objectName().toStdString();
        ++importShown;
        ASSERT_TRUE(importer->OpenImportSource(cards));
        importer->grdTbl->SetColKey(1, QStringLiteral("BarCode"));
        importer->tbrTop_ButtonClick(QStringLiteral("Import"));
        importer->tbrTop_ButtonClick(QStringLiteral("Exit"));
    });
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill->ToolButton("ImpBarCode")->trigger();
    EXPECT_EQ(importShown, 1);
    EXPECT_EQ(LastMessage(), "请先选择商品，再扫描条码！") << "the rows reached the bill";
    bill->SetChanged(false);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// Goods inserted through the goods window are numbered after the lines
// already on the bill.
TEST_P(BillRelatedBillsTest, TheGoodsWindowNumbersTheLinesItInserted)
{
    if (!Started())
        return;
    dlgOrder* bill = Open(kNewPurchaseReceipt);
    ASSERT_NE(bill, nullptr);
    GridControl& grid = bill->grdPage();
    grid.SetTextMatrix(grid.FixedRows(), grid.ColIndex("CLCode"), "010002");
    bill->grdPage_AfterEdit(grid.FixedRows(), grid.ColIndex("CLCode"));
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        grid.SetTextMatrix(r, 0, "x");

    bill->ProcSelectMtl();
    auto* picker = MainWindowSession::OpenWindowOf<frmGoods>("frmGoods");
    ASSERT_NE(picker, nullptr);
    GridControl& offered = picker->grdPage();
    const int code = offered.ColIndex("Code");
    // The first goods of the first group that lists any.
    int chosen = -1;
    for (int n = 1; n <= picker->treeGroup().Nodes().Count() && chosen < 0; ++n) {
        picker->treeGroup_NodeClick(picker->treeGroup().Nodes().Item(n));
        for (int r = offered.FixedRows(); r < offered.Rows() && chosen < 0; ++r)
            if (!offered.TextMatrix(r, code).isEmpty())
                chosen = r;
    }
    ASSERT_GE(chosen, 0);
    offered.SetIsSelected(chosen, true);
    picker->ProcCommand(1);
    ASSERT_EQ(Codes(grid).size(), 2);
    for (int r = grid.FixedRows(); r < grid.FixedRows() + 2; ++r)
        EXPECT_EQ(grid.TextMatrix(r, 0), QString::number(r - grid.FixedRows() + 1)) << r;
    picker->close();
    bill->SetChanged(false);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

} // namespace relatedbills
