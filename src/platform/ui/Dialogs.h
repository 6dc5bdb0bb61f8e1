#pragma once

#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/UiService.h"

#include <QString>
#include <QStringList>

#include <optional>

// The calls the system makes to ask the user something or to hand something
// to the shell. Each goes to the active service (ActiveUi.h), so a test's
// script answers it.
namespace platform::ui {

// A message box; the caption defaults to the application title. Answers the
// result of the button chosen (vbOK, vbYes, ...).
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& caption = {});

// A one-line text prompt; the title defaults to the application title.
// Cancel gives the empty text.
QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});
// The same prompt telling Cancel (nullopt) from an empty answer.
std::optional<QString> InputText(const QString& prompt, const QString& title = {}, const QString& defaultText = {});

// The common Open dialog: the chosen paths, nullopt on Cancel. The title
// defaults to "打开".
std::optional<QStringList> OpenFileDialog(FileDialogRequest request);
// The common Save dialog: the chosen path, nullopt on Cancel. The title
// defaults to "另存为"; the dialog itself asks before replacing a file.
std::optional<QString> SaveFileDialog(FileDialogRequest request);
// The folder browser: the chosen folder, nullopt on Cancel. The title
// defaults to "浏览文件夹".
std::optional<QString> BrowseForFolder(const QString& title = {}, const QString& initialFolder = {});

// Opens a file or folder with its program, or a web or mail address in its
// program, without waiting; blanks around the target are ignored.
bool ShellOpen(const QString& target);
// Starts a program without waiting for it.
bool StartProgram(const QString& program, const QStringList& arguments = {}, const QString& workingFolder = {},
                  ProgramWindow window = ProgramWindow::Normal);

} // namespace platform::ui
