#pragma once

#include <QString>

// The system's one list of file kinds for the Open and Save dialogs: from a
// short key ("xls", "bak", "tab", ...) a dialog takes its title, its filter
// and the folder it opens in when the caller gives none.
namespace core {

// The default folders of the dialogs, from the user options.
enum class DialogFolder { None, Work, Output, Backup, Report, Photo, Price };

struct FileDialogKind {
    QString title;                      // Open dialog only; empty for the Save dialog
    QString filter;                     // the common-dialog form "desc|*.a|desc|*.b"
    DialogFolder folder = DialogFolder::None;
    bool reportKind = false;            // a report-folder argument overrides the folder
};

// The kind of a lower-case key; any other key gives "打开", no filter and no
// folder for the Open dialog, and no filter and no folder for the Save dialog.
FileDialogKind OpenDialogKind(const QString& lowerKey);
FileDialogKind SaveDialogKind(const QString& lowerKey);

// The folder as the user options have it now; empty for DialogFolder::None.
QString DialogFolderPath(DialogFolder folder);

} // namespace core
