#pragma once

#include <QString>
#include <QVariant>

namespace platform::db {
class Recordset;
}
namespace platform::grid {
class GridControl;
}

// A contract's receipt or payment plan (HT_SFJH rows with the contract's ID
// in ObjID), generated on request from the contract's list window.
namespace mdlHT {

// Asks for the options (dlgSFKSet), works the instalments out, and replaces
// the plan of the contract the recordset stands on in one transaction, each
// instalment numbered as the plan's form numbers it and carrying what the
// contract's receipts of its name brought in and what is still open; then
// reloads the plan into the grid. A contract whose dates or count give no
// plan keeps its plan and the user is told why. When instalments of the old
// plan carry received money the user is asked before they are replaced.
void HTBuildSFK(platform::grid::GridControl& grid, platform::db::Recordset& contract);

// The caption of the contract grid's (grid type 4001) first column whose key
// equals the given key without regard to case; an invalid value when none.
QVariant GetColCaption(const QString& key);

} // namespace mdlHT
