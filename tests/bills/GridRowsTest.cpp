// Goods lines shown in line grid rows, read back from them, and a line grid
// loaded from a query.
#include "BillsDbTest.h"
#include "bills/clsMtl.h"
#include "bills/mdlMtl.h"
#include "core/MainWindowProgress.h"
#include "platform/grid/GridControl.h"
#include "startup/AccountSetParameters.h"

namespace gridrowstests {

using billstest::BuildGrid;
using billstest::Cell;
using platform::grid::GridControl;

namespace {

// These two constants repeat the row colours that UpdateMtlToGrid paints, so they have to change
// together with it.
constexpr platform::grid::OleColor kGreen = platform::grid::Rgb(128, 228, 58);
constexpr platform::grid::OleColor kShadow = platform::grid::SysColor(16);

platform::grid::OleColor BackOf(const GridControl& grid, int row, int col)
{
    return static_cast<platform::grid::OleColor>(grid.Cell(platform::grid::CellBackColor, row, col).toUInt());
}

// The values are chosen so that derived cells differ from stored ones: the price with tax is 2.5 *
// 1.1 = 2.75, and the book quantity is 10 - (-2) = 12. IsSaved keeps the line out of the colour
// rule for unsaved lines.
clsMtlPtr SampleLine()
{
    auto line = std::make_shared<clsMtl>();
    line->ID = 12;
    line->Code = "A100";
    line->name = "螺母";
    line->Unit = "个";
    line->SetAmount(-2);
    line->PDAmount = 10;
    line->SetOriginPrice(2.5);
    line->Cess = 10;
    line->IsSaved = true;
    return line;
}

} // namespace

TEST(GridRowsTest, ALineFillsTheKeyedCellsOfItsRowAndStaysWithIt)
{
    GridControl grid;
    BuildGrid(grid, {"ID", "Code", "CLCode", "Name", "CLName", "Amount", "PDAmount", "QMAmount", "Price", "JS",
                     "PerJS", "SumP", "Remark"},
              3);
    grid.SetColKey(0, "Remark"); // a key on column 0 is never written
    // The old text is a marker. It must still be there after a call without the last argument,
    // which leaves the derived cells alone.
    grid.SetTextMatrix(2, grid.ColIndex("SumP"), "旧");
    const clsMtlPtr line = SampleLine();
    EXPECT_TRUE(mdlMtl::UpdateMtlToGrid(grid, line, 2));
    EXPECT_EQ(grid.TextMatrix(2, 0), "2");
    EXPECT_EQ(Cell(grid, 2, "ID"), "12");
    EXPECT_EQ(Cell(grid, 2, "Code"), "A100");
    EXPECT_EQ(Cell(grid, 2, "CLCode"), "A100");
    EXPECT_EQ(Cell(grid, 2, "CLName"), "螺母");
    EXPECT_EQ(Cell(grid, 2, "Amount"), "-2");
    EXPECT_EQ(Cell(grid, 2, "QMAmount"), "12") << "the count less the quantity";
    EXPECT_EQ(Cell(grid, 2, "Price"), "2.75");
    // The JS cell is filled while the line still holds 0. Filling PerJS then sets JS to 1 on the
    // line and shows -2 / 1 = -2, so cell and line differ after this call.
    EXPECT_EQ(Cell(grid, 2, "JS"), "0") << "written before PerJS sets it";
    EXPECT_EQ(Cell(grid, 2, "PerJS"), "-2");
    EXPECT_DOUBLE_EQ(line->JS, 1);
    EXPECT_EQ(Cell(grid, 2, "SumP"), "旧") << "derived cells only when asked";
    EXPECT_EQ(mdlMtl::LineOfRow(grid, 2), line);

    EXPECT_TRUE(mdlMtl::UpdateMtlToGrid(grid, line, 3));
    EXPECT_EQ(mdlMtl::LineOfRow(grid, 3), line) << "two rows share the one line";
    EXPECT_TRUE(mdlMtl::UpdateMtlToGrid(grid, line, 4)) << "a row outside the grid is passed over";
    EXPECT_EQ(grid.Rows(), 4);
    // A null line is refused before anything is written, so even the row number in column 0 stays
    // empty. A row beyond the last one, in contrast, counts as success.
    EXPECT_FALSE(mdlMtl::UpdateMtlToGrid(grid, nullptr, 1));
    EXPECT_EQ(grid.TextMatrix(1, 0), "");

    startup::gMoneyLen = 2;
    // The last argument asks for the derived cells as well: -2 * 2.75 = -5.5, rounded to the two
    // places set above. The number of places is global, so it is put back to 0 for the tests that
    // follow.
    mdlMtl::UpdateMtlToGrid(grid, line, 1, true);
    EXPECT_EQ(Cell(grid, 1, "SumP"), "-5.5");
    startup::gMoneyLen = 0;
}

TEST(GridRowsTest, RowColoursMarkUnsavedNegativeReturnedAndEditedLines)
{
    GridControl grid;
    BuildGrid(grid, {"Code", "Name", "Amount", "Unit", "Remark"}, 4);
    auto unsaved = std::make_shared<clsMtl>();
    unsaved->SetAmount(1);
    mdlMtl::UpdateMtlToGrid(grid, unsaved, 1);
    EXPECT_EQ(BackOf(grid, 1, 3), kGreen);
    EXPECT_NE(BackOf(grid, 1, 4), kGreen) << "columns 0 to 3 only";

    auto negative = std::make_shared<clsMtl>();
    negative->SetAmount(-1);
    // This line is unsaved and negative, so both rules apply. The order of painting decides, and
    // the colour for negative lines comes last.
    mdlMtl::UpdateMtlToGrid(grid, negative, 2);
    EXPECT_EQ(BackOf(grid, 2, 0), kShadow) << "the shadow paints over the green";

    auto edited = std::make_shared<clsMtl>();
    // With IsSaved set, the green cannot come from the rule for unsaved lines. It comes from the
    // flags below and covers the row to its last column, not just columns 0 to 3.
    edited->IsSaved = true;
    edited->EditFlag = 1;
    edited->TDFlag = 1;
    mdlMtl::UpdateMtlToGrid(grid, edited, 3);
    EXPECT_EQ(BackOf(grid, 3, 0), kGreen);
    EXPECT_EQ(BackOf(grid, 3, 5), kGreen) << "the whole row";

    auto plain = std::make_shared<clsMtl>();
    plain->IsSaved = true;
    // Row 3 is used again on purpose. Nothing about this line asks for a colour, yet the green of
    // the previous line stays, so a caller that reuses rows has to clear them itself.
    mdlMtl::UpdateMtlToGrid(grid, plain, 3);
    EXPECT_EQ(BackOf(grid, 3, 5), kGreen) << "no rule clears a colour";
}

TEST(GridRowsTest, ARowReadsBackByKeyWithThePricesInTheirOrder)
{
    struct Case {
        const char* origin;
        const char* cj;
        const char* agio; // nullptr: no Agio column
        double originAfter, cjAfter, agioAfter;
    };
    // The cells are applied in the order list price, deal price, ratio. In the first case 80 / 100
    // gives 0.8, then the ratio cell sets 0.5 and the deal price becomes 100 * 0.5 = 50. In the
    // third the list price is 0, so it is worked out as 60 / 0.5 = 120.
    const Case cases[] = {
        {"100", "80", "0.5", 100, 50, 0.5}, // the ratio cell wins over the deal price's ratio
        {"10", "", "0.5", 0, 0, 0.5},       // an empty deal price clears both prices
        {"0", "60", "0.5", 120, 60, 0.5},   // no list price: derived from the earlier ratio
        {"100", "80", nullptr, 100, 80, 0.8},
        {"100", "80", "", 100, 100, 0},     // an empty ratio reads 0 and counts as 1
    };
    for (const Case& c : cases) {
        GridControl grid;
        QStringList keys{"OriginPrice", "CJPrice"};
        if (c.agio)
            keys << "Agio";
        BuildGrid(grid, keys, 1);
        grid.SetTextMatrix(1, 1, c.origin);
        grid.SetTextMatrix(1, 2, c.cj);
        if (c.agio)
            grid.SetTextMatrix(1, 3, c.agio);
        clsMtl line;
        // This is the earlier ratio that the third case divides by. It is set before the reading
        // because that case needs it before the ratio cell is reached.
        line.SetAgio(0.5);
        mdlMtl::UpdateGridRowToMtl(grid, 1, line);
        const std::string what = std::string(c.origin) + "/" + c.cj + "/" + (c.agio ? c.agio : "-");
        EXPECT_DOUBLE_EQ(line.OriginPrice(), c.originAfter) << what;
        EXPECT_DOUBLE_EQ(line.CJPrice(), c.cjAfter) << what;
        EXPECT_DOUBLE_EQ(line.Agio(), c.agioAfter) << what;
    }
}

TEST(GridRowsTest, ARowReadsBackCellsAndKeepsWhatTheGridLacks)
{
    GridControl grid;
    // Two pairs of keys feed one field each: Code and CLCode the code, CLName and Name the name.
    // The cells get different texts so that the checks below show which one wins.
    BuildGrid(grid, {"ID", "OrderNo", "Code", "CLCode", "CLName", "Name", "Amount", "Price", "Unit", "XQDate"}, 2);
    const auto set = [&](const char* key, const char* text) { grid.SetTextMatrix(2, grid.ColIndex(key), text); };
    set("ID", "12.5");
    set("OrderNo", "9");
    set("Code", "A");
    set("CLCode", "B");
    set("CLName", "名一");
    set("Name", "名二");
    set("Amount", "1 200");
    set("Price", "1.5E2");
    set("Unit", "个");
    set("XQDate", "2026-12-20");
    clsMtl line;
    line.Remark = "留";
    // Spaces inside a number are ignored, so 1 200 reads as 1200, and 1.5E2 reads as 150. The
    // order number comes from the row index 2, not from the 9 in its cell, and Remark keeps its
    // text because the grid has no such column.
    mdlMtl::UpdateGridRowToMtl(grid, 2, line);
    EXPECT_EQ(line.ID, 12);
    EXPECT_EQ(line.OrderNo, 2) << "the row index";
    EXPECT_EQ(line.Code, "B");
    EXPECT_EQ(line.name, "名二");
    EXPECT_DOUBLE_EQ(line.Amount(), 1200);
    EXPECT_DOUBLE_EQ(line.SalePrice, 150) << "the price column is the sale price";
    EXPECT_EQ(line.XQDate, "2026-12-20");
    EXPECT_EQ(line.Remark, "留");

    // An ID cell that is empty, zero or negative does not replace the ID the line already has.
    for (const char* id : {"", "0", "-3"}) {
        set("ID", id);
        mdlMtl::UpdateGridRowToMtl(grid, 2, line);
        EXPECT_EQ(line.ID, 12) << id;
    }
    set("ID", "13.5");
    mdlMtl::UpdateGridRowToMtl(grid, 2, line);
    // Halves are rounded to the even number: 13.5 becomes 14, while 12.5 became 12 above.
    EXPECT_EQ(line.ID, 14);
}

TEST(GridRowsTest, ARowOutsideTheGridEndsTheReadingWithALogLine)
{
    testsupport::TestProgramFolder folder;
    QDir(folder.Path()).mkpath("Log");
    // Whichever keyed cell meets the missing row first, nothing more is read.
    for (const QStringList& keys : {QStringList{"ID"}, QStringList{"Code"}, QStringList{"ID", "Code"}}) {
        GridControl grid;
        BuildGrid(grid, keys, 2);
        clsMtl line;
        line.ID = 4;
        line.OrderNo = 3;
        // Row 7 does not exist in a grid with two lines. The first cell that cannot be read ends
        // the whole reading, so ID and OrderNo keep the values set before the call.
        mdlMtl::UpdateGridRowToMtl(grid, 7, line);
        EXPECT_EQ(line.OrderNo, 3) << keys.join(",").toStdString() << ": the reading ended before the row index";
        EXPECT_EQ(line.ID, 4) << keys.join(",").toStdString();
    }
    QFile log(folder.Path() + "/Log/ErrorOper.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // One entry for each of the three calls, also for the grid with two keyed columns. Going on
    // after the first missing cell could log that call twice.
    EXPECT_EQ(log.readAll().count("UpdateGridRowToMtl(7)"), 3);
}

TEST(GridRowsTest, TheReducedReadingNeedsItsColumns)
{
    testsupport::TestProgramFolder folder;
    QDir(folder.Path()).mkpath("Log");
    GridControl grid;
    // Unit is missing on purpose. ProductArea and UseDate are in the grid, but they are read after
    // Unit and so are never reached, while the fields read before it keep their new values.
    BuildGrid(grid, {"Code", "Name", "CostPrice", "OriginPrice", "CJPrice", "Cess", "Amount", "Agio", "JF", "XHType",
                     "ProductArea", "UseDate"},
              1);
    const QStringList texts{"A", "螺母", "3", "10", "8", "13", "4", "0.5", "1", "M8", "上海", "12"};
    for (int c = 0; c < texts.size(); ++c)
        grid.SetTextMatrix(1, c + 1, texts[c]);
    clsMtl line;
    mdlMtl::UpdateGridRowToMtlEx(grid, 1, line);
    EXPECT_EQ(line.Code, "A");
    EXPECT_EQ(line.OrderNo, 1);
    // The deal price 8 first gives the ratio 0.8, then the ratio cell sets 0.5, and 10 * 0.5 = 5,
    // the same order as in the full reading.
    EXPECT_DOUBLE_EQ(line.CJPrice(), 5);
    EXPECT_DOUBLE_EQ(line.Amount(), 4);
    EXPECT_EQ(line.XHType, "M8");
    EXPECT_TRUE(line.Unit.isEmpty()) << "the grid has no Unit column: the reading ends";
    EXPECT_TRUE(line.ProductArea.isEmpty());
    EXPECT_EQ(line.UseDate, 0);
    QFile log(folder.Path() + "/Log/ErrorOper.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("UpdateGridRowToMtlEx(1)"));
}

TEST(GridRowsTest, DerivedCellsAreRoundedAsMoneyAndTheBatchGivesTheExpiry)
{
    startup::gMoneyLen = 2;
    GridControl grid;
    BuildGrid(grid, {"Amount", "UBAmount", "UAmount1", "UAmount2", "UPrice1", "Price", "SumCess", "SumP", "SumHK",
                     "SumPEx", "SumLRRate", "ExpDate"},
              1);
    auto line = std::make_shared<clsMtl>();
    line->SetFZUnit("箱=12=144");
    line->SetAmount(3);
    line->SetCJPrice(12.345678 / 1.0);
    line->CostPrice = 0;
    line->PiHao = "20240115A";
    line->UseDate = 12;
    // UpdateTailGridByRow gets only the grid and the row number, so the line has to be attached to
    // the row before the call.
    grid.SetRowData(1, QVariant::fromValue(line));
    mdlMtl::UpdateTailGridByRow(grid, 1);
    // One larger unit holds 12, so an amount of 3 makes 0 whole ones and leaves 3 in the base
    // unit. The price of the larger unit is 12.345678 * 12 = 148.148136.
    EXPECT_EQ(Cell(grid, 1, "UBAmount"), "3");
    EXPECT_EQ(Cell(grid, 1, "UAmount1"), "0");
    EXPECT_TRUE(line->IsNeedCalcUnit);
    EXPECT_EQ(Cell(grid, 1, "UPrice1"), "148.148136");
    EXPECT_EQ(Cell(grid, 1, "Price"), "12.3457");
    EXPECT_EQ(Cell(grid, 1, "SumP"), "37.04");
    EXPECT_EQ(Cell(grid, 1, "SumHK"), "37.04") << "the goods value is money too";
    EXPECT_EQ(Cell(grid, 1, "SumLRRate"), "0");
    // The first eight characters of the batch are read as the date 2024-01-15, and UseDate adds 12
    // months to it.
    EXPECT_EQ(Cell(grid, 1, "ExpDate"), "2025-01-15");
    EXPECT_EQ(line->ExpDate, "2025-01-15");

    struct Money {
        int places;
        double sum;
        const char* shown;
    };
    // Trailing zeros are not shown, so 10 stays 10 even with two places. With no places, halves go
    // to the even number: 12.5 becomes 12 and 13.5 becomes 14.
    for (const Money& m : {Money{2, 33.3333, "33.33"}, Money{2, 10, "10"}, Money{0, 12.5, "12"}, Money{0, 13.5, "14"}}) {
        startup::gMoneyLen = m.places;
        line->SetAmount(1);
        line->SetCJPrice(m.sum);
        mdlMtl::UpdateTailGridByRow(grid, 1);
        EXPECT_EQ(Cell(grid, 1, "SumP"), m.shown) << m.sum;
    }
    startup::gMoneyLen = 0;

    auto shortBatch = std::make_shared<clsMtl>();
    shortBatch->PiHao = "2024011";
    shortBatch->ExpDate = "1900-01-01";
    grid.SetRowData(1, QVariant::fromValue(shortBatch));
    mdlMtl::UpdateTailGridByRow(grid, 1);
    EXPECT_EQ(shortBatch->ExpDate, "1900-01-01") << "a batch of 7 characters gives no date";
    auto oldDate = std::make_shared<clsMtl>();
    // Eight characters are long enough to be tried as a date, but these are none. The placeholder
    // date 1900-01-01 is then cleared, whereas the shorter batch above left it alone.
    oldDate->PiHao = "ABCDEFGH";
    oldDate->ExpDate = "1900-01-01";
    grid.SetRowData(1, QVariant::fromValue(oldDate));
    mdlMtl::UpdateTailGridByRow(grid, 1);
    EXPECT_EQ(oldDate->ExpDate, "");
    auto typed = std::make_shared<clsMtl>();
    typed->PiHao = "20240115A";
    typed->UseDate = 12;
    typed->ExpDate = "2024-12-31";
    grid.SetRowData(1, QVariant::fromValue(typed));
    mdlMtl::UpdateTailGridByRow(grid, 1);
    // The batch and UseDate would give 2025-01-15 here, but a real date already on the line is not
    // overwritten.
    EXPECT_EQ(typed->ExpDate, "2024-12-31") << "a date the line holds stays";
    EXPECT_EQ(Cell(grid, 1, "ExpDate"), "2024-12-31");
}

// The tests above use plain TEST under another suite name. GoogleTest wants a single fixture class
// per suite, so the tests that need a database get their own.
class GridLoadTest : public billstest::BillsDbTest {};
BILLS_ENGINES(GridLoadTest);

TEST_P(GridLoadTest, AQueryFillsTheGridWithSavedLinesAndShowsProgress)
{
    QList<int> progress;
    QStringList shown;
    // The three callbacks stand for showing the text, moving the bar and taking the display away.
    // They refer to local variables of this test, which is why ResetProgressDisplay is called
    // before the test ends.
    core::SetProgressDisplay({[&](const QString& text) { shown << text; }, [&](int value) { progress << value; },
                              [&] { shown << "off"; }});
    GridControl grid;
    BuildGrid(grid, {"ID", "CLCode", "CLName", "Amount", "Price"}, 5);
    ASSERT_TRUE(mdlMtl::LoadMtlRsToGrid(grid, core::gDbAdo.get(),
                                        "Select * From JXC_IOCKCJB Where BillCode = 'RK20260105001' Or "
                                        "BillCode = 'CK20260110001' Order By ID"));
    // The grid was built with five lines and now has the heading and four loaded ones, so the load
    // replaces the old rows. Four lines also explain the progress steps of 25.
    ASSERT_EQ(grid.Rows(), 5);
    EXPECT_EQ(Cell(grid, 1, "CLCode"), "010001");
    EXPECT_EQ(Cell(grid, 2, "Amount"), "500");
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_TRUE(mdlMtl::LineOfRow(grid, 3)->IsSaved);
    EXPECT_EQ(progress, (QList<int>{25, 50, 75, 100}));
    EXPECT_EQ(shown, (QStringList{"正在加载分部分项数据到网格", "off"}));
    EXPECT_NE(BackOf(grid, 1, 1), kGreen) << "loaded lines are saved lines";

    // An empty result returns false like a failed query, but the old lines are gone all the same
    // and only the heading row is left.
    EXPECT_FALSE(mdlMtl::LoadMtlRsToGrid(grid, core::gDbAdo.get(), "Select * From JXC_IOCKCJB Where 1 = 0"));
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_FALSE(mdlMtl::LoadMtlRsToGrid(grid, core::gDbAdo.get(), "Select * From NoSuchTable"));
    // Three loads have left two entries each, the text and the switching off. The display is thus
    // taken away after an empty result and after a failing query too.
    EXPECT_EQ(shown.size(), 6);
    core::ResetProgressDisplay();
}

} // namespace gridrowstests
