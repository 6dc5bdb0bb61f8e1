#pragma once
#include "bills/clsOrder.h"

#include <QString>

namespace posting {

// Settles the number of a new voucher about to be stored in its header
// table, inside the save's transaction: under the table's numbering lock the
// voucher keeps its number while it is free in the month of its date and
// was not drawn for another month; otherwise it takes that month's next
// number, which stays free until the transaction ends. Other bills are left
// as they are. Raises when the lock or the month's numbers cannot be read.
void ClaimVoucherNumber(clsOrder& cOrder, const QString& table);

} // namespace posting
