#pragma once

#include "windows/CommandIds.h"

#include <QString>

// Programs outside the system that main-window commands start: the user's
// own programs listed in the system INI (commands 1651 to 1655) and the
// separate tool program in the program folder (post codes, phone areas,
// calendar, IP addresses, identity cards).
namespace shell {

// The commands that start the user's own programs: 快捷路径 and the four ids after it.
inline constexpr long kFirstUserProgram = Id(Command::ShortcutPaths);
inline constexpr long kLastUserProgram = kFirstUserProgram + 4;

// The tool program's file in the program folder: SysInfo key "ToolProgram"
// of the system INI, "qvtools" when it is not set.
QString ToolProgramPath();

// The calculator and the text editor of commands 1026 and 1185: SysInfo keys
// "Calculator" and "TextEditor" of the system INI, "gnome-calculator" and
// "gedit" when they are not set. Started without waiting; a program that
// does not start is not reported.
void StartCalculator();
void StartTextEditor();

} // namespace shell

namespace mdlSystem {

// Opens the file part of user program id - 1650 ("file|caption") with its
// program; an empty entry or an id outside 1651 to 1655 does nothing.
void RunExternExe(long commandID);

// Starts the tool program with the command's argument (1104 → 1, 1027 → 2,
// 1030 → 3, 1028 → 4, 1160 → 5), without waiting. A missing tool program is
// reported to the user whatever the id; other ids start nothing.
void RunToolProgram(long commandID);

} // namespace mdlSystem
