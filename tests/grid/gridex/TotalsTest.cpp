#include "GridExFixture.h"

#include "grid/mdlGridExTotals.h"

using platform::grid::DataDouble;
using platform::grid::DataLong;
using platform::grid::DataText;

namespace {

class TotalsTest : public GridExTest {};

// The separate totals grid: worked examples of the leading-number rule and
// the 15-digit sum, one number column per case.
TEST_F(TotalsTest, TotalsGridAddsLeadingNumbersOfEveryDataRow) {
    struct Case {
        QStringList cells;
        QString total;
    };
    const std::vector<Case> cases{
        {{"1.5", "2", ""}, "3.5"},
        {{"0.1", "0.2"}, "0.3"},
        {{"1,234.5"}, "1"},
        {{"12.5kg", "abc", " 2"}, "14.5"},
        {{"-1", "1"}, "0"},
    };
    for (const Case& c : cases) {
        auto list = MakeGrid({{"Name", DataText}, {"Amount", DataDouble}});
        auto sums = MakeGrid({{"Name", DataText}, {"Amount", DataDouble}}, 1);
        for (const QString& cell : c.cells)
            AddRow(*list, {"x", cell});
        mdlGridEx::CalcGridSumRow(*list, *sums);
        EXPECT_EQ(sums->TextMatrix(0, 2), c.total) << c.cells.join(';').toStdString();
        EXPECT_EQ(sums->TextMatrix(0, 1), QStringLiteral("合计：")) << "label in the first visible column";
    }
}

TEST_F(TotalsTest, TotalsGridSkipsUnitPricesStartsFromZeroAndComputesTheProfitRate) {
    const std::vector<Column> columns{{"Memo", DataText},  {"PRICE", DataDouble}, {"Amount", DataLong},
                                      {"SumLR", DataDouble}, {"SumCost", DataDouble}, {"SumLRRate", DataDouble}};
    auto list = MakeGrid(columns);
    auto sums = MakeGrid(columns);

    mdlGridEx::CalcGridSumRow(*list, *sums);
    EXPECT_EQ(RowTexts(*sums, 0), QStringList({"0", "0", "0", "0", "0", "0"})) << "no rows: zeros, no label";

    AddRow(*list, {"a", "9", "2", "10", "100", "7"});
    AddRow(*list, {"b", "9", "3", "15", "100", "8"});
    mdlGridEx::CalcGridSumRow(*list, *sums);
    mdlGridEx::CalcGridSumRow(*list, *sums); // a second call recomputes, never accumulates
    EXPECT_EQ(RowTexts(*sums, 0), QStringList({"合计：", "0", "5", "25", "200", "12.5"}));

    list->SetTextMatrix(1, 5, "0");
    list->SetTextMatrix(2, 5, "0");
    mdlGridEx::CalcGridSumRow(*list, *sums);
    EXPECT_EQ(sums->TextMatrix(0, 6), QStringLiteral("15")) << "zero cost keeps the plain sum of the rates";
}

TEST_F(TotalsTest, InGridTotalsRowIsFoundAgainAndUnitPricesShowZero) {
    auto grid = MakeGrid({{"Name", DataText}, {"Price", DataDouble}, {"Amount", DataDouble}});
    AddRow(*grid, {"a", "5", "1.5"});
    AddRow(*grid, {"b", "6", "2"});

    mdlGridEx::GridUpdateSumRow(*grid);
    mdlGridEx::GridUpdateSumRow(*grid);
    ASSERT_EQ(grid->Rows(), 4) << "exactly one totals row";
    EXPECT_EQ(RowTexts(*grid, 3), QStringList({"合计：", "0", "3.5"}));
    EXPECT_TRUE(grid->IsSubtotal(3));

    mdlGridEx::GridAddSumRow(*grid, false, false); // sums into the last row again
    EXPECT_EQ(RowTexts(*grid, 3), QStringList({"合计：", "0", "3.5"}));
}

TEST_F(TotalsTest, TotalsFromRecordsetRowSumsUnitPricesAndCanCountOnlySubtotals) {
    ExecAdo({"CREATE TABLE T (ID int)"});
    auto rs = OpenAdo("Select * From T");
    auto grid = MakeGrid({{"Name", DataText}, {"Price", DataDouble}, {"Amount", DataDouble}});
    AddRow(*grid, {"a", "5", "1"});
    const int subtotal = AddRow(*grid, {"小计：", "5", "1"});
    grid->SetRowData(subtotal, 1);

    mdlGridEx::GridAddSumRowByRs(*grid, *rs, false);
    EXPECT_EQ(RowTexts(*grid, 3), QStringList({"合计：", "10", "2"}));
    mdlGridEx::GridAddSumRowByRs(*grid, *rs, true);
    EXPECT_EQ(RowTexts(*grid, 4), QStringList({"合计：", "5", "1"}));
}

TEST_F(TotalsTest, SummedFirstVisibleColumnOverwritesTheLabel) {
    auto grid = MakeGrid({{"Hidden", DataText, true}, {"Amount", DataDouble}});
    AddRow(*grid, {"", "4"});
    mdlGridEx::GridAddSumRow(*grid, false, true);
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("4"));
}

} // namespace
