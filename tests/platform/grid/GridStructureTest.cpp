/*
 * Checks what the grid control keeps, moves or drops when its rows and columns change, and what
 * its table view shows of it. Most tests start from FilledGrid, whose data cells name the row and
 * column they were written at, so after a move a text tells where its cell came from. ColumnTexts
 * reads from the first data row down, which keeps header rows out of the expected lists. ErrorOf
 * turns a raised error into its number for the range checks.
 */
#include "GridTestSupport.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTest>
#include <QTableView>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace gridstructuretests {

using namespace platform::grid;
using gridtest::ColumnTexts;
using gridtest::ErrorOf;
using gridtest::FilledGrid;

// Header rows laid out the way grid definitions load them: the caption in
// every header row of its column, then data rows appended.
TEST(GridStructure, HeaderRowsLoadWithOneOrTwoFixedRows) {
    for (int fixedRows : {1, 2}) {
        SCOPED_TRACE(fixedRows);
        GridControl grid;
        grid.SetRedraw(false);
        grid.SetFixedCols(1);
        grid.SetCols(4);
        // Taking the rows to 0 takes the fixed rows with them, so the fixed count is set again
        // once the header rows exist.
        grid.SetRows(0);
        grid.SetRows(fixedRows);
        grid.SetFixedRows(fixedRows);
        // The empty first entry keeps the list in step with the column numbers; column 0 is the
        // fixed column and gets no caption.
        const QStringList captions{QString(), QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("数量")};
        for (int c = 1; c < 4; ++c)
            for (int r = 0; r < fixedRows; ++r)
                grid.SetTextMatrix(r, c, captions[c]);
        // Growing the grid must leave the captions alone and add three empty data rows below them.
        grid.SetRows(fixedRows + 3);
        grid.SetTextMatrix(fixedRows, 1, QStringLiteral("A01"));
        grid.SetRedraw(true);

        EXPECT_EQ(grid.Rows(), fixedRows + 3);
        EXPECT_EQ(grid.FixedRows(), fixedRows);
        EXPECT_EQ(grid.Row(), fixedRows) << "the first data row becomes current";
        EXPECT_EQ(grid.Col(), 1);
        EXPECT_EQ(grid.TextMatrix(fixedRows - 1, 2), QStringLiteral("名称"));
        EXPECT_EQ(grid.TextMatrix(fixedRows, 1), QStringLiteral("A01"));
        EXPECT_EQ(grid.View()->model()->rowCount(), fixedRows + 3);
    }
}

TEST(GridStructure, RowsAndColsGrowAndShrinkAtTheEnd) {
    auto grid = FilledGrid(5, 3);
    // Row 2 is the last row left after the cut to 3, so its data must last through shrinking and
    // growing. Row 4 is dropped and comes back without any.
    grid->SetRowData(2, 42);
    grid->SetRows(3);
    EXPECT_EQ(ColumnTexts(*grid, 1), (QStringList{"r1c1", "r2c1"}));
    grid->SetRows(5);
    EXPECT_EQ(ColumnTexts(*grid, 1), (QStringList{"r1c1", "r2c1", "", ""}));
    EXPECT_EQ(grid->RowData(2).toInt(), 42);
    EXPECT_FALSE(grid->RowData(4).isValid());

    // The key sits on the column about to be dropped. Column 2 exists again after the two calls,
    // but neither its key nor its texts return.
    grid->SetColKey(2, "Qty");
    grid->SetCols(2);
    grid->SetCols(3);
    EXPECT_EQ(grid->TextMatrix(1, 2), QString()) << "a dropped column comes back empty";
    EXPECT_EQ(grid->ColIndex("Qty"), -1);
    EXPECT_EQ(grid->TextMatrix(1, 1), "r1c1");

    // Without rows there can be no current row, which Row() reports as -1.
    grid->SetRows(0);
    EXPECT_EQ(grid->FixedRows(), 0) << "header rows go with the rows";
    EXPECT_EQ(grid->Row(), -1);
}

TEST(GridStructure, ColIndexIgnoresLetterCaseAndAnswersMinusOne) {
    auto grid = FilledGrid(2, 4);
    grid->SetColKey(1, "GoodsCode");
    grid->SetColKey(2, "Qty");
    EXPECT_EQ(grid->ColIndex("goodscode"), 1);
    EXPECT_EQ(grid->ColIndex("QTY"), 2);
    EXPECT_EQ(grid->ColIndex("Price"), -1);
    EXPECT_EQ(grid->ColIndex(""), -1) << "columns without a key are not found by the empty key";
    // Writing the empty key to every column removes the keys set above, so "Qty" is no longer
    // found.
    grid->SetColKey(-1, "");
    EXPECT_EQ(grid->ColIndex("Qty"), -1) << "-1 addresses every column";
}

TEST(GridStructure, RowPositionMovesTheRowWithEverythingItCarries) {
    auto grid = FilledGrid(5, 3);
    // Row 1 gets one setting of each kind: data, height, a cell colour and an outline state. Each
    // is checked at the new place and again at the old one.
    grid->SetRowData(1, 7);
    grid->SetRowHeight(1, 450);
    grid->SetCell(CellBackColor, 1, 2, 255);
    grid->SetIsCollapsed(1, OutlineCollapsed);
    // Row 2 moves up into row 1's place, so this is the height row 1 must show afterwards.
    const int plainHeight = grid->RowHeight(2);
    // The second argument is the index the row has after the move: row 1 lands at 3, rows 2 and 3
    // move up by one, and row 4 stays.
    grid->SetRowPosition(1, 3);
    EXPECT_EQ(ColumnTexts(*grid, 1), (QStringList{"r2c1", "r3c1", "r1c1", "r4c1"}));
    EXPECT_EQ(grid->RowData(3).toInt(), 7);
    EXPECT_EQ(grid->RowHeight(3), 450);
    EXPECT_EQ(grid->Cell(CellBackColor, 3, 2).toLongLong(), 255);
    EXPECT_EQ(grid->IsCollapsed(3), OutlineCollapsed);
    // The rows it passed keep nothing of it.
    EXPECT_EQ(grid->Cell(CellBackColor, 1, 2).toLongLong(), 0);
    EXPECT_FALSE(grid->RowData(1).isValid());
    EXPECT_EQ(grid->RowHeight(1), plainHeight);
    EXPECT_EQ(grid->IsCollapsed(1), OutlineExpanded);

    // The reverse move restores the first order, so moving up is covered as well as moving down.
    grid->SetRowPosition(3, 1);
    EXPECT_EQ(ColumnTexts(*grid, 1), (QStringList{"r1c1", "r2c1", "r3c1", "r4c1"}));
}

TEST(GridStructure, ColPositionMovesTheColumnWithItsCellsAndSettings) {
    auto grid = FilledGrid(3, 5);
    grid->SetColKey(1, "Code");
    grid->SetColWidth(1, 1500);
    grid->SetColComboList(1, "...");
    // Set in row 2 alone, to show that data held by a single cell travels with its column.
    grid->SetCell(CellData, 2, 1, QStringLiteral("tag"));
    // Columns 2 and 3 move left to 1 and 2, which is why r1c2 and r1c3 are expected there.
    grid->SetColPosition(1, 3);
    EXPECT_EQ(grid->ColIndex("Code"), 3);
    EXPECT_EQ(grid->ColWidth(3), 1500);
    EXPECT_EQ(grid->ColComboList(3), "...");
    EXPECT_EQ(grid->TextMatrix(1, 3), "r1c1");
    EXPECT_EQ(grid->TextMatrix(1, 1), "r1c2");
    EXPECT_EQ(grid->TextMatrix(1, 2), "r1c3");
    EXPECT_EQ(grid->Cell(CellData, 2, 3).toString(), "tag");
    EXPECT_FALSE(grid->Cell(CellData, 2, 1).isValid());
}

TEST(GridStructure, IndicesOutsideTheGridRaiseSubscriptOutOfRange) {
    auto grid = FilledGrid(3, 3);
    // Rows and columns run from 0 to 2, so 3 is the first index past the end. Here -1 is an error
    // too, although SetColKey takes it for every column and FindRow for the row data. Each call
    // sits in a lambda so that ErrorOf can run it and catch what it raises.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"TextMatrix row", [&] { grid->TextMatrix(3, 0); }},
        {"TextMatrix col", [&] { grid->TextMatrix(0, -1); }},
        {"SetTextMatrix", [&] { grid->SetTextMatrix(-1, 0, "x"); }},
        {"ColKey", [&] { grid->ColKey(3); }},
        {"RowData", [&] { grid->RowData(-1); }},
        {"SetRow", [&] { grid->SetRow(3); }},
        {"RowPosition", [&] { grid->SetRowPosition(1, 3); }},
        {"Cell", [&] { grid->Cell(CellText, 5, 1); }},
        {"RemoveItem", [&] { grid->RemoveItem(9); }},
    };
    for (const auto& [name, call] : calls)
        EXPECT_EQ(ErrorOf(call), ErrSubscriptOutOfRange) << name;
    EXPECT_EQ(grid->Rows(), 3) << "nothing changed";
}

TEST(GridStructure, AddItemAndRemoveItem) {
    auto grid = FilledGrid(3, 3);
    // Tabs separate the columns. The leading tab leaves column 0 empty, so x goes to column 1 and
    // y to column 2. The new row takes index 2 and pushes r2c1 down.
    grid->AddItem(QStringLiteral("\tx\ty"), 2);
    EXPECT_EQ(ColumnTexts(*grid, 1), (QStringList{"r1c1", "x", "r2c1"}));
    EXPECT_EQ(grid->TextMatrix(2, 2), "y");
    // Without an index the row goes to the end, and even an empty text adds one.
    grid->AddItem(QString());
    EXPECT_EQ(grid->Rows(), 5);
    EXPECT_EQ(grid->TextMatrix(4, 1), QString());
    grid->RemoveItem(1);
    EXPECT_EQ(ColumnTexts(*grid, 1), (QStringList{"x", "r2c1", ""}));
}

TEST(GridStructure, FindRow) {
    auto grid = FilledGrid(5, 3);
    // The two words differ in letter case alone, so the row found tells whether case counted.
    grid->SetTextMatrix(2, 1, "Apple");
    grid->SetTextMatrix(4, 1, "apple");
    grid->SetRowData(3, 99);
    struct Case {
        QString text;
        int start;
        int col;
        bool caseSensitive;
        int expected;
    };
    // Starting at 3 passes over row 2, so "Apple" is first met in row 4. An expected -1 means that
    // no row matches.
    const Case cases[] = {
        {"APPLE", -1, 1, false, 2},
        {"apple", -1, 1, true, 4},
        {"Apple", 3, 1, false, 4},
        {"App", -1, 1, false, -1},   // whole text only
        {"99", -1, -1, false, 3},     // column -1 searches the row data
        {"pear", -1, 1, false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid->FindRow(c.text, c.start, c.col, c.caseSensitive), c.expected) << c.text.toStdString();
}

TEST(GridStructure, ClearEmptiesCellsButKeepsRowsAndColumns) {
    auto grid = FilledGrid(3, 3);
    grid->SetColKey(1, "Code");
    grid->SetCell(CellForeColor, 1, 1, 255);
    // Texts and cell colours go while the column key stays, so "code" still finds column 1.
    grid->Clear();
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->TextMatrix(1, 1), QString());
    EXPECT_EQ(grid->Cell(CellForeColor, 1, 1).toLongLong(), 0);
    EXPECT_EQ(grid->ColIndex("code"), 1);
}

TEST(GridStructure, WorkDoneWithDrawingOffReachesTheViewWhenDrawingResumes) {
    auto grid = FilledGrid(2, 3);
    // The grid has 2 rows when drawing stops. Rows 10, 11 and 150 are added and changed before the
    // view is brought up to date, so resuming must deliver the new rows together with their
    // settings.
    grid->SetRedraw(false);
    grid->SetRows(200);
    grid->SetTextMatrix(150, 1, "late");
    grid->SetRowHidden(10, true);
    grid->SetRowHeight(11, 2);
    grid->SetColHidden(2, true);
    EXPECT_EQ(grid->TextMatrix(150, 1), "late") << "the data is there while drawing is off";
    grid->SetRedraw(true);
    QTableView* view = grid->View();
    EXPECT_EQ(view->model()->rowCount(), 200);
    EXPECT_EQ(view->model()->index(150, 1).data().toString(), "late");
    EXPECT_TRUE(view->isRowHidden(10));
    EXPECT_EQ(view->rowHeight(11), 0) << "a 2-twip row is a hidden placeholder";
    EXPECT_TRUE(view->isColumnHidden(2));

    // Rows shown again while drawing is off, one among other hidden rows.
    grid->SetRowHidden(20, true);
    grid->SetRowHidden(30, true);
    // This round changes rows in both directions: 10 is shown again and 40 is hidden, while 20 and
    // 30 must stay hidden.
    grid->SetRedraw(false);
    grid->SetRowHidden(10, false);
    grid->SetRowHidden(40, true);
    grid->SetRedraw(true);
    // Row 41 was never hidden and guards against hiding one row too many.
    for (const int r : {10, 20, 30, 40, 41})
        EXPECT_EQ(view->isRowHidden(r), r != 10 && r != 41) << r;
}

TEST(GridStructure, HeaderRowsStayInPlaceWhileDataRowsScroll) {
    auto grid = FilledGrid(200, 3, 2);
    // Two header rows of 300 twips each give the 600 expected between the header's top and the
    // first data row.
    grid->SetRowHeight(0, 300);
    grid->SetRowHeight(1, 300);
    grid->resize(400, 300);
    grid->show();
    // Lets the shown window process its pending events before positions are read.
    QApplication::processEvents();
    const int headerTop = grid->RowPos(0);
    EXPECT_EQ(grid->RowPos(2), headerTop + 600) << "the first data row starts below both header rows";
    EXPECT_EQ(grid->TopRow(), 2);

    grid->SetTopRow(100);
    QApplication::processEvents();
    EXPECT_EQ(grid->TopRow(), 100);
    EXPECT_EQ(grid->RowPos(0), headerTop) << "header rows do not scroll";
    // Row 100 now stands where row 2 stood before scrolling, right below the header rows.
    EXPECT_EQ(grid->RowPos(grid->TopRow()), headerTop + 600);
    EXPECT_TRUE(grid->RowIsVisible(1));
    EXPECT_FALSE(grid->RowIsVisible(2));

    // Starts at -1, which is no row, so a click that raises no signal fails the check. The handler
    // ignores the signal's arguments and asks the grid for the row.
    int pressedRow = -1;
    QObject::connect(grid.get(), &GridControl::MouseDown, [&](int, int, int, int) { pressedRow = grid->MouseRow(); });
    QWidget* strip = grid->childAt(grid->RowPos(0) / TwipsPerPixel + 2, 20);
    ASSERT_NE(strip, nullptr);
    // The point is relative to the strip, two pixels below its top, and so falls in header row 0.
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(20, 2));
    EXPECT_EQ(pressedRow, 0) << "a click on the header strip reports the header row";
    EXPECT_GT(grid->Row(), 1) << "and leaves the current cell alone";
}

// Numbers order by value, other texts by text; equal keys keep their order,
// rows take their other cells and data along and header rows stay put.
TEST(GridStructure, SortOrdersDataRowsByTheColumnsText) {
    GridControl grid;
    grid.SetCols(3);
    grid.SetRows(1);
    const QStringList keys{"10", "9", "b", "9", "a", "-1.5"};
    for (int i = 0; i < keys.size(); ++i) {
        // The index goes into column 2 and into the row data, so both tell after sorting where a
        // row came from.
        grid.AddItem(QStringLiteral("\t%1\t%2").arg(keys[i]).arg(i));
        grid.SetRowData(i + 1, i);
    }
    grid.SetTextMatrix(0, 1, QStringLiteral("数量"));

    grid.Sort(1, true);
    // Compared as text, "10" would come before "9"; compared by value it follows both.
    EXPECT_EQ(ColumnTexts(grid, 1), (QStringList{"-1.5", "9", "9", "10", "a", "b"}));
    EXPECT_EQ(ColumnTexts(grid, 2), (QStringList{"5", "1", "3", "0", "4", "2"})) << "equal keys keep their order";
    // Row 4 holds "10", the first key added, so its data must be 0.
    EXPECT_EQ(grid.RowData(4).toInt(), 0);
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("数量"));

    grid.Sort(1, false);
    EXPECT_EQ(ColumnTexts(grid, 1), (QStringList{"b", "a", "10", "9", "9", "-1.5"}));
    // Descending is not the ascending list read backwards: the two 9s still come as 1, then 3,
    // where a plain reversal would give 3, then 1.
    EXPECT_EQ(ColumnTexts(grid, 2), (QStringList{"2", "4", "0", "1", "3", "5"}));
}

} // namespace gridstructuretests
