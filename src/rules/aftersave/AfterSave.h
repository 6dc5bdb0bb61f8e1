#pragma once

#include <QString>

class ControlItems;

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

namespace mdlControl {

// Brings the records and totals that depend on a saved record into line,
// choosing the case by the saved table's name in upper case (nothing
// trimmed; a name without a case does nothing). Callers: the input form
// after writing a record and its lines (its inputs, the owner, the record),
// the list window after deleting rows of a property tab and after saving a
// bill on a member's bill tab (no inputs, the selected record, 0). A case
// runs as one unit on db (by default the account set); its failing steps are
// skipped, and logged unless a column or input is missing. The grid is not
// read.
void UpdateAfterSave(ControlItems* ctrlItems, const QString& strTable, long lObjID, long lID,
                     platform::grid::GridControl* grid = nullptr);
void UpdateAfterSave(platform::db::DbGate11& db, ControlItems* ctrlItems, const QString& strTable, long lObjID,
                     long lID);

// Whether a save of strTable under an owner from ownerTable reaches the
// after-save update: a member's own tables (payments, bills, front-desk
// payments) carry a member's totals only when their owner is a member, for
// the same ID elsewhere names a customer or a contract.
bool AfterSaveAppliesTo(const QString& strTable, const QString& ownerTable);

} // namespace mdlControl
