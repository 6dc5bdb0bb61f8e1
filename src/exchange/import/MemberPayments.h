#pragma once

#include <QDate>
#include <QString>

namespace platform::db {
class DbGate11;
}

namespace mdlIO {

// Whether a member's payment must not be imported: the member already has
// a payment of this code on that day (any time from 00:00:00 to 23:59:59).
// With a code the user is told it cannot be imported again; without one
// the user chooses (OK imports it).
bool IsExistMemPay(platform::db::DbGate11& db, qlonglong ownerID, const QDate& day, const QString& code,
                   const QString& memberCode, const QString& memberName);

} // namespace mdlIO
