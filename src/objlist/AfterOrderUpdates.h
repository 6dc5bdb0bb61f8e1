#pragma once

#include "windows/ListPickReceiver.h"

#include <functional>

class QString;

// What a saved stock bill changes beyond the list window's own record: the
// partner's totals and, in the member list, the member's totals. The rules
// that recompute them belong to the cross-record updates; they install them
// here at start-up, and until then the list window refreshes only its row.
namespace objlist {

struct OrderUpdates {
    std::function<void(const shell::BillRef& bill)> partnerTotals;
    std::function<void(long memberID)> memberTotals;
};

void SetOrderUpdates(OrderUpdates updates);
const OrderUpdates& GetOrderUpdates();

// Whether a list's table is the member table, whose records carry totals of their bills.
bool IsMemberTable(const QString& table);

} // namespace objlist
