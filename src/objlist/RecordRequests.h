#pragma once

#include "platform/db/Recordset.h"

#include <QString>

// The list window's operations on records and rows that its commands and
// grid events share: opening records in the input form (through the window
// registry), handing rows back to a picker's caller, member cards.
namespace platform::db {
class DbGate11;
}

namespace objlist {

class dlgCustomer;

// Whether the window's command table has the id.
bool ServesCommand(long id);

// Add (2), copy and add (8) or edit (3) a record of the window, a child of
// the current one with childFlag 1; first the window's right for the operation.
void ObjectAddDelEx(dlgCustomer& window, long operation, long childFlag);

// Quick add: a new empty record stored at once under the selected group and
// shown in a new row below the current one; the listed records' order
// follows the grid. Needs the list's add right; pickers, view-only and
// approval lists add nothing. False when nothing was added.
bool ObjectAddDel(dlgCustomer& window, long operation);

// The list's own record in the input form through the layout of gridType:
// add (2, under the current group), copy-add (8) or edit (3, 5) the current
// row's record, checked against rightsID by the form. The list's grid is the
// form's calling grid, so the saved record shows in its row (a new record in
// a new row) and the list's numbers and count follow. A record that belongs
// to a record of the group table (a contract's payment plan) opens with that
// record as parent and its text as detail.
void OpenListedRecord(dlgCustomer& window, long operation, long gridType, long rightsID, long childFlag = 0,
                      const QString& detail = QString(), const platform::db::RecordsetPtr& parent = nullptr);

// A record of any type that the list's row names (an approval list's row)
// in the input form: operation (1 view, 3 edit, 5 approve), its group, grid
// type, table and group table, the rights id the form checks (0 none), and
// the record. The list's rows stand for other records and stay as they are.
void OpenRecord(dlgCustomer& window, long operation, long groupID, long gridType, const QString& table,
                const QString& groupTable, long rightsID, long recordID);
// A new record of another type (the equipment movements).
void OpenNewRecord(long gridType, const QString& table, long rightsID);

// Deletes the selected records (1137), the rows without a name (1138), and
// gives the listed records new codes (1159), through the record operations.
void DeleteRecords(dlgCustomer& window);
void DeleteEmptyRows(dlgCustomer& window);
void ReCodeRecords(dlgCustomer& window);

// Hands the picked rows (0) or the selected group (1) back to the caller.
void ReturnSelection(dlgCustomer& window, long lOper);

// Asks for the current member's card password; true when it was confirmed.
bool CheckMemberPwd(dlgCustomer& window);
// Reports the current member's card lost (usable false) or found again.
void SetMemberCardUse(dlgCustomer& window, bool usable);

// Writes an edited cell back to its record: the value and the ID bound.
// Keys of the grid's own columns ("@...") and rows without an ID write nothing.
bool WriteCellBack(platform::db::DbGate11* db, const QString& table, const QString& key, const QString& text, long id);

} // namespace objlist
