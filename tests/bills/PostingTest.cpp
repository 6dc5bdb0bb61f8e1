// The posting services on both engines: a purchase order received twice,
// one receipt returned, the return deleted and a receipt voided, with the
// source quantities, returned money, finished flags, stock, moving-average
// cost and vendor totals after each step, and recounts that change nothing.
#include "BillsDbTest.h"
#include "bills/BillText.h"
#include "bills/mdlMtl.h"
#include "bills/posting/BillTraits.h"
#include "bills/posting/GoodsBillCommands.h"
#include "bills/posting/mdlJxc.h"
#include "bills/posting/OrderAuthSteps.h"
#include "core/MainWindowProgress.h"
#include "core/StructureVersions.h"
#include "platform/grid/GridControl.h"
#include "startup/AccountSetParameters.h"

#include <algorithm>

namespace postingtests {

using billstest::BuildGrid;
using platform::grid::GridControl;

namespace {

// One bill line as a test writes it. Without relBill and relType it refers to no source; with them
// it draws on the named bill, for example PO1 of type 1 or R1 of type 31.
struct Line {
    const char* code;
    double amount;
    double price;
    QString relBill = {};
    long relType = 0;
};

// Bill only builds a bill in memory; nothing is stored until a test saves it. The small readers
// below query the database, so the expectations judge what was posted and not what the objects in
// hand say.
class PostingTest : public billstest::BillsDbTest {
protected:
    void SetUp() override
    {
        BillsDbTest::SetUp();
        // The base SetUp may have skipped or failed, and returning from it does not stop this
        // function.
        if (IsSkipped() || HasFatalFailure())
            return;
        core::gDBVer = 18;
        startup::gGoodsPriceCalcType = 1;
        startup::gTHAutoCalcDD = 1;
        Exec("Delete From Pub_CJB");
        // 99 matches no price used by the tests, so a cost of 110 after the first receipt shows
        // that the catalogue value was replaced and not averaged in.
        Exec("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice) Values (1, 'P1', '钢板', '张', 99)");
        Exec("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice) Values (2, 'P2', '螺栓', '个', 1)");
        Exec("Delete From JXC_IOCK");
        Exec("Delete From JXC_IOCKCJB");
        Exec("Delete From JXC_CKCJB");
        // The vendor's totals count this test's bills only.
        Exec("Delete From JXC_SFB");
        Exec("Delete From JXC_SFDetail");
    }

    void TearDown() override
    {
        core::gDBVer = 0;
        startup::gGoodsPriceCalcType = 0;
        startup::gTHAutoCalcDD = 0;
        BillsDbTest::TearDown();
    }

    // A bill of the type with its lines in a grid of its own.
    clsOrderPtr Bill(long type, const QString& code, std::initializer_list<Line> lines, GridControl& grid)
    {
        auto order = std::make_shared<clsOrder>();
        order->SetOrderType(type);
        order->Code = code;
        order->CustomerCode = QStringLiteral("V001");
        order->Vender = QStringLiteral("宏达钢铁贸易公司");
        order->BillDate = QStringLiteral("2026-02-01");
        order->OrderCaption = QStringLiteral("单据");
        // Receipts count as in, purchase returns as out. Orders get 0 and, below, no warehouse
        // either.
        order->InOutType = type == 31 ? 1 : type == 33 ? -1 : 0;
        if (type == 31)
            order->InCK = QStringLiteral("总仓");
        if (type == 33)
            order->OutCK = QStringLiteral("总仓");
        // Two named columns follow the numbering column 0, which is why the texts below go to
        // columns 1 and 2.
        BuildGrid(grid, {QStringLiteral("CLCode"), QStringLiteral("Amount")}, static_cast<int>(lines.size()));
        int row = grid.FixedRows();
        double total = 0;
        for (const Line& l : lines) {
            clsMtlPtr line = clsMtl::New();
            line->Code = QString::fromLatin1(l.code);
            line->name = line->Code;
            // Marks the line as not stored yet; saving gives it an ID.
            line->ID = -1;
            line->SetAmount(l.amount);
            line->SetAgio(1);
            line->SetOriginPrice(l.price);
            line->SetCJPrice(l.price);
            line->CostPrice = l.price;
            line->RelBillCode = l.relBill;
            line->RelOrderType = l.relType;
            grid.SetRowData(row, QVariant::fromValue(line));
            grid.SetTextMatrix(row, 1, line->Code);
            grid.SetTextMatrix(row, 2, bills::NumText(l.amount));
            // The header total is the sum of the lines: for 6 at 110 and 50 at 1.5 it is 660 + 75
            // = 735.
            total += l.amount * l.price;
            ++row;
        }
        order->TotalPrice = total;
        order->TotalSumHK = total;
        return order;
    }

    // The first value of the first column, or an empty text when there is no row. A missing row
    // therefore never passes for "0".
    QString One(const QString& sql) { return Column(sql).value(0); }
    // Reads order PO1 only, and only the first line found when the goods stands on several.
    QString Exec1(const char* goods) { return One(QStringLiteral("Select AmountExec From JXC_OrderCJB Where BillCode = 'PO1' And CLCode = '%1'").arg(QString::fromLatin1(goods))); }
    QString Stock(const char* goods) { return One(QStringLiteral("Select Amount From JXC_CKCJB Where CKName = '总仓' And CLCode = '%1'").arg(QString::fromLatin1(goods))); }
    QString Cost(const char* goods) { return One(QStringLiteral("Select CostPrice From Pub_CJB Where Code = '%1'").arg(QString::fromLatin1(goods))); }
    QString FlagF(const QString& table, const QString& code) { return One(QStringLiteral("Select FlagF From %1 Where Code = '%2'").arg(table, code)); }
    // Both totals as one text, such as 995/995. If more than one vendor row had the code, a comma
    // would appear and break the comparison.
    QString VendorTotals() { return Column("Select TotalJE From Pub_Vender Where Code = 'V001'").join(QLatin1Char(',')) + QLatin1Char('/') + Column("Select TotalWSFMoney From Pub_Vender Where Code = 'V001'").join(QLatin1Char(',')); }

    // Every figure the posting recounts, as one text.
    QString Snapshot()
    {
        // Every column is read in ID order, so equal texts mean equal values row by row, not
        // merely equal sums.
        return Column("Select AmountExec From JXC_OrderCJB Order By ID").join(QLatin1Char(' ')) + " | "
               + Column("Select AmountExec From JXC_IOCKCJB Order By ID").join(QLatin1Char(' ')) + " | "
               + Column("Select FlagF From JXC_Order Order By ID").join(QLatin1Char(' ')) + " | "
               + Column("Select YTMoney From JXC_IOCK Order By ID").join(QLatin1Char(' ')) + " | "
               + Column("Select Amount From JXC_CKCJB Order By ID").join(QLatin1Char(' ')) + " | "
               + Column("Select CostPrice From Pub_CJB Order By ID").join(QLatin1Char(' ')) + " | " + VendorTotals();
    }
};

} // namespace

BILLS_ENGINES(PostingTest);

TEST_P(PostingTest, OrderReceiptsReturnDeleteAndVoidKeepSourcesStockCostAndVendorInStep)
{
    // Each bill keeps its own grid, because R1 and R2 are posted or recounted again later with the
    // same lines.
    GridControl poGrid, r1Grid, r2Grid, t1Grid;
    clsOrderPtr po = Bill(1, "PO1", {{"P1", 10, 100}, {"P2", 50, 1.5}}, poGrid);
    ASSERT_TRUE(mdlJxc::SaveGoodsBill(*po, poGrid)) << ErrorLogText().toStdString();
    // Saving writes the new ID back into the bill, and the later edits and removals depend on it.
    EXPECT_GT(po->ID, 0);

    // Takes 6 of the 10 P1 and all 50 P2. One line is still short, so the order's FlagF stays 0.
    clsOrderPtr r1 = Bill(31, "R1", {{"P1", 6, 110, "PO1", 1}, {"P2", 50, 1.5, "PO1", 1}}, r1Grid);
    ASSERT_TRUE(mdlJxc::SaveGoodsBill(*r1, r1Grid)) << ErrorLogText().toStdString();
    EXPECT_EQ(Exec1("P1"), "6");
    EXPECT_EQ(Exec1("P2"), "50");
    EXPECT_EQ(FlagF("JXC_Order", "PO1"), "0");
    EXPECT_EQ(Stock("P1"), "6");
    EXPECT_EQ(Cost("P1"), "110"); // the first receipt sets the cost, whatever the catalogue said

    // The missing 4 P1 complete the order and FlagF turns to 1. The cost becomes (6 x 110 + 4 x
    // 120) / 10 = 114.
    clsOrderPtr r2 = Bill(31, "R2", {{"P1", 4, 120, "PO1", 1}}, r2Grid);
    ASSERT_TRUE(mdlJxc::SaveGoodsBill(*r2, r2Grid));
    EXPECT_EQ(Exec1("P1"), "10");
    EXPECT_EQ(FlagF("JXC_Order", "PO1"), "1");
    EXPECT_EQ(Cost("P1"), "114");
    // Saving the receipt again does not blend it in a second time.
    ASSERT_TRUE(mdlJxc::SaveGoodsBill(*r2, r2Grid));
    EXPECT_EQ(Cost("P1"), "114");
    EXPECT_EQ(Stock("P1"), "10");

    // The return names receipt R1 as its source, not the order. PO1 still has to follow, through
    // the receipt, which the check on Exec1 below shows.
    clsOrderPtr t1 = Bill(33, "T1", {{"P1", 2, 110, "R1", 31}}, t1Grid);
    ASSERT_TRUE(mdlJxc::SaveGoodsBill(*t1, t1Grid));
    // The money returned against R1 is 2 x 110.
    EXPECT_EQ(One("Select YTMoney From JXC_IOCK Where Code = 'R1'"), "220");
    EXPECT_EQ(One("Select AmountExec From JXC_IOCKCJB Where BillCode = 'R1' And CLCode = 'P1'"), "2");
    EXPECT_EQ(Exec1("P1"), "8"); // received 10, 2 of them returned
    EXPECT_EQ(FlagF("JXC_Order", "PO1"), "0");
    EXPECT_EQ(Stock("P1"), "8");
    EXPECT_EQ(Cost("P1"), "115"); // (10 x 114 - 2 x 110) / 8
    // 735 and 480 received, 220 returned, nothing paid.
    EXPECT_EQ(VendorTotals(), "995/995");

    // Receipt R1 is referred to by the return: it cannot be changed or removed.
    QString refusal;
    // The second argument chooses between deleting, false, and voiding, true. The refusal text has
    // to name the bill that stands in the way.
    EXPECT_FALSE(mdlJxc::RemoveGoodsBill(*r1, false, &refusal));
    EXPECT_TRUE(refusal.contains("T1")) << refusal.toStdString();

    // Every recount over again changes nothing.
    const QString before = Snapshot();
    // The arguments are the source's code, the type of the bills drawing on it, the source's own
    // type and the bill in hand. The calls go from the receipt to the order, then flag, stock,
    // cost and vendor.
    EXPECT_TRUE(mdlJxc::UpdateRelOrderExec("R1", 33, 31, t1.get()));
    EXPECT_TRUE(mdlJxc::UpdateRelOrderExec("PO1", 31, 1, r1.get()));
    EXPECT_TRUE(mdlJxc::UpdateRelOrderFlag("PO1", 1));
    EXPECT_TRUE(mdlJxc::UpdateCKKCByOrder(*r1, r1Grid));
    EXPECT_TRUE(mdlJxc::RecalcCostPrice("P1"));
    EXPECT_TRUE(mdlJxc::UpdateCrmInfoByOrder(*r1));
    EXPECT_EQ(Snapshot(), before);

    // Nothing refers to T1, so it can go. Each figure returns to what it was after R2: executed
    // 10, flag 1, stock 10 and cost 114.
    ASSERT_TRUE(mdlJxc::RemoveGoodsBill(*t1, false)) << ErrorLogText().toStdString();
    EXPECT_EQ(One("Select YTMoney From JXC_IOCK Where Code = 'R1'"), "0");
    EXPECT_EQ(One("Select AmountExec From JXC_IOCKCJB Where BillCode = 'R1' And CLCode = 'P1'"), "0");
    EXPECT_EQ(Exec1("P1"), "10");
    EXPECT_EQ(FlagF("JXC_Order", "PO1"), "1");
    EXPECT_EQ(Stock("P1"), "10");
    EXPECT_EQ(Cost("P1"), "114");
    // The return's lines leave with its header.
    EXPECT_EQ(Column("Select ID From JXC_IOCKCJB Where BillCode = 'T1'"), QStringList());

    // Voiding takes the receipt's effect back just as deleting does, and marks the bill in hand
    // with FlagE -1. Only R1 still counts: stock 6, cost 110 and a vendor total of 735.
    ASSERT_TRUE(mdlJxc::RemoveGoodsBill(*r2, true)) << ErrorLogText().toStdString();
    EXPECT_EQ(r2->FlagE, -1);
    EXPECT_EQ(Exec1("P1"), "6");
    EXPECT_EQ(FlagF("JXC_Order", "PO1"), "0");
    EXPECT_EQ(Stock("P1"), "6");
    EXPECT_EQ(Cost("P1"), "110");
    EXPECT_EQ(VendorTotals(), "735/735");
}

// Removing a bill gives back what its stored state took, not what the bill
// in hand says: a warehouse and vendor changed and not saved make no
// difference, and no grid is consulted.
TEST_P(PostingTest, RemovingABillGivesBackWhatItsStoredStateTook)
{
    for (const bool voidIt : {false, true}) {
        SCOPED_TRACE(voidIt ? "void" : "delete");
        // Both rounds use the codes PO1 and R1, so the bills and stock of the first must be gone
        // before the second starts.
        for (const char* table : {"JXC_Order", "JXC_OrderCJB", "JXC_IOCK", "JXC_IOCKCJB", "JXC_CKCJB"})
            Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
        GridControl poGrid, rGrid;
        clsOrderPtr po = Bill(1, "PO1", {{"P1", 10, 100}, {"P2", 50, 1.5}}, poGrid);
        ASSERT_TRUE(mdlJxc::SaveGoodsBill(*po, poGrid)) << ErrorLogText().toStdString();
        clsOrderPtr r = Bill(31, "R1", {{"P1", 6, 110, "PO1", 1}, {"P2", 50, 1.5, "PO1", 1}}, rGrid);
        ASSERT_TRUE(mdlJxc::SaveGoodsBill(*r, rGrid)) << ErrorLogText().toStdString();
        // These assertions make sure there is something to give back; without them the zeros at
        // the end could mean that nothing was ever posted.
        ASSERT_EQ(Exec1("P2"), "50");
        ASSERT_EQ(Stock("P2"), "50");
        ASSERT_EQ(VendorTotals(), "735/735");

        // Changed in memory only. A removal that used these values would correct the wrong
        // warehouse and vendor and leave the stored figures as they were.
        r->InCK = QStringLiteral("分仓");
        r->CustomerCode = QStringLiteral("V999");
        r->Vender = QStringLiteral("别家公司");
        ASSERT_TRUE(mdlJxc::RemoveGoodsBill(*r, voidIt)) << ErrorLogText().toStdString();
        EXPECT_EQ(Exec1("P1"), "0");
        EXPECT_EQ(Exec1("P2"), "0");
        // "0" and not an empty text: the stock row stays and holds zero.
        EXPECT_EQ(Stock("P1"), "0");
        EXPECT_EQ(Stock("P2"), "0");
        EXPECT_EQ(VendorTotals(), "0/0");
    }
}

// A receipt whose lines take from two orders, interleaved: removing it gives
// back to each of them, however many lines name each.
TEST_P(PostingTest, RemovingAReceiptGivesBackToEveryOrderItsLinesName)
{
    GridControl po1Grid, po2Grid, rGrid;
    clsOrderPtr po1 = Bill(1, "PO1", {{"P1", 10, 100}, {"P2", 50, 1.5}}, po1Grid);
    ASSERT_TRUE(mdlJxc::SaveGoodsBill(*po1, po1Grid)) << ErrorLogText().toStdString();
    clsOrderPtr po2 = Bill(1, "PO2", {{"P1", 8, 100}}, po2Grid);
    ASSERT_TRUE(mdlJxc::SaveGoodsBill(*po2, po2Grid)) << ErrorLogText().toStdString();
    // The sources run PO1, PO2, PO1, so the lines of one order are not all next to each other. The
    // two P1 lines must also be credited to their own orders, 6 and 8.
    clsOrderPtr r = Bill(31, "R1", {{"P1", 6, 100, "PO1", 1}, {"P1", 8, 100, "PO2", 1}, {"P2", 50, 1.5, "PO1", 1}}, rGrid);
    ASSERT_TRUE(mdlJxc::SaveGoodsBill(*r, rGrid)) << ErrorLogText().toStdString();
    // Ordered by bill and line number, the result reads PO1's P1, PO1's P2, then PO2's P1.
    const QString executed =
        QStringLiteral("Select AmountExec From JXC_OrderCJB Where BillCode In ('PO1', 'PO2') Order By BillCode, OrderNo");
    ASSERT_EQ(Column(executed), (QStringList{"6", "50", "8"}));
    // PO2 asked for exactly 8 and got them, so it is finished here and must be open again after
    // the removal.
    ASSERT_EQ(FlagF("JXC_Order", "PO2"), "1");

    ASSERT_TRUE(mdlJxc::RemoveGoodsBill(*r, false)) << ErrorLogText().toStdString();
    EXPECT_EQ(Column(executed), (QStringList{"0", "0", "0"}));
    EXPECT_EQ(FlagF("JXC_Order", "PO1"), "0");
    EXPECT_EQ(FlagF("JXC_Order", "PO2"), "0");
}

TEST_P(PostingTest, SourceLinesOfOneGoodsShareTheExecutedQuantityInLineOrder)
{
    GridControl poGrid, rGrid;
    // Two lines of the same goods, 4 and 6, receive 5 in all: the first is filled to its 4 and the
    // second gets the remaining 1.
    clsOrderPtr po = Bill(1, "PO1", {{"P1", 4, 10}, {"P1", 6, 10}}, poGrid);
    ASSERT_TRUE(mdlJxc::SaveGoodsBill(*po, poGrid));
    clsOrderPtr r = Bill(31, "R1", {{"P1", 5, 10, "PO1", 1}}, rGrid);
    ASSERT_TRUE(mdlJxc::SaveGoodsBill(*r, rGrid));
    EXPECT_EQ(Column("Select AmountExec From JXC_OrderCJB Where BillCode = 'PO1' Order By OrderNo"),
              (QStringList{"4", "1"}));
}

// Lines that keep their IDs come first; the first one without an ID, and
// every one after it, takes a number above all of them, the table's too.
TEST_P(PostingTest, NewLineIdsFollowTheKeptOnesOfTheSameBill) {
    GridControl old, grid;
    // Puts a line of another bill in the table first, so the new numbers have to clear that one as
    // well.
    ASSERT_TRUE(mdlJxc::SaveGoodsBill(*Bill(31, "R0", {{"P1", 1, 10}}, old), old));
    clsOrderPtr r = Bill(31, "R1", {{"P1", 1, 10}, {"P2", 2, 1}, {"P1", 3, 10}, {"P2", 4, 1}}, grid);
    // 500 and 501 are kept. The third line has no ID and takes 502, one above the highest. The
    // fourth comes after it, so its 7 is dropped for 503 although 7 was given.
    const std::vector<long> given{500, 501, -1, 7};
    for (int i = 0; i < 4; ++i)
        mdlMtl::LineOfRow(grid, grid.FixedRows() + i)->ID = given[size_t(i)];
    ASSERT_TRUE(mdlJxc::SaveGoodsBill(*r, grid));
    // The same line objects are read again after the save: the new IDs must be written back into
    // the grid as well as stored in the table.
    std::vector<long> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(mdlMtl::LineOfRow(grid, grid.FixedRows() + i)->ID);
    EXPECT_EQ(ids, (std::vector<long>{500, 501, 502, 503}));
    EXPECT_EQ(Column("Select ID From JXC_IOCKCJB Where BillCode = 'R1' Order By OrderNo"),
              (QStringList{"500", "501", "502", "503"}));
}

// Storing the lines says so in the main window's progress display, which
// climbs with the lines and is off again at the end.
TEST_P(PostingTest, StoringTheLinesShowsItsProgressAndEndsIt) {
    QStringList shown;
    QList<int> values;
    bool on = false;
    // The three callbacks show a text, set the value and switch the display off. They record into
    // the locals above, by reference.
    core::SetProgressDisplay({[&](const QString& text) { shown << text; on = true; },
                              [&](int value) { values << value; }, [&] { on = false; }});
    // Declared after those locals and so destroyed before them: the display lets go of its
    // references first, even when an assertion leaves the test early.
    struct Reset {
        ~Reset() { core::ResetProgressDisplay(); }
    } reset;
    GridControl grid;
    ASSERT_TRUE(mdlJxc::SaveGoodsBill(*Bill(31, "R1", {{"P1", 1, 10}, {"P2", 2, 1}}, grid), grid));
    EXPECT_TRUE(shown.contains("开始保存属性表数据")) << shown.join('|').toStdString();
    // Needed beside the order check, since an empty list also counts as sorted.
    EXPECT_FALSE(values.isEmpty());
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_FALSE(on);
}

TEST_P(PostingTest, HeadersAreKeyedByTheirIdAndUnsavedBillsAreRefused)
{
    GridControl grid;
    clsOrderPtr a = Bill(31, "R1", {{"P1", 1, 10}}, grid);
    ASSERT_TRUE(mdlJxc::SaveGoodsBill(*a, grid));
    // Another bill type in the same table under the same code is not touched.
    Exec("Insert Into JXC_IOCK (OrderType, Code, Remark) Values (36, 'R9', 'other')");

    // It carries the code of a stored receipt but was never given an ID. A command that went by
    // the code would hit R1.
    clsOrder unsaved;
    unsaved.SetOrderType(31);
    unsaved.Code = QStringLiteral("R1");
    EXPECT_FALSE(mdlJxc::DelOrder(unsaved));
    EXPECT_FALSE(mdlJxc::VoidOrder(unsaved));
    EXPECT_FALSE(mdlJxc::EditOrder(unsaved));
    // R1 still has its line, so the refused delete did not remove the lines on its way.
    EXPECT_EQ(Column("Select Count(*) From JXC_IOCKCJB Where BillCode = 'R1'"), QStringList{"1"});

    // An ID that matches no row: finding nothing to delete or void is reported as false, not as
    // success.
    clsOrder gone = *a;
    gone.ID = a->ID + 1000;
    EXPECT_FALSE(mdlJxc::DelOrder(gone));
    EXPECT_FALSE(mdlJxc::VoidOrder(gone));

    a->Remark = QStringLiteral("改过");
    EXPECT_TRUE(mdlJxc::EditOrder(*a));
    EXPECT_EQ(One("Select Remark From JXC_IOCK Where Code = 'R1'"), "改过");
    // R9 shares the table with R1, and its remark must survive the edit.
    EXPECT_EQ(One("Select Remark From JXC_IOCK Where Code = 'R9'"), "other");

    // A number another workstation has just stored is not a failure: the bill
    // is numbered again and the caller learns the number.
    clsOrder clash = *a;
    // With its ID cleared the copy counts as a new bill, but it still carries R1, a code already
    // taken.
    clash.ID = 0;
    EXPECT_TRUE(mdlJxc::AddOrder(clash)) << ErrorLogText().toStdString();
    EXPECT_NE(clash.Code, "R1");
    EXPECT_GT(clash.ID, a->ID);

    // A code of nothing but spaces counts as no code, and the bill is refused instead of being
    // numbered.
    clsOrder blank;
    blank.SetOrderType(31);
    blank.Code = QStringLiteral("   ");
    EXPECT_FALSE(mdlJxc::AddOrder(blank));
}

TEST_P(PostingTest, TheVendorsLastStockInDateFollowsReceiptsAndNeverFailsTheSave)
{
    GridControl g1, g2, g3;
    // Starts without a date, so whatever is read later was written by this test's bills.
    Exec("Update Pub_Vender Set LastRKDate = Null");
    clsOrderPtr receipt = Bill(31, "R1", {{"P1", 1, 10}}, g1);
    receipt->BillDate = QStringLiteral("2019-02-19");
    ASSERT_TRUE(mdlJxc::SaveGoodsBill(*receipt, g1)) << ErrorLogText().toStdString();
    // Comparing only the start leaves room for a time part after the date.
    EXPECT_TRUE(One("Select LastRKDate From Pub_Vender Where Code = 'V001'").startsWith("2019-02-19"));

    clsOrderPtr giveBack = Bill(33, "T1", {{"P1", 1, 10}}, g2);
    // Later than the receipt's date on purpose: had the return counted as a stock-in, the newer
    // date would be seen.
    giveBack->BillDate = QStringLiteral("2020-05-05");
    ASSERT_TRUE(mdlJxc::SaveGoodsBill(*giveBack, g2)) << ErrorLogText().toStdString();
    EXPECT_TRUE(One("Select LastRKDate From Pub_Vender Where Code = 'V001'").startsWith("2019-02-19"))
        << "a purchase return is no stock-in";

    // The date cannot be written: the receipt is stored all the same and
    // the failure is one log line.
    Exec("Alter Table Pub_Vender Drop Column LastRKDate");
    clsOrderPtr later = Bill(31, "R2", {{"P1", 2, 10}}, g3);
    EXPECT_TRUE(mdlJxc::SaveGoodsBill(*later, g3));
    // The line of the receipt is really stored, so the true returned above did not hide a
    // rollback.
    EXPECT_EQ(Column("Select Count(*) From JXC_IOCKCJB Where BillCode = 'R2'"), QStringList{"1"});
    // Exactly one mention: the failure is logged, but not repeated or passed on as a further
    // error.
    EXPECT_EQ(ErrorLogText().count("UpdateVenderCus"), 1) << ErrorLogText().toStdString();
}

TEST_P(PostingTest, AFailingStepRollsTheWholeCommandBack)
{
    GridControl grid;
    // An ordinary receipt that would save without trouble; the only obstacle is the view dropped
    // next.
    clsOrderPtr r = Bill(31, "R1", {{"P1", 3, 10}}, grid);
    Exec("Drop View v_cjkc"); // the stock recount cannot run
    EXPECT_FALSE(mdlJxc::SaveGoodsBill(*r, grid));
    // Header and lines are checked separately, as either could be left behind if the steps did not
    // share one transaction.
    EXPECT_EQ(Column("Select Count(*) From JXC_IOCK Where Code = 'R1'"), QStringList{"0"});
    EXPECT_EQ(Column("Select Count(*) From JXC_IOCKCJB Where BillCode = 'R1'"), QStringList{"0"});
    EXPECT_TRUE(ErrorLogText().contains("mdlJXC"));
}

// A plain TEST without the fixture: these lookups need no database and do not run once per engine.
TEST(BillTraitsTest, TypesMapToTablesLinesWarehousesAndPartners)
{
    using namespace mdlJxc;
    // One bill type with what TraitsOf must say about it. Empty table names stand for a type that
    // has no such table.
    struct Case {
        int type;
        const char* header;
        const char* lines;
        LineKind kind;
        StockWarehouses warehouses;
        PartnerSide partner;
    };
    // The list includes types that have no tables at all, 20 and 60, and neighbours that differ:
    // 4700 is a settlement with lines, 4701 has a header table only and 4704 has goods lines in a
    // table of its own.
    const Case cases[] = {
        {-5, "JXC_Order", "JXC_OrderCJB", LineKind::Goods, StockWarehouses::None, PartnerSide::None},
        {1, "JXC_Order", "JXC_OrderCJB", LineKind::Goods, StockWarehouses::None, PartnerSide::None},
        {20, "", "", LineKind::None, StockWarehouses::None, PartnerSide::None},
        {31, "JXC_IOCK", "JXC_IOCKCJB", LineKind::Goods, StockWarehouses::In, PartnerSide::Vendor},
        {33, "JXC_IOCK", "JXC_IOCKCJB", LineKind::Goods, StockWarehouses::Out, PartnerSide::Vendor},
        {41, "JXC_IOCK", "JXC_IOCKCJB", LineKind::Goods, StockWarehouses::Out, PartnerSide::Customer},
        {42, "JXC_IOCK", "JXC_IOCKCJB", LineKind::Goods, StockWarehouses::In, PartnerSide::Customer},
        {55, "JXC_IOCK", "JXC_IOCKCJB", LineKind::Goods, StockWarehouses::EachNamed, PartnerSide::None},
        {57, "JXC_IOCK", "JXC_IOCKCJB", LineKind::Goods, StockWarehouses::InThenOut, PartnerSide::None},
        {58, "JXC_IOCK", "JXC_IOCKCJB", LineKind::Goods, StockWarehouses::ByAssembly, PartnerSide::None},
        {60, "", "", LineKind::None, StockWarehouses::None, PartnerSide::None},
        {71, "JXC_SFB", "JXC_SFDetail", LineKind::Settlement, StockWarehouses::None, PartnerSide::Vendor},
        {81, "JXC_SFB", "JXC_SFDetail", LineKind::Settlement, StockWarehouses::None, PartnerSide::Customer},
        {101, "JXC_SQD", "JXC_SQDetail", LineKind::Goods, StockWarehouses::None, PartnerSide::None},
        {4700, "JXC_SFB", "JXC_SFDetail", LineKind::Settlement, StockWarehouses::None, PartnerSide::None},
        {4701, "SC_JHD", "", LineKind::None, StockWarehouses::None, PartnerSide::None},
        {4704, "SC_YSD", "SC_YSDetail", LineKind::Goods, StockWarehouses::None, PartnerSide::None},
        {4800, "JXC_SFB", "JXC_SFDetail", LineKind::Settlement, StockWarehouses::None, PartnerSide::None},
        {5101, "CW_Cert", "CW_CertDetail", LineKind::Voucher, StockWarehouses::None, PartnerSide::None},
    };
    // The type is added to each message, because otherwise a failure would not tell which row it
    // came from.
    for (const Case& c : cases) {
        const BillTraits t = TraitsOf(c.type);
        EXPECT_EQ(t.headerTable, QString::fromLatin1(c.header)) << c.type;
        EXPECT_EQ(t.lineTable, QString::fromLatin1(c.lines)) << c.type;
        EXPECT_EQ(t.lineKind, c.kind) << c.type;
        EXPECT_EQ(t.warehouses, c.warehouses) << c.type;
        EXPECT_EQ(t.partner, c.partner) << c.type;
    }
    // The cost step differs even among stock bills: after the stock for 31, before it for 53, and
    // none for a sale, which leaves the moving average alone.
    EXPECT_EQ(TraitsOf(31).cost, CostStep::AfterStock);
    EXPECT_EQ(TraitsOf(53).cost, CostStep::BeforeStock);
    EXPECT_EQ(TraitsOf(41).cost, CostStep::None);
    EXPECT_EQ(TraitsOf(42).rollback, Rollback::GoodsSources);
    EXPECT_EQ(TraitsOf(81).rollback, Rollback::SettledMoney);
    EXPECT_EQ(TraitsOf(2).rollback, Rollback::None);

    // The source's type comes first here and the follow-up's second, the reverse of
    // UpdateRelOrderExec. A pair that is not known, such as an order of type 1 with a follow-up of
    // type 42, gives None.
    EXPECT_EQ(FollowUpKindOf(1, 31), FollowUpKind::StockFromOrder);
    EXPECT_EQ(FollowUpKindOf(2, 6), FollowUpKind::OrderFromOrder);
    EXPECT_EQ(FollowUpKindOf(41, 42), FollowUpKind::Return);
    EXPECT_EQ(FollowUpKindOf(6003, 51), FollowUpKind::MaterialIssue);
    EXPECT_EQ(FollowUpKindOf(6, 1), FollowUpKind::PurchaseFromProduction);
    EXPECT_EQ(FollowUpKindOf(101, 31), FollowUpKind::None);
    EXPECT_EQ(FollowUpKindOf(1, 42), FollowUpKind::None);
}

TEST_P(PostingTest, ApprovalStepsFillTheirColumnsButNeverTheRowNumbers)
{
    Exec("Insert Into OA_AuthStep (DBID, FlowID, ObjID, AuthMan, AuthCont, AuthResult) "
         "Values (9, 3, 77, '张三', '同意', '通过')");
    // Same DBID and ObjID as the row above and only another flow. It would appear as a second step
    // if FlowID were left out of the lookup.
    Exec("Insert Into OA_AuthStep (DBID, FlowID, ObjID, AuthMan) Values (9, 4, 77, '别的流程')");
    clsOrder bill;
    // The bill's ID and FlowID are what match ObjID 77 and FlowID 3 of the stored step; the 9 is
    // passed separately.
    bill.Code = QStringLiteral("QJ1");
    bill.ID = 77;
    bill.FlowID = 3;
    GridControl steps;
    // Starts with two data rows, so the final count of 2, heading included, proves that the old
    // rows were removed.
    BuildGrid(steps, {"BillCode", "AuthMan", "AuthCont"}, 2);
    steps.SetColKey(0, QStringLiteral("AuthResult")); // a key on the numbering column
    mdlJxc::LoadOrderAuth(steps, 9, bill);
    ASSERT_EQ(steps.Rows(), 2) << "the old rows go, one step of this flow comes";
    // The stored step has no bill code in it; this cell is filled from the bill itself.
    EXPECT_EQ(steps.TextMatrix(1, 1), "QJ1");
    EXPECT_EQ(steps.TextMatrix(1, 2), "张三");
    EXPECT_EQ(steps.TextMatrix(1, 3), "同意");
    // The step does have an AuthResult and column 0 has that key, yet the numbering column must
    // stay empty.
    EXPECT_EQ(steps.TextMatrix(1, 0), "");
}

TEST_P(PostingTest, AntiCounterfeitCodesAreReplacedAndLoadedBack)
{
    clsOrder bill;
    bill.Code = QStringLiteral("R1");
    GridControl codes;
    // Row 1 gets goods, code and amount, row 2 stays empty and row 3 has a code only. The bill
    // code column is not filled in at all.
    BuildGrid(codes, {"BillCode", "CLCode", "BarCode", "AntiCode", "Amount"}, 3);
    codes.SetTextMatrix(1, 2, "P1");
    codes.SetTextMatrix(1, 4, "AC-1");
    codes.SetTextMatrix(1, 5, "1");
    codes.SetTextMatrix(3, 4, "AC-3");
    ASSERT_TRUE(mdlJxc::SaveDetail(codes, bill));
    ASSERT_TRUE(mdlJxc::SaveDetail(codes, bill)) << "saved again: replaced, not added";
    EXPECT_EQ(Column("Select Count(*) From JXC_IOCKCJBAnti Where BillCode = 'R1'"), QStringList{"3"}) << "empty rows too";

    // Sized larger than the result on purpose: loading has to shrink the grid from five data rows
    // to three, which with the heading makes 4.
    GridControl loaded;
    BuildGrid(loaded, {"BillCode", "CLCode", "BarCode", "AntiCode", "Amount"}, 5);
    ASSERT_TRUE(mdlJxc::LoadDetail(loaded, bill));
    ASSERT_EQ(loaded.Rows(), 4);
    // The code was never typed into the saved grid, so it must have come from the bill.
    EXPECT_EQ(loaded.TextMatrix(1, 1), "R1");
    EXPECT_EQ(loaded.TextMatrix(1, 4), "AC-1");
    // The empty second row was stored as well, so AC-3 comes back in row 3, where it was entered.
    EXPECT_EQ(loaded.TextMatrix(3, 4), "AC-3");

    bill.Code = QStringLiteral("R2");
    // A bill without codes is a successful load that leaves only the fixed rows, so nothing of R1
    // remains in the grid.
    ASSERT_TRUE(mdlJxc::LoadDetail(loaded, bill));
    EXPECT_EQ(loaded.Rows(), loaded.FixedRows());

    // Each ends the progress display its caller showed, a failure too.
    int offs = 0;
    // Only the switching off is counted. Two calls that succeed and, once the table is renamed,
    // two that fail must give 4.
    core::SetProgressDisplay({[](const QString&) {}, [](int) {}, [&] { ++offs; }});
    EXPECT_TRUE(mdlJxc::SaveDetail(codes, bill));
    EXPECT_TRUE(mdlJxc::LoadDetail(loaded, bill));
    Exec("Alter Table JXC_IOCKCJBAnti Rename To JXC_AntiGone");
    EXPECT_FALSE(mdlJxc::SaveDetail(codes, bill));
    EXPECT_FALSE(mdlJxc::LoadDetail(loaded, bill));
    // The callback holds a reference to offs, so it is taken out before the test ends.
    core::ResetProgressDisplay();
    EXPECT_EQ(offs, 4);
}

} // namespace postingtests
