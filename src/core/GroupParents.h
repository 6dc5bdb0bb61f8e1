#pragma once

#include <QString>
#include <QVariant>

namespace platform::db {
class DbGate11;
}

// The chain of a group's ancestors in a group table (ID, ParentID, Name),
// shared by the group trees and the rights' data scopes.
namespace mdlIndex {

// The IDs of the group's ancestors, nearest first ("9,5,1"); empty for a
// top-level group or an unknown ID. A ParentID cycle ends the list at the
// first repeated ID (and is written to the error log).
QString GetParentIndexS(platform::db::DbGate11* db, long id, const QString& table);

// The row's ParentID as a number, name receiving its Name; Empty (name
// unchanged) when the row is not found or the query fails.
QVariant GetParentID(platform::db::DbGate11* db, long id, const QString& table, QString& name);

} // namespace mdlIndex
