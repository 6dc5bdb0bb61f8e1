#pragma once

#include <QString>

namespace platform::db {
class DbGate11;
}

namespace startup {

// What the user is told at login when the open stand-alone account set
// cannot take writes (a read-only file or folder, a full disk), so that no
// one types a whole document before learning it cannot be saved; empty when
// it takes them. The file is tried with a change that is rolled back at once;
// the server's account sets are not tried.
QString AccountSetWriteProblem(platform::db::DbGate11& db);

} // namespace startup
