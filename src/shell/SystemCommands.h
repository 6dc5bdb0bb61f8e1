#pragma once

#include <QString>
#include <vector>

// The commands of the system menu that exist so far, by their command ids.
// The full command bars arrive with the main-window subsystem; these ids are
// the ones they will carry.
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
};

const std::vector<SystemCommand>& SystemMenuCommands();

} // namespace shell
