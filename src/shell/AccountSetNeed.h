#pragma once

#include <QString>

// Commands that work on the data of an account set are refused, with a word
// that says why, when none is open (after the open one was deleted, or a
// start that could not open it): a window opened then would fail at every
// step and blame the network.
namespace shell {

// The commands that need no account set: opening or restoring one, logging
// in again, leaving, help and the tools, and what only arranges the windows.
bool WorksWithoutAccountSet(long commandID);

// True, after telling the user, when the command needs an account set and
// none is open.
bool RefusedWithoutAccountSet(long commandID);

inline constexpr char16_t kNoAccountSetOpen[] =
    u"当前没有打开帐套，无法进行该操作！\r\n请单击【文件】再选择【打开】打开帐套，或选择【恢复数据】从备份恢复帐套。";

} // namespace shell
