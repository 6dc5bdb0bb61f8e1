#pragma once

// Connects the account-set chooser's Add, Delete and Import buttons to the
// creation, import and deletion of account sets with the running program's
// dialogs and services. The program calls it once at start-up.
namespace startup {

void InstallAccountSetEditing();

} // namespace startup
