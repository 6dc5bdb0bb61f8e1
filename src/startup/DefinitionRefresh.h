#pragma once

#include <QString>

namespace platform::db {
class DbGate11;
}

namespace mdlSystem {

// At start-up, when the configuration database's flag SysInfo.ValueF is not
// 1: marks it 1, then imports the edition's grid, bill and record-type
// definitions from the edition's definition file (data folder +
// SoftParm.DftCfgFile) into the configuration database, one definition at a
// time. A definition that fails is logged and undone alone and the others
// go on; a file that cannot be opened is logged. Neither is tried again at
// the next start.
void DBSysInit();

} // namespace mdlSystem

namespace startup {

// One definition (a master row and its detail rows, linked by key) copied
// from source into target in a transaction of its own: the master row found
// by key = id (by ID = id when the key is "ObjID") replaces or joins the
// target's row with every field copied by name; the target's detail rows of
// that key are replaced by the source's. GridDisp rows take the target's own
// numbering; other detail rows are numbered from the target's next free ID.
// True when every row was written; otherwise the target keeps the
// definition as it was and the error log says why.
bool ImportDefinitionSet(platform::db::DbGate11& source, platform::db::DbGate11& target, const QString& master,
                         const QString& detail, const QString& key, long id);

} // namespace startup
