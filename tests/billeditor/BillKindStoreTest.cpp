// Each bill kind stores its lines by its own rule when the user saves it in
// the editor opened from the 单据 menu: a transfer twice, a stock-taking
// sheet entering its warehouse, an assembly with its product row, a price
// bill with its goods' sale prices, cash bills settled, a requirement
// summary marked distributed; on the stand-alone and the network account set.
#include "BillEditorDriving.h"
#include "core/Numbers.h"

#include "platform/ui/MsgBoxStyle.h"
#include "startup/AccountSetParameters.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QComboBox>

#include <algorithm>
#include <QLineEdit>
#include <gtest/gtest.h>

using billtest::Header;
using billtest::LineRows;
using billtest::Number;
using billtest::Press;
using billtest::Text;
using billtest::Type;

namespace {

// The tests share one pattern: open a new bill by its menu command, type header and lines, save,
// then compare the stored rows and the stock with values read beforehand. The bill editor stays
// open after saving, so the same bill can be changed and stored again with Edit.
class BillKindStoreTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override
    {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        // Kept before the global is overwritten, so that TearDown can put it back for tests that
        // run later.
        savedAllowZero = startup::gAllowZeroKC;
        // Stock may go below zero: the kinds' rules are tested, not the stock warning.
        startup::gAllowZeroKC = 1;
        // A network account set is the template as it stands: it gets the
        // goods library's goods the way a new stand-alone set does.
        const char* goods[][4] = {{"1", "010001", "A4复印纸", "包"},
                                  {"2", "010002", "中性笔", "支"},
                                  {"3", "020001", "激光打印机硒鼓", "个"},
                                  {"5", "090001", "办公文具套装", "套"}};
        for (const auto& g : goods) {
            // Looked up by code first: goods already there keep their own ID and prices, and no
            // code is entered twice.
            if (Number("Select Count(*) From Pub_CJB Where Code = ?", {g[1]}) == 0) {
                EXPECT_TRUE(core::gDbAdo->ExecSqlParams(
                    "Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, CostPrice) Values (?, ?, ?, ?, 2, 1)",
                    {QString::fromLatin1(g[0]).toInt(), QString::fromUtf8(g[1]), QString::fromUtf8(g[2]),
                     QString::fromUtf8(g[3])}));
            }
        }
    }
    void TearDown() override { startup::gAllowZeroKC = savedAllowZero; }

    // Gives the editor window or null. It cannot use ASSERT because it returns a value, so each
    // test checks the pointer before going on.
    dlgOrder* OpenNew(long command)
    {
        EXPECT_TRUE(session->Pick(command)) << "the menu carries " << command;
        return testsupport::MainWindowSession::OpenWindowOf<dlgOrder>("dlgOrder");
    }
    // Goods and quantities typed into the line grid from its first row.
    static void Lines(dlgOrder& bill, const std::vector<std::pair<const char*, const char*>>& lines)
    {
        // Filling always begins at the first row below the headings: three lines go to first,
        // first + 1 and first + 2. A second call on the same bill would type over the earlier
        // lines.
        int row = bill.grdPage().FixedRows();
        for (const auto& [code, amount] : lines) {
            // The code goes in before the quantity, so the row already names its goods when the
            // quantity arrives.
            Type(bill, row, "CLCode", QString::fromUtf8(code));
            Type(bill, row, "Amount", QString::fromUtf8(amount));
            ++row;
        }
    }
    // Queues the OK before pressing, as the box appears during the press, and returns the newest
    // message. Use "Save" for a new bill and "Edit" for one already stored; the two report success
    // in different words. If a press showed no box, the message before it would come back.
    QString Save(dlgOrder& bill, const char* button = "Save")
    {
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        Press(bill, button);
        return LastMessage();
    }
    QString LastMessage() { return session->Ui().Messages().isEmpty() ? QString() : session->Ui().Messages().back(); }
    // The stock figure of one goods in one warehouse. Where the result may be below zero to begin
    // with, callers raise it to 0 before they calculate with it.
    static double Stock(const char* ck, const char* code)
    {
        return Number("Select Amount From JXC_CKCJB Where CKName = ? And CLCode = ?",
                      {QString::fromUtf8(ck), QString::fromUtf8(code)});
    }
    // Counts the stored lines of one bill. Only the bill code is bound; the condition is pasted
    // into the SQL, so it must be fixed text from the tests. A condition containing Or needs its
    // own brackets, because And binds tighter and rows of other bills would be counted too. The
    // default "1 = 1" keeps the statement valid.
    static double Rows(const QString& code, const char* condition = "1 = 1")
    {
        return Number(QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode = ? And ") + QString::fromUtf8(condition),
                      {code});
    }

    long savedAllowZero = 0;
};

QV_ON_BOTH_ENGINES(Engines, BillKindStoreTest);

TEST_P(BillKindStoreTest, ATransferStoresEachLineLeavingOneWarehouseAndEnteringTheOther)
{
    if (!Started())
        return;
    // The account set may already hold stock, so the checks work with differences from these
    // figures.
    const double mainBefore = Stock("总仓", "010002");
    const double storeBefore = Stock("门市仓", "010002");
    dlgOrder* bill = OpenNew(28057);
    ASSERT_NE(bill, nullptr);
    Header(*bill, "OutCK", "总仓");
    Header(*bill, "InCK", "门市仓");
    Lines(*bill, {{"010001", "2"}, {"010002", "3"}, {"020001", "1"}});
    ASSERT_EQ(Save(*bill), "已经成功保存到数据库中!");
    const QString code = bill->CurrentOrder()->Code;
    // Three typed lines, each stored once leaving and once entering: 3 x 2 = 6.
    EXPECT_EQ(Rows(code), 6);
    EXPECT_EQ(Rows(code, "IOType = -1 And CKName = '总仓'"), 3);
    EXPECT_EQ(Rows(code, "IOType = 1 And CKName = '门市仓'"), 3);
    // Two copies sharing an ID would bring the distinct count below 6.
    EXPECT_EQ(Number("Select Count(Distinct ID) From JXC_IOCKCJB Where BillCode = ?", {code}), 6)
        << "the entering copies are numbered anew";
    EXPECT_EQ(Stock("门市仓", "010002"), storeBefore + 3);
    EXPECT_EQ(Stock("总仓", "010002"), mainBefore - 3);
    EXPECT_EQ(LineRows(*bill), 3) << "the bill shows its leaving copies only";

    // Stored again with a changed quantity: still each line twice, the stock follows.
    Type(*bill, bill->grdPage().FixedRows() + 1, "Amount", "5");
    ASSERT_EQ(Save(*bill, "Edit"), "保存或修改单据成功！");
    EXPECT_EQ(Rows(code), 6);
    // Before + 5 and not before + 8: the 3 stored first must be taken out when the bill is stored
    // again. The leaving warehouse mirrors this with - 5.
    EXPECT_EQ(Stock("门市仓", "010002"), storeBefore + 5);
    EXPECT_EQ(Stock("总仓", "010002"), mainBefore - 5);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

TEST_P(BillKindStoreTest, AStockTakingSheetEntersItsWarehouse)
{
    if (!Started())
        return;
    const double before = Stock("门市仓", "010001");
    dlgOrder* bill = OpenNew(1382);
    ASSERT_NE(bill, nullptr);
    Header(*bill, "InCK", "门市仓");
    Lines(*bill, {{"010001", "4"}});
    ASSERT_EQ(Save(*bill), "已经成功保存到数据库中!");
    const QString code = bill->CurrentOrder()->Code;
    // The direction is read from the bill and, just below, from its stored line; both must say
    // entering.
    EXPECT_EQ(bill->CurrentOrder()->InOutType, 1);
    EXPECT_EQ(Rows(code, "IOType = 1 And CKName = '门市仓' And CLCode = '010001'"), 1);
    // The counted quantity is added to what was there; it does not replace it. With 7 in stock, a
    // sheet of 4 gives 11.
    EXPECT_EQ(Stock("门市仓", "010001"), before + 4);
}

TEST_P(BillKindStoreTest, AnAssemblyStoresItsProductRowBesideItsComponents)
{
    if (!Started())
        return;
    struct Case {
        const char* kind;
        int productIO;
        int componentIO;
    };
    // The two kinds mirror each other: assembling brings the product in (1) and takes components
    // out (-1), taking apart does the reverse. The checks below multiply by these signs, so one
    // body serves both.
    for (const Case c : {Case{"组装单", 1, -1}, Case{"拆卸单", -1, 1}}) {
        SCOPED_TRACE(c.kind);
        dlgOrder* bill = OpenNew(28058);
        ASSERT_NE(bill, nullptr);
        Header(*bill, "InCK", "总仓");
        // Picked from the drop-down list.
        QComboBox* kind = bill->CtrlItems()->GetItem("ZZCXType")->cmbBox;
        ASSERT_NE(kind, nullptr);
        // findText gives -1 for a text the list does not have, and the combo box then has nothing
        // selected; the assertion after it catches that.
        kind->setCurrentIndex(kind->findText(QString::fromUtf8(c.kind)));
        ASSERT_GE(kind->currentIndex(), 0);
        // The product is typed into the header and only its components into the grid, yet both end
        // up as rows of the same table.
        Header(*bill, "CLCode", "090001");
        Header(*bill, "Amount", "2");
        Header(*bill, "Price", "50");
        // Read anew in each pass and before saving, so that every kind is measured against its own
        // starting stock.
        const double paperBefore = Stock("总仓", "010001");
        // Raised to 0 so that a figure below zero counts as no stock; otherwise the sum expected
        // after saving would start too low.
        const double setsBefore = std::max(0.0, Stock("总仓", "090001"));
        Lines(*bill, {{"010001", "4"}, {"010002", "6"}});
        ASSERT_EQ(Save(*bill), "已经成功保存到数据库中!");
        const QString code = bill->CurrentOrder()->Code;
        // For 组装单 the paper falls by 4 and the sets rise by 2; for 拆卸单 the paper rises by 4 and
        // the sets fall by 2.
        EXPECT_EQ(Stock("总仓", "010001"), paperBefore + 4 * c.componentIO) << "components in the bill's warehouse";
        EXPECT_EQ(Stock("总仓", "090001"), setsBefore + 2 * c.productIO) << "the product in the bill's warehouse";
        // A row stored without its warehouse would be counted into a stock entry that has no
        // warehouse name.
        EXPECT_EQ(Number("Select Count(*) From JXC_CKCJB Where CKName = '' Or CKName Is Null"), 0);
        // IsZZCX = 1 marks the product row and tells it from the components; there must be exactly
        // one, in the header's warehouse.
        EXPECT_EQ(Rows(code, "IsZZCX = 1 And CLCode = '090001' And CKName = '总仓'"), 1);
        EXPECT_EQ(Number("Select IOType From JXC_IOCKCJB Where BillCode = ? And IsZZCX = 1", {code}), c.productIO);
        EXPECT_EQ(Number("Select Amount From JXC_IOCKCJB Where BillCode = ? And IsZZCX = 1", {code}), 2);
        // The product's price is the one the header shows (the components'
        // cost shares it out), stored as it is shown.
        const double shownPrice = bill->CtrlItems()->GetItem("Price")->Text().toDouble();
        EXPECT_GT(shownPrice, 0);
        EXPECT_DOUBLE_EQ(Number("Select CJPrice From JXC_IOCKCJB Where BillCode = ? And IsZZCX = 1", {code}),
                         shownPrice);
        // Components may carry 0 or Null in the mark. The brackets keep both alternatives tied to
        // this bill.
        EXPECT_EQ(Rows(code, "(IsZZCX Is Null Or IsZZCX = 0) And CKName = '总仓'"), 2);
        EXPECT_EQ(Number("Select Max(IOType) From JXC_IOCKCJB Where BillCode = ? And IsZZCX = 0", {code}),
                  c.componentIO);
        // Shown again: the product in the header, the components in the grid.
        EXPECT_EQ(LineRows(*bill), 2);
        EXPECT_EQ(bill->CtrlItems()->GetItem("CLCode")->Text(), "090001");
        EXPECT_DOUBLE_EQ(bill->CtrlItems()->GetItem("Price")->Text().toDouble(), shownPrice) << "read back as stored";
        // Has to stop the test when null, as the next line reads through the pointer.
        ASSERT_NE(bill->ProductLine(), nullptr);
        EXPECT_EQ(bill->ProductLine()->Code, "090001");

        // Stored again: one product row, at the price shown, never the
        // stored price grown by the tax.
        Type(*bill, bill->grdPage().FixedRows(), "Amount", "5");
        ASSERT_EQ(Save(*bill, "Edit"), "保存或修改单据成功！");
        EXPECT_EQ(Rows(code, "IsZZCX = 1"), 1);
        // Compared with the header as it stands now and not with shownPrice, since the changed
        // quantity of a component may alter the product's price.
        EXPECT_DOUBLE_EQ(Number("Select CJPrice From JXC_IOCKCJB Where BillCode = ? And IsZZCX = 1", {code}),
                         bill->CtrlItems()->GetItem("Price")->Text().toDouble());
        // Two components and one product; storing again replaces the rows and does not add to
        // them.
        EXPECT_EQ(Rows(code), 3);

        // Deleted: the stock is as it was before the bill. The editor then
        // steps on and finds no further stored assembly.
        session->Ui().AnswerMsgBox(platform::ui::vbYes).AnswerMsgBox(platform::ui::vbOK);
        Press(*bill, "Delete");
        EXPECT_EQ(Rows(code), 0);
        // With the stock back where it was, the second kind starts from the same figures as the
        // first.
        EXPECT_EQ(Stock("总仓", "010001"), paperBefore);
        // Both sides are raised to 0, so a missing stock entry and an emptied one count as equal.
        EXPECT_EQ(std::max(0.0, Stock("总仓", "090001")), setsBefore);
    }
    // A product that is no goods stores nothing.
    {
        dlgOrder* unknown = OpenNew(28058);
        ASSERT_NE(unknown, nullptr);
        Header(*unknown, "InCK", "总仓");
        Header(*unknown, "CLCode", "999999");
        Lines(*unknown, {{"010001", "1"}});
        // The refusal names the code typed into the header, which shows that the product was
        // turned down and not the valid component line.
        EXPECT_EQ(Save(*unknown), "商品[999999]不存在！");
        EXPECT_EQ(Rows(unknown->CurrentOrder()->Code), 0);
        // The header table is checked as well as the lines: a refused bill must not leave a header
        // without rows.
        EXPECT_EQ(Number("Select Count(*) From JXC_IOCK Where Code = ?", {unknown->CurrentOrder()->Code}), 0);
        session->Ui().AnswerMsgBox(platform::ui::vbNo); // the next command closes it unsaved
    }
    // A price typed that is no number does not reach the store: the product
    // takes the price the header shows.
    dlgOrder* bill = OpenNew(28058);
    ASSERT_NE(bill, nullptr);
    Header(*bill, "InCK", "总仓");
    Header(*bill, "CLCode", "090001");
    Header(*bill, "Amount", "1");
    // Not a number on purpose. The saving still has to succeed, unlike with the unknown product
    // above.
    Header(*bill, "Price", "abc");
    Lines(*bill, {{"010001", "1"}});
    ASSERT_EQ(Save(*bill), "已经成功保存到数据库中!");
    // The expected value is taken from the text in the header by LeadingNumber, so the test does
    // not fix a price of its own.
    EXPECT_DOUBLE_EQ(
        Number("Select CJPrice From JXC_IOCKCJB Where BillCode = ? And IsZZCX = 1", {bill->CurrentOrder()->Code}),
        core::LeadingNumber(bill->CtrlItems()->GetItem("Price")->Text()));
    EXPECT_EQ(session->Ui().ScriptProblems(), "") << session->Ui().ScriptProblems().toStdString();
}

TEST_P(BillKindStoreTest, APriceBillMakesEachNewPriceItsGoodsSalePrice)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNew(28054);
    ASSERT_NE(bill, nullptr);
    Header(*bill, "InCK", "总仓");
    const int first = bill->grdPage().FixedRows();
    Type(*bill, first, "CLCode", "010002");
    Type(*bill, first, "PriceNew", "3");
    // The same goods a second time with another price. Both lines are kept, but the goods can have
    // only one sale price, so the order of the lines decides: first 3, then 3.5.
    Type(*bill, first + 1, "CLCode", "010002");
    Type(*bill, first + 1, "PriceNew", "3.5");
    Type(*bill, first + 2, "CLCode", "010001");
    Type(*bill, first + 2, "PriceNew", "18");
    ASSERT_EQ(Save(*bill), "已经成功保存到数据库中!");
    const QString code = bill->CurrentOrder()->Code;
    EXPECT_EQ(Rows(code, "CKName = '总仓'"), 3);
    // OrderNo counts from 1, so 2 is the second typed line; it keeps its own new price.
    EXPECT_EQ(Number("Select PriceNew From JXC_IOCKCJB Where BillCode = ? And OrderNo = 2", {code}), 3.5);
    EXPECT_EQ(Number("Select SalePrice From Pub_CJB Where Code = '010002'"), 3.5) << "the later line's price";
    EXPECT_EQ(Number("Select SalePrice From Pub_CJB Where Code = '010001'"), 18);

    // Shown again, the new prices are there; stored again with one changed, the others stay.
    const int priceCol = bill->grdPage().ColIndex("PriceNew");
    EXPECT_EQ(bill->grdPage().TextMatrix(first + 1, priceCol), "3.5");
    // Only the line of 010001 changes. Storing again goes through the other lines too, and 010002
    // must come out at 3.5 again, not at the 3 of its first line.
    Type(*bill, first + 2, "PriceNew", "20");
    ASSERT_EQ(Save(*bill, "Edit"), "保存或修改单据成功！");
    EXPECT_EQ(Rows(code), 3);
    EXPECT_EQ(Number("Select SalePrice From Pub_CJB Where Code = '010002'"), 3.5);
    EXPECT_EQ(Number("Select SalePrice From Pub_CJB Where Code = '010001'"), 20);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

TEST_P(BillKindStoreTest, CashBillsAreStoredSettledInFull)
{
    if (!Started())
        return;
    struct Case {
        long command;
        const char* party;
        const char* partyName;
        const char* ck;
    };
    // The purchase names a vendor and a warehouse to enter, the sale a customer and a warehouse to
    // leave, so the field names are part of each case. An empty party name means the first
    // customer on file is used.
    for (const Case c : {Case{28036, "Vender", "宏达钢铁贸易公司", "InCK"}, Case{28044, "Customer", "", "OutCK"}}) {
        SCOPED_TRACE(c.command);
        dlgOrder* bill = OpenNew(c.command);
        ASSERT_NE(bill, nullptr);
        if (*c.partyName)
            Header(*bill, c.party, QString::fromUtf8(c.partyName));
        else
            Header(*bill, c.party, Text("Select Name From Pub_Customer Order By ID"));
        Header(*bill, c.ck, "总仓");
        Lines(*bill, {{"010002", "10"}});
        // Typed after the quantity, so the total does not depend on the price the goods library
        // holds.
        Type(*bill, bill->grdPage().FixedRows(), "CJPrice", "2");
        ASSERT_EQ(Save(*bill), "已经成功保存到数据库中!");
        const QString code = bill->CurrentOrder()->Code;
        // 10 pieces at 2 make 20, and the whole sum must already stand as settled although the
        // test typed no payment.
        EXPECT_EQ(Number("Select YSFMoney From JXC_IOCK Where Code = ?", {code}), 20);
        EXPECT_EQ(Rows(code), 1);
    }
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

TEST_P(BillKindStoreTest, ARequirementSummaryIsDistributedOnceEveryLineNamesItsSupplier)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNew(1474);
    ASSERT_NE(bill, nullptr);
    Lines(*bill, {{"010001", "2"}, {"010002", "3"}});
    const int first = bill->grdPage().FixedRows();
    // Only the first line gets a supplier here; the second stays empty so that the bill is first
    // stored undistributed.
    Type(*bill, first, "CusText5", "宏达钢铁贸易公司");
    ASSERT_EQ(Save(*bill), "已经成功保存到数据库中!");
    const QString code = bill->CurrentOrder()->Code;
    // This kind is stored in JXC_OrderCJB with its header in JXC_Order, so Rows, which counts
    // JXC_IOCKCJB, cannot be used.
    EXPECT_EQ(Number("Select Count(*) From JXC_OrderCJB Where BillCode = ?", {code}), 2);
    EXPECT_EQ(Text("Select CusText5 From JXC_OrderCJB Where BillCode = ? And CLCode = '010001'", {code}), "宏达钢铁贸易公司");
    EXPECT_EQ(Text("Select CusText5 From JXC_OrderCJB Where BillCode = ? And CLCode = '010002'", {code}), "");
    EXPECT_EQ(Text("Select DDState From JXC_Order Where Code = ?", {code}), "") << "one line names no supplier";

    // Fills the last gap. The state is worked out again on the second save, so it can change after
    // the bill was first stored.
    Type(*bill, first + 1, "CusText5", "宏达钢铁贸易公司");
    ASSERT_EQ(Save(*bill, "Edit"), "保存或修改单据成功！");
    EXPECT_EQ(Text("Select DDState From JXC_Order Where Code = ?", {code}), "已分");
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

TEST_P(BillKindStoreTest, AStoredBillMovedToAnotherWarehouseLeavesTheOldOneAsItWas)
{
    if (!Started())
        return;
    const double mainBefore = Stock("总仓", "010002");
    // Raised to 0 because the shop may have no usable figure for these goods yet; the later sum of
    // + 5 needs a proper start.
    const double shopBefore = std::max(0.0, Stock("门市仓", "010002"));
    dlgOrder* bill = OpenNew(1381);
    ASSERT_NE(bill, nullptr);
    Header(*bill, "Vender", "宏达钢铁贸易公司");
    Header(*bill, "InCK", "总仓");
    Lines(*bill, {{"010002", "5"}});
    ASSERT_EQ(Save(*bill), "已经成功保存到数据库中!");
    EXPECT_EQ(Stock("总仓", "010002"), mainBefore + 5);

    // Only the warehouse changes; goods and quantity stay, so any difference in stock comes from
    // the move.
    Header(*bill, "InCK", "门市仓");
    ASSERT_EQ(Save(*bill, "Edit"), "保存或修改单据成功！");
    // The bill no longer names this warehouse when it is stored again, so its stock is right only
    // if the place the bill had before is recounted too. Otherwise the 5 would stand in both
    // warehouses.
    EXPECT_EQ(Stock("总仓", "010002"), mainBefore) << "recounted where the bill was";
    EXPECT_EQ(Stock("门市仓", "010002"), shopBefore + 5);
    EXPECT_EQ(Number("Select Count(*) From JXC_CKCJB Where CKName = '' Or CKName Is Null"), 0);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

// A receipt settles through its lines: none, or only lines of nothing,
// cannot be stored; the amount typed into a line is the bill's total.
TEST_P(BillKindStoreTest, AReceiptIsStoredWithTheAmountOfItsSettlementLines)
{
    if (!Started())
        return;
    dlgOrder* bill = OpenNew(28081);
    ASSERT_NE(bill, nullptr);
    const QString customer = Text("Select Name From Pub_Customer Order By ID");
    Header(*bill, "Customer", customer);
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    // Neither amount nor lines are there yet, and the amount is what gets reported, so it is
    // checked before the lines.
    Press(*bill, "Save");
    EXPECT_EQ(LastMessage(), "收款金额不能为零！");
    // An amount in the header gets the bill past the first refusal and on to the second, which is
    // about the missing lines.
    Header(*bill, "TotalPrice", "120");
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Press(*bill, "Save");
    EXPECT_EQ(LastMessage(), "单据没有数据，将无法保存！");

    // The line grid of a receipt has no row to type into until one is added; the assertion below
    // makes sure that exactly one is there.
    Press(*bill, "PropAdd");
    const int first = bill->grdPage().FixedRows();
    ASSERT_EQ(bill->grdPage().Rows(), first + 1);

    Type(*bill, first, "BCSFMoney", "120");
    ASSERT_EQ(Save(*bill), "已经成功保存到数据库中!");
    const QString code = bill->CurrentOrder()->Code;
    // Number, type and customer must all fit the stored header, so a bill saved for another party
    // would not be found.
    EXPECT_EQ(Number("Select TotalPrice From JXC_SFB Where Code = ? And OrderType = 81 And Customer = ?", {code, customer}),
              120);
    // The lines have their own table, and their sum has to agree with the total in the header.
    EXPECT_EQ(Number("Select Sum(BCSFMoney) From JXC_SFDetail Where BillCode = ?", {code}), 120);
    EXPECT_EQ(session->Ui().ScriptProblems(), "");
}

} // namespace
