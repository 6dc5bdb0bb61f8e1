#pragma once

namespace platform::grid {
class GridControl;
}

// Drop-down lists of grid columns, chosen by the column's key alone: a
// user-maintained list of the account set (lists::gDicTypeList, whose code
// equals the key) or else one of the few lists built into the system.
namespace mdlGridEx {

// Gives every non-fixed column its list; with editEntry each list ends with
// the "编辑..." entry. The grid type is accepted and not consulted.
void InitGridComboList(platform::grid::GridControl& grid, long gridType, bool editEntry);

} // namespace mdlGridEx
