#pragma once

#include "mdlGridExState.h"

#include <QString>

namespace platform::grid {
class GridControl;
}

// Row colours from the account set's drop-down dictionaries: a column
// flagged FlagC > 0 in its grid type paints each row whose cell names a
// dictionary entry with a background colour. The maps are cached per
// dictionary code until ClearColorKeys (mdlGridExState.h).
namespace mdlGridEx {

// Paints the rows of the grid; run it again after every reload. Grid types
// 4249 and 4251 also paint rows whose FlagE cell is 1 green.
void GridSetColor(platform::grid::GridControl& grid, long gridType);

// The colour map of the dictionary (entry name + "K" -> colour, the first
// entry by OrderNo winning), or null when it could not be read.
const ColorMap* GetDicColorKey(const QString& code);

} // namespace mdlGridEx
