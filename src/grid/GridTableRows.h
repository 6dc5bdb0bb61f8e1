#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

// Grids that show the rows of one table (integer key ID, sort number
// OrderNo), kept in step with it: a new record shows as a new row, deleted
// rows take their records with them. The table names come from the program,
// never from a user; values are bound.
namespace mdlGridEx {

// Writes a new record (a fresh ID, OrderNo = reference row + 1, and `field`
// = `value` when a field is named) and shows it as a new row: a node in the
// relation to the reference row (0 = the current row), appended when no node
// can be added, or the first data row of an empty grid. Answers the row.
// Raises when the record could not be written; no row is added then.
int GridAddToDB(platform::grid::GridControl& grid, int relation, platform::db::DbGate11* db, const QString& table,
                const QString& field, const QVariant& value, int referenceRow);

// Asks whether the selected rows may be deleted, listing up to eight of
// them. `prompt` is the heading in and the listed lines out. True on Yes,
// with `rows` = the selected rows, top to bottom.
bool ShowDelMsg(platform::grid::GridControl& grid, QString& prompt, long unused, QList<int>& rows);

// Deletes the records of the selected rows and removes the rows, bottom row
// first, in one transaction: rows go only when every delete succeeded. Unless
// forced, the first system record (IsSys True) met on the way up is refused
// with a warning: the rows below it are deleted, it and the rows above it
// stay. A cell that cannot be read (IsSys not a flag; for groups, an ID that
// is not a number) stops the same way with an error-log line instead. Only a
// delete that reached the top renews the totals row (updateTotals) and the
// sort numbers.
void GridDelFromDB(platform::grid::GridControl& grid, platform::db::DbGate11* db, const QString& table, bool force,
                   bool updateTotals, long typeNumber);
// The same for group rows: each group record goes with the records of
// `itemTable` whose ObjID is the group's ID.
void GridDelFromDBEx(platform::grid::GridControl& grid, platform::db::DbGate11* db, const QString& table,
                     const QString& itemTable, bool force);

// The equipment list (type number 5106) recomputes an equipment record's
// quantities after one of its rows was deleted; the records subsystem
// installs the recomputation (ObjID in) at start-up. Without one nothing runs.
inline constexpr long kEquipmentTypeNumber = 5106;
using EquipmentRecalc = std::function<void(long objID)>;
void SetEquipmentRecalc(EquipmentRecalc recalc);
void ResetEquipmentRecalc();

} // namespace mdlGridEx
