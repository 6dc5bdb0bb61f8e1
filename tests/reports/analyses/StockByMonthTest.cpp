/*
 * Checks AnlyCKKCByMonth, which writes a running closing stock into an Amount and a Sum column per
 * month. SetUp books the movements, a test lays out the month columns and runs a year, and Amounts
 * turns a grid row into one comparable line. The grid carries a totals row that the recordset does
 * not, so the two are counted separately. The second test runs several years one after the other
 * on the same grid and recordset, and its later checks rely on what the earlier runs left there.
 */
#include "AnalysisFixture.h"

#include "reports/analyses/StockAnalyses.h"

// Stock by month on a year whose first movements fall in May: months
// without movement stay empty, finer groups of one code share its row, and
// a layout without a month's columns ends the run where it is.
namespace analysestests {

using analysestest::AnalysisTest;

class StockByMonthTest : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before anything is booked.
        if (IsSkipped() || HasFatalFailure())
            return;
        Bill("P0", 31, "2025-12-20");
        Line("P0", "总仓", bottle, 1, 100, 2); // last year's: not counted
        Bill("P1", 31, "2026-05-10");
        Line("P1", "总仓", bottle, 1, 10, 2);
        Line("P1", "总仓", redPen, 1, 5, 1);
        Bill("P2", 31, "2026-06-03");
        Line("P2", "总仓", bluePen, 1, 7, 1);
        Bill("S1", 41, "2026-08-03");
        // Leaves 10 - 4 = 6 bottles from August on, worth 6 x 2 = 12.
        Line("S1", "总仓", bottle, -1, 4, 2);
    }
    // Five fixed columns and two per month, so 11 instead of 12 leaves out just Amount12 and
    // Sum12.
    static QStringList MonthKeys(int months) {
        QStringList keys{"CLCode", "CLName", "XHType", "Unit", "ProductArea"};
        for (int m = 1; m <= months; ++m)
            keys << QStringLiteral("Amount%1").arg(m) << QStringLiteral("Sum%1").arg(m);
        return keys;
    }
    // A row's amount cells for the months named, "-" for an empty cell.
    QString Amounts(int dataRow, std::initializer_list<int> months) const {
        QStringList cells{Cell(dataRow, "CLCode")};
        for (int m : months) {
            const QString text = Cell(dataRow, QStringLiteral("Amount%1").arg(m));
            // The "-" keeps an empty cell apart from a real 0, and going through a number drops
            // the cell's own decimals.
            cells << (text.isEmpty() ? QStringLiteral("-") : QString::number(text.toDouble()));
        }
        return cells.join(' ');
    }
    const Goods bottle{QStringLiteral("B1"), QStringLiteral("试剂瓶"), QStringLiteral("个"), platform::Null(),
                       platform::Null()};
    // Red and blue stand in the place of the model, XHType, which is part of kFields. The pens are
    // therefore two groups under the one code P1.
    const Goods redPen{QStringLiteral("P1"), QStringLiteral("中性笔"), QStringLiteral("支"), QStringLiteral("红"),
                       platform::Null()};
    const Goods bluePen{QStringLiteral("P1"), QStringLiteral("中性笔"), QStringLiteral("支"), QStringLiteral("蓝"),
                        platform::Null()};
    const QString kFields = QStringLiteral("CLCode,Unit,CLName,XHType ");
};

TEST_P(StockByMonthTest, MonthsBeforeTheFirstMovementStayEmptyAndGroupsOfACodeShareItsRow) {
    LayOut(MonthKeys(12));
    mdlRpt::AnlyCKKCByMonth(rs, grid, QStringLiteral("2026"), kFields);
    ASSERT_EQ(DataRows(), 3) << "two codes and the totals row; " << ErrorLog().toStdString();
    EXPECT_EQ(Amounts(0, {1, 4, 5, 7, 8, 12}), "B1 - - 10 10 6 6")
        << "January to April without movement stay empty; last year's purchase is not counted";
    EXPECT_EQ(Cell(0, "Sum8"), "12");
    EXPECT_EQ(Amounts(1, {4, 5}), "P1 - 5");
    // Red stands at 5 and blue at 7 in June, and both go to the same cell. Which one is written
    // last is left open, so either passes, but their sum of 12 does not.
    const QString june = Cell(1, "Amount6");
    EXPECT_TRUE(june == "5" || june == "7") << "the red and the blue pens share one row, holding one group's figure: "
                                            << june.toStdString();
    EXPECT_EQ(Cell(2, "Amount5").toDouble(), 15) << "the totals row sums the rows shown";
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 2) << "print and export read the rows shown";
    EXPECT_EQ(ErrorLog(), "");
}

TEST_P(StockByMonthTest, AYearWithoutMovementARefusedYearAndAMissingMonthColumn) {
    LayOut(MonthKeys(12));
    mdlRpt::AnlyCKKCByMonth(rs, grid, QStringLiteral("2024"), kFields);
    EXPECT_EQ(DataRows(), 1) << "only the totals row";
    EXPECT_EQ(ErrorLog(), "");

    mdlRpt::AnlyCKKCByMonth(rs, grid, QStringLiteral("2026"), kFields);
    ASSERT_EQ(DataRows(), 3);
    // Keeps the pointer of the 2026 run, so the comparisons below show whether a later run has put
    // another recordset in its place.
    const platform::db::RecordsetPtr before = rs;
    // A year that is not a whole number ends with a message to the user and no log entry. The grid
    // is emptied while rs stays as it was.
    mdlRpt::AnlyCKKCByMonth(rs, grid, QStringLiteral("2026 Or 1=1"), kFields);
    EXPECT_EQ(ui.Messages(), QStringList{"年份必须是整数！"});
    EXPECT_EQ(DataRows(), 0) << "no figures of 2026 stand under a refused year";
    EXPECT_EQ(rs, before);
    EXPECT_EQ(ErrorLog(), "");

    // A layout without December's columns: the run ends at December, logged,
    // keeping the rows written so far without a totals row.
    LayOut(MonthKeys(11));
    mdlRpt::AnlyCKKCByMonth(rs, grid, QStringLiteral("2026"), kFields);
    // The two code rows alone, as the run stops before the totals row.
    EXPECT_EQ(DataRows(), 2);
    EXPECT_EQ(Amounts(0, {11}), "B1 6");
    EXPECT_EQ(rs, before) << "the result recordset keeps what it held";
    EXPECT_TRUE(ErrorLog().contains(QStringLiteral("AnlyCKKCByMonth"))) << ErrorLog().toStdString();
}

REPORT_ENGINES(StockByMonthTest);

} // namespace analysestests
