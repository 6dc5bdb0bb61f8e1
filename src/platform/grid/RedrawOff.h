#pragma once

#include "GridControl.h"

namespace platform::grid {

// No drawing of the grid while rows go in; the grid's own setting comes back
// however the work ends.
class RedrawOff {
public:
    explicit RedrawOff(GridControl& grid) : mGrid(grid), mWas(grid.Redraw()) { mGrid.SetRedraw(false); }
    ~RedrawOff() { mGrid.SetRedraw(mWas); }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    GridControl& mGrid;
    bool mWas;
};

} // namespace platform::grid
