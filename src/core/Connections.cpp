/*
 * Holds the connections as owning globals that are null until assigned; the reset destroys them in
 * reverse order of declaration, the account set first.
 */
#include "Connections.h"

namespace core {

std::unique_ptr<platform::db::DbGate11> gDbSys;
std::unique_ptr<platform::db::DbGate11> gDbLan;
std::unique_ptr<platform::db::DbGate11> gDbTemp;
std::unique_ptr<platform::db::DbGate11> gDbMng;
std::unique_ptr<platform::db::DbGate11> gDbAdo;

void ResetConnections() {
    gDbAdo.reset();
    gDbMng.reset();
    gDbTemp.reset();
    gDbLan.reset();
    gDbSys.reset();
}

} // namespace core
