#pragma once

namespace platform::grid {
class GridControl;
}

// The two-list pickers: candidate rows (an outline grid) move to the chosen
// list and back, matched by column key; a chosen row remembers its candidate
// row in the data slot of its column 1. Both stop at the first failure with
// an error-log line; rows already moved stay moved.
namespace mdlGridEx {

// Copies the selected candidates across, bottom row first. A candidate whose
// Code is already chosen only shows that chosen row again. Otherwise leaves
// below the top level (any row with takeAll) are appended to the chosen list
// and the candidate is removed (remove) or hidden.
void GridSelSrcToDst(platform::grid::GridControl& candidates, platform::grid::GridControl& chosen, bool takeAll,
                     bool remove);
// Takes the selected chosen rows back: their candidates show again.
void GridSelDstToSrc(platform::grid::GridControl& chosen, platform::grid::GridControl& candidates);

} // namespace mdlGridEx
