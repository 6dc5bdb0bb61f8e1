/*
 * Builds a one-sheet workbook in memory from a grid, cell for cell at the same positions, and can
 * strip the colours from it afterwards. GridWorkbook must run first, since TouchUpSheet changes
 * the styles and row heights of a sheet already filled from the same grid.
 */
#include "GridWorkbook.h"

#include "core/Twips.h"
#include "platform/grid/GridControl.h"

#include <algorithm>

namespace mdlIO {

namespace {

// Column data types whose texts are numbers (the grid's numeric variants).
bool IsNumericType(int dataType) {
    switch (dataType) {
    case 2: case 3: case 4: case 5: case 6: case 14: case 17: case 20:
        return true;
    default:
        return false;
    }
}

} // namespace

platform::excel::Workbook GridWorkbook(const platform::grid::GridControl& grid, const QString& sheetName) {
    platform::excel::Workbook book;
    platform::excel::Sheet& sheet = book.AddSheet(sheetName);
    const int rows = grid.Rows();
    const int cols = grid.Cols();
    sheet.ReserveRows(rows);
    platform::excel::CellStyle heading;
    heading.bold = true;
    heading.hAlign = platform::excel::HAlign::Center;
    // The max keeps a negative column count from turning into a huge size.
    std::vector<bool> numeric(size_t(std::max(cols, 0)));
    for (int c = 0; c < cols; ++c) {
        // Asked once per column rather than per cell. A column 70 pixels wide becomes 10
        // characters, and one of zero width still gets 1.
        numeric[size_t(c)] = IsNumericType(grid.ColDataType(c));
        // About seven pixels a character at the workbook's default font.
        sheet.columnWidths[c] = std::max(1.0, core::TwipsToPixels(grid.ColWidth(c)) / 7.0);
        if (grid.ColHidden(c))
            sheet.hiddenColumns.insert(c);
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const QString text = grid.TextMatrix(r, c);
            // Styled before the empty test, so blank heading cells get the style too.
            if (r < grid.FixedRows())
                sheet.SetStyle(r, c, heading);
            if (text.isEmpty())
                continue;
            bool isNumber = false;
            const double number = (r >= grid.FixedRows() && numeric[size_t(c)]) ? text.toDouble(&isNumber) : 0.0;
            sheet.SetValue(r, c, isNumber ? QVariant(number) : QVariant(text));
        }
    return book;
}

void TouchUpSheet(platform::excel::Sheet& sheet, const platform::grid::GridControl& grid) {
    if (grid.Rows() <= grid.FixedRows())
        return;
    // From the last fixed column on: the row numbers lose their shading too.
    const int firstPlain = std::max(grid.FixedCols() - 1, 0);
    // Changed copies are collected first, because calling SetStyle inside the loop could alter the
    // container being walked.
    std::vector<std::pair<std::pair<int, int>, platform::excel::CellStyle>> plain;
    for (const auto& [at, style] : sheet.Styles())
        if (at.second >= firstPlain) {
            plain.emplace_back(at, style);
            plain.back().second.fillColor = -1;
            plain.back().second.fontColor = -1;
        }
    for (const auto& [at, style] : plain)
        sheet.SetStyle(at.first, at.second, style);
    // The first data row sets the height of all rows, headings included: 300 twips give 15 points.
    const double points = grid.RowHeight(grid.FixedRows()) / 20.0;
    if (points > 0)
        for (int r = 0; r < grid.Rows(); ++r)
            sheet.rowHeights[r] = points;
}

} // namespace mdlIO
