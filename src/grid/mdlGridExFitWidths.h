#pragma once

#include <QStringList>

namespace platform::grid {
class GridControl;
}

// The width a column opens at. The stored widths of a grid type were made
// for other fonts and other data, so the first load after a grid's set-up
// widens each shown column until its header and the widest value of the
// first page show whole. A width the user set stays as it is: one dragged in
// this run, one the user stored by dragging it before (kept per grid type in
// the options), and every width of a type imported from a style file.
namespace mdlGridEx {

// The data rows the first fit reads: one page of the list windows.
inline constexpr int kFitWidthRows = 200;

// Called by InitGridByType: the grid's next load with data rows fits it.
void ArmFirstWidthFit(platform::grid::GridControl& grid, long gridType);
// Called by the loaders once rows stand in the grid. Widens the columns
// (never narrows them) while the grid is armed; the first load that leaves
// data rows in the grid disarms it, so later loads and the user's own
// widths in this run are left alone.
void FitFirstColWidths(platform::grid::GridControl& grid);

// Widens each shown column (never narrows it) until its header and the
// widest value of the first page show whole, for a grid a window fills
// itself; a column the user dragged, one collapsed on purpose and those
// whose keys (lower case) are in keptKeys keep their width.
void WidenColsToRows(platform::grid::GridControl& grid, const QStringList& keptKeys = {});

// The keys (lower case) of the type's columns whose stored width the user
// set; "*" stands for every column.
QStringList UserColWidthKeys(long gridType);
// Adds the columns whose edge the user dragged in this grid to the type's
// user-set widths (SaveGridColWidth calls it before storing the widths).
void RememberUserColWidths(const platform::grid::GridControl& grid, long gridType);
// Every stored width of the type counts as set (a style file brought them).
void MarkAllColWidthsSet(long gridType);

} // namespace mdlGridEx
