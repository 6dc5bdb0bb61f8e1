#pragma once

#include <QString>

namespace platform::db {
class DbGate11;
}

namespace dataset {

// On the server an identity column numbers from its own counter, which rows
// inserted with an explicit ID do not move: the next row without one would
// take a number already used. The copy and import paths insert explicit IDs
// and code inserts "largest ID + 1", so every identity column gets a trigger
// that moves the counter past the largest ID a statement inserted or updated
// to. (The file engine numbers from the largest ID by itself.)
//
// Gives every identity column of the open server database the trigger
// (replacing one it has); does nothing on the file engine. Run it after creating
// tables that have identity columns.
bool FollowExplicitIdentityValues(platform::db::DbGate11& db, QString* error);

} // namespace dataset
