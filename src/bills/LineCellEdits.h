#pragma once
#include "clsMtl.h"

#include <QString>

#include <optional>

namespace platform::grid {
class GridControl;
}

// Typing into a goods line grid (the stock-bill line grid's column keys):
// shared by every window whose lines are entered cell by cell, so a typed
// quantity or price reaches the row's line the same way everywhere.
namespace bills {

// A typed cell other than the goods code goes into the row's line through
// the price chain, and the row shows the line again; a row without a line,
// or a column no line field stands behind, changes nothing.
void ApplyCellEdit(platform::grid::GridControl& grid, int row, int col);

// The goods code a typed code cell stands for: the text itself when the goods
// exists or the cell was emptied, else the code the user picks from the goods
// list; nothing when the user picks none (the cell keeps what was typed).
std::optional<QString> ResolveTypedCode(platform::grid::GridControl& grid, int row, int col);

// Puts the goods of that code into the row as a new line of quantity 1,
// priced for the business type (2 sales, else cost) and the partner; an
// empty or unknown code leaves the row empty. The line, or null.
clsMtlPtr FillLineByCode(platform::grid::GridControl& grid, int row, const QString& code, long businessType,
                         const QString& partner);

} // namespace bills
