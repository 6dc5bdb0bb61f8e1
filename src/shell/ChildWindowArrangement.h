#pragma once

class QMdiArea;

// The window arrangements of the 窗口 menu.
namespace shell {

enum class ChildArrangement {
    Cascade = 0,
    TileHorizontal = 1, // one above the other
    TileVertical = 2,   // side by side
};

void ArrangeChildWindows(QMdiArea& area, ChildArrangement arrangement);

} // namespace shell
