#pragma once

#include <QString>

// Which records the logged-in user may see: the group permissions of grouped
// tables, the SQL conditions list windows, trees, pickers and drop-downs add
// to their queries, the bill-maker limit, the user's warehouse list, and the
// command ids that govern bill types, property tabs and grid lists.
//
// The conditions are SQL text that callers append to a WHERE clause; every
// value that comes from a user (names) is written as a quoted literal with
// its quotes doubled. A failing query raises to the caller's trap.
namespace mdlSystem {

// The quoted, comma-separated names of the warehouses the user may see;
// empty when he is not limited. Recomputed by InitUserCKList.
extern QString gUserCKList;

// The group permission id of a grouped table (or the item table grouped by
// it), compared lower-cased; 0 for a table without group permissions.
long GetGroupPermID(const QString& tableName);

// The groups the current owner may see, as "3,5,9"; "all" when a missing or
// empty row leaves every group visible, the empty text for a table without
// group permissions or an owner who ticked nothing. softID 0: the edition's.
QString GetPermGroupIDs(long groupPermID, long softID);

// "field In (ids,0)" for the visible groups of the table, or the empty text
// for no limit. For departments (sys_ugroup, v_equipmentex) a user without
// operation 5 of command 1811 is further limited to his own department (with
// its ancestors when withParents is 1) unless a group row already limits him.
QString GetPermGroupFilter(const QString& tableName, const QString& fieldName, long softID, long unused,
                           long withParents);

// "billman = '<user>'" when the user may not see other users' records of the
// command (no operation 5), else empty.
QString GetBillManFilter(long softID, long commandID);

// Recomputes gUserCKList.
void InitUserCKList();

// Permission id of a property tab of the object list window (0: no role).
long GetPropPermID(long tabID, long controlType, long gridType);
// Permission id of a list window of a grid type.
long GetGridPermID(long gridType);
// The command id whose rights govern a bill type; 0 for other types.
long GetMsgIDByOrderType(long orderType);

// Second signature: true when the user exists and the password is right
// (the one password check; an old reversible value is replaced by a hash).
// A refusal is shown. With a command code not 0, allowed receives that
// user's stored right for the operation.
bool CheckUserPwd(const QString& userName, const QString& password, long commandCode, long operation,
                  bool& allowed);

} // namespace mdlSystem
