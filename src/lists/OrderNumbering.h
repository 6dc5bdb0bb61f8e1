#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace platform::db {
class DbGate11;
}

// Numbers of new bills and records: the prefix (its department token
// resolved), a date part, the user's number and a serial that follows the
// rows already saved in the period the format names (OrderNumberFormat.h),
// stepped on while the number is taken. Nothing is reserved: the caller
// stores the number with its row.
namespace mdlSystem {

// The number of a new bill of the type, counted in its header table; an empty
// bill date is today, a date text with up to four leading non-digits counts as
// the bare date. Empty text on any failure (logged).
QString GetOrderCode(int orderType, const QString& prefix, const QString& format, const QString& billDate);

// The number of a new row of a table, unique in codeField: counted over the
// rows of dateField in the period (the whole table when dateField is empty),
// or over the rows of objectID for the per-object formats. Empty text on any
// failure but an unreadable count, which counts as 0 (logged).
QString GetOrderCodeEx(int objectID, const QString& table, const QString& codeField, const QString& prefix,
                       const QString& format, const QString& billDate, const QString& dateField);

// The bill type's counter in TP_OrderCode: flag 1 adds one, any other flag
// takes one away; a counter at 0 stays there.
void UpdateOrderNumber(int orderType, int flag);

// Saves a new bill under a fresh number. Two workstations that draw a number
// before either saves get the same one; the header tables' unique index on
// Code refuses the second, so `insert` (which writes the row with
// the number it is given and answers whether it succeeded) is run again with
// a number drawn anew, which steps past the one just saved. Answers the number
// the bill was saved under; nothing when no number could be drawn, the insert
// failed for another reason, or every attempt collided.
std::optional<QString> InsertWithOrderCode(int orderType, const QString& prefix, const QString& format,
                                           const QString& billDate,
                                           const std::function<bool(const QString& code)>& insert);

// Inside the caller's saving transaction: the workstations that number rows
// of the table take turns from here until the transaction ends, so a number
// found free stays free until its row is stored (a lock of the transaction on
// the server, the file's write lock on the stand-alone engine). False when
// the lock could not be taken (the connection says why).
bool HoldNumbering(platform::db::DbGate11& db, const QString& table);

} // namespace mdlSystem
