/*
 * Builds a template sheet from the first worksheet of a file. The grid is sized from the source,
 * then texts, sizes and merges are copied with zero-based indexes raised by one, and the result is
 * moved to the caller at the end, so a failed read leaves the caller's sheet as it was.
 */
#include "ReportExcelImport.h"

#include "platform/excel/ExcelFiles.h"

#include <algorithm>
#include <cmath>

namespace platform::report {

namespace {

// A workbook keeps widths in characters and heights in points.
int WidthPixels(double characters) { return int(std::lround(characters * 7 + 5)); }
// 96 pixels to 72 points: a row of 15 points becomes 20 pixels.
int HeightPixels(double points) { return int(std::lround(points * 96.0 / 72.0)); }

} // namespace

bool ReadWorkbookSheet(const QString& path, Sheet& sheet, QString* error) {
    const excel::OpenResult read = excel::OpenExcelFile(path);
    if (!read.Ok() || read.book->sheets.empty()) {
        if (error)
            *error = read.Ok() ? QStringLiteral("工作簿「") + path + QStringLiteral("」中没有工作表") : read.failure.text;
        return false;
    }
    const excel::Sheet& source = read.book->sheets.front();
    // An empty worksheet still gives one row and one column.
    Sheet made(std::max(source.RowCount(), 1), std::max(source.ColumnCount(), 1));
    for (int row = 0; row < source.RowCount(); ++row)
        for (int col = 0; col < source.ColumnCount(); ++col)
            if (const QString text = source.Text(row, col); !text.isEmpty())
                if (Cell* cell = made.Edit(row + 1, col + 1))
                    cell->text = text;
    for (const auto& [col, characters] : source.columnWidths)
        if (col + 1 <= made.Cols())
            made.SetColWidth(col + 1, WidthPixels(characters));
    for (const auto& [row, points] : source.rowHeights)
        if (row + 1 <= made.Rows())
            made.SetRowHeight(row + 1, HeightPixels(points));
    // A merge that reaches past the grid is dropped whole, not clipped.
    for (const excel::CellRange& range : source.merges)
        if (range.lastRow + 1 <= made.Rows() && range.lastCol + 1 <= made.Cols())
            made.AddMergeUnchecked({range.firstRow + 1, range.firstCol + 1, range.lastRow + 1, range.lastCol + 1});
    sheet = std::move(made);
    return true;
}

} // namespace platform::report
