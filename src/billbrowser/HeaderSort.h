#pragma once

namespace platform::grid {
class GridControl;
}

namespace billbrowser {

// Lets the user sort a list by clicking a column caption: the first click
// sorts that column ascending, the next one on the same column descending,
// and the caption shows an arrow for the direction. A drag of a column edge
// is a resize, not a sort.
void SortByCaptionClick(platform::grid::GridControl& grid);

} // namespace billbrowser
