/*
 * Feeds purchase and sale lines, several with a bill price that differs from their cost, through
 * four stock analyses and checks the values they give. SetUp writes two kinds of goods with a
 * purchase and a sale of each; a test lays out the columns it will read and then runs an analysis,
 * which fills the shared grid and hands its result back through the shared rs. The second test
 * swaps the lines but keeps the bill headers, so its new lines can hang on P1 and S1.
 */
#include "AnalysisFixture.h"

#include "reports/analyses/StockAnalyses.h"

// Every stock analysis values the stock at cost: a goods item bought at 2
// and sold at 5 is worth its cost whatever it was sold for, and the month,
// structure and ledger figures agree with the stock statistics.
namespace analysestests {

using analysestest::AnalysisTest;
using analysestest::Rows;

class StockValueTest : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        // A skip or failed assertion in the base SetUp leaves just that function, so both are
        // asked here before anything is inserted.
        if (IsSkipped() || HasFatalFailure())
            return;
        Bill("P1", 31, "2026-01-10");
        PricedLine("P1", bottle, 1, 10, 2, 2.5); // bought at 2.5, costed at 2
        PricedLine("P1", pen, 1, 50, 1, 1);
        Bill("S1", 41, "2026-02-05");
        PricedLine("S1", bottle, -1, 4, 2, 5); // sold at 5 from stock costed at 2
        Bill("S2", 41, "2026-02-20");
        PricedLine("S2", pen, -1, 20, 1, 3);
    }
    // A line whose bill price differs from its cost: SumP is the bill's line value.
    void PricedLine(const QString& bill, const Goods& g, int ioType, double amount, double cost, double price) {
        // Amount is stored positive and IOType gives the direction, 1 in and -1 out. The 4 bottles
        // of S1 get SumP 4 * 5 = 20, while their cost value of 4 * 2 = 8 has to come from
        // CostPrice.
        Exec(QStringLiteral("Insert Into JXC_IOCKCJB (BillCode,CKName,CLCode,CLName,Unit,XHType,IOType,Amount,"
                            "CostPrice,Price,OriginPrice,SumP) Values (?,?,?,?,?,?,?,?,?,?,?,?)"),
             {bill, QStringLiteral("总仓"), g.code, g.name, g.unit, g.model, ioType, amount, cost, price, price,
              amount * price});
    }
    // Each goods code's closing stock value from the stock statistics.
    QStringList StatisticsClosing() {
        mdlRpt::StockStatisticsOptions o;
        QString condition;
        LayOut({"CLCode", "QMAmount", "QMSumPrice"});
        mdlRpt::AnlyCKCJB(o, rs, grid, QStringLiteral("2026-01-01 00:00:00"), QStringLiteral("2026-12-31"),
                          condition, kFields);
        return Rows(rs, {"CLCode", "QMAmount", "QMSumPrice"});
    }
    const QString kFields = QStringLiteral("CLCode,Unit,CLName,XHType ");
    const Goods bottle{QStringLiteral("B1"), QStringLiteral("试剂瓶"), QStringLiteral("个"), platform::Null(),
                       platform::Null()};
    const Goods pen{QStringLiteral("P1"), QStringLiteral("中性笔"), QStringLiteral("支"), platform::Null(),
                    platform::Null()};
};

TEST_P(StockValueTest, MonthsStructureAndLedgerValueTheStockAtCostLikeTheStatistics) {
    // Bottles: 10 - 4 = 6 at cost 2 is 12. Pens: 50 - 20 = 30 at cost 1 is 30.
    const QStringList closing{"B1 6 12", "P1 30 30"};
    ASSERT_EQ(StatisticsClosing(), closing);

    LayOut({"CLCode", "CLName", "XHType", "Unit", "ProductArea", "Amount1", "Sum1", "Amount2", "Sum2", "Amount3",
            "Sum3", "Amount4", "Sum4", "Amount5", "Sum5", "Amount6", "Sum6", "Amount7", "Sum7", "Amount8", "Sum8",
            "Amount9", "Sum9", "Amount10", "Sum10", "Amount11", "Sum11", "Amount12", "Sum12"});
    mdlRpt::AnlyCKKCByMonth(rs, grid, QStringLiteral("2026"), kFields);
    ASSERT_GE(DataRows(), 2) << ErrorLog().toStdString();
    // The sums are running balances, not the month's movement: bottles stand at 20 in January, at
    // 20 - 4 * 2 = 12 in February, and still at 12 in December.
    const auto months = [&](int row) {
        return QStringList{Cell(row, "CLCode"), Cell(row, "Sum1"), Cell(row, "Sum2"), Cell(row, "Sum12")}.join(' ');
    };
    EXPECT_EQ((QStringList{months(0), months(1)}), (QStringList{"B1 20 12 12", "P1 50 30 30"}))
        << "January holds the purchases, February takes the sold goods off at their cost";

    LayOut({"CLCode", "CLName", "XHType", "Unit", "SumAmount", "PerAmount", "SumPrice", "PerPrice"});
    mdlRpt::AnlyCKKCJG(rs, grid, QStringLiteral("2026"), kFields);
    EXPECT_EQ(Rows(rs, {"CLCode", "SumAmount", "SumPrice", "PerPrice"}),
              (QStringList{"B1 6 12 28.5714", "P1 30 30 71.4286"}))
        << "the value and its share are at cost: 12 and 30 of 42";

    QString condition;
    // The ledger starts on 1 February, so the January purchases appear as the opening line. They
    // enter at cost, 10 * 2 = 20, and not at the 25 the bill charged.
    const QString statement = mdlRpt::AnlyCJBMX(false, rs, grid, QStringLiteral("2026-02-01 00:00:00"),
                                                QStringLiteral("2026-02-28 23:59:59"), kFields, condition, false,
                                                false, false);
    EXPECT_EQ(Rows(core::gDbAdo->OpenRs(statement), {"CLCode", "OrderCaption", "Amount", "SumP", "SumPrice"}),
              (QStringList{"B1 期初 10 20 20", "B1 单据41 -4 8 20", "B1 期末 6 12 12", "P1 期初 50 50 50",
                           "P1 单据41 -20 20 60", "P1 期末 30 30 30"}))
        << "opening and closing amounts are stock at cost; a sale line shows its own price";
    EXPECT_EQ(ErrorLog(), "");
}

TEST_P(StockValueTest, StructureSharesOfANetZeroStockAndTheGridKeptWhenNothingIsShown) {
    const QStringList columns{"CLCode", "CLName", "XHType", "Unit", "SumAmount", "PerAmount", "SumPrice", "PerPrice"};
    Exec(QStringLiteral("Delete From JXC_IOCKCJB"));
    // The header is of the sales type 41 although its line brings stock in: the line's IOType
    // decides the sign, the header supplies the date.
    Bill("S2025", 41, "2025-12-20");
    PricedLine("S2025", bottle, 1, 10, 2, 2); // bought last year, all sold this year
    PricedLine("P1", bottle, -1, 10, 2, 5);
    PricedLine("P1", pen, 1, 5, 1, 1); // in and out within the year
    PricedLine("S1", pen, -1, 5, 1, 3);
    LayOut(columns);
    mdlRpt::AnlyCKKCJG(rs, grid, QStringLiteral("2026"), kFields);
    // Bottles moved -10 this year, worth -20, but their total over both years is 10 - 10 = 0.
    // Divided by 1 instead, the shares become -1000 and -2000 percent.
    EXPECT_EQ(Rows(rs, {"CLCode", "SumAmount", "PerAmount", "SumPrice", "PerPrice"}),
              (QStringList{"B1 -10 -1000 -20 -2000", "P1 0 0 0 0"}))
        << "totals of 0 over all years divide by 1; a group cancelling out shows 0 and 0 percent";
    ASSERT_EQ(DataRows(), 3) << "two groups and the totals row";

    // 2024 runs first and leaves rs at its end, which still holds after the refused 20x6. The
    // single message expected below belongs to 20x6; a year without movement is passed over
    // silently.
    for (const char* year : {"2024", "20x6"}) {
        mdlRpt::AnlyCKKCJG(rs, grid, QString::fromLatin1(year), kFields);
        EXPECT_EQ(DataRows(), 3) << year << ": a year without movement or not a year leaves the grid as it was";
        EXPECT_EQ(Cell(0, "CLCode"), "B1") << year;
        ASSERT_TRUE(rs) << year;
        EXPECT_TRUE(rs->Eof()) << year << ": the result is the year's empty query, not the last run's rows";
    }
    EXPECT_EQ(ui.Messages(), QStringList{"年份必须是整数！"});
    Exec(QStringLiteral("Delete From JXC_IOCKCJB"));
    mdlRpt::AnlyCKKCJG(rs, grid, QStringLiteral("2026"), kFields);
    EXPECT_EQ(DataRows(), 3) << "a stock view without any line leaves the grid as it was";
}

REPORT_ENGINES(StockValueTest);

} // namespace analysestests
