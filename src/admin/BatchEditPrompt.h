#pragma once

namespace admin {

// Start-up: the grid toolkit's batch change asks its question in the
// multi-purpose input box (the field-pick mode).
void InstallBatchEditPrompt();

} // namespace admin
