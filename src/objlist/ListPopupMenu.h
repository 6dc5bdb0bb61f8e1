#pragma once

#include <QString>

#include <vector>

// The context menus of the list window: one builder by menu kind (0 group
// tree, 1 main grid, 2 property grid, 5 main grid of a picker, 6 property tab
// strip, 7 attachment list, 8 navigation tree, 9 second property grid, 10
// picture grid). Each item carries the command id the dispatcher runs.
namespace objlist {

struct ListState;

struct PopupItem {
    QString caption;
    long id = 0;
    bool group = false; // a separator line above the item
    std::vector<PopupItem> items; // a sub-menu's own items
};

// Shift+F10, the keyboard's way to a grid's context menu.
bool IsMenuKey(int keyCode, int shift);

// The items of menu kind iType for the window's state and soft id, in order.
std::vector<PopupItem> PopupMenuItems(const ListState& s, long softID, long iType);

} // namespace objlist
