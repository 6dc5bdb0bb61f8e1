#pragma once

#include <QString>

#include <functional>

namespace platform::db {
class DbGate11;
}

namespace mdlSystem {

// At start-up, when the configuration database's flag SysInfo.ValueF is not
// 1: marks it 1, then imports the edition's grid, bill and record-type
// definitions from the edition's definition file (data folder +
// SoftParm.DftCfgFile) into the configuration database, one definition at a
// time, through the grid toolkit's definition import. A definition that
// fails is logged by the import and the others go on; a file that cannot be
// opened is logged. Neither is tried again at the next start.
void DBSysInit();

// The grid toolkit's import of one definition (mode, id, master table,
// detail table, key, the other database), a layer above start-up: the
// program installs it. Without one the refresh marks the flag and imports
// nothing.
using DefinitionImport =
    std::function<bool(long, long, const QString&, const QString&, const QString&, platform::db::DbGate11&)>;
void SetDefinitionImport(DefinitionImport import);

} // namespace mdlSystem
