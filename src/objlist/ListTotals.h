#pragma once

namespace platform::grid {
class GridControl;
}

namespace objlist {

// The totals strip under a list: the sums of the listed rows, each under
// its column (the strip takes the list's columns: keys, types, formats,
// widths and hidden columns).
void ShowListTotals(platform::grid::GridControl& list, platform::grid::GridControl& sums);

} // namespace objlist
