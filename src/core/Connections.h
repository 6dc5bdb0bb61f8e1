#pragma once

#include "platform/db/DbGate11.h"

#include <memory>

// The long-lived database connections of a run. Start-up opens them; every
// subsystem reads them, so they are declared here, in the lowest layer.
namespace core {

extern std::unique_ptr<platform::db::DbGate11> gDbSys;  // configuration database (qvcfg.sys)
extern std::unique_ptr<platform::db::DbGate11> gDbLan;  // language database (qmLan.sys)
extern std::unique_ptr<platform::db::DbGate11> gDbTemp; // template database (qvtmp.sys)
extern std::unique_ptr<platform::db::DbGate11> gDbMng;  // management database
extern std::unique_ptr<platform::db::DbGate11> gDbAdo;  // the open account set

// Closes and forgets every connection (tests call it between cases).
void ResetConnections();

} // namespace core
