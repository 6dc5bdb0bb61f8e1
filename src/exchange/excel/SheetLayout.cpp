/*
 * Converts column widths and row heights to points and adds them up to find where a column or row
 * starts. The sums begin with default sizes and then correct for the stored exceptions, so their
 * cost depends on the number of exceptions and not on the position.
 */
#include "SheetLayout.h"

#include <cmath>

using platform::excel::Sheet;

namespace exchange::workbook {

double ColumnPixels(double characters) {
    // The default 8.43 characters give 59 + 5 = 64 pixels, which ColumnPoints turns into 48
    // points. Both formulas give 12 pixels at one character.
    return characters >= 1 ? std::round(characters * 7) + 5 : std::round(characters * 12);
}

double CharactersOfPixels(double pixels) { return pixels >= 12 ? (pixels - 5) / 7 : pixels / 12; }

double ColumnPoints(const Sheet& sheet, int col) {
    if (sheet.hiddenColumns.count(col))
        return 0;
    const auto width = sheet.columnWidths.find(col);
    return ColumnPixels(width == sheet.columnWidths.end() ? kDefaultColumnWidth : width->second) * 0.75;
}

double RowPoints(const Sheet& sheet, int row) {
    if (sheet.hiddenRows.count(row))
        return 0;
    const auto height = sheet.rowHeights.find(row);
    return height == sheet.rowHeights.end() ? kDefaultRowHeight : height->second;
}

double ColumnsBefore(const Sheet& sheet, int col) {
    // An empty sheet is measured so that a stored width of column 0 cannot pass for the standard
    // one.
    const double standard = ColumnPoints(Sheet(), 0);
    double points = standard * col;
    for (const auto& entry : sheet.columnWidths)
        if (entry.first < col)
            points += ColumnPoints(sheet, entry.first) - standard;
    // Hidden columns with a stored width already counted as 0 in the loop above; subtracting them
    // here again would take them off twice.
    for (int hidden : sheet.hiddenColumns)
        if (hidden < col && !sheet.columnWidths.count(hidden))
            points -= standard;
    return points;
}

double RowsBefore(const Sheet& sheet, int row) {
    double points = kDefaultRowHeight * row;
    for (const auto& entry : sheet.rowHeights)
        if (entry.first < row)
            points += RowPoints(sheet, entry.first) - kDefaultRowHeight;
    for (int hidden : sheet.hiddenRows)
        if (hidden < row && !sheet.rowHeights.count(hidden))
            points -= kDefaultRowHeight;
    return points;
}

} // namespace exchange::workbook
