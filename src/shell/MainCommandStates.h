#pragma once

namespace platform::cmdbars {
class CommandBarControl;
}

// What the main window shows of each command while it runs: before a
// control is drawn its tooltip becomes its caption, and by id it is hidden,
// checked or re-captioned for the edition, the data mode and the window's
// state. Nothing is disabled here.
namespace shell {

// The main window's state that the command states depend on.
struct MainWindowState {
    int theme = 0;              // the command bars' theme number
    bool childActive = false;   // an MDI child window is active
    bool statusBarVisible = true;
};

// The update handler of the main window's command bars, one control at a
// time. Reads gSoftID, gDBType, gShowDebug and gShowIconSize.
void UpdateMainCommandState(platform::cmdbars::CommandBarControl& control, const MainWindowState& state);

} // namespace shell
