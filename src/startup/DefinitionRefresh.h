#pragma once

#include <QString>

namespace platform::db {
class DbGate11;
}

namespace mdlSystem {

// At start-up, when the configuration database's flag SysInfo.ValueF is not
// 1: imports the edition's grid, bill and record-type definitions from the
// edition's definition file (data folder + SoftParm.DftCfgFile) into the
// configuration database, all inside one transaction. The flag becomes 1
// only with a complete import, so a failed one is tried again next start.
void DBSysInit();

} // namespace mdlSystem

namespace startup {

// One definition (a master row and its detail rows, linked by key) copied
// from source into target: the master row found by key = id (by ID = id when
// the key is "ObjID") replaces or joins the target's row with every field
// copied by name; the target's detail rows of that key are replaced by the
// source's. GridDisp rows take the target's own numbering; other detail rows
// are numbered from the target's next free ID. True when every row was
// written; the caller's transaction decides what a failure undoes.
bool ImportDefinitionSet(platform::db::DbGate11& source, platform::db::DbGate11& target, const QString& master,
                         const QString& detail, const QString& key, long id);

} // namespace startup
