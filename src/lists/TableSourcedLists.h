#pragma once

#include "FixedLists.h"

#include "controls/ListControl.h"

#include <QString>

#include <optional>

// The drop-down lists that come from tables of the account set (users,
// warehouses, bank accounts, customers, members, vendors, groups, flow steps,
// contracts, ...) or of the configuration database (record types), under the
// selection keys of their fields.
namespace lists {

using controls::ListControl;

// Loads the table list of the selection key into the control; nothing (and
// nothing loaded) for a key without one. `context` is the caller's context
// number (the bill's in/out sense for "changetype", the input form's grid
// type for "flowcurstep").
std::optional<AfterList> LoadTableSourcedList(const QString& selectionKey, ListControl& control, int context);

} // namespace lists
