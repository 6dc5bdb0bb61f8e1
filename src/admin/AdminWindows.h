#pragma once

namespace admin {

// The window registry's openers of the operation-log viewer, the company
// information editor and the system options, installed at start-up.
void RegisterWindows();

} // namespace admin
