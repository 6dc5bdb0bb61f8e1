#pragma once

// The controls that stand for a list drawn at the moment their menu opens:
// the toolbar list (one checked entry per toolbar) and the window list (one
// entry per open child window, the active one checked).
namespace platform::cmdbars {

class CommandBar;
class CommandBars;

// Redraws the list controls of the menu's own level; called as it opens.
void RefreshControlLists(CommandBars& bars, CommandBar& menu);

} // namespace platform::cmdbars
