/*
 * Checks how the text, format, data type, colour, picture and combo list of a cell turn into what
 * the user sees. The grid tests write through the control's setters and compare two sides: the
 * control's getters for what is stored, and the view's model, read through Shown, for what is
 * displayed. Formatting, colour conversion and list parsing are also called directly, without a
 * grid. The picture test alone shows the grid, because it searches a screenshot for pixels.
 */
#include "GridTestSupport.h"

#include "platform/grid/CellFormat.h"
#include "platform/grid/ComboList.h"
#include "platform/grid/GridGeometry.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QTableView>
#include <gtest/gtest.h>

namespace gridcelltests {

using namespace platform::grid;
using gridtest::FilledGrid;

namespace {

// Asks the view's own model, so the answer is what the table is given to draw for that role, with
// formats and list texts already applied.
QVariant Shown(GridControl& grid, int row, int col, int role = Qt::DisplayRole) {
    return grid.View()->model()->index(row, col).data(role);
}

} // namespace

TEST(GridCells, TextMatrixKeepsTheRawTextWhileTheCellShowsItFormatted) {
    auto grid = FilledGrid(3, 3);
    grid->SetColFormat(1, "#,##0.00");
    grid->SetColDataType(1, DataDouble);
    grid->SetTextMatrix(1, 1, "1234.5");
    EXPECT_EQ(grid->TextMatrix(1, 1), "1234.5");
    EXPECT_EQ(grid->Cell(CellTextDisplay, 1, 1).toString(), "1,234.50");
    EXPECT_EQ(Shown(*grid, 1, 1).toString(), "1,234.50");
    EXPECT_DOUBLE_EQ(grid->Cell(CellValue, 1, 1).toDouble(), 1234.5);
    // Column 1 still has its format and data type here, so only the row being a header keeps this
    // text from becoming 1,234.50.
    grid->SetTextMatrix(0, 1, "1234.5");
    EXPECT_EQ(Shown(*grid, 0, 1).toString(), "1234.5") << "header cells are never formatted";
}

TEST(GridCells, FormatsReadNumbersAndDatesAndLeaveOtherTextAlone) {
    struct Case {
        const char* raw;
        const char* format;
        int dataType;
        const char* shown;
    };
    // Rounding comes before the sign: -0.001 at two places is zero and must not show as -0.00. The
    // percent format multiplies by 100, so 0.125 gives 12.5%. A text that cannot be read as its
    // data type comes back unchanged, and a boolean column ignores a number format.
    const Case cases[] = {
        {"3", "0.00", DataDouble, "3.00"},
        {"-0.001", "0.00", DataDouble, "0.00"},
        {"1234567.891", "#,##0", DataAuto, "1,234,568"},
        {"0.125", "0.0%", DataAuto, "12.5%"},
        {"abc", "0.00", DataDouble, "abc"},
        {"2024-03-05 10:20:30", "yyyy-mm-dd", DataDate, "2024-03-05"},
        {"2024-03-05 10:20:30", "hh:mm", DataDate, "10:20"},
        {"2024-3-5", "yyyy-mm-dd", DataDate, "2024-03-05"},
        {"not a date", "yyyy-mm-dd", DataDate, "not a date"},
        {"True", "0.00", DataBoolean, "True"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatCellText(c.raw, c.format, c.dataType), QString::fromUtf8(c.shown)) << c.raw << " " << c.format;
}

TEST(GridCells, ColoursAreColourNumbersAndSystemColoursReadBackUnchanged) {
    auto grid = FilledGrid(3, 4);
    // The four numbers are a range, from row 1, column 1 to row 1, column 3.
    grid->SetCell(CellBackColor, 1, 1, 1, 3, qlonglong(ColorInfoBackground));
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(static_cast<OleColor>(grid->Cell(CellBackColor, 1, c).toLongLong()), ColorInfoBackground);
    // A colour number written as a signed 32-bit value means the same colour.
    grid->SetCell(CellForeColor, 2, 1, qlonglong(-2147483624));
    // Adding 2^32 to -2147483624 gives 2147483672, or 0x80000018, so both spellings have the same
    // low 32 bits and the cast makes them equal.
    EXPECT_EQ(static_cast<OleColor>(grid->Cell(CellForeColor, 2, 1).toLongLong()), ColorInfoBackground);
    EXPECT_EQ(grid->Cell(CellBackColor, 2, 2).toLongLong(), 0) << "a cell without its own colour reads 0";

    EXPECT_EQ(ToQColor(Rgb(255, 0, 0)), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(255), QColor(255, 0, 0)) << "red is the low byte";
    EXPECT_EQ(ToQColor(ColorInfoBackground), QApplication::palette().color(QPalette::ToolTipBase));
    // Blue is the third byte, the reverse of the order in web colour codes, so a colour number
    // must go through these two functions and not straight into QColor.
    EXPECT_EQ(FromQColor(QColor(0, 0, 255)), 0xFF0000u);
    // The stored system colour number is turned into a real palette colour for the view, while the
    // getter above still returns the number.
    EXPECT_EQ(Shown(*grid, 1, 2, Qt::BackgroundRole).value<QBrush>().color(), ToQColor(ColorInfoBackground));
}

TEST(GridCells, CheckBoxColumnsReadTheirTexts) {
    auto grid = FilledGrid(8, 2);
    grid->SetColDataType(1, DataBoolean);
    // CellChecked answers 1 for checked and 2 for unchecked; an empty text counts as unchecked.
    // Rows 1 to 7 hold exactly these seven texts, so one more case needs a larger grid, or the
    // guard at the end of the loop stops before it is tried.
    const std::pair<const char*, int> cases[] = {
        {"True", 1}, {"False", 2}, {"", 2}, {"-1", 1}, {"1", 1}, {"0", 2}, {"true", 1},
    };
    int row = 1;
    for (const auto& [text, checked] : cases) {
        grid->SetTextMatrix(row, 1, text);
        EXPECT_EQ(grid->CellChecked(row, 1), checked) << text;
        EXPECT_EQ(Shown(*grid, row, 1, Qt::CheckStateRole).toInt(), checked == 1 ? Qt::Checked : Qt::Unchecked);
        EXPECT_EQ(Shown(*grid, row, 1).toString(), QString()) << "a check-box cell draws no text";
        // Reading a cell as a check box does not rewrite it: -1 stays -1 and does not become True.
        EXPECT_EQ(grid->TextMatrix(row, 1), QString::fromUtf8(text));
        ++row;
        if (row >= grid->Rows())
            break;
    }
}

TEST(GridCells, ComboListsParse) {
    const ComboList plain = ComboList::Parse("a|b|c");
    EXPECT_EQ(plain.Items().size(), 3);
    EXPECT_FALSE(plain.IsEditable());
    EXPECT_EQ(plain.DisplayText("b"), "b");

    // An entry such as #1;入库 pairs the stored value 1 with the text to show. DisplayText goes from
    // value to text and StoredValue goes back.
    const ComboList mapped = ComboList::Parse(QStringLiteral("#1;入库|#2;出库"));
    EXPECT_EQ(mapped.DisplayText("2"), QStringLiteral("出库"));
    EXPECT_EQ(mapped.StoredValue(QStringLiteral("入库")), "1");
    EXPECT_EQ(mapped.DisplayText("3"), "3") << "an unknown value shows as it is";
    EXPECT_EQ(mapped.IndexOfStored("2"), 1);

    // The leading bar marks the list as editable and adds no empty entry, so two items remain.
    // Text that matches no item is then stored as typed.
    const ComboList typed = ComboList::Parse("|x|y");
    EXPECT_TRUE(typed.IsEditable());
    EXPECT_EQ(typed.Items().size(), 2);
    EXPECT_EQ(typed.StoredValue("free text"), "free text");

    // Three dots alone ask for a button in the cell and are not a list with one entry.
    EXPECT_TRUE(ComboList::Parse("...").IsEllipsis());
    EXPECT_FALSE(ComboList::Parse("...").HasList());
    EXPECT_TRUE(ComboList::Parse("").IsEmpty());
}

TEST(GridCells, ValueTextListsStoreTheValueAndShowTheText) {
    auto grid = FilledGrid(3, 3);
    grid->SetColComboList(2, QStringLiteral("#1;入库|#2;出库"));
    grid->SetTextMatrix(1, 2, "2");
    EXPECT_EQ(grid->TextMatrix(1, 2), "2");
    EXPECT_EQ(Shown(*grid, 1, 2).toString(), QStringLiteral("出库"));
    // Dropping the list brings the stored 2 back into view, which shows that the list changed only
    // the display.
    grid->SetColComboList(2, "");
    EXPECT_EQ(Shown(*grid, 1, 2).toString(), "2");
}

// Where a cell's picture is drawn: before the text, or at the cell's right
// edge when its picture alignment says right.
TEST(GridCells, APictureAlignedRightIsDrawnAtTheCellsRightEdge) {
    auto grid = FilledGrid(3, 2, 1, 0);
    grid->SetColWidth(0, 3000);
    grid->resize(400, 200);
    grid->show();
    QApplication::processEvents();
    QPixmap mark(8, 8);
    mark.fill(Qt::red);
    grid->SetCell(CellPicture, 1, 0, mark);
    // Gives the first and last x at which the screenshot has a pure red pixel, or -1 twice when
    // there is none. Pending events are handled first so that a picture or alignment just set is
    // already painted. One red pixel settles a column, hence the break.
    const auto redColumns = [&grid] {
        QApplication::processEvents();
        const QImage shot = grid->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int first = -1;
        int last = -1;
        for (int x = 0; x < shot.width(); ++x)
            for (int y = 0; y < shot.height(); ++y)
                if (shot.pixelColor(x, y) == QColor(Qt::red)) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return std::pair{first, last};
    };
    // Column 0 starts at the grid's left side, so its width in pixels can be compared directly
    // with x positions in the screenshot.
    const int cellWidth = TwipsToPixels(3000);
    const auto [leftFirst, leftLast] = redColumns();
    ASSERT_GE(leftFirst, 0) << "the picture is drawn";
    EXPECT_LT(leftLast, cellWidth / 2);

    grid->SetCell(CellPictureAlignment, 1, 0, AlignRightCenter);
    EXPECT_EQ(grid->Cell(CellPictureAlignment, 1, 0).toInt(), AlignRightCenter);
    // A cell with no picture alignment of its own reads -1, and setting row 1 leaves row 2 that
    // way.
    EXPECT_EQ(grid->Cell(CellPictureAlignment, 2, 0).toInt(), -1);
    const auto [rightFirst, rightLast] = redColumns();
    // The first red column is compared, not the last, so the whole picture has to lie in the right
    // half.
    EXPECT_GT(rightFirst, cellWidth / 2);
    EXPECT_LE(rightLast, cellWidth);
}

TEST(GridCells, CellPropertiesOverARangeAndTheCurrentCell) {
    auto grid = FilledGrid(4, 4);
    QPixmap mark(8, 8);
    mark.fill(Qt::red);
    grid->SetCell(CellPicture, 1, 0, mark);
    EXPECT_FALSE(grid->Cell(CellPicture, 1, 0).value<QPixmap>().isNull());
    // A cell without a picture gives an invalid variant, not one that holds a null pixmap.
    EXPECT_FALSE(grid->Cell(CellPicture, 2, 0).isValid());

    // Fills the block from row 1, column 1 to row 2, column 2; the checks look at its far corner
    // and at a cell just outside it.
    grid->SetCell(CellText, 1, 1, 2, 2, "z");
    EXPECT_EQ(grid->TextMatrix(2, 2), "z");
    EXPECT_EQ(grid->TextMatrix(3, 3), "r3c3");

    grid->Select(3, 3);
    EXPECT_EQ(grid->Cell(CellText).toString(), "r3c3") << "no row or column: the current cell";
    // Row and column -1 mean the current cell when writing too, here row 3, column 3.
    grid->SetCell(CellData, -1, -1, QVariant::fromValue(12.5));
    EXPECT_DOUBLE_EQ(grid->Cell(CellData, 3, 3).toDouble(), 12.5);

    grid->SetColWidth(1, 1200);
    grid->SetColWidth(2, 600);
    EXPECT_EQ(grid->Cell(CellWidth, 1, 1).toInt(), 1200);
    // Left positions are in twips like the widths, so columns 1 and 2 start exactly one width of
    // column 1 apart.
    EXPECT_EQ(grid->Cell(CellLeft, 1, 2).toInt() - grid->Cell(CellLeft, 1, 1).toInt(), 1200);
}

} // namespace gridcelltests
