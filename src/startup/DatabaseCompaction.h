#pragma once

#include <memory>

namespace platform::db {
class DbGate11;
}

namespace mdlSystem {

// Compacts the open stand-alone account set's file: closes the connection,
// empties the caller's variable (no account set is connected afterwards),
// compacts and tells the user the real outcome. A server account set is not
// a file: the user is told that compaction does not apply and the
// connection stays as it was. True only when a file was compacted.
bool DBCompactDatabase(std::unique_ptr<platform::db::DbGate11>& db);

} // namespace mdlSystem
