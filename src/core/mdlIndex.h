#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace platform::db {
class DbGate11;
}

// Numbers for new rows: the largest value of a column plus one, asked of the
// database immediately before the row is added. Nothing is reserved, so two
// workstations can draw the same number; rows are therefore added through
// InsertWithNewID, which draws again when the table's unique key refuses it.
//
// The column is "ID" when the column name is empty; the table name is put
// into the statement as it is given (any table or view with the column).
namespace mdlIndex {

// The largest value of the column; 0 for an empty table or when the query
// fails (no connection, no such table or column).
int GetMaxID(platform::db::DbGate11* db, const QString& table, const QString& column = QString());

// The smallest value of the column; 0 for an empty table or when the query fails.
int GetMinID(platform::db::DbGate11* db, const QString& table, const QString& column = QString());

// The next number: the largest value plus one, 1 for an empty table. Nothing
// when the query fails; the failure goes to the error log. (A number made up
// after a failure would collide with rows the query could not see.)
std::optional<int> GetNewID(platform::db::DbGate11* db, const QString& table, const QString& column = QString());

// The next number among the rows whose BillDate lies in the year and month of
// billDate (an accounting voucher's number within its month): the largest
// value of that month plus one, 1 for a month without rows; nothing when the
// query fails or billDate is not a date.
std::optional<int> GetNewIDOfMonth(platform::db::DbGate11* db, const QString& table, const QString& column,
                                   const QDate& billDate);

// How often InsertWithNewID draws a number before it gives up.
inline constexpr int kNewIdAttempts = 5;

// Adds a row numbered with GetNewID: `insert` writes the row with the number
// it is given and answers whether it succeeded. When it fails because
// another workstation has just taken the number (a unique-key conflict, told
// by the connection's error text or by the error `insert` raises), a new
// number is drawn and `insert` runs again, up to kNewIdAttempts times.
// Answers the number the row received; nothing when no number could be
// drawn, the insert failed for another reason, or every attempt collided.
// An error `insert` raises for another reason reaches the caller.
//
// On the server a failed statement spoils an open transaction, so inside
// BeginTrans a conflict ends the attempts: the caller rolls back.
std::optional<int> InsertWithNewID(platform::db::DbGate11* db, const QString& table, const QString& column,
                                   const std::function<bool(int id)>& insert);

// Whether a database error text tells of a unique-key (or primary-key) conflict.
bool IsUniqueKeyConflict(const QString& errorText);

} // namespace mdlIndex
