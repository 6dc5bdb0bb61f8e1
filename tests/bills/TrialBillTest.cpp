// The trial bill in the real main window, on the stand-alone and the network
// account set, with only the dialogs played.
#include "bills/dlgPrice.h"
#include "bills/frmGridDemo.h"
#include "bills/mdlMtl.h"
#include "core/Connections.h"
#include "shell/frmMain.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "support/PgTestServer.h"
#include "support/mainwindow/MainWindowSession.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace trialbilltests {

using testsupport::Engine;
using testsupport::MainWindowSession;

namespace {

// Runs each test once per engine on a fresh session of the main window. SetUp opens the trial bill
// and keeps a pointer to it, the tests drive it through Type, Cell and its own handlers, and
// TearDown ends the session. Answers to message boxes and file dialogs are queued on session->Ui()
// before the call that asks for them.
class TrialBillTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::Network)
            QV_SKIP_WITHOUT_PG_SERVER();
        session = std::make_unique<MainWindowSession>(GetParam());
        // A failed ASSERT leaves SetUp at once and GoogleTest then skips the test body, so no test
        // uses a null session or bill; TearDown still runs.
        ASSERT_TRUE(session->IsReady()) << session->ErrorText().toStdString();
        // A network account set is the template as it stands: it gets the
        // goods library's goods the way a new stand-alone set does.
        if (core::gDbAdo->OpenRs("Select Count(*) From Pub_CJB")->Value(0).toInt() == 0) {
            // The tests count on these figures: 2 is the price a sales line starts at, 12 and 144
            // split the quantity, and 1.2 enters the average cost.
            ASSERT_TRUE(core::gDbAdo->ExecSql(
                "Insert Into Pub_CJB (ID, Code, Name, Unit, FZUnit, SalePrice, CostPrice) "
                "Values (2, '010002', '中性笔', '支', '盒=12=144', 2, 1.2)"));
        }
        bills::ShowGridDemo(*session->Window().MdiArea());
        // The bill is found as the widget of the active subwindow; the cast below gives null if
        // another kind of window is in front.
        QMdiSubWindow* frame = session->Window().MdiArea()->activeSubWindow();
        ASSERT_NE(frame, nullptr);
        bill = qobject_cast<frmGridDemo*>(frame->widget());
        ASSERT_NE(bill, nullptr);
    }
    // The bill lives in the session's window, so its pointer must not be used after this.
    void TearDown() override { session.reset(); }

    QString Cell(int row, const char* key) const
    {
        const platform::grid::GridControl& grid = bill->grdLines();
        return grid.TextMatrix(row, grid.ColIndex(QString::fromLatin1(key)));
    }
    // Stands in for a user's edit: the text goes in first, because AfterEdit then works out the
    // rest of the line from what the cell holds.
    void Type(int row, const char* key, const QString& text)
    {
        platform::grid::GridControl& grid = bill->grdLines();
        const int col = grid.ColIndex(QString::fromLatin1(key));
        grid.SetTextMatrix(row, col, text);
        bill->AfterEdit(row, col);
    }

    std::unique_ptr<MainWindowSession> session;
    frmGridDemo* bill = nullptr;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, TrialBillTest, ::testing::Values(Engine::StandAlone, Engine::Network),
                         [](const auto& info) { return std::string(info.param == Engine::Network ? "Postgres" : "Sqlite"); });

TEST_P(TrialBillTest, LinesByCodeWithPricesStockAndTheStockCheck)
{
    ASSERT_EQ(bill->cboCK().currentText(), "总仓");
    Type(1, "CLCode", "010002");
    EXPECT_EQ(Cell(1, "CLName"), "中性笔");
    EXPECT_EQ(Cell(1, "Amount"), "1");
    EXPECT_EQ(Cell(1, "Price"), "2") << "a sales line starts at the sale price";
    EXPECT_EQ(Cell(1, "SumP"), "2");
    EXPECT_EQ(bill->txtStock().toPlainText(), "010002|中性笔\n仓库:总仓|当前库存：380\n仓库:门市仓|当前库存：50\n");

    // 150 is 1 x 144 with 6 left, too few for a unit of 12, so the 6 stay in the base unit.
    Type(1, "Amount", "150");
    EXPECT_EQ(Cell(1, "UAmount2"), "1") << "one box of 144";
    EXPECT_EQ(Cell(1, "UBAmount"), "6");

    // The handler has to be in place before CellButtonClick opens the dialog. The cast to a
    // reference throws std::bad_cast if some other dialog appears.
    session->OnNextModal([](QDialog& dialog) {
        auto& price = dynamic_cast<dlgPrice&>(dialog);
        price.Form_Load();
        price.txtPrice->setText("2.26");
        price.ApplyBox(price.txtPrice);
        price.cmdOK_Click();
    });
    platform::grid::GridControl& grid = bill->grdLines();
    bill->CellButtonClick(1, grid.ColIndex("Price"));
    EXPECT_EQ(session->ModalsShown().back(), "dlgPrice");
    EXPECT_EQ(Cell(1, "CJPrice"), "2.26");
    EXPECT_EQ(Cell(1, "SumP"), "339");

    // Two lines of the pen take 150 + 250 out of 380: the second is refused.
    Type(2, "CLCode", "010002");
    Type(2, "Amount", "250");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    EXPECT_FALSE(bill->CheckStock());
    ASSERT_FALSE(session->Ui().Messages().isEmpty());
    EXPECT_TRUE(session->Ui().Messages().back().contains("当前库存为 [ 230],将出现负库存-20小于零!"))
        << session->Ui().Messages().back().toStdString();
    EXPECT_EQ(grid.Row(), 2);
    // 150 + 200 = 350 stays within 380, so the button and the direct call both report enough
    // stock.
    Type(2, "Amount", "200");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill->findChild<QPushButton*>("cmdCheckStock")->click(); // the command bar's button
    EXPECT_EQ(session->Ui().Messages().back(), "库存足够，所有商品都可以出库。");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    EXPECT_TRUE(bill->CheckStock());
    EXPECT_EQ(session->Ui().Messages().back(), "库存足够，所有商品都可以出库。");
}

TEST_P(TrialBillTest, PricesAreExportedToAPriceListAndImportedBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("trial.mtl");
    Type(1, "CLCode", "010002");
    Type(1, "CJPrice", "3");
    session->Ui().AnswerSaveFile(path).AnswerMsgBox(platform::ui::vbOK);
    bill->ExportPrices();
    EXPECT_EQ(session->Ui().Messages().back(), "已经成功导出！");

    // A different price goes in between, so the 3 read at the end has to come from the imported
    // file.
    Type(1, "CJPrice", "9");
    EXPECT_EQ(Cell(1, "SumP"), "9");
    session->Ui().AnswerOpenFile(path).AnswerMsgBox(platform::ui::vbOK);
    bill->ImportPrices();
    EXPECT_EQ(session->Ui().Messages().back(), "已经成功导入！");
    EXPECT_EQ(Cell(1, "CJPrice"), "3");
    EXPECT_EQ(Cell(1, "SumP"), "3");
}

TEST_P(TrialBillTest, LinesAreStoredAsAPurchaseReceiptThatMovesStockAndCost)
{
    Type(1, "CLCode", "010002");
    Type(1, "Amount", "20");
    Type(1, "CJPrice", "2.26");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    bill->findChild<QPushButton*>("cmdSaveReceipt")->click();
    ASSERT_FALSE(session->Ui().Messages().isEmpty());
    const QString message = session->Ui().Messages().back();
    ASSERT_TRUE(message.startsWith("已保存为采购入库单[RK")) << message.toStdString();
    // Takes the text between the first '[' and the next ']', for example RK1 out of [RK1].
    const QString code = message.section('[', 1).section(']', 0, 0);

    // A failed query or an empty result gives -1, which none of the checks below expects, so a
    // missing row cannot pass for a real figure.
    const auto value = [](const QString& sql, const QVariantList& params) {
        const auto rs = core::gDbAdo->OpenRsParams(sql, params);
        return rs && !rs->Eof() ? rs->Value(0).toDouble() : -1.0;
    };
    EXPECT_EQ(value("Select Count(*) From JXC_IOCK Where Code = ? And OrderType = 31 And InCK = '总仓'", {code}), 1);
    EXPECT_EQ(value("Select Amount From JXC_IOCKCJB Where BillCode = ? And CLCode = '010002' And IOType = 1", {code}), 20);
    // 380 before the receipt plus the 20 received.
    EXPECT_EQ(value("Select Amount From JXC_CKCJB Where CKName = '总仓' And CLCode = '010002'", {}), 400);
    // 430 at 1.2 in stock (380 in the main warehouse, 50 in the shop), 20 received at 2.26: the
    // weighted average of the template's cost method, stored to six decimals.
    EXPECT_NEAR(value("Select CostPrice From Pub_CJB Where Code = '010002'", {}), (430 * 1.2 + 20 * 2.26) / 450, 5e-7);
    EXPECT_EQ(Cell(1, "CLCode"), "") << "a new, empty bill follows";

    // An empty bill is not stored.
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    // The save above has already emptied the bill, so this call finds no lines and returns no
    // receipt.
    EXPECT_EQ(bill->SaveAsReceipt(), std::nullopt);
    EXPECT_EQ(session->Ui().Messages().back(), "请先输入商品明细！");
}

} // namespace trialbilltests
