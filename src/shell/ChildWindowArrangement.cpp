/*
 * Lays out the MDI child windows of an area, either through Qt's own cascade or by sharing the
 * viewport out evenly among the windows that are neither minimized nor hidden.
 */
#include "ChildWindowArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace shell {

namespace {

void Tile(QMdiArea& area, bool sideBySide) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area.subWindowList())
        if (!window->isMinimized() && !window->isHidden())
            windows.append(window);
    if (windows.isEmpty())
        return;
    const QRect space = area.viewport()->rect();
    const int count = int(windows.size());
    for (int i = 0; i < count; ++i) {
        // A maximized window has to leave that state first, or the tile geometry would not show.
        windows[i]->showNormal();
        if (sideBySide) {
            // Each edge is computed from the full width, so rounding leaves no gap: width 100 with
            // 3 windows gives the edges 0, 33, 66 and 100.
            const int left = space.width() * i / count;
            windows[i]->setGeometry(left, 0, space.width() * (i + 1) / count - left, space.height());
        } else {
            const int top = space.height() * i / count;
            windows[i]->setGeometry(0, top, space.width(), space.height() * (i + 1) / count - top);
        }
    }
}

} // namespace

void ArrangeChildWindows(QMdiArea& area, ChildArrangement arrangement) {
    switch (arrangement) {
    case ChildArrangement::Cascade: area.cascadeSubWindows(); return;
    case ChildArrangement::TileHorizontal: Tile(area, false); return;
    case ChildArrangement::TileVertical: Tile(area, true); return;
    }
}

} // namespace shell
