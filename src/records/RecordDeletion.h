#pragma once

#include <QString>

#include <vector>

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

// Deleting records of any data-driven record type from the grid that shows
// them, and the rule of who may change or delete a record.
namespace records {

// A property tab of the list window as deletion sees it: the table of its
// rows (which point to the record through ObjID) and, when its rows are
// bills, their bill type. A record's own rows go with it; bills never do:
// a record that still has bills on a tab is not deleted.
struct DeletedTab {
    QString tableName;
    long orderType = 0;
};

} // namespace records

namespace mdlDoc {

// Deletes the selected rows' records after the delete right, the change-and-
// delete rule of every selected record, the test that no contract or bill
// still holds any of them (told to the user, nothing deleted) and the user's
// confirmation: each record in one transaction with its related rows
// (SysTblRelD rules and its approval history), its tab rows and its detail
// lines, then its log row and its grid row, bottom row first. A record that
// cannot be deleted stops the run: its transaction is rolled back and the
// user is told why.
void ObjectDel(long gridType, long msgID, platform::grid::GridControl& grid, const QString& table, bool delTabAndDetail,
               const std::vector<records::DeletedTab>& tabs, const QString& detailTable);

// Whether every selected row's record may be changed or deleted; false
// without a word when no row is selected.
bool IsCanEditSel(long msgID, platform::grid::GridControl& grid, const QString& table);

// Whether the current user may change or delete the record: never the
// administrator's own user row; holders of the approval right (5) on the
// command always; otherwise not a record in approval, nor, when only one's
// own records may be changed, another user's. A record that cannot be read
// may not be changed. Refusals are told to the user.
bool IsCanEditDelRs(long msgID, long recordID, const QString& table);

// The rows other tables hold for a deleted record by the rules of its
// table, and its approval history; false when a statement failed.
bool DelRelRecords(platform::db::DbGate11& db, long gridType, const QString& table, long recordID);

// Deletes the rows of the grid whose key cell is empty, then numbers the
// remaining rows again (OrderNo), after the orderBase records of the pages
// before a paged grid's page. Nothing when the grid has no key column.
void ObjectDelNull(platform::grid::GridControl& grid, const QString& table, const QString& key, long orderBase = 0);

} // namespace mdlDoc
