#pragma once

#include <QString>

// Asking the user for a file or a folder. The dialogs never fail towards the
// caller and never log: Cancel and every failure give the empty text.
namespace mdlFile {

// The Open dialog for a kind of file (FileDialogKinds.h). The kind key is
// turned to lower case, in the caller's variable too, and is also the
// default extension. The dialog opens in the folder of initialPath (a path
// ending with a separator is a folder), else in the kind's default folder;
// for the report kinds ("rpt", "tab", "fmt") a non-empty reportFolder
// replaces the folder in any case. The result is the chosen path; with
// multiSelect and several files chosen, the folder and then each file name,
// separated by NUL characters.
QString ShowOpenDialog(const QString& initialPath, QString& kind, bool multiSelect = false,
                       const QString& reportFolder = QString());

// The Save dialog for a kind of file: the title (or "另存为..."), the
// kind's filter and default folder, the kind key as given as the default
// extension, the file name of initialPath proposed. The dialog asks before it
// replaces a file; when the chosen file is read-only the user is asked again
// ("[path]是一个只读文件,是否强行覆盖它?") and No gives the empty text.
QString ShowSaveDialog(const QString& initialPath, const QString& kind, const QString& title = QString());

// The folder picker with a title, opening at the desktop; the chosen folder
// or the empty text. Like every dialog it is modal to the active window.
QString BrowseForFolder(const QString& title);

// The folder picker opening with initialFolder selected.
QString BrowseForFolderEx(const QString& initialFolder);

} // namespace mdlFile
