#pragma once

#include <QString>
#include <QStringList>

#include "windows/WindowRegistry.h"

#include <functional>

#include <vector>

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

// What the list window's files read of its grids and its connection.
namespace objlist {

struct ListState;

// The selected data rows in selection order; the current row when none is selected.
std::vector<int> ChosenRows(const platform::grid::GridControl& grid);

// The text of a data row's cell in the column with that key; empty when the
// grid has no such column or the row is no data row.
QString CellByKey(const platform::grid::GridControl& grid, int row, const QString& key);

// A data row's record ID (its "ID" cell as a whole number; 0 without one).
long RowID(const platform::grid::GridControl& grid, int row);

// The connection the window works on: its own, else the account set.
platform::db::DbGate11* AccountSetOf(const ListState& s);

// Runs work inside one transaction of db: committed when it answers true,
// rolled back when it answers false or raises.
bool InOneTransaction(platform::db::DbGate11& db, const std::function<bool()>& work);

// The columns of table a copy of its rows carries, bracketed for a
// statement: every column but ID and ObjID, and only those that table
// alsoIn has too when it is given. Empty when a table cannot be read.
QStringList CopyableColumns(platform::db::DbGate11& db, const QString& table, const QString& alsoIn = QString());

// A window of another part, modal, a new one for this request; shown over
// owner when one is given (an export or import then acts on owner's grids).
shell::WindowRequest ModalRequest(shell::WindowKind kind, const QString& function, std::vector<shell::SetUpCall> setUp,
                                  QWidget* owner = nullptr);

} // namespace objlist
