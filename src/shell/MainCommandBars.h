#pragma once

#include <QHash>
#include <QIcon>
#include <QString>

namespace platform::cmdbars {
class CommandBar;
class CommandBars;
}

// The main window's command bars as designed: the menu bar (bar 1), the
// toolbar "标准" (bar 2) and the command list by category, read from the
// command design compiled into the program (":/commands/"), with the icons of
// the commands. The run-time adjustments (frmMain::InitMenuTheme,
// InitToolBarTherme, SaveToolBar, LoadToolBar) are members of frmMain.
namespace shell {

// The design folder: ":/commands" in the program.
QString CommandDesignFolder();

// The commands' icons by command id, from the design's icon table. Decoding
// the pictures is the dearest part of building the bars, and the design never
// changes while the program runs, so they are read once.
const QHash<long, QIcon>& CommandIcons();

// The docking panes' pictures by pane id (the pane-icon list the main window
// gives its pane manager), read once from the design like the commands' icons.
const QHash<long, QIcon>& PaneIcons();

// Loads the designed bars into empty command bars, sets the command list as
// the toolbar customisation's catalogue and the icons by command id.
void LoadMainCommandDesign(platform::cmdbars::CommandBars& bars);

// The toolbar's display settings after its icon size: captions under the
// icons, and a toolbar the user may move but not tear off.
void ApplyToolBarDisplaySettings(platform::cmdbars::CommandBar& toolbar);

// The pixel size of an icon-size option: 0 → 16, 1 → 24, 2 → 32; 0 for any
// other value, which leaves the size as it is.
int IconPixels(long iconSizeOption);

} // namespace shell

namespace mdlSystem {

// Switches the main toolbar's icon size (0 small, 1 middle, 2 large; other
// values keep the size), stores the choice as the option "ShowIconSize" and
// lays the bars out again.
void SetToolBarIconSize(platform::cmdbars::CommandBars& bars, long lType);

} // namespace mdlSystem
