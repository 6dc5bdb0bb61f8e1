#pragma once

#include <QString>

class QWidget;

// The user-management commands of the main window, each opening its window
// owned by the given window (the main window). The caller checks the
// command's right first, as for every command.
namespace security {

// The permission editor: command 1073 and 1100 modal, 1249 modeless.
void ShowPermissionEditor(long commandID, QWidget* owner);

// The permission editor for the groups of a group table (command 1034 of the
// list windows), modal.
void ShowGroupPermissionEditor(const QString& groupTable, QWidget* owner);

// The logged-in user changes his own password (commands 1074 and 1292).
void ShowChangePassword(QWidget* owner);

} // namespace security
