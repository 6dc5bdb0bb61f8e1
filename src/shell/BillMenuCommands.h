#pragma once

#include <vector>

// The 单据 menu's entries for the bill kinds whose new-bill command id the
// edition's menus already give to another command (a list or group
// command), and the voucher, which has no new-bill command: each such kind
// has an id of its own here, 28000 + the kind, and opens a new bill under
// the rights of its new-bill command (none for the voucher).
namespace shell {

// The kind an entry opens; 0 when the id is not one of these entries.
long BillMenuKindOf(long id);
// The command whose rights govern the kind's new bills; 0 for an id that is no entry.
long BillMenuRightsOf(long id);
const std::vector<long>& BillMenuCommandIDs();
// Opens a new bill of the entry's kind.
void OpenNewBillFromMenu(long id);

} // namespace shell
