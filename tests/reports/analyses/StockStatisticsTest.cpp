/*
 * Checks the stock statistics of AnlyCKCJB and the stock-take lines of AnlyPDCKCJB. SetUp books
 * one pen through purchase, sale, both returns and a transfer, and the tests change the options or
 * add bills and work out the new sums from there. Run lays out the grid and starts the February
 * analysis; the results are then read from rs, which has more fields than the grid has columns,
 * and from the grid. In each row the closing is the opening plus receipts less issues.
 */
#include "AnalysisFixture.h"

#include "reports/analyses/StockAnalyses.h"

namespace analysestests {

using analysestest::AnalysisTest;
using analysestest::Rows;
using mdlRpt::StockForm;
using mdlRpt::StockStatisticsOptions;

// The fields that make up a group. The second list adds colour and size, and is passed together
// with the colorSize option or to the stock take.
const QString kFields = QStringLiteral("CLCode,Unit,CLName,XHType ");
const QString kColourFields = QStringLiteral("CLCode,Unit,CLName,XHType,Color,SizeEx ");

// One goods item without model or colour through every kind of movement of
// February 2026, and a second one in boxes for the base units.
class StockStatisticsTest : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        // The base SetUp can skip or fail and still return here, so the booking below has to be
        // held back.
        if (IsSkipped() || HasFatalFailure())
            return;
        const Goods pen{QStringLiteral("G1"), QStringLiteral("笔"), QStringLiteral("个"), platform::Null(),
                        platform::Null()};
        Bill("P0", 31, "2026-01-10");
        Line("P0", "总仓", pen, 1, 10, 2, 1); // opening 10
        Bill("P1", 31, "2026-02-01");
        Line("P1", "总仓", pen, 1, 5, 2, 1); // on the start day: a receipt
        Bill("R33", 33, "2026-02-10");
        Line("R33", "总仓", pen, -1, 2, 2, 1); // purchase return: lowers the receipts
        Bill("R42", 42, "2026-02-15");
        Line("R42", "总仓", pen, 1, 1, 2, 1); // sales return: lowers the issues
        Bill("T57", 57, "2026-02-20");
        Line("T57", "总仓", pen, -1, 6, 2, 1); // transfer: counts per warehouse only
        Line("T57", "分仓", pen, 1, 6, 2, 1);
        Bill("S1", 41, "2026-02-28");
        Line("S1", "总仓", pen, -1, 4, 2, 1); // on the end day: an issue
        Bill("S2", 41, "2026-03-01");
        Line("S2", "总仓", pen, -1, 100, 2, 1); // after the period
    }
    // Starts with an empty condition each time, so nothing carries over between two runs in one
    // test. The end is a bare date, and S1 on that very day still has to count.
    void Run(const StockStatisticsOptions& o, const QString& fields = kFields) {
        LayOut({"CKName", "CLCode", "Unit", "CLName", "XHType", "QCAmount", "BQAmountIn", "BQAmountOut", "QMAmount",
                "SumQMAmount", "GroupName"});
        QString condition;
        mdlRpt::AnlyCKCJB(o, rs, grid, QStringLiteral("2026-02-01 00:00:00"), QStringLiteral("2026-02-28"), condition,
                          fields);
    }
};

TEST_P(StockStatisticsTest, AllWarehousesLeaveTransfersOutAndCountReturnsOnTheirSide) {
    Run({});
    // Receipts are 5 - 2 = 3 and issues 4 - 1 = 3, so the stock closes at 10, worth 20 at a price
    // of 2. The 6 moved between warehouses appear on neither side.
    EXPECT_EQ(Rows(rs, {"CLCode", "XHType", "QCAmount", "QCSumPrice", "BQAmountIn", "BQAmountOut", "BQAmount",
                        "QMAmount", "QMSumPrice", "QMCusVal1"}),
              QStringList{"G1 - 10 20 3 3 0 10 20 10"})
        << "a group without a model stays one row: its opening, receipts and issues meet";
    // There is no total row unless showTotal is set.
    EXPECT_EQ(DataRows(), 1);
    EXPECT_EQ(Cell(0, "QMAmount").toDouble(), 10);
    EXPECT_EQ(ErrorLog(), "");
}

TEST_P(StockStatisticsTest, PerWarehouseCountsTheTransferOnBothSides) {
    StockStatisticsOptions o;
    o.perWarehouse = true;
    Run(o);
    // 总仓 receives 5 - 2 = 3 and issues 4 - 1 + 6 = 9, closing at 10 + 3 - 9 = 4. With the 6 in 分仓
    // that makes the same 10 as over both warehouses.
    EXPECT_EQ(Rows(rs, {"CKName", "QCAmount", "BQAmountIn", "BQAmountOut", "QMAmount"}),
              (QStringList{"分仓 0 6 0 6", "总仓 10 3 9 4"}));
}

// In SQL a NULL does not equal a NULL. If the colours were compared plainly, the pen's opening,
// receipts and issues would not meet in one row.
TEST_P(StockStatisticsTest, AMissingColourMatchesAMissingColour) {
    StockStatisticsOptions o;
    o.colorSize = true;
    o.showTotal = true;
    Run(o, kColourFields);
    EXPECT_EQ(Rows(rs, {"CLCode", "Color", "QCAmount", "BQAmountIn", "BQAmountOut", "QMAmount"}),
              QStringList{"G1 - 10 3 3 10"});
    EXPECT_EQ(DataRows(), 2) << "the row and the total row";
}

TEST_P(StockStatisticsTest, AnEmptyModelAndAMissingModelStayApart) {
    Bill("P2", 31, "2026-02-05");
    Line("P2", "总仓", {QStringLiteral("G1"), QStringLiteral("笔"), QStringLiteral("个"), QStringLiteral(""), platform::Null()},
         1, 7, 2, 1);
    Run({});
    QStringList rows = Rows(rs, {"CLCode", "XHType", "QCAmount", "BQAmountIn", "BQAmountOut", "QMAmount"});
    rows.sort();
    // Rows prints a missing value as "-" and an empty text as nothing, hence the two blanks after
    // the first G1.
    EXPECT_EQ(rows, (QStringList{"G1  0 7 0 7", "G1 - 10 3 3 10"}));
}

TEST_P(StockStatisticsTest, BaseUnitsMergeTheUnitsOfOneGoodsItem) {
    // Tells the run that one 箱 holds ten 个; without this entry the box would have no known tie to
    // the pieces.
    core::gDicUnit.insert(core::UnitKey("箱"), core::clsUnit{0, QStringLiteral("个"), 10, QStringLiteral("箱"), false});
    Bill("P2", 31, "2026-02-05");
    Line("P2", "总仓", {QStringLiteral("G1"), QStringLiteral("笔"), QStringLiteral("箱"), platform::Null(), platform::Null()},
         1, 1, 20);
    StockStatisticsOptions o;
    o.baseUnits = true;
    Run(o);
    // Receipts are 3 + 1 x 10 = 13 pieces, and the closing is 10 + 13 - 3 = 20. Their value is 5 x
    // 2 - 2 x 2 + 20 = 26, as the box keeps its price of 20.
    EXPECT_EQ(Rows(rs, {"CLCode", "Unit", "SumQCAmount", "SumBQAmountIn", "SumBQAmountOut", "SumQMAmount",
                        "SumBQSumPriceIn"}),
              QStringList{"G1 个 10 13 3 20 26"})
        << "one box is ten pieces; values stay as they were";
}

TEST_P(StockStatisticsTest, GoodsGroupFormsReadTheGoodsMaster) {
    // Clears the goods master and its groups, so the names and prices read below can come only
    // from the two rows inserted next.
    Exec("Delete From Pub_CJB");
    Exec("Delete From Pub_CJGroup");
    Exec("Insert Into Pub_CJGroup (ID,Code,Name) Values (90,'90','文具')");
    // The cost of 2.5 differs from the price of 2 in the movements, which shows that CostPrice is
    // read from the master.
    Exec("Insert Into Pub_CJB (Code,Name,Unit,GroupID,CostPrice,SalePrice) Values ('G1','笔','个',90,2.5,4)");
    StockStatisticsOptions o;
    o.form = StockForm::WithGoodsGroup;
    Run(o);
    EXPECT_EQ(Rows(rs, {"CLCode", "GroupName", "CostPrice", "SalePrice", "QMAmount"}), QStringList{"G1 文具 2.5 4 10"});
    o.form = StockForm::GroupTotals;
    Run(o);
    EXPECT_EQ(Rows(rs, {"GroupName", "SumQCAmount", "SumBQAmountIn", "SumQMAmount"}), QStringList{"文具 10 3 10"});
    EXPECT_EQ(Cell(0, "GroupName"), "文具");
}

TEST_P(StockStatisticsTest, HidingZeroClosingStockAndEmptySelections) {
    StockStatisticsOptions o;
    o.perWarehouse = true;
    // Issues become 8 - 1 + 6 = 13 against 10 + 3, which gives exactly zero. The 9 further down
    // gives -1.
    Exec("Update JXC_IOCKCJB Set Amount=8 Where BillCode='S1'"); // 总仓 closes at 0
    o.hideZeroClosing = true;
    Run(o);
    EXPECT_EQ(Rows(rs, {"CKName", "QMAmount"}), QStringList{"分仓 6"});
    Exec("Update JXC_IOCKCJB Set Amount=9 Where BillCode='S1'"); // 总仓 closes below 0
    Run(o);
    QStringList closing = Rows(rs, {"CKName", "QMAmount"});
    closing.sort();
    EXPECT_EQ(closing, (QStringList{"分仓 6", "总仓 -1"})) << "a negative closing stock is not hidden";

    QString condition = QStringLiteral("and CLCode='none'");
    // Called directly and not through Run, because the test looks at the condition afterwards: the
    // caller's own text is rewritten in lower case with blanks in front.
    mdlRpt::AnlyCKCJB({}, rs, grid, QStringLiteral("2026-02-01"), QStringLiteral("2026-02-28"), condition, kFields);
    EXPECT_EQ(condition, "  and clcode='none'");
    EXPECT_TRUE(Rows(rs, {"CLCode"}).isEmpty());
    EXPECT_EQ(DataRows(), 0);
}

TEST_P(StockStatisticsTest, TheStockTakeFillsOneUnsavedLinePerGroupOfTheWarehouse) {
    LayOut({"CLCode", "CLName", "Unit", "CKName", "Amount", "CostPrice", "CJPrice", "OriginPrice", "QMAmount",
            "PDAmount"});
    // Leftover lines must be replaced and not added to, which the count of one data row checks.
    grid.SetRows(3); // lines of the bill before
    Exec("Insert Into Pub_CJB (Code,Name,Unit,CostPrice) Values ('G1','笔','个',2.5)");
    Bill("S9", 41, "2026-03-02");
    Line("S9", "O'Neil仓", {QStringLiteral("G2"), QStringLiteral("尺"), QStringLiteral("把"), QStringLiteral("30cm"),
                            platform::Null()}, 1, 3, 1);
    Bill("F1", 31, "2099-01-01");
    Line("F1", "总仓", {QStringLiteral("G1"), QStringLiteral("笔"), QStringLiteral("个"), platform::Null(), platform::Null()},
         1, 50, 2); // later than now: not counted
    QString condition = mdlRpt::WarehouseCondition(QStringLiteral("总仓"));
    mdlRpt::AnlyPDCKCJB(true, rs, grid, condition, kColourFields);
    ASSERT_EQ(DataRows(), 1) << ErrorLog().toStdString();
    EXPECT_EQ(Cell(0, "CLCode"), "G1");
    // No period applies here, so S2 of 1 March counts with its 100, which the February runs leave
    // out.
    EXPECT_EQ(Cell(0, "QMAmount").toDouble(), -96) << "10+5-2+1-6-4-100";
    EXPECT_EQ(Cell(0, "PDAmount").toDouble(), -96);
    EXPECT_EQ(Cell(0, "Amount").toDouble(), 0);
    // The price comes from the master's cost of 2.5 and not from the movements at 2.
    EXPECT_EQ(Cell(0, "CJPrice").toDouble(), 2.5);

    // The condition is built anew for the second warehouse, and its single line has to replace the
    // one of 总仓.
    condition = mdlRpt::WarehouseCondition(QStringLiteral("O'Neil仓"));
    mdlRpt::AnlyPDCKCJB(true, rs, grid, condition, kColourFields);
    ASSERT_EQ(DataRows(), 1) << "a warehouse name with an apostrophe is one value";
    EXPECT_EQ(Cell(0, "CLCode"), "G2");
    EXPECT_EQ(Cell(0, "QMAmount").toDouble(), 3);
    EXPECT_EQ(ErrorLog(), "");
}

REPORT_ENGINES(StockStatisticsTest);

} // namespace analysestests
