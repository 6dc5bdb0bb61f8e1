#pragma once

#include "grid/mdlGridExBatchEdit.h"

#include <optional>

namespace admin {

// The batch change's question in the input box: the field remembered from
// the last change of the same grid type comes preselected.
std::optional<mdlGridEx::BatchEditAnswer> AskBatchEditInInputBox(const mdlGridEx::BatchEditRequest& request);

// Start-up: the grid toolkit's batch change asks its question in the
// multi-purpose input box (the field-pick mode).
void InstallBatchEditPrompt();

} // namespace admin
