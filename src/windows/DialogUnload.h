#pragma once

#include <QString>

#include <functional>

// Closing a loaded dialog by its name goes through the main window, the one
// that knows every window it loaded: the lower folders ask here, and the main
// window fills the hook while it is open.
namespace shell {

using DialogUnloader = std::function<void(const QString& name)>;
void SetDialogUnloader(DialogUnloader unloader);
void ResetDialogUnloader();

// Unloads the loaded dialog of that name (its own questions asked, as on any
// close); nothing while no main window is open.
void UnloadDlg(const QString& name);

} // namespace shell
