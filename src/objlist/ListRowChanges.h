#pragma once

#include <functional>

// Record operations that change the list's rows in place, without a reload:
// the input form writes a saved record into its row or a new row, a
// deletion removes rows. The list follows them.
namespace objlist {

struct ListState;

// Runs work, then numbers the page's record rows again by their place in the
// whole list, moves the record count and the page label by the records that
// came or went (a later page left empty gives way to the one before it), and
// totals the list again when its totals row shows. An outline list has no
// pages or numbers to follow.
void ChangeListedRows(ListState& s, const std::function<void()>& work);

} // namespace objlist
