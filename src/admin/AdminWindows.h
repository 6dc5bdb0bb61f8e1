#pragma once

namespace admin {

// The window registry's openers of the operation-log viewer and the company
// information editor, installed at start-up.
void RegisterWindows();

} // namespace admin
