#pragma once

#include "windows/CommandIds.h"

#include <QString>
#include <vector>

// The commands the earlier system menu offered that the designed menus lack
// (they join the 文件 menu), and what the main window reads off its own
// command ids.
namespace shell {

// The close of the active child window, an id of the main window's own that
// no command design lists.
inline constexpr long kCloseChildWindow = 3;

struct SystemCommand {
    long id;
    QString caption;
};


// The icon-size option of the three icon-size commands (2 large, 1 middle, 0 small).
long IconSizeOptionOf(long commandID);
// The user programs of the tools menu (kFirstUserProgram to kLastUserProgram).
bool IsUserProgram(long commandID);

const std::vector<SystemCommand>& SystemMenuCommands();
// The caption of the 文件 menu's lock entry, which shares its id with the
// workbench command.
QString SystemLockCaption();

} // namespace shell
