#pragma once

#include <QString>

namespace platform::grid {
class GridControl;
}

// Giving the records shown in a grid new codes in one pass: a prefix and a
// running number, or a code copied from the record's other code field,
// optionally with its ID appended (the options come from dlgReCode).
namespace mdlDoc {

// Re-codes the grid's rows (all, or the selected ones) in the table and in
// the grid. Codes must stay unique: a new code that another record already
// holds, or that two rows would share, refuses the whole run. All rows are
// written in one transaction; nothing changes when one of them fails.
// Optionally the old codes are exported beside the new ones.
void ObjectReCode(platform::grid::GridControl& grid, const QString& table);

} // namespace mdlDoc
