#pragma once

#include <QString>

namespace platform::db {
class DbGate11;
}

// A contract's running sums and its project's, recomputed from their detail
// rows. Each statement stands by itself: one the database refuses is logged
// and the next runs. The plain forms run on the account set.
namespace mdlControl {

// The contract's progress (HT_JDGL, HTB), receipt (HT_SFB, HTB) and invoice
// (HT_FPGL, HT_SFB, HTB) sums for all time, this year (from midnight on
// 1 January) and this month, up to now; then its project's sums. A contract
// without its row is logged and changes nothing.
void UpdateJDFK(const QString& strTable, long lObjID);
void UpdateJDFK(platform::db::DbGate11& db, const QString& strTable, long lObjID);

// The project's sums of its contracts, in ten-thousands, and the shares of
// its yearly plans where a plan is set.
void UpdateHTXMB(long lXMID);
void UpdateHTXMB(platform::db::DbGate11& db, long lXMID);

// The ten custom sums of the payment details (HT_FKMX) of an HT_GCB row.
void UpdateHTFKMX(const QString& strTable, long lObjID, const QString& strTableDoc, long lIDDoc);
void UpdateHTFKMX(platform::db::DbGate11& db, long lObjID);

// The contract's received, applied and paid sums, its fee shares and its
// profit; a payment document (HT_FKB) first gets its paid amount. The
// contract table is HTB (any letter case); another name leaves the contract's
// sums alone and still stores the profit. False when a statement failed.
bool UpdateHTLR(const QString& strTable, long lObjID, const QString& strTableDoc, long lIDDoc);
bool UpdateHTLR(platform::db::DbGate11& db, const QString& strTable, long lObjID, const QString& strTableDoc,
                long lIDDoc);

} // namespace mdlControl
