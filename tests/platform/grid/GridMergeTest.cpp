/*
 * Checks which neighbouring cells with equal text are joined into one. Two tests set the merge
 * mode and the row and column flags on a control and read the result as spans of its table view;
 * the third fills a bare store and calls ComputeMerges directly. Joining needs both the mode and
 * the flags, so the header built here stays unmerged until a test picks a mode.
 */
#include "GridTestSupport.h"

#include "platform/grid/GridMerge.h"
#include "platform/grid/GridStore.h"

#include <QTableView>
#include <gtest/gtest.h>

#include <algorithm>

namespace gridmergetests {

using namespace platform::grid;

namespace {

// Two header rows: each caption written into both rows of its column, and a
// group caption over two columns in the first row.
std::unique_ptr<GridControl> TwoRowHeader() {
    auto grid = std::make_unique<GridControl>();
    grid->SetCols(5);
    grid->SetRows(4);
    grid->SetFixedRows(2);
    const QString top[] = {"", QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("价格"),
                           QStringLiteral("价格")};
    const QString bottom[] = {"", QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("进价"),
                              QStringLiteral("售价")};
    // Columns 1 and 2 get the same text in both header rows and can join downwards; columns 3 and
    // 4 share only their top text and can join only across.
    for (int c = 1; c < 5; ++c) {
        grid->SetTextMatrix(0, c, top[c]);
        grid->SetTextMatrix(1, c, bottom[c]);
        grid->SetMergeCol(c, true);
    }
    grid->SetMergeRow(0, true);
    grid->SetMergeRow(1, true);
    grid->SetTextMatrix(2, 1, QStringLiteral("编码"));   // data equal to the header: never joins it
    grid->SetTextMatrix(3, 1, QStringLiteral("编码"));
    return grid;
}

} // namespace

TEST(GridMerge, FixedOnlyJoinsEqualHeaderCellsDownAndAcross) {
    auto grid = TwoRowHeader();
    grid->SetMergeCells(MergeFixedOnly);
    QTableView* view = grid->View();
    EXPECT_EQ(view->rowSpan(0, 1), 2) << "one caption in both header rows shows as one tall cell";
    EXPECT_EQ(view->rowSpan(0, 2), 2);
    EXPECT_EQ(view->columnSpan(0, 3), 2) << "the group caption spans its two columns";
    // The group caption stays one row tall because a different text stands below it.
    EXPECT_EQ(view->rowSpan(0, 3), 1);
    EXPECT_EQ(view->columnSpan(1, 3), 1);
    EXPECT_EQ(view->rowSpan(2, 1), 1) << "data cells stay apart";
    // The width of a joined cell is that of its whole span, here columns 3 and 4 together.
    EXPECT_EQ(grid->Cell(CellWidth, 0, 3).toInt(), grid->ColWidth(3) + grid->ColWidth(4));

    grid->SetMergeCells(MergeNever);
    EXPECT_EQ(view->rowSpan(0, 1), 1);
    EXPECT_EQ(view->columnSpan(0, 3), 1);
}

TEST(GridMerge, HeaderCellsJoinOnlyWhereRowsAndColumnsAllowIt) {
    auto grid = TwoRowHeader();
    // Joining across needs the row's flag and joining down needs the column's. Row 0 and column 2
    // lose theirs, while column 1 keeps its flag and so still joins its two rows.
    grid->SetMergeRow(0, false);
    grid->SetMergeCol(2, false);
    grid->SetMergeCells(MergeFixedOnly);
    EXPECT_EQ(grid->View()->columnSpan(0, 3), 1);
    EXPECT_EQ(grid->View()->rowSpan(0, 2), 1);
    EXPECT_EQ(grid->View()->rowSpan(0, 1), 2);
}

TEST(GridMerge, RestrictColumnsBreaksARunWhereTheColumnToItsLeftBreaks) {
    GridStore store;
    store.SetColCount(3);
    store.SetRowCount(5);
    const char* left[] = {"", "A", "A", "B", "B"};
    const char* right[] = {"", "x", "x", "x", ""};
    for (int r = 1; r < 5; ++r) {
        store.SetText(r, 1, left[r]);
        store.SetText(r, 2, right[r]);
    }
    store.ColAt(1).mergeCol = true;
    store.ColAt(2).mergeCol = true;

    // Column 2 has x in rows 1 to 3, but column 1 changes from A to B after row 2, so the run is
    // cut there. The x left in row 3 stands alone and gives no range, which leaves three ranges.
    const std::vector<MergeRange> restricted = ComputeMerges(store, MergeRestrictColumns, 1, 1);
    ASSERT_EQ(restricted.size(), 3u);
    // The checks go by position, so they also fix the order of the ranges: column 1 from the top
    // down, then column 2.
    EXPECT_EQ((std::vector<int>{restricted[0].row, restricted[0].col, restricted[0].rowSpan}),
              (std::vector<int>{1, 1, 2}));
    EXPECT_EQ((std::vector<int>{restricted[1].row, restricted[1].col, restricted[1].rowSpan}),
              (std::vector<int>{3, 1, 2}));
    EXPECT_EQ((std::vector<int>{restricted[2].row, restricted[2].col, restricted[2].rowSpan}),
              (std::vector<int>{1, 2, 2}));

    const std::vector<MergeRange> free = ComputeMerges(store, MergeFree, 1, 1);
    // Searched by column and height, so this check does not depend on the order of the ranges or
    // on how many others there are.
    const auto threeRows = std::find_if(free.begin(), free.end(),
                                        [](const MergeRange& m) { return m.col == 2 && m.rowSpan == 3; });
    EXPECT_NE(threeRows, free.end()) << "without the restriction x joins over three rows";
    // The A, B and x runs are all in data cells, which this mode leaves apart.
    EXPECT_TRUE(ComputeMerges(store, MergeFixedOnly, 1, 1).empty());
}

} // namespace gridmergetests
