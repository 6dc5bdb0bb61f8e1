#pragma once

#include "windows/CommandIds.h"

// The test in front of the list window's own buttons and drops that change
// stored rows outside the input form (moving rows, drops onto groups).
namespace objlist {

struct ListState;

// Record operations of the rights tests.
constexpr long kOperAdd = shell::Code(shell::RecordOperation::Add);
constexpr long kOperEdit = shell::Code(shell::RecordOperation::Edit);
constexpr long kOperDelete = shell::Code(shell::RecordOperation::Delete);

// Whether the list's rights allow the operation on its records (the rights
// test tells the user when not). The list's mode does not enter: a view-only,
// approval or picker list hides the buttons it does not offer.
bool ListWriteAllowed(const ListState& s, long operation);

} // namespace objlist
