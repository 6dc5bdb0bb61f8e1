#pragma once

#include <QString>

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

// The attachment tab in its list mode: the attachments are rows of a grid
// (columns ID, FileName, FilePath, ...) loaded for one owner record, and the
// tab's add, rename and delete commands work on that grid. The files go
// through the picture gallery's rules (copies inside the attachment folder,
// names bound); the caller reloads the grid after an add.
//
// Each answers true when it changed something. The table comes from the
// definitions (a plain name; anything else is refused).
namespace mdlDraw {

// Picks files, asks a name for each and adds them for the owner (keyField
// "ObjID"). tabCaption and folderName name the tab and the record's upload
// folder; the copies go into the attachment folder as in thumbnail mode.
bool FtpAddFile(platform::grid::GridControl& grid, platform::db::DbGate11* db, const QString& table,
                const QString& tabCaption, const QString& keyField, long ownerID, const QString& folderName);

// Renames the current row's attachment ("请选定要修改的行！" without one) and
// shows the new name in its FileName cell.
bool FtpEditFile(platform::grid::GridControl& grid, platform::db::DbGate11* db, const QString& table,
                 const QString& tabCaption, const QString& keyField, long ownerID, const QString& folderName);

// Deletes the selected rows (two or more), else the current row
// ("请选定要删除的行！" without one), through FtpDelSelRows.
bool FtpDelFile(platform::grid::GridControl& grid, platform::db::DbGate11* db, const QString& table);

// Asks with the grid's delete question, then deletes the selected rows'
// records from the last row to the first in one transaction: either every
// row goes, grid rows included, or none does and the failure is shown. One
// operation-log row names the deleted IDs (last selected first). The files
// stay where they are.
bool FtpDelSelRows(platform::grid::GridControl& grid, platform::db::DbGate11* db, const QString& table);

} // namespace mdlDraw
