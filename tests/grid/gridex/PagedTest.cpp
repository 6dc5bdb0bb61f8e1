/*
 * Loads recordsets into a grid with LoadGridByRsSum and checks the rows, the row numbers in column
 * 0 and the returned value. A test fills a table through ExecAdo, makes a grid whose column keys
 * match field names, opens a recordset and hands both to the load. The three flags switch on
 * subtotals, the total row and clearing the grid first; the last two arguments are the page and
 * its size. Three outcomes are told apart: true for a load, false for a failure and an invalid
 * QVariant when there is nothing to show.
 */
#include "GridExFixture.h"

#include "grid/mdlGridExPaged.h"

using platform::grid::DataDouble;
using platform::grid::DataText;

namespace gridextests {

class PagedTest : public GridExTest {
protected:
    void SetUp() override {
        GridExTest::SetUp();
        ExecAdo({"CREATE TABLE Sales (ID int, Grp varchar(10), Qty float, Code varchar(10))"});
    }
    // arg(i) fills every %1, so row 3 becomes (3, 'G', 3, 'C3'). Qty thus equals ID, which lets
    // the paging test read a record's ID from the Qty column.
    void AddSales(int count) {
        QStringList statements;
        for (int i = 1; i <= count; ++i)
            statements << QStringLiteral("INSERT INTO Sales VALUES (%1, 'G', %1, 'C%1')").arg(i);
        ExecAdo(statements);
    }
};

TEST_F(PagedTest, GroupsGetSubtotalsAndTheTotalSumsTheSubtotals) {
    ExecAdo({"INSERT INTO Sales VALUES (1, 'A', 1.5, '1')", "INSERT INTO Sales VALUES (2, 'A', 2, '2')",
             "INSERT INTO Sales VALUES (3, 'B', 0.1, '3')"});
    auto grid = MakeGrid({{"Grp", DataText}, {"Qty", DataDouble}, {"Code", DataText}});
    auto rs = OpenAdo("Select * From Sales Order By ID");

    EXPECT_EQ(mdlGridEx::LoadGridByRsSum(*grid, *rs, true, true, true, 0, 1, 0), QVariant(true));

    // The header, three data rows, two subtotals and the total make 7.
    ASSERT_EQ(grid->Rows(), 7);
    // Each pair holds the row's texts from column 1 on and its number in column 0. The subtotal of
    // A takes number 3, so B's record is numbered 4; the closing subtotal and the total stay
    // unnumbered. The total is 3.5 + 0.1 = 3.6, so data rows and subtotals are not both counted.
    const std::vector<std::pair<QStringList, QString>> expected{
        {{"A", "1.5", "1"}, "1"},   {{"A", "2", "2"}, "2"}, {{"小计：", "3.5", ""}, "3"},
        {{"B", "0.1", "3"}, "4"},   {{"小计：", "0.1", ""}, ""},
        {{"合计：", "3.6", ""}, ""}};
    for (size_t i = 0; i < expected.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        EXPECT_EQ(RowTexts(*grid, row), expected[i].first) << "row " << row;
        EXPECT_EQ(grid->TextMatrix(row, 0), expected[i].second) << "row " << row;
    }
    // Row data of 1 is what tells a subtotal from a data row, as IsSubtotal does not.
    // GridAddSumRowByRs relies on the same mark when it counts subtotals alone.
    EXPECT_EQ(grid->RowData(3).toInt(), 1);
    EXPECT_EQ(grid->RowData(4).toInt(), 0);
    EXPECT_FALSE(grid->IsSubtotal(3)) << "subtotals are plain rows";
    EXPECT_EQ(grid->TextMatrix(1, 3), QStringLiteral("1")) << "a text column holding digits is not summed";
}

TEST_F(PagedTest, SumsAreWrittenAsPlainDecimals) {
    ExecAdo({"INSERT INTO Sales VALUES (1, 'A', 0.00002, '1')", "INSERT INTO Sales VALUES (2, 'A', 0.00003, '2')",
             "INSERT INTO Sales VALUES (3, 'B', 600000000000000, '3')",
             "INSERT INTO Sales VALUES (4, 'B', 600000000000000, '4')",
             "INSERT INTO Sales VALUES (5, 'C', -0.00000015, '5')"});
    auto grid = MakeGrid({{"Grp", DataText}, {"Qty", DataDouble}});
    auto rs = OpenAdo("Select * From Sales Order By ID");

    ASSERT_EQ(mdlGridEx::LoadGridByRsSum(*grid, *rs, true, true, true, 0, 1, 0), QVariant(true));

    // Rows: A, A, subtotal, B, B, subtotal, C, subtotal, total.
    ASSERT_EQ(grid->Rows(), 10);
    // 0.00002 + 0.00003 would come out as 5e-05 in Qt's default number format, so the load has to
    // write its decimals out.
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("0.00005"));
    EXPECT_EQ(grid->TextMatrix(6, 2), QStringLiteral("1200000000000000"));
    EXPECT_EQ(grid->TextMatrix(8, 2), QStringLiteral("-0.00000015"));
    // The exact sum is 1200000000000000.00004985. The groups A and C fall below the 15th digit and
    // vanish from the total, while their own subtotals keep them.
    EXPECT_EQ(grid->TextMatrix(9, 2), QStringLiteral("1200000000000000")) << "15 significant digits at most";
}

TEST_F(PagedTest, PagesStartAtTheirFirstRecordAndStopAtThePageSize) {
    AddSales(50);
    struct Case {
        long page, pageSize;
        int firstID, rows;
    };
    // Page 3 of size 20 skips 40 records and has 10 of the 50 left. Size 0 loads everything. Size
    // 1 still sets the start, at record 5, but does not limit the load, which runs to the end: 50
    // - 4 = 46 rows.
    for (const Case& c : {Case{1, 0, 1, 50}, Case{3, 20, 41, 10}, Case{2, 20, 21, 20}, Case{5, 1, 5, 46}}) {
        auto grid = MakeGrid({{"Code", DataText}, {"Qty", DataDouble}});
        auto rs = OpenAdo("Select * From Sales Order By ID");
        EXPECT_EQ(mdlGridEx::LoadGridByRsSum(*grid, *rs, false, false, true, 0, c.page, c.pageSize), QVariant(true));
        // Subtotals and total are switched off here, so the header is the one row to take away.
        EXPECT_EQ(grid->Rows() - 1, c.rows) << c.page << "/" << c.pageSize;
        EXPECT_EQ(grid->TextMatrix(1, 2), QString::number(c.firstID)) << c.page << "/" << c.pageSize;
        EXPECT_EQ(grid->TextMatrix(1, 0), QString::number(c.firstID)) << "numbered from the page's start";
    }
}

TEST_F(PagedTest, SubtotalsOnALaterPageAreNumberedAlongWithTheDataRows) {
    ExecAdo({"INSERT INTO Sales VALUES (1, 'A', 1, '1')", "INSERT INTO Sales VALUES (2, 'A', 1, '2')",
             "INSERT INTO Sales VALUES (3, 'A', 1, '3')", "INSERT INTO Sales VALUES (4, 'A', 1, '4')",
             "INSERT INTO Sales VALUES (5, 'B', 1, '5')", "INSERT INTO Sales VALUES (6, 'B', 1, '6')"});
    auto grid = MakeGrid({{"Grp", DataText}, {"Qty", DataDouble}});
    auto rs = OpenAdo("Select * From Sales Order By ID");

    // Page 2 of size 3 covers records 4 to 6, which are A, B, B. The page size counts records, so
    // the two subtotals come on top of it: five rows below the header.
    ASSERT_EQ(mdlGridEx::LoadGridByRsSum(*grid, *rs, true, false, true, 0, 2, 3), QVariant(true));

    ASSERT_EQ(grid->Rows(), 6);
    QStringList numbers;
    for (int row = 1; row < grid->Rows(); ++row)
        numbers << grid->TextMatrix(row, 0);
    // Numbering starts at 4 because three records were skipped. The subtotal of A uses up 5, so
    // from there on a row's number runs ahead of its record's position: record 5 is shown as 6.
    EXPECT_EQ(numbers, QStringList({"4", "5", "6", "7", ""})) << "A, its subtotal, B, B, the last subtotal";
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("小计："));
}

TEST_F(PagedTest, NothingToShowGivesAnEmptyResultWithoutTotals) {
    AddSales(5);
    auto grid = MakeGrid({{"Code", DataText}, {"Qty", DataDouble}});
    // A row from before shows that the grid is cleared even when the page turns out to hold
    // nothing.
    AddRow(*grid, {"old", "1"});
    auto rs = OpenAdo("Select * From Sales Order By ID");
    // Page 9 of size 20 would start at record 161, far past the five there are.
    const QVariant result = mdlGridEx::LoadGridByRsSum(*grid, *rs, true, true, true, 0, 9, 20);
    EXPECT_FALSE(result.isValid());
    EXPECT_EQ(grid->Rows(), 1);

    auto empty = OpenAdo("Select * From Sales Where ID < 0");
    EXPECT_FALSE(mdlGridEx::LoadGridByRsSum(*grid, *empty, true, true, true, 0, 1, 0).isValid());
}

// The growth rates give 100 for a zero base; a profit rate over a zero sales
// total is a division by zero that ends the load as a failure, logged, with
// the rows already written left standing and the growth rates not worked out.
// A grid that does not show the profit rate works none out and loads.
TEST_F(PagedTest, TotalRowRatesGuardTheirDivisors) {
    // The expected rates are worked out from the totals: PerSumLR is 10 / 40 * 100 = 25 and
    // PerAmount 100 / 400 * 100 = 25, while PerSumPrice has base 0 and gives 100. The stored 5 and
    // 7 differ from these, so a rate copied or added up from the records would show.
    struct Case {
        const char* sales;
        bool showsProfitRate;
        QVariant result;
        const char *perSumLR, *perAmount, *perSumPrice;
    };
    // The failing case last: the error log keeps its line.
    for (const Case& c : {Case{"40", true, true, "25", "25", "100"}, Case{"0", false, true, "", "25", "100"},
                          Case{"0", true, false, "", "", ""}}) {
        const std::string label = std::string(c.sales) + (c.showsProfitRate ? " with" : " without") + " PerSumLR";
        // The table is made anew for each case, as a second CREATE of the same name would fail.
        ExecAdo({"DROP TABLE IF EXISTS Growth",
                 "CREATE TABLE Growth (ID int, Name varchar(10), SumLR float, SumRealPrice float, PerSumLR float, "
                 "IncAmount float, PreAmount float, PerAmount float, IncSumPrice float, PreSumPrice float, "
                 "PerSumPrice float)",
                 QStringLiteral("INSERT INTO Growth VALUES (1, 'a', 10, %1, 5, 100, 400, 25, 3, 0, 7)").arg(c.sales)});
        std::vector<Column> columns{{"Name", DataText}};
        for (const char* key : {"SumLR", "SumRealPrice", "PerSumLR", "IncAmount", "PreAmount", "PerAmount",
                                "IncSumPrice", "PreSumPrice", "PerSumPrice"})
            if (c.showsProfitRate || std::string(key) != "PerSumLR")
                columns.push_back({key, DataDouble});
        auto grid = MakeGrid(columns);
        auto rs = OpenAdo("Select * From Growth");

        EXPECT_EQ(mdlGridEx::LoadGridByRsSum(*grid, *rs, false, true, true, 0, 1, 0), c.result) << label;
        ASSERT_EQ(grid->Rows(), 3) << "the data row and the total row stand";
        EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("合计：")) << label;
        // perSumLR is compared just when the column exists; the case without it leaves the
        // expectation empty.
        if (c.showsProfitRate) {
            EXPECT_EQ(grid->TextMatrix(2, grid->ColIndex("PerSumLR")), QString::fromLatin1(c.perSumLR)) << label;
        }
        EXPECT_EQ(grid->TextMatrix(2, grid->ColIndex("PerAmount")), QString::fromLatin1(c.perAmount)) << label;
        EXPECT_EQ(grid->TextMatrix(2, grid->ColIndex("PerSumPrice")), QString::fromLatin1(c.perSumPrice)) << label;
        EXPECT_EQ(ErrorLogText().contains("LoadGridByRsSum"), !c.result.toBool()) << label;
    }
}

TEST_F(PagedTest, MissingRateComponentLeavesTheRateUnsummed) {
    ExecAdo({"CREATE TABLE R (ID int, Name varchar(10), SumRealPrice float, PerSumLR float)",
             "INSERT INTO R VALUES (1, 'a', 50, 4)", "INSERT INTO R VALUES (2, 'b', 50, 6)"});
    auto grid = MakeGrid({{"Name", DataText}, {"SumRealPrice", DataDouble}, {"PerSumLR", DataDouble}});
    auto rs = OpenAdo("Select * From R Order By ID");
    EXPECT_EQ(mdlGridEx::LoadGridByRsSum(*grid, *rs, false, true, true, 0, 1, 0), QVariant(true));
    // The grid has no SumLR column to divide, so the rate's total stays blank instead of showing 4
    // + 6 = 10. SumRealPrice is still summed: 50 + 50 = 100.
    EXPECT_EQ(RowTexts(*grid, 3), QStringList({"合计：", "100", ""})) << "rates are never added up";
}

TEST_F(PagedTest, WithoutClearTheFirstSubtotalTakesInTheRowsAlreadyThere) {
    ExecAdo({"INSERT INTO Sales VALUES (1, 'A', 2, '1')"});
    auto grid = MakeGrid({{"Grp", DataText}, {"Qty", DataDouble}});
    AddRow(*grid, {"A", "5"});
    auto rs = OpenAdo("Select * From Sales");
    // With the clearing flag off, row 1 stays, the record becomes row 2 and the subtotal lands in
    // row 3 as 5 + 2 = 7. The argument before the page is 1 here and 0 in the other tests of this
    // class; the merge mode checked below goes with it.
    EXPECT_EQ(mdlGridEx::LoadGridByRsSum(*grid, *rs, true, false, false, 1, 1, 0), QVariant(true));
    EXPECT_EQ(RowTexts(*grid, 3), QStringList({"小计：", "7"}));
    EXPECT_EQ(grid->MergeCells(), static_cast<int>(platform::grid::MergeRestrictColumns));
}

} // namespace gridextests
