#pragma once

// The test in front of the list window's own buttons and drops that change
// stored rows outside the input form (moving rows, drops onto groups, quick
// add, the delete button).
namespace objlist {

struct ListState;

// Record operations of the rights tests.
constexpr long kOperAdd = 2;
constexpr long kOperEdit = 3;
constexpr long kOperDelete = 4;

// Whether the list may change its records by the operation: never from a
// picker, a view-only list or an approval list (the user is told), and only
// with the list's right for the operation (the rights test tells the user).
bool ListWriteAllowed(const ListState& s, long operation);

// The first half of that test alone: whether the list's mode lets it change
// records (the user is told when not).
bool ListModeAllowsWrites(const ListState& s);

} // namespace objlist
