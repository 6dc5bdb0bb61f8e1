#pragma once

namespace platform::grid {
class GridControl;
}

namespace mdlGridEx {

// The totals strip under a list: the sums of the listed rows, each under
// its column. The strip takes the list's columns first (keys, types,
// formats, alignment, widths and hidden columns), so each total is drawn as
// its column is (money with its decimals). A failure leaves the strip as it
// stands and is not shown: the list itself is what counts.
void ShowTotalsStrip(platform::grid::GridControl& list, platform::grid::GridControl& sums);

} // namespace mdlGridEx
