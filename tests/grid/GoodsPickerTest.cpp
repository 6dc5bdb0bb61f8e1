/*
 * Drives the goods picker popParms through its own handlers and checks the goods list, the
 * property tabs below it, the remembered settings and the final answer. SetUpData seeds a small
 * group tree with goods, warehouses, one stock row and one price; OpenPicker builds and
 * initialises a picker on that data. From there GroupClick fills the goods list, GoodsRowChanged
 * makes the open tab follow a goods, and a key or toolbar button sets ModalResult and ResultText.
 * Most tests never show the window; the last goes through mdlGridEx::ShowPopEditor and answers the
 * dialog from a PlayDialogs handler. Remembered settings must be saved before a picker is opened,
 * since it takes them over then.
 */
#include "GridTestFixture.h"

#include "bills/GoodsLineWiring.h"
#include "bills/clsMtl.h"
#include "core/Edition.h"
#include "grid/GridCopyRows.h"
#include "core/mdlReg.h"
#include "grid/popParms.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QTabWidget>

namespace goodspickertests {

using platform::grid::GridControl;

namespace {

class GoodsPickerTest : public GridEngineTest {
protected:
    void SetUpData() override
    {
        for (const char* table : {"Pub_CJGroup", "Pub_CJB", "JXC_CK", "JXC_CKCJB", "Pub_CJPrice"})
            Exec(Ado(), QStringLiteral("Delete From %1").arg(QString::fromLatin1(table)));
        // Group 1 is the root, with groups 2 and 3 below it. A100 and B200 belong to group 2 and
        // C300 to group 3, so the length of a goods list tells which group was loaded.
        Exec(Ado(), QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, Name, OrderNo) Values (1, 0, '所有商品', 1)"));
        Exec(Ado(), QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, Name, OrderNo) Values (2, 1, '五金', 1)"));
        Exec(Ado(), QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, Name, OrderNo) Values (3, 1, '电器', 2)"));
        AddGoods("A100", "螺母", 2);
        AddGoods("B200", "螺丝", 2);
        AddGoods("C300", "插座", 3);
        Exec(Ado(), QStringLiteral("Insert Into JXC_CK (ID, Name, OrderNo) Values (1, '一号库', 1)"));
        Exec(Ado(), QStringLiteral("Insert Into JXC_CK (ID, Name, OrderNo) Values (2, '二号库', 2)"));
        // A100 has a stock row in the first warehouse and none in the second, and B200 has none at
        // all. The tests of the stock tab and of the stock filter both build on these gaps.
        Exec(Ado(), QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount) "
                                   "Values ('一号库', 'A100', 5, 10, 1)"));
        Exec(Ado(), QStringLiteral("Insert Into Pub_CJPrice (Code, Unit, SalePrice) Values ('A100', '箱', 88)"));
        // Has to be set before a picker is opened: the first test expects the tab with index 2 to
        // be hidden.
        core::gHideBOM = 1;
        // The goods lines of the rows are the bill library's, as in the program.
        bills::InstallGoodsLineServices();
    }
    void TearDown() override
    {
        // Undoes the installation from SetUpData, so the bill library's services do not stay in
        // place after a test of this fixture.
        grid::ResetGoodsLineServices();
        GridEngineTest::TearDown();
    }

    void AddGoods(const QString& code, const QString& name, int group)
    {
        // The two strings fill %1 and %2 in one step, which leaves %3 as the lowest marker for the
        // group number.
        Exec(Ado(), QStringLiteral("Insert Into Pub_CJB (Code, Name, GroupID) Values ('%1', '%2', %3)")
                        .arg(code, name)
                        .arg(group));
    }

    static QStringList Codes(const GridControl& grid)
    {
        QStringList codes;
        const int col = grid.ColIndex(QStringLiteral("Code"));
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            codes << grid.TextMatrix(r, col);
        return codes;
    }

    QString StockRows()
    {
        QStringList rows;
        // The fixed order makes the joined text comparable, for example 一号库/A100,二号库/A100: by
        // goods first, then by warehouse. A null recordset gives an empty string.
        auto rs = Ado().OpenRs(QStringLiteral("Select * From JXC_CKCJB Order By CLCode, CKName"));
        for (; rs && !rs->Eof(); rs->MoveNext())
            rows << rs->Value("CKName").toString() + "/" + rs->Value("CLCode").toString();
        return rows.join(',');
    }

    std::unique_ptr<popParms> OpenPicker()
    {
        // The caller owns the picker, which is initialised but not shown. It uses the fixture's
        // database connection and so must be gone before that connection is.
        auto picker = std::make_unique<popParms>();
        picker->Init(QStringLiteral("请选择商品"), QString(), 2, &Ado());
        return picker;
    }
};

} // namespace

QV_GRID_ON_BOTH_ENGINES(GoodsPickerTest);

TEST_P(GoodsPickerTest, SmallGroupTreeOpensWholeAndTheGoodsListWaitsForAClick)
{
    auto picker = OpenPicker();
    auto& nodes = picker->treeGroup();
    EXPECT_EQ(nodes.Nodes().Count(), 3);
    // A node's key is the group ID followed by K, and its Tag holds the bare number. GroupClick
    // expects the key form.
    EXPECT_EQ(nodes.Nodes().Item(QStringLiteral("2K")).Text(), "五金");
    EXPECT_EQ(nodes.Nodes().Item(QStringLiteral("2K")).Tag().toInt(), 2);
    EXPECT_EQ(picker->grdPage().Rows(), picker->grdPage().FixedRows());
    EXPECT_FALSE(picker->TabProp().isTabVisible(2)) << "the BOM tab is hidden in this edition";
}

TEST_P(GoodsPickerTest, PickingBeforeAGroupDoesNothingButNullAndFindAnswer)
{
    auto picker = OpenPicker();
    // Without a listed goods, Enter and OK leave ModalResult at 0. The null button still answers,
    // with result 1 and an empty text, and Escape gives 2.
    picker->KeyPress(13);
    picker->ToolbarClick(QStringLiteral("OK"));
    EXPECT_EQ(picker->ModalResult, 0);
    picker->ToolbarClick(QStringLiteral("null"));
    EXPECT_EQ(picker->ModalResult, 1);
    EXPECT_EQ(picker->ResultText, "");
    picker->ToolbarClick(QStringLiteral("FIND"));
    EXPECT_EQ(picker->ResultText, "Find");
    picker->KeyPress(27);
    EXPECT_EQ(picker->ModalResult, 2);
}

TEST_P(GoodsPickerTest, GroupsListTheirGoodsAndTheRootListsAll)
{
    auto picker = OpenPicker();
    picker->GroupClick(QStringLiteral("2K"));
    EXPECT_EQ(Codes(picker->grdPage()), (QStringList{"A100", "B200"}));
    picker->GroupClick(QStringLiteral("1K"));
    EXPECT_EQ(Codes(picker->grdPage()), (QStringList{"A100", "B200", "C300"}));
    // Moving to group 3 first makes the next click a real change of group. Key 0K is then taken as
    // the root, so CurrentGroupID becomes 1.
    picker->GroupClick(QStringLiteral("3K"));
    picker->GroupClick(QStringLiteral("0K"));
    EXPECT_EQ(picker->CurrentGroupID(), 1);
    EXPECT_EQ(Codes(picker->grdPage()).size(), 3);

    // A reload would now find two goods. The list stays at three because group 1 is already the
    // current one, so a click on the current group does not pick up changes in the table.
    Exec(Ado(), QStringLiteral("Delete From Pub_CJB Where Code='C300'"));
    picker->GroupClick(QStringLiteral("1K"));
    EXPECT_EQ(Codes(picker->grdPage()).size(), 3) << "the group already listed is not reloaded";

    // Row 0 is the header, so row 2 is the second goods, B200.
    picker->grdPage().SetRow(2);
    picker->KeyPress(13);
    EXPECT_EQ(picker->ModalResult, 1);
    EXPECT_EQ(picker->ResultText, "B200");
}

// Each goods row keeps its goods line; the tabs follow the line a row
// holds, and a row without one is read from its cells.
TEST_P(GoodsPickerTest, EachGoodsRowKeepsItsGoodsLine)
{
    auto picker = OpenPicker();
    // The price tab is opened before the group is clicked, so the prices follow the goods row from
    // the start.
    picker->SwitchTab(1);
    picker->GroupClick(QStringLiteral("2K"));
    GridControl& goods = picker->grdPage();
    const GridControl& prices = picker->grdProp(1);
    ASSERT_EQ(Codes(goods), (QStringList{"A100", "B200"}));
    const clsMtlPtr line = goods.RowData(1).value<clsMtlPtr>();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Code, "A100");
    EXPECT_EQ(line->name, "螺母");

    // The line, not the cell, names the goods whose prices are shown.
    goods.SetTextMatrix(1, goods.ColIndex(QStringLiteral("Code")), QStringLiteral("B200"));
    // The second argument is the row being entered. Its cell now says B200, which has no price, so
    // the single price row can only come from the A100 kept in the line.
    picker->GoodsRowChanged(2, 1);
    EXPECT_EQ(prices.Rows() - prices.FixedRows(), 1);
    // A row without a line: its cells.
    goods.SetRowData(2, QVariant());
    // Row 2 was B200. With its line removed and its cell changed to A100, the cell is the one
    // source that leads to a price.
    goods.SetTextMatrix(2, goods.ColIndex(QStringLiteral("Code")), QStringLiteral("A100"));
    picker->GoodsRowChanged(1, 2);
    EXPECT_EQ(prices.Rows() - prices.FixedRows(), 1);
}

// Enter and Escape answer wherever the focus is, a property grid included.
TEST_P(GoodsPickerTest, EnterAndEscapeAnswerWhereverTheFocusIs)
{
    const auto press = [](QWidget& grid, Qt::Key key) {
        // A grid may pass its focus on to another widget through a focus proxy. The event goes to
        // that widget, as a real key stroke would.
        QWidget* target = grid.focusProxy() != nullptr ? grid.focusProxy() : &grid;
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? "\r" : "\x1b");
        // sendEvent returns after the event has been handled, so the local event is still valid
        // and the answer can be checked at once.
        QApplication::sendEvent(target, &event);
    };
    auto picker = OpenPicker();
    picker->GroupClick(QStringLiteral("2K"));
    // Nothing selected a goods row: the group click alone made A100 current, and Enter in the
    // property grid answers with it.
    press(picker->grdProp(0), Qt::Key_Return);
    EXPECT_EQ(picker->ModalResult, 1);
    EXPECT_EQ(picker->ResultText, "A100");
    auto again = OpenPicker();
    press(again->grdProp(1), Qt::Key_Escape);
    EXPECT_EQ(again->ModalResult, 2);
}

// The tab band keeps the remembered height once the window is laid out.
TEST_P(GoodsPickerTest, TheTabBandKeepsItsHeightWhenLaidOut)
{
    mdlReg::SaveRegSetting(QStringLiteral("popParmsGridHeight"), 1500);
    auto picker = OpenPicker();
    picker->show();
    QApplication::processEvents();
    // The setting counts 15 units to a pixel, so 1500 must come out as 100 pixels, give or take
    // one. The height is settled only after show() and a round of events, hence the order above.
    EXPECT_NEAR(picker->TabProp().height(), 1500 / 15, 1);
    picker->hide();
}

TEST_P(GoodsPickerTest, StockOnlyListsGoodsWithLimits)
{
    auto picker = OpenPicker();
    // The filter is switched on before the group is listed. A100 has the limits 10 and 1 and
    // stays; B200 has no stock row and drops out.
    picker->ShowCKClick(true);
    picker->GroupClick(QStringLiteral("2K"));
    EXPECT_EQ(Codes(picker->grdPage()), (QStringList{"A100"}));

    // Group 0 lists the whole catalogue as the root, so a click on the root
    // afterwards finds it listed already.
    picker->GroupClick(QStringLiteral("0K"));
    EXPECT_EQ(picker->CurrentGroupID(), 1);
    EXPECT_EQ(Codes(picker->grdPage()), (QStringList{"A100"}));
    // With both limits at 0 a reload would drop A100, so its staying shows that the list was not
    // queried again.
    Exec(Ado(), QStringLiteral("Update JXC_CKCJB Set UpAmount = 0, DownAmount = 0"));
    picker->GroupClick(QStringLiteral("1K"));
    EXPECT_EQ(Codes(picker->grdPage()), (QStringList{"A100"})) << "not reloaded";
}

TEST_P(GoodsPickerTest, StockTabAddsMissingStockRowsOnceAndKeepsExistingOnes)
{
    // The picker opens on the remembered tab, and this test needs the stock tab current when the
    // group is clicked.
    mdlReg::SaveRegSetting(QStringLiteral("popParmsTabPropCurTab"), 0);
    auto picker = OpenPicker();
    picker->GroupClick(QStringLiteral("2K"));
    // Listing the group makes A100 current, and showing its stock adds the missing row for the
    // second warehouse. B200 has no rows yet because it has not been the current goods.
    EXPECT_EQ(StockRows(), "一号库/A100,二号库/A100") << ErrorLogText().toStdString();
    const GridControl& stock = picker->grdProp(0);
    ASSERT_EQ(stock.Rows() - stock.FixedRows(), 2);
    EXPECT_EQ(stock.TextMatrix(1, stock.ColIndex(QStringLiteral("CKName"))), "一号库");
    EXPECT_EQ(stock.TextMatrix(1, stock.ColIndex(QStringLiteral("Amount"))), "5");
    EXPECT_EQ(stock.TextMatrix(1, stock.ColIndex(QStringLiteral("UpAmount"))), "10");
    EXPECT_EQ(stock.TextMatrix(2, stock.ColIndex(QStringLiteral("DownAmount"))), "0");

    // Entering B200 adds its two rows; going back to A100 must add nothing.
    picker->GoodsRowChanged(1, 2);
    picker->GoodsRowChanged(2, 1);
    EXPECT_EQ(StockRows(), "一号库/A100,二号库/A100,一号库/B200,二号库/B200");
    // The table itself refuses a duplicate, so code that fills in stock rows may insert just the
    // missing ones.
    EXPECT_FALSE(Ado().ExecSql(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode) Values ('一号库', 'A100')")))
        << "a second stock row of the same warehouse and goods is refused";
}

TEST_P(GoodsPickerTest, PriceTabFollowsTheHighlightedGoods)
{
    auto picker = OpenPicker();
    picker->SwitchTab(1);
    picker->GroupClick(QStringLiteral("2K"));
    const GridControl& prices = picker->grdProp(1);
    ASSERT_EQ(prices.Rows() - prices.FixedRows(), 1);
    EXPECT_EQ(prices.TextMatrix(1, prices.ColIndex(QStringLiteral("Unit"))), "箱");
    // B200 has no price, so the tab must drop the row of A100 and keep nothing but its header.
    picker->GoodsRowChanged(1, 2);
    EXPECT_EQ(prices.Rows(), prices.FixedRows());
}

TEST_P(GoodsPickerTest, SettingsAreRememberedAndAClosedBandKeepsItsHeight)
{
    mdlReg::SaveRegSetting(QStringLiteral("popParmsGridHeight"), 2100);
    mdlReg::SaveRegSetting(QStringLiteral("popParmsShowCK"), 1);
    {
        auto picker = OpenPicker();
        EXPECT_TRUE(picker->chkShowCK().isChecked());
        EXPECT_TRUE(picker->chkShowProp().isChecked());
        EXPECT_EQ(picker->BandHeight(), 2100);
        // The band is closed before Unload, and the height read back must still be 2100. Saving
        // the height of the closed band would lose the user's setting.
        picker->ShowPropClick(false);
        picker->ShowCKClick(false);
        picker->SwitchTab(1);
        picker->Unload();
    }
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("popParmsGridHeight"), 0).toInt(), 2100);
    // The default 9 is a value neither switch can have, so a setting that was never written fails
    // the check and does not pass as 0.
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("popParmsShowProp"), 9).toInt(), 0);
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("popParmsShowCK"), 9).toInt(), 0);
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("popParmsTabPropCurTab"), 9).toInt(), 1);
    auto again = OpenPicker();
    EXPECT_EQ(again->CurrentTab(), 1);
    EXPECT_FALSE(again->chkShowProp().isChecked());
}

TEST_P(GoodsPickerTest, ShowPopEditorHandsBackThePickedCode)
{
    QWidget mainWindow;
    mainWindow.setObjectName(QStringLiteral("frmMain"));
    GridControl lines;
    BuildGrid(lines, {"CLCode", "Name"}, {{"", ""}});
    QWidget* owner = nullptr;
    PlayDialogs([&owner](QDialog& dialog, int showing) {
        owner = dialog.parentWidget();
        auto& picker = dynamic_cast<popParms&>(dialog);
        if (showing == 0) {
            // Group 3 holds C300 alone, and the click makes it current, so ok can hand it back
            // without a row being chosen.
            picker.GroupClick(QStringLiteral("3K"));
            picker.ToolbarClick(QStringLiteral("ok"));
        } else {
            picker.CmdExitClick();
        }
    });
    QString result = QStringLiteral("旧");
    EXPECT_TRUE(mdlGridEx::ShowPopEditor(lines, QStringLiteral("CLCode"), QStringLiteral("请选择商品"), result, 2));
    EXPECT_EQ(result, "C300");
    EXPECT_EQ(owner, &mainWindow) << "shown over the main window";
    EXPECT_EQ(lines.Col(), 1);
    EXPECT_FALSE(mdlGridEx::ShowPopEditor(lines, QStringLiteral("CLCode"), QStringLiteral("请选择商品"), result, 2));
    // A cancel leaves result as it was, here the C300 from the first call. ShowPopCodeList
    // differs: it writes its restore text.
    EXPECT_EQ(result, "C300");
}

} // namespace goodspickertests
