/*
 * Covers the ways a grid gets its totals: CalcGridSumRow fills a separate strip, GridUpdateSumRow
 * and GridAddSumRow write a row inside the grid, GridAddSumRowByRs appends one that can count
 * subtotals alone, and LoadGridByRsSum adds one while loading. Whether a number column is added up
 * follows from its key and caption. The ways differ in what an unsummed column shows, 0 in the
 * strip and the in-grid row but blank after a load, and GridAddSumRowByRs does add up unit prices.
 */
#include "GridExFixture.h"

#include "grid/SummedColumns.h"
#include "grid/mdlGridExPaged.h"
#include "grid/mdlGridExTotals.h"

using platform::grid::DataDouble;
using platform::grid::DataLong;
using platform::grid::DataText;

namespace gridextests {

class TotalsTest : public GridExTest {};

// The separate totals grid: worked examples of the leading-number rule and
// the 15-digit sum, one number column per case.
TEST_F(TotalsTest, TotalsGridAddsLeadingNumbersOfEveryDataRow) {
    struct Case {
        QStringList cells;
        QString total;
    };
    // A cell counts with the number it starts with. "1,234.5" gives 1 because reading stops at the
    // comma, and "12.5kg", "abc" and " 2" give 12.5 + 0 + 2 = 14.5. In binary, 0.1 + 0.2 is
    // 0.30000000000000004, which rounding to 15 digits turns into 0.3.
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
        // The strip has no header: its totals stand in row 0, where the list has its captions.
        EXPECT_EQ(sums->TextMatrix(0, 2), c.total) << c.cells.join(';').toStdString();
        EXPECT_EQ(sums->TextMatrix(0, 1), QStringLiteral("合计：")) << "label in the first visible column";
    }
}

TEST_F(TotalsTest, TotalsGridSkipsUnitPricesStartsFromZeroAndComputesTheProfitRate) {
    // PRICE in capitals shows that the key is compared without regard to case.
    const std::vector<Column> columns{{"Memo", DataText},  {"PRICE", DataDouble}, {"Amount", DataLong},
                                      {"SumLR", DataDouble}, {"SumCost", DataDouble}, {"SumLRRate", DataDouble}};
    auto list = MakeGrid(columns);
    auto sums = MakeGrid(columns);

    mdlGridEx::CalcGridSumRow(*list, *sums);
    EXPECT_EQ(RowTexts(*sums, 0), QStringList({"0", "0", "0", "0", "0", "0"})) << "no rows: zeros everywhere, no label";

    // Every column of the strip starts from 0, text and date columns too.
    const std::vector<Column> named{
        {"Name", DataText}, {"Memo", DataText}, {"BillDate", platform::grid::DataDate}, {"Amount", DataDouble}};
    auto notes = MakeGrid(named);
    auto noteSums = MakeGrid(named, 1);
    AddRow(*notes, {"a", "备注", "2026-12-01", "2"});
    mdlGridEx::CalcGridSumRow(*notes, *noteSums);
    // The label then overwrites the 0 of the first visible column.
    EXPECT_EQ(RowTexts(*noteSums, 0), QStringList({"合计：", "0", "0", "2"}));

    AddRow(*list, {"a", "9", "2", "10", "100", "7"});
    AddRow(*list, {"b", "9", "3", "15", "100", "8"});
    mdlGridEx::CalcGridSumRow(*list, *sums);
    mdlGridEx::CalcGridSumRow(*list, *sums); // a second call recomputes, never accumulates
    // The rate is worked out from the totals, 25 / 200 * 100 = 12.5, and not from the rows' own 7
    // and 8. PRICE stays 0 although both rows hold 9.
    EXPECT_EQ(RowTexts(*sums, 0), QStringList({"合计：", "0", "5", "25", "200", "12.5"}));

    list->SetTextMatrix(1, 5, "0");
    list->SetTextMatrix(2, 5, "0");
    // Unlike the profit rate in LoadGridByRsSum, a zero divisor does not fail here; the rate keeps
    // its starting 0.
    mdlGridEx::CalcGridSumRow(*list, *sums);
    EXPECT_EQ(sums->TextMatrix(0, 6), QStringLiteral("0")) << "zero cost gives no rate, and rates are never added up";

    // Columns of the list widened since the strip was set up: each total
    // stays under its column.
    list->SetColWidth(0, 700);
    list->SetColWidth(4, 2400);
    mdlGridEx::CalcGridSumRow(*list, *sums);
    EXPECT_EQ(sums->ColWidth(0), 700);
    EXPECT_EQ(sums->ColWidth(4), 2400);
}

TEST_F(TotalsTest, InGridTotalsRowIsFoundAgainAndUnitPricesShowZero) {
    auto grid = MakeGrid({{"Name", DataText}, {"Price", DataDouble}, {"Amount", DataDouble}});
    AddRow(*grid, {"a", "5", "1.5"});
    AddRow(*grid, {"b", "6", "2"});

    mdlGridEx::GridUpdateSumRow(*grid);
    // The second call has to recognise the row the first one wrote. Treating it as data would add
    // another row and double the sum to 7.
    mdlGridEx::GridUpdateSumRow(*grid);
    ASSERT_EQ(grid->Rows(), 4) << "exactly one totals row";
    EXPECT_EQ(RowTexts(*grid, 3), QStringList({"合计：", "0", "3.5"}));
    // This mark is set on the in-grid totals row, while the subtotals LoadGridByRsSum writes do
    // not carry it.
    EXPECT_TRUE(grid->IsSubtotal(3));

    // With false as the last argument no row is added, and the last row's own 3.5 is left out of
    // the new sum.
    mdlGridEx::GridAddSumRow(*grid, false, false); // sums into the last row again
    EXPECT_EQ(RowTexts(*grid, 3), QStringList({"合计：", "0", "3.5"}));
}

TEST_F(TotalsTest, TotalsFromRecordsetRowSumsUnitPricesAndCanCountOnlySubtotals) {
    // T has no rows and no field named like a grid column, so the figures below can come only from
    // the grid.
    ExecAdo({"CREATE TABLE T (ID int)"});
    auto rs = OpenAdo("Select * From T");
    auto grid = MakeGrid({{"Name", DataText}, {"Price", DataDouble}, {"Amount", DataDouble}});
    AddRow(*grid, {"a", "5", "1"});
    const int subtotal = AddRow(*grid, {"小计：", "5", "1"});
    // Marks the row as a subtotal the way a load does; its text alone would not be enough.
    grid->SetRowData(subtotal, 1);

    mdlGridEx::GridAddSumRowByRs(*grid, *rs, false);
    // Without the restriction both rows count, the subtotal like any other: 5 + 5 and 1 + 1.
    EXPECT_EQ(RowTexts(*grid, 3), QStringList({"合计：", "10", "2"}));
    mdlGridEx::GridAddSumRowByRs(*grid, *rs, true);
    // Row 2 alone counts now. The total written into row 3 by the first call carries no subtotal
    // mark and stays out.
    EXPECT_EQ(RowTexts(*grid, 4), QStringList({"合计：", "5", "1"}));
}

// Number columns that hold IDs, numbers and codes, calendar parts, flags or
// rates are never added up, by key or by caption; amounts and quantities are.
TEST_F(TotalsTest, OnlyAmountsAndQuantitiesAreSummed) {
    struct Case {
        const char* key;
        const char* caption;
        bool summed;
    };
    // Several pairs differ by little: SumCess is an amount while Cess is a rate, and Period is
    // summed although TJYear and GZMonth are not. The key BQCusVal2 says nothing about its
    // content, so there the caption has to decide.
    const std::vector<Case> cases{
        {"TotalPrice", "合同金额", true},  {"SumYSFMoney", "已收付金额", true}, {"Amount", "数量", true},
        {"SumCess", "税款", true},         {"Period", "周期", true},           {"SumCount", "合同数", true},
        {"ID", "ID", false},               {"ObjID", "记录ID", false},         {"FlowID", "流程ID", false},
        {"OrderNo", "序号", false},         {"OrderType", "单据类型", false},    {"JHState", "计划状态", false},
        {"TJYear", "年份", false},          {"GZMonth", "月份", false},         {"IsDft", "默认", false},
        {"NeedAuth", "必须审核", false},    {"FlagE", "执行", false},           {"Agio", "折扣", false},
        {"Cess", "税率", false},            {"BZRate", "保证金比例", false},     {"PerAmount", "数量占比%", false},
        {"DayKFL", "日开房率%", false},      {"BQCusVal2", "毛利率", false},      {"BQCusVal1", "销采数量比", false},
    };
    for (const Case& c : cases) {
        auto list = MakeGrid({{"Name", DataText}, {c.key, DataDouble}});
        // The rule reads the caption from header row 0, so it is set before any totals are asked
        // for.
        list->SetTextMatrix(0, 2, QString::fromUtf8(c.caption));
        auto sums = MakeGrid({{"Name", DataText}, {c.key, DataDouble}}, 0);
        sums->SetRows(1);
        AddRow(*list, {"a", "3"});
        AddRow(*list, {"b", "4"});
        EXPECT_EQ(mdlGridEx::support::IsSummedColumn(*list, 2), c.summed) << c.key;

        // The strip is worked out while the list holds data rows alone; GridAddSumRow below then
        // appends row 3 to that same list.
        mdlGridEx::CalcGridSumRow(*list, *sums);
        EXPECT_EQ(sums->TextMatrix(0, 2), c.summed ? QStringLiteral("7") : QStringLiteral("0")) << c.key;
        mdlGridEx::GridAddSumRow(*list, false, true);
        EXPECT_EQ(list->TextMatrix(3, 2), c.summed ? QStringLiteral("7") : QStringLiteral("0")) << c.key;
    }
    // A long column keyed ID is no count either; an in-grid totals row still
    // starts it at 0 like every number column, and leaves text columns alone.
    auto ids = MakeGrid({{"Name", DataText}, {"ID", DataLong}, {"Days", DataLong}, {"Memo", DataText}});
    AddRow(*ids, {"a", "3001", "2", "x"});
    AddRow(*ids, {"b", "3002", "5", "y"});
    mdlGridEx::GridUpdateSumRow(*ids);
    // ID shows 0 instead of 6003, Days 2 + 5 = 7, and Memo stays blank where the strip would show
    // 0.
    EXPECT_EQ(RowTexts(*ids, 3), QStringList({"合计：", "0", "7", ""}));
}

// A price per unit has no total: the report window's totals row, the list
// strip and the in-grid totals follow one rule, by key or by caption, while
// amounts named after a price (金额, 合同金额, 销售成本) are added up.
TEST_F(TotalsTest, UnitPricesHaveNoTotalInAnyTotalsRow) {
    struct Case {
        const char* key;
        const char* caption;
        bool price;
    };
    // The word Price in a key does not settle it: TotalPrice and SumCostPrice are amounts. CusVal1
    // and CusVal2 are told apart by their captions, 单价 and 总价.
    const std::vector<Case> cases{
        {"Price", "单价", true},           {"CostPrice", "成本价", true},      {"SalePrice", "销售价", true},
        {"CJPrice", "成交单价", true},     {"OriginPrice", "原始单价", true},  {"BuyPrice", "进价", true},
        {"Price1", "类别1单方造价", true}, {"avgprice", "平均价", true},       {"CusVal1", "单价", true},
        {"Amount", "数量", false},         {"SumP", "价税合计", false},        {"SumPrice", "金额", false},
        {"TotalPrice", "合同金额", false}, {"QMSumPrice", "期末金额", false},  {"SumCostPrice", "销售成本", false},
        {"SumCJPrice", "销售额（成交价）", false},                            {"CusVal2", "总价", false},
    };
    ExecAdo({"CREATE TABLE Lines (ID int, Name varchar(10), V float)", "INSERT INTO Lines VALUES (1, 'a', 3)",
             "INSERT INTO Lines VALUES (2, 'b', 4)"});
    for (const Case& c : cases) {
        const std::vector<Column> columns{{"Name", DataText}, {c.key, DataDouble}};
        // After a load a unit price's total is blank; the strip shows 0 for it, hence the separate
        // expectation further down.
        const QString total = c.price ? QString() : QStringLiteral("7");

        auto report = MakeGrid(columns);
        report->SetTextMatrix(0, 2, QString::fromUtf8(c.caption));
        // The field is renamed to the case's key, because the load finds a column's value by that
        // name.
        auto rs = OpenAdo(QStringLiteral("Select Name, V As %1 From Lines Order By ID").arg(QLatin1String(c.key)));
        ASSERT_EQ(mdlGridEx::LoadGridByRsSum(*report, *rs, false, true, true, 0, 0, 0), QVariant(true)) << c.key;
        ASSERT_EQ(report->Rows(), 4) << c.key;
        EXPECT_EQ(RowTexts(*report, 3), QStringList({"合计：", total})) << c.key << " in the report window";
        EXPECT_EQ(mdlGridEx::support::IsTotalledColumn(*report, 2), !c.price) << c.key;

        auto sums = MakeGrid(columns, 0);
        sums->SetRows(1);
        // Cuts off the total in row 3, leaving the header and two data rows, so that the strip
        // gets 3 + 4 = 7 and cannot take the loaded total in as well.
        report->SetRows(3);
        mdlGridEx::CalcGridSumRow(*report, *sums);
        EXPECT_EQ(sums->TextMatrix(0, 2), c.price ? QStringLiteral("0") : total) << c.key << " in a list strip";
    }
}

// Column 1 is hidden, so the label belongs in Amount, which is also summed. The sum has to win, or
// the total would be lost behind the label.
TEST_F(TotalsTest, SummedFirstVisibleColumnOverwritesTheLabel) {
    auto grid = MakeGrid({{"Hidden", DataText, true}, {"Amount", DataDouble}});
    AddRow(*grid, {"", "4"});
    mdlGridEx::GridAddSumRow(*grid, false, true);
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("4"));
}

} // namespace gridextests
