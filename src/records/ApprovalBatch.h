#pragma once

#include <QString>

namespace platform::grid {
class GridControl;
}

// Acting on many records at once from a list grid: the ticked rows are
// submitted (an ordinary list) or passed and rejected (an approval list),
// each through the one-record approval action.
namespace mdlDoc {

// Runs the action of every ticked row that names a record (the tick-all row
// names none): authState 1 passes ("@AuthPass") or rejects ("@AuthNoPass",
// with "@AuthNote") the rows; 0 first asks for the flow to submit under, any
// other value submits under each row's flow (FlowID, or its maker's first
// flow). Rows of lists that hold several record types (DBID and ObjID
// columns) are acted on in their record type's own table and under their
// own flows. Rows done are locked ("@IsLock"); a summary tells how many rows
// were ticked and how many could not be done.
void SaveAuthInfoAll(long authState, const QString& caption, platform::grid::GridControl& grid, long dbID,
                     const QString& tableName);

// Prepares a freshly loaded grid: in an approval list, and at the node
// "未提交/未通过", a tick-all row first and the submit column shown;
// otherwise the submit column hidden; every tick cleared.
void SetAuthGridCols(long authState, platform::grid::GridControl& grid, const QString& nodeText);

} // namespace mdlDoc
