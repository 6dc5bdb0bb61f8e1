#pragma once

#include <QString>

namespace platform::db {
class DbGate11;
}

// The width the user gave a property tab's child grid, kept in the tab's own
// definition row.
namespace objlist {

// Writes the width to the row of propTable (the window's tab-definition
// table) whose ID is tabID: never to other soft ids' tabs that share its
// place number. False when nothing could be written.
bool StoreTabChildWidth(platform::db::DbGate11& sys, const QString& propTable, long tabID, long width);

} // namespace objlist
