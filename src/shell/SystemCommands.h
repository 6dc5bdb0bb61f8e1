#pragma once

#include <QString>
#include <vector>

// The main window's own commands by their command ids, and the commands the
// earlier system menu offered that the designed menus lack (they join the
// 文件 menu).
namespace shell {

struct SystemCommand {
    long id;
    QString caption;
};

enum : long {
    kCmdOpenAccountSet = 57601,
    kCmdSwitchUser = 1078,
    kCmdSwitchUserToolbar = 1183,
    kCmdClearData = 1184,
    kCmdBackup = 1186,
    kCmdRestore = 1187,
    kCmdCompact = 1188,
    kCmdSysLock = 1906,
    kCmdUserSettings = 1073,
    kCmdChangePassword = 1074,
    kCmdDatabaseUpgrade = 1193,
    kCmdUserRights = 1249,
    kCmdChangePasswordRouted = 1292,
    kCmdIconsLarge = 1097,
    kCmdIconsMiddle = 1100,
    kCmdIconsSmall = 1103,
    kCmdStatusBar = 59393,
    kCmdCascade = 57650,
    kCmdTile = 57651,
    kCmdArrangeIcons = 57649,
    kCmdExit = 57602,
    kCmdExitAll = 57665,
    kCmdEmail = 1020,
    kCmdHomePage = 1021,
    kCmdHelp = 1022,
    kCmdCalculator = 1026,
    kCmdNotice = 1118,
    kCmdTextEditor = 1185,
    kCmdWebPage = 1197,
};

// The icon-size option of 1097, 1100 and 1103 (2 large, 1 middle, 0 small).
long IconSizeOptionOf(long commandID);
// The user programs of the tools menu, 1651 to 1655.
bool IsUserProgram(long commandID);

const std::vector<SystemCommand>& SystemMenuCommands();
// The caption of the 文件 menu's lock entry, which shares its id with the
// workbench command.
QString SystemLockCaption();

} // namespace shell
