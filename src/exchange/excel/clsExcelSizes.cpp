// Column widths and row heights in twips, and where cells lie in points.
#include "clsExcel.h"

#include "SheetAddress.h"
#include "SheetLayout.h"
#include "core/Twips.h"

#include <algorithm>

using platform::excel::Sheet;
namespace wb = exchange::workbook;

// KeyColumn reports an unknown key with a negative number, so 0 is a valid hit. Adding 1 turns its
// result into the number that SetColumnWidth takes. An unknown key at either end leaves the sheet
// alone, and the outcome of the width call is not passed on.
void clsExcel::SetColumnWidthByKey(long sheet, const QString& startKey, const QString& endKey, double twips) {
    const int first = KeyColumn(sheet, startKey);
    if (first < 0)
        return;
    const int last = KeyColumn(sheet, endKey);
    if (last < 0)
        return;
    SetColumnWidth(sheet, first + 1, last + 1, twips);
}

double clsExcel::GetColumnWidthByKey(long sheet, const QString& key) const {
    const int c = KeyColumn(sheet, key);
    return c < 0 ? 0 : GetColumnWidth(sheet, c + 1);
}

void clsExcel::SetColumnWidthByColumn(long sheet, long colStart, long colEnd, double twips) {
    SetColumnWidth(sheet, qlonglong(colStart), qlonglong(colEnd), twips);
}

// The cast picks QVariant's qlonglong constructor; QVariant has none for long, so a bare long
// would be ambiguous.
double clsExcel::GetColumnWidthByColumn(long sheet, long col) const { return GetColumnWidth(sheet, qlonglong(col)); }

// Widths are stored in characters, so twips become pixels first and then characters. Every check
// comes before the first write: a refused call returns false with no column changed and mChanged
// untouched.
bool clsExcel::SetColumnWidth(long sheet, const QVariant& colStart, const QVariant& colEnd, double twips) {
    Sheet* s = SheetAt(sheet);
    int c1 = ColumnOf(colStart), c2 = ColumnOf(colEnd);
    const double characters = wb::CharactersOfPixels(twips / core::kTwipsPerPixel);
    if (!s || c1 < 0 || c2 < 0 || twips < 0 || characters > wb::kMostColumnWidth)
        return false;
    // The ends may come in either order; without the swap a reversed range would run the loop zero
    // times and still report success.
    if (c1 > c2)
        std::swap(c1, c2);
    for (int c = c1; c <= c2; ++c)
        s->columnWidths[c] = characters;
    mChanged = true;
    return true;
}

double clsExcel::GetColumnWidth(long sheet, const QVariant& col) const {
    const Sheet* s = SheetAt(sheet);
    const int c = ColumnOf(col);
    if (!s || c < 0)
        return 0;
    // Uses find rather than the [] operator, so reading a width adds no entry and a column without
    // one answers with the default. The stored characters go back through pixels to twips, the
    // reverse of SetColumnWidth.
    const auto width = s->columnWidths.find(c);
    return wb::ColumnPixels(width == s->columnWidths.end() ? wb::kDefaultColumnWidth : width->second) * core::kTwipsPerPixel;
}

// Rows count from 1 here and from 0 in rowHeights. 300 twips are stored as 15 points, and
// GetRowHeight multiplies them back to 300.
bool clsExcel::SetRowHeight(long sheet, long rowStart, long rowEnd, double twips) {
    Sheet* s = SheetAt(sheet);
    const double points = twips / 20; // 20 twips a point
    if (!s || rowStart < 1 || rowEnd < 1 || rowStart > wb::kLastRow + 1 || rowEnd > wb::kLastRow + 1 || points < 0 ||
        points > wb::kMostRowHeight)
        return false;
    // Takes the ends in either order: rows 5 to 3 write the entries 2, 3 and 4.
    for (long r = std::min(rowStart, rowEnd); r <= std::max(rowStart, rowEnd); ++r)
        s->rowHeights[int(r) - 1] = points;
    mChanged = true;
    return true;
}

double clsExcel::GetRowHeight(long sheet, long row) const {
    const Sheet* s = SheetAt(sheet);
    if (!s || row < 1 || row > wb::kLastRow + 1)
        return 0;
    const auto height = s->rowHeights.find(int(row) - 1);
    return (height == s->rowHeights.end() ? wb::kDefaultRowHeight : height->second) * 20;
}

// Both the column and the row must lie on the sheet, though only one of them enters the sum. The
// near edge is the size of everything before the cell; far adds the cell's own width or height.
std::optional<double> clsExcel::Edge(long sheet, const QVariant& col, long row, bool horizontal, bool far) const {
    const Sheet* s = SheetAt(sheet);
    const int c = ColumnOf(col);
    if (!s || c < 0 || row < 1 || row > wb::kLastRow + 1)
        return std::nullopt;
    const int r = int(row) - 1;
    if (horizontal)
        return wb::ColumnsBefore(*s, c) + (far ? wb::ColumnPoints(*s, c) : 0);
    return wb::RowsBefore(*s, r) + (far ? wb::RowPoints(*s, r) : 0);
}

// A column found by its key; 0 when no column has the key or the cell is
// off the sheet.
double clsExcel::EdgeByKey(long sheet, const QString& key, long row, bool horizontal, bool far) const {
    // The key's column goes on as a number in text form, so index 2 becomes "3". The result is a
    // plain double, so 0 can also be the left edge of the first column; the forms returning an
    // optional keep the two apart.
    const int c = KeyColumn(sheet, key);
    return c < 0 ? 0 : Edge(sheet, QString::number(c + 1), row, horizontal, far).value_or(0);
}

std::optional<double> clsExcel::GetCellLeft(long sheet, const QString& col, long row) const {
    return Edge(sheet, col, row, true, false);
}

// Hands the number on as text, so numbers and column texts share one path through Edge.
std::optional<double> clsExcel::GetCellLeftByColumn(long sheet, long col, long row) const {
    return GetCellLeft(sheet, QString::number(col), row);
}

double clsExcel::GetCellLeftByKey(long sheet, const QString& key, long row) const {
    return EdgeByKey(sheet, key, row, true, false);
}

std::optional<double> clsExcel::GetCellTop(long sheet, const QString& col, long row) const {
    return Edge(sheet, col, row, false, false);
}

std::optional<double> clsExcel::GetCellTopByColumn(long sheet, long col, long row) const {
    return GetCellTop(sheet, QString::number(col), row);
}

double clsExcel::GetCellTopByKey(long sheet, const QString& key, long row) const {
    return EdgeByKey(sheet, key, row, false, false);
}

// The right edge is the left edge plus the column's own width, hence far is true.
std::optional<double> clsExcel::GetCellRight(long sheet, const QString& col, long row) const {
    return Edge(sheet, col, row, true, true);
}

std::optional<double> clsExcel::GetCellRightByColumn(long sheet, long col, long row) const {
    return GetCellRight(sheet, QString::number(col), row);
}

double clsExcel::GetCellRightByKey(long sheet, const QString& key, long row) const {
    return EdgeByKey(sheet, key, row, true, true);
}

std::optional<double> clsExcel::GetCellBottom(long sheet, const QString& col, long row) const {
    return Edge(sheet, col, row, false, true);
}

std::optional<double> clsExcel::GetCellBottomByColumn(long sheet, long col, long row) const {
    return GetCellBottom(sheet, QString::number(col), row);
}

double clsExcel::GetCellBottomByKey(long sheet, const QString& key, long row) const {
    return EdgeByKey(sheet, key, row, false, true);
}
