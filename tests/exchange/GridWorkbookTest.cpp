#include "exchange/export/GridWorkbook.h"
#include "platform/grid/GridControl.h"

#include <gtest/gtest.h>

namespace gridworkbooktests {

namespace {

// The touch-up clears fill and font colour from the last fixed column on
// (the row numbers of a list with two fixed columns lose their shading, the
// first fixed column keeps it) and sets every row to the first data row's
// height.
TEST(GridWorkbookTest, TheTouchUpStartsAtTheLastFixedColumn) {
    for (const int fixedCols : {0, 1, 2}) {
        platform::grid::GridControl grid;
        grid.SetRows(3);
        grid.SetCols(4);
        grid.SetFixedRows(1);
        grid.SetFixedCols(fixedCols);
        grid.SetRowHeight(1, 600);
        platform::excel::Sheet sheet(QStringLiteral("s"));
        platform::excel::CellStyle shaded;
        shaded.fillColor = 0xFFFFE1;
        shaded.fontColor = 0xFF0000;
        for (int c = 0; c < 4; ++c)
            sheet.SetStyle(1, c, shaded);
        mdlIO::TouchUpSheet(sheet, grid);
        for (int c = 0; c < 4; ++c) {
            const bool keeps = c < fixedCols - 1;
            ASSERT_NE(sheet.Style(1, c), nullptr);
            EXPECT_EQ(sheet.Style(1, c)->fillColor, keeps ? 0xFFFFE1 : -1) << fixedCols << ' ' << c;
            EXPECT_EQ(sheet.Style(1, c)->fontColor, keeps ? 0xFF0000 : -1) << fixedCols << ' ' << c;
        }
        EXPECT_EQ(sheet.rowHeights.size(), 3u);
        EXPECT_DOUBLE_EQ(sheet.rowHeights[0], 30.0);
    }
}

} // namespace

} // namespace gridworkbooktests
