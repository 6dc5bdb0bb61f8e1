/*
 * Checks that a grid row written in one call reads back and behaves like a row written cell by
 * cell, and that the store keeps its texts while rows and columns change. The tests on the control
 * compare grids as joined strings, and one of them runs the same steps on two grids. The test on
 * the store keeps a plain table of strings beside a GridStore, makes each change in both and
 * compares them after every step. Steps run in order on the same objects, so each starts from what
 * the one before it left.
 */
#include "GridTestSupport.h"

#include "platform/grid/GridStore.h"

#include <QAbstractItemModel>
#include <QSignalSpy>
#include <QTableView>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace gridrowtextstests {

using namespace platform::grid;
using gridtest::ErrorOf;

namespace {

// Every text of the grid, row by row, for comparing two grids.
QStringList AllTexts(const GridControl& grid) {
    // An empty cell still leaves its separator, so four empty cells read "|||" and a row with only
    // its fourth cell empty ends in '|'. The texts compared here hold no '|' themselves, which
    // would blur where one cell ends.
    QStringList texts;
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.Cols(); ++c)
            row << grid.TextMatrix(r, c);
        texts << row.join(QLatin1Char('|'));
    }
    return texts;
}

// The rows a loader writes: a number, a name, an amount.
QVector<QString> LoadedRow(int r) {
    // Names fall while numbers and amounts rise: row 1 gives 1, 商品4 and 2.5, row 5 gives 5, 商品0
    // and 12.5.
    return {QString::number(r), QStringLiteral("商品%1").arg(5 - r), QString::number(r * 2.5)};
}

} // namespace

TEST(GridRowTexts, AWholeRowGoesInAtOnce) {
    GridControl grid;
    grid.SetCols(4);
    grid.SetRows(3);
    // Column 3 lies past the three entries written next, so this text tells a replaced row from
    // one where just the listed columns changed.
    grid.SetTextMatrix(1, 3, QStringLiteral("旧"));
    // Attached after the setup writes, so the count starts with the first SetRowTexts call.
    QSignalSpy changed(grid.View()->model(), &QAbstractItemModel::dataChanged);

    grid.SetRowTexts(1, {QStringLiteral("1"), QStringLiteral("甲"), QStringLiteral("2.50")});
    EXPECT_EQ(AllTexts(grid)[1], QStringLiteral("1|甲|2.50|")) << "columns past the list are emptied";
    EXPECT_EQ(grid.View()->model()->data(grid.View()->model()->index(1, 2)).toString(), QStringLiteral("2.50"));
    EXPECT_EQ(changed.count(), 1) << "a drawn grid repaints the row";

    grid.SetRowTexts(2, {"a", "b", "c", "d", "e", "f"});
    EXPECT_EQ(grid.Cols(), 4) << "entries past the last column are dropped";
    EXPECT_EQ(AllTexts(grid)[2], QStringLiteral("a|b|c|d"));

    // The two row writes so far account for the count of 2 expected below; the write made with
    // drawing off must not add to it.
    grid.SetRedraw(false);
    grid.SetRowTexts(2, {});
    EXPECT_EQ(changed.count(), 2) << "no signals while drawing is off";
    EXPECT_EQ(AllTexts(grid)[2], QStringLiteral("|||"));
    grid.SetRedraw(true);

    // With three rows the last index is 2, so 3 is the first one past the end.
    EXPECT_EQ(ErrorOf([&] { grid.SetRowTexts(3, {"x"}); }), ErrSubscriptOutOfRange);
    EXPECT_EQ(ErrorOf([&] { grid.SetRowTexts(-1, {"x"}); }), ErrSubscriptOutOfRange);
}

// A row written at once must answer every later change exactly as a row
// written cell by cell: both grids go through the same steps.
TEST(GridRowTexts, RowsWrittenAtOnceBehaveLikeRowsWrittenCellByCell) {
    GridControl atOnce;
    GridControl byCell;
    for (GridControl* grid : {&atOnce, &byCell}) {
        grid->SetCols(3);
        grid->SetRows(6);
    }
    // Row 0 stays unwritten in both grids.
    for (int r = 1; r < 6; ++r) {
        const QVector<QString> texts = LoadedRow(r);
        atOnce.SetRowTexts(r, texts);
        for (int c = 0; c < 3; ++c)
            byCell.SetTextMatrix(r, c, texts[c]);
    }
    // The steps build on one another, so their order matters. Moving column 0 to 3 puts the
    // amounts in column 1, which is what the later sort works on, and the numbers in column 3,
    // where the cut to two columns drops them.
    const std::vector<std::pair<const char*, std::function<void(GridControl&)>>> steps{
        {"cell write", [](GridControl& g) { g.SetTextMatrix(2, 1, QStringLiteral("改")); }},
        {"empty write", [](GridControl& g) { g.SetTextMatrix(3, 2, QString()); }},
        {"cell property", [](GridControl& g) { g.SetCell(CellText, 4, 0, 5, 1, QStringLiteral("同")); }},
        {"more columns", [](GridControl& g) { g.SetCols(5); g.SetTextMatrix(1, 4, QStringLiteral("尾")); }},
        {"column moved", [](GridControl& g) { g.SetColPosition(0, 3); }},
        {"fewer columns", [](GridControl& g) { g.SetCols(2); g.SetCols(3); }},
        {"sorted", [](GridControl& g) { g.Sort(1, true); }},
        {"row moved", [](GridControl& g) { g.SetRowPosition(5, 1); }},
        {"row removed", [](GridControl& g) { g.RemoveItem(2); }},
        {"row added", [](GridControl& g) { g.AddItem(QStringLiteral("x\ty"), 2); }},
        {"cleared", [](GridControl& g) { g.Clear(); }},
    };
    // Compared once before any step, so that a difference from the writing itself is not reported
    // under the first step's name.
    EXPECT_EQ(AllTexts(atOnce), AllTexts(byCell));
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step(atOnce);
        step(byCell);
        // Stops at the first step that differs, because every later one would start from unequal
        // grids.
        ASSERT_EQ(AllTexts(atOnce), AllTexts(byCell));
    }
}

TEST(GridRowTexts, LongEmptyAndUnicodeRowsKeepTheirTexts) {
    GridControl grid;
    grid.SetCols(3);
    grid.SetRows(4);
    const QString memo(70000, QLatin1Char('m'));   // longer than one row's packed texts may be
    grid.SetRowTexts(1, {QStringLiteral("1"), memo, QStringLiteral("末")});
    grid.SetRowTexts(2, {QString(), QString(), QString()});
    // The emoji lies outside the 16-bit range and takes two QChars. The tab must stay part of the
    // text here, whereas AddItem splits its text into columns at tabs.
    grid.SetRowTexts(3, {QStringLiteral("😀"), QString(), QStringLiteral("a\tb")});

    EXPECT_EQ(grid.TextMatrix(1, 1), memo);
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("末"));
    EXPECT_EQ(AllTexts(grid)[2], QStringLiteral("||"));
    EXPECT_EQ(grid.TextMatrix(3, 0), QStringLiteral("😀"));
    EXPECT_EQ(grid.TextMatrix(3, 2), QStringLiteral("a\tb"));
    // The search includes its start row: it begins at row 1 and finds the text there.
    EXPECT_EQ(grid.FindRow(QStringLiteral("末"), 1, 2), 1);
}

namespace {

// The same rows kept the plainest way, to check the grid's store against.
using Table = std::vector<std::vector<QString>>;

// The table takes its size from the store's own counts, so a wrong row count makes the comparison
// fail just as a wrong text does.
Table TextsOf(const GridStore& store) {
    Table table(size_t(store.RowCount()), std::vector<QString>(size_t(store.ColCount())));
    for (int r = 0; r < store.RowCount(); ++r)
        for (int c = 0; c < store.ColCount(); ++c)
            table[size_t(r)][size_t(c)] = store.Text(r, c);
    return table;
}

// The table must already have the store's shape, since its indices are not checked.
void Write(GridStore& store, Table& table, int row, int col, const QString& text) {
    store.SetText(row, col, text);
    table[size_t(row)][size_t(col)] = text;
}

} // namespace

// Rows written cell by cell share one store for the grid, in chunks of many
// rows: texts must survive the chunks filling up and the store re-laying
// them when the column count changes, and a row dropped must leave nothing
// behind for the row that reuses its cells.
TEST(GridRowTexts, ManyRowsWrittenCellByCellKeepTheirTextsThroughEveryChange) {
    constexpr int kRows = 700;   // more than the first chunk and a few whole ones
    GridStore store;
    store.SetColCount(4);
    store.SetRowCount(kRows);
    Table table(kRows, std::vector<QString>(4));
    // Row 0 leaves column 0 empty and row 2 leaves column 3, while row 1 is full because its gap
    // would fall in column 4.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 4; ++c)
            if ((r + c) % 5 != 0)   // some cells stay empty
                Write(store, table, r, c, QStringLiteral("%1-%2").arg(r).arg(c));
    ASSERT_EQ(TextsOf(store), table);

    const std::vector<std::pair<const char*, std::function<void()>>> steps{
        {"rows dropped", [&] {
             // The store takes a first row and a count, the table a range: both drop rows 100 to
             // 399 and keep 400.
             store.RemoveRows(100, 300);
             table.erase(table.begin() + 100, table.begin() + 400);
         }},
        {"rows added reuse the dropped rows' cells", [&] {
             // Inserting 350 times at row 50 leaves the new rows at 50 to 399, 750 in all. That is
             // more than the 300 dropped. One cell in every seventh new row is written, and all
             // their other cells must read empty.
             for (int i = 0; i < 350; ++i) {
                 store.InsertRow(50);
                 table.insert(table.begin() + 50, std::vector<QString>(4));
             }
             for (int r = 50; r < 400; r += 7)
                 Write(store, table, r, r % 4, QStringLiteral("新%1").arg(r));
         }},
        {"more columns", [&] {
             store.SetColCount(6);
             for (auto& row : table)
                 row.resize(6);
             Write(store, table, 3, 5, QStringLiteral("宽"));
             Write(store, table, 620, 4, QStringLiteral("尾"));
         }},
        {"packed rows among them", [&] {
             // Three texts go into rows of six columns, so the table's last three cells become
             // empty, whatever they held.
             for (int r = 10; r < 20; ++r) {
                 const QVector<QString> texts{QStringLiteral("整%1").arg(r), QString(), QStringLiteral("行")};
                 store.SetRowTexts(r, texts);
                 table[size_t(r)] = {texts[0], texts[1], texts[2], QString(), QString(), QString()};
             }
             // A single cell written into a row that was just written at once, in a column past
             // its three texts.
             Write(store, table, 12, 5, QStringLiteral("散"));
         }},
        {"column moved", [&] {
             // The rotation takes index 5 to 1 and shifts 1 to 4 right: a b c d e f becomes a f b
             // c d e.
             store.MoveCol(5, 1);
             for (auto& row : table)
                 std::rotate(row.begin() + 1, row.begin() + 5, row.begin() + 6);
         }},
        {"rows moved and sorted", [&] {
             // The target counts rows without the moved ones: the table first loses its 30 rows
             // and then takes them back at 500, so they end at 500 to 529.
             store.MoveRows(0, 30, 500);
             std::vector<std::vector<QString>> moved(table.begin(), table.begin() + 30);
             table.erase(table.begin(), table.begin() + 30);
             table.insert(table.begin() + 500, moved.begin(), moved.end());
             store.SortRows(0, 0, true);
             table = TextsOf(store);   // the order is the sort's; the texts must still be whole rows
         }},
        {"fewer columns", [&] {
             // Going down to two columns before going up to three means the third column must come
             // back empty.
             store.SetColCount(2);
             for (auto& row : table)
                 row.resize(2);
             store.SetColCount(3);
             for (auto& row : table)
                 row.resize(3);
         }},
        {"fewer rows, then more", [&] {
             // Rows 40 to 299 return empty, and the write goes to the very last of them.
             store.SetRowCount(40);
             table.resize(40);
             store.SetRowCount(300);
             table.resize(300, std::vector<QString>(3));
             Write(store, table, 299, 2, QStringLiteral("末"));
         }},
        {"every row dropped, then rows written anew", [&] {
             // Dropping every row leaves the column count at 3, so the new rows have three cells
             // without setting it again.
             store.SetRowCount(0);
             table.clear();
             store.SetRowCount(300);
             table.resize(300, std::vector<QString>(3));
             for (int r = 0; r < 300; r += 3)
                 Write(store, table, r, r % 3, QStringLiteral("又%1").arg(r));
         }},
        {"cleared", [&] {
             // Clearing keeps the shape, 300 rows of three columns, and the store must still take
             // writes afterwards.
             store.ClearCells();
             table.assign(table.size(), std::vector<QString>(3));
             Write(store, table, 7, 1, QStringLiteral("再"));
         }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        ASSERT_EQ(TextsOf(store), table);
    }
}

} // namespace gridrowtextstests
