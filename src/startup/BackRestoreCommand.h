#pragma once

#include <QString>

#include <functional>

// The one entry to backup and restore: the main window's commands, the
// account-set deletion and the database upgrade come through here.
namespace startup {

// Closes the windows that hold the account set's connection (every window
// of the main window but itself) before a restore replaces the set. The
// main window, which lives in a higher layer, registers it at start-up;
// without it a restore closes no window.
using ActiveDocumentCloser = std::function<void()>;
void SetActiveDocumentCloser(ActiveDocumentCloser closer);
void ResetActiveDocumentCloser();

} // namespace startup

namespace mdlSystem {

// Shows the backup (lOperType 0) or restore (any other value) dialog for the
// open account set, modal when lModal is 1, else modeless, owned by the main
// window. A restore is first confirmed; then the windows that use the
// account set and its connection are closed. With no account set open (a
// start that could not open it) only a restore is shown, of the account set
// the connection settings name. A restore may propose the backup file to
// restore from (the newest backup of a damaged account set).
void ShowBackRestore(long lOperType, long lModal, const QString& proposedBackup = QString());

} // namespace mdlSystem
