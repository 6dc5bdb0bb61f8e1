#pragma once

namespace platform::db {
class DbGate11;
class Recordset;
} // namespace platform::db

// The checks that guard the approval of equipment documents, by record type:
// one before a record is submitted, one before the pass that finishes its
// flow. Each tells the user why it refuses; types it does not know pass.
namespace mdlDoc {

// 5101 asks the user to confirm (and says when quantity times price is far
// from the amount); 5301 needs as many asset rows (Equip_MX) as registered;
// 5303 needs a quantity of at least 1, a receiving warehouse and, for a
// transfer, a warehouse other than the issuing one.
bool IsValidAuthAmount(platform::db::DbGate11& db, long dbID, platform::db::Recordset& record);

// 5101 and 5106 need the asset kind, site and user fields that their layout
// shows; 5303 needs its receiving warehouse.
bool IsValidAuthFields(long dbID, platform::db::Recordset& record);

} // namespace mdlDoc
