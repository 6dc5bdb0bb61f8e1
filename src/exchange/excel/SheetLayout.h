#pragma once

#include "platform/excel/Workbook.h"

// Where a sheet's columns and rows lie, in points, as spreadsheets draw
// widths in characters of a 7-pixel digit and heights in points.
namespace exchange::workbook {

inline constexpr double kDefaultColumnWidth = 8.43; // characters
inline constexpr double kDefaultRowHeight = 15;     // points
inline constexpr double kMostColumnWidth = 255;     // characters
inline constexpr double kMostRowHeight = 409;       // points

// A column's pixels for its width in characters, 5 of them padding (less
// below one character), and back.
double ColumnPixels(double characters);
double CharactersOfPixels(double pixels);
// A column's (row's) size; 0 when it is hidden.
double ColumnPoints(const platform::excel::Sheet& sheet, int col);
double RowPoints(const platform::excel::Sheet& sheet, int row);
// Where column col (row) begins: every one before it at its own size.
double ColumnsBefore(const platform::excel::Sheet& sheet, int col);
double RowsBefore(const platform::excel::Sheet& sheet, int row);

} // namespace exchange::workbook
