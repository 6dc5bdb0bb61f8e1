#pragma once

namespace platform::db {
class DbGate11;
}

// The structure versions of the databases, read from their version tables.
namespace mdlSystem {

// The account set's version (Sys_DBInfo); also stored in core::gDBVer. Above
// 14 it also switches startup::gUsePermGroup on; below, that is left alone.
long GetDBVer(platform::db::DbGate11& db);
// The configuration database's structure version (DBInfo).
long GetDBSysVer(platform::db::DbGate11& db);
// The configuration database's definition version (SysVer).
long GetSysVer(platform::db::DbGate11& db);

} // namespace mdlSystem
