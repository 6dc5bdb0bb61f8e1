// The line grid of a purchase receipt as the user handles it in the real
// main window, on both engines: a column's drop-down list ending with the
// entry that maintains it, a widened column widening its total and kept for
// the next opening, and the pieces typed into the anti-counterfeit list
// becoming their line's quantity.
#include "billeditor/dlgOrder.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "core/UserOptions.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"
#include "platform/ui/MsgBoxStyle.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace linegrid {

constexpr long kNewPurchaseReceipt = 1381;
constexpr long kNewSalesIssue = 28041;

class BillLineGridTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override
    {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        if (Number("Select Count(*) From Pub_CJB Where Code = '010002'") == 0) {
            ASSERT_TRUE(core::gDbAdo->ExecSql(
                "Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, CostPrice, BarCode) "
                "Values (2, '010002', '中性笔', '支', 2, 1.2, '6901000100028')"));
        }
    }
    static double Number(const QString& sql, const QVariantList& params = {})
    {
        const auto rs = core::gDbAdo->OpenRsParams(sql, params);
        return rs && !rs->Eof() ? rs->Value(0).toDouble() : -1.0;
    }
    static double SysNumber(const QString& sql, const QVariantList& params = {})
    {
        const auto rs = core::gDbSys->OpenRsParams(sql, params);
        return rs && !rs->Eof() ? rs->Value(0).toDouble() : -1.0;
    }
    dlgOrder* Open()
    {
        EXPECT_TRUE(session->Pick(kNewPurchaseReceipt)) << "the menu carries the command";
        return testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
    }
    static void Edit(platform::grid::GridControl& grid, int row, const char* key, const QString& text)
    {
        const int col = grid.ColIndex(QString::fromLatin1(key));
        ASSERT_GE(col, 0) << key;
        grid.Select(row, col);
        grid.EditCell();
        ASSERT_NE(grid.EditWindow(), nullptr) << key << " takes typing";
        grid.SetEditText(text);
        grid.FinishEditing();
    }
    static QString Cell(const platform::grid::GridControl& grid, int row, const char* key)
    {
        return grid.TextMatrix(row, grid.ColIndex(QString::fromLatin1(key)));
    }
    // Drags the right edge of a column's header by dx pixels, as the user widens it.
    static void DragColumnEdge(platform::grid::GridControl& grid, int col, int dx)
    {
        const QPoint onGrid(grid.ColPos(col + 1) / platform::grid::TwipsPerPixel - 1,
                            grid.RowPos(0) / platform::grid::TwipsPerPixel + 2);
        QWidget* strip = grid.childAt(onGrid);
        ASSERT_NE(strip, nullptr);
        const QPoint edge = strip->mapFrom(&grid, onGrid);
        auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, strip->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                              buttons, Qt::NoModifier);
            QApplication::sendEvent(strip, &event);
        };
        send(QEvent::MouseButtonPress, edge, Qt::LeftButton);
        send(QEvent::MouseMove, edge + QPoint(dx, 0), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, edge + QPoint(dx, 0), Qt::NoButton);
    }
    QString LastMessage() { return session->Ui().Messages().isEmpty() ? QString() : session->Ui().Messages().back(); }
};

QV_ON_BOTH_ENGINES(Engines, BillLineGridTest);

// The unit column lists the account set's units and, last, the entry that
// maintains them; choosing that entry and closing the maintenance without a
// choice leaves the cell as an empty typing.
TEST_P(BillLineGridTest, ALineColumnsListEndsWithItsMaintenance)
{
    if (!Started())
        return;
    dlgOrder* bill = Open();
    ASSERT_NE(bill, nullptr);
    platform::grid::GridControl& grid = bill->grdPage();
    const QString units = grid.ColComboList(grid.ColIndex("Unit"));
    EXPECT_TRUE(units.contains("|件|")) << units.toStdString();
    EXPECT_TRUE(units.endsWith("|      编辑...|")) << units.toStdString();
    EXPECT_EQ(grid.ColComboList(grid.ColIndex("CLCode")), "...") << "the goods code keeps its button";
    EXPECT_TRUE(dlgOrder::IsListEditEntry("      编辑..."));
    EXPECT_FALSE(dlgOrder::IsListEditEntry("编辑"));

    const int first = grid.FixedRows();
    Edit(grid, first, "CLCode", "010002");
    Edit(grid, first, "Remark", "按期到货");
    ASSERT_EQ(Cell(grid, first, "Remark"), "按期到货");
    // The maintenance window answers from the registry; nothing is chosen there.
    session->OnNextModal([](QDialog& dialog) { dialog.reject(); });
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Edit(grid, first, "Remark", "      编辑...");
    EXPECT_EQ(Cell(grid, first, "Remark"), "") << "the entry itself is never a value";
}

// Enter walks a line from the goods code to the quantity, and from the
// quantity of the last line to the code of a new line that carries a goods
// line object, as the Enter-key option 0 says.
TEST_P(BillLineGridTest, EnterWalksFromCodeToQuantityToTheNextLine)
{
    if (!Started())
        return;
    const long savedKeyEnter = core::gKeyEnter;
    core::gKeyEnter = 0;
    dlgOrder* bill = Open();
    ASSERT_NE(bill, nullptr);
    bill->resize(1200, 700);
    bill->show();
    QApplication::processEvents();
    platform::grid::GridControl& grid = bill->grdPage();
    const int first = grid.FixedRows();
    Edit(grid, first, "CLCode", "010002");
    grid.Select(first, grid.ColIndex("CLCode"));
    grid.View()->setFocus();
    QTest::keyClick(grid.View(), Qt::Key_Return);
    EXPECT_EQ(grid.ColKey(grid.Col()), "Amount");
    EXPECT_EQ(grid.Row(), first);
    EXPECT_NE(grid.EditWindow(), nullptr) << "the quantity opens for typing";
    grid.FinishEditing();

    const int last = grid.Rows() - 1;
    grid.Select(last, grid.ColIndex("Amount"));
    QTest::keyClick(grid.View(), Qt::Key_Return);
    EXPECT_EQ(grid.Rows(), last + 2) << "leaving the last line appends one";
    EXPECT_EQ(grid.Row(), last + 1);
    EXPECT_EQ(grid.ColKey(grid.Col()), "CLCode");
    EXPECT_TRUE(grid.RowData(last + 1).isValid()) << "the new line carries its goods line object";
    grid.FinishEditing(true);
    core::gKeyEnter = savedKeyEnter;
    bill->SetChanged(false);
}

// A column widened in the lines widens its total; the width is the kind's
// from the next opening on.
TEST_P(BillLineGridTest, AWidenedColumnWidensItsTotalAndIsKept)
{
    if (!Started())
        return;
    dlgOrder* bill = Open();
    ASSERT_NE(bill, nullptr);
    bill->resize(1200, 700);
    bill->show();
    QApplication::processEvents();
    platform::grid::GridControl& grid = bill->grdPage();
    auto* sums = bill->findChild<platform::grid::GridControl*>("grdSum");
    ASSERT_NE(sums, nullptr);
    const int amount = grid.ColIndex("Amount");
    const int before = grid.ColWidth(amount);
    DragColumnEdge(grid, amount, 40);
    const int widened = grid.ColWidth(amount);
    ASSERT_EQ(widened, before + 40 * platform::grid::TwipsPerPixel);
    EXPECT_EQ(sums->ColWidth(amount), widened);

    bill->SetChanged(false);
    bill->close();
    EXPECT_EQ(SysNumber("Select Width From GridDisp Where GridType = 1431 And [Key] = 'Amount'"), widened);
    dlgOrder* again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->grdPage().ColWidth(amount), widened);
}

// Pieces typed into the anti-counterfeit list: the number they start with,
// summed per goods into the line's quantity and the bill's totals.
TEST_P(BillLineGridTest, PiecesTypedIntoTheCodeListBecomeTheLinesQuantity)
{
    if (!Started())
        return;
    dlgOrder* bill = Open();
    ASSERT_NE(bill, nullptr);
    bill->CtrlItems()->GetItem("InCK")->SetText("总仓");
    bill->findChild<QCheckBox*>("chkBarCodeMode")->setChecked(true);
    const auto scan = [&](const char* text) {
        bill->txtBarCode().setText(QString::fromLatin1(text));
        QTest::keyClick(&bill->txtBarCode(), Qt::Key_Return);
    };
    scan("6901000100028");
    scan("80000001");
    scan("8000000233");
    platform::grid::GridControl& lines = bill->grdPage();
    const int first = lines.FixedRows();
    ASSERT_EQ(Cell(lines, first, "Amount"), "60");
    platform::grid::GridControl& detail = bill->DetailGrid();
    ASSERT_EQ(detail.Rows() - detail.FixedRows(), 2);

    bill->SetChanged(false);
    Edit(detail, detail.FixedRows(), "Amount", "30件");
    EXPECT_EQ(Cell(detail, detail.FixedRows(), "Amount"), "30");
    EXPECT_EQ(Cell(lines, first, "Amount"), "42") << "30 and 12 pieces";
    EXPECT_DOUBLE_EQ(bill->CurrentOrder()->TotalPrice, Cell(lines, first, "SumP").toDouble());
    EXPECT_TRUE(bill->IsChanged());
    Edit(detail, detail.FixedRows(), "Amount", "abc");
    EXPECT_EQ(Cell(lines, first, "Amount"), "12");
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// The codes scanned with a receipt are stored with it, shown again with the
// stored bill, and a new bill starts without them.
TEST_P(BillLineGridTest, ScannedCodesAreStoredAndShownAgainWithTheBill)
{
    if (!Started())
        return;
    dlgOrder* bill = Open();
    ASSERT_NE(bill, nullptr);
    bill->CtrlItems()->GetItem("Vender")->SetText("宏达钢铁贸易公司");
    bill->CtrlItems()->GetItem("InCK")->SetText("总仓");
    bill->findChild<QCheckBox*>("chkBarCodeMode")->setChecked(true);
    for (const char* text : {"6901000100028", "80000001", "8000000233"}) {
        bill->txtBarCode().setText(QString::fromLatin1(text));
        QTest::keyClick(&bill->txtBarCode(), Qt::Key_Return);
    }
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill->ToolButton("Save")->trigger();
    ASSERT_EQ(LastMessage(), "已经成功保存到数据库中!");
    const QString code = bill->CurrentOrder()->Code;
    EXPECT_EQ(Number("Select Count(*) From JXC_IOCKCJBAnti Where BillCode = ?", {code}), 2);
    EXPECT_EQ(Number("Select Amount From JXC_IOCKCJBAnti Where BillCode = ? And AntiCode = '80000001'", {code}), 48);

    bill->ToolButton("Add")->trigger();
    platform::grid::GridControl& detail = bill->DetailGrid();
    EXPECT_EQ(detail.Rows(), detail.FixedRows()) << "a new bill starts without codes";
    bill->FindOrder(3);
    ASSERT_EQ(bill->CurrentOrder()->Code, code);
    ASSERT_EQ(detail.Rows() - detail.FixedRows(), 2);
    EXPECT_EQ(Cell(detail, detail.FixedRows(), "AntiCode"), "80000001");

    // Stored again, the codes are there once.
    bill->CtrlItems()->GetItem("Remark")->SetText("复核");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill->ToolButton("Save")->trigger();
    EXPECT_EQ(Number("Select Count(*) From JXC_IOCKCJBAnti Where BillCode = ?", {code}), 2);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// The totals row under the lines adds every quantity column: the quantity
// and its split into large and middle packages and loose pieces; and the
// profit rate it shows is the bill's (profit over cost), not a sum of rates.
TEST_P(BillLineGridTest, TheTotalsRowAddsTheQuantitiesAndGivesTheBillsProfitRate)
{
    if (!Started())
        return;
    ASSERT_TRUE(core::gDbAdo->ExecSql(
        "Insert Into Pub_CJB (ID, Code, Name, Unit, FZUnit, SalePrice, CostPrice) Values "
        "(9101, 'TOT01', '复印纸', '包', '箱=5=50', 18, 15)"));
    ASSERT_TRUE(core::gDbAdo->ExecSql(
        "Insert Into Pub_CJB (ID, Code, Name, Unit, FZUnit, SalePrice, CostPrice) Values "
        "(9102, 'TOT02', '签字笔', '支', '盒=12=144', 1.25, 1)"));
    // The profit columns a designer adds to the lines of the stock bills.
    const char* profitColumns[][2] = {{"SumCost", "成本金额"}, {"SumLR", "利润"}, {"SumLRRate", "利润率"}};
    int order = 30;
    for (const auto& [key, caption] : profitColumns)
        ASSERT_TRUE(core::gDbSys->ExecSqlParams(
            "Insert Into GridDisp (GridType, OrderNo, [Key], Name, Caption, Width, DataType, Alignment, IsHidden, EditType) "
            "Values (1431, ?, ?, ?, ?, 900, 5, 7, 0, 'tpRead')",
            {order++, QString::fromLatin1(key), QString::fromUtf8(caption), QString::fromUtf8(caption)}));
    // A sales issue: sold above cost, 3 a pack and 0.25 a pen.
    ASSERT_TRUE(session->Pick(kNewSalesIssue));
    dlgOrder* bill = testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
    ASSERT_NE(bill, nullptr);
    platform::grid::GridControl& lines = bill->grdPage();
    const int first = lines.FixedRows();
    Edit(lines, first, "CLCode", "TOT01");
    Edit(lines, first, "Amount", "60");
    Edit(lines, first + 1, "CLCode", "TOT02");
    Edit(lines, first + 1, "Amount", "100");
    auto* sums = bill->findChild<platform::grid::GridControl*>("grdSum");
    ASSERT_NE(sums, nullptr);
    const int total = sums->Rows() - 1;
    EXPECT_EQ(sums->TextMatrix(total, 0), "合计：");
    struct Column {
        const char* key;
        const char* line1;
        const char* line2;
        const char* total;
    };
    const Column columns[] = {
        {"Amount", "60", "100", "160"},
        {"UAmount2", "1", "0", "1"},   // 50 a case
        {"UAmount1", "2", "8", "10"},  // 5 a pack, 12 a box
        {"UBAmount", "0", "4", "4"},
        {"SumCost", "900", "100", "1000"},
        {"SumLR", "180", "25", "205"},
        {"SumLRRate", "20", "25", "20.5"},
    };
    for (const Column& c : columns) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Cell(lines, first, c.key), c.line1);
        EXPECT_EQ(Cell(lines, first + 1, c.key), c.line2);
        EXPECT_EQ(Cell(*sums, total, c.key), c.total);
    }
    bill->SetChanged(false);
}

} // namespace linegrid
