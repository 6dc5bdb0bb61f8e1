#pragma once

#include <QString>

// Handing addresses and files to the shell, and the help file.
namespace mdlSystem {

// Opens a web or mail address, or a file, with its program, under the busy
// pointer, without waiting. The caller's text is trimmed in place. A
// failure is written to the error log.
void GoWebURL(QString& target);

// Opens the help file: the program folder, then the application title
// followed by "软件操作手册.CHM". A missing file is reported to the user
// ("无法显示帮助文件[...]，该工程没有相关联的帮助。"), and so is a file the
// system has no program to open.
void ShowHelp();

// The help file's full path.
QString HelpFilePath();

} // namespace mdlSystem
