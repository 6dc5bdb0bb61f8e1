#pragma once

#include <QVariant>

#include <functional>

namespace platform::grid {
class GridControl;
}

// Where Enter takes the cursor in an editable bill grid, by the user option
// KeyEnter: 0 code -> quantity -> next line's code, 1 code -> quantity ->
// unit price -> next line's code, 2 one column to the right, 3 (or anything
// else) no move. Leaving the last line by Enter appends an empty line.
namespace mdlGridEx {

// Makes the goods line object a new bill line carries in its RowData (the
// bill editor supplies it); without one the new line's RowData stays empty.
using NewLineObject = std::function<QVariant()>;

// Call from the grid's key-up handler for key code 13. The keys the user
// would press next ({RIGHT}, {HOME}, {DOWN}) are carried out on the grid's
// cursor directly.
void GridKeyEnter(platform::grid::GridControl& grid, const QVariant& mode, const NewLineObject& newLine = {});

} // namespace mdlGridEx
