#pragma once

// Structure versions of the open databases; features switch on their
// thresholds (the operation log writes its statistics columns from account
// set version 13 on). Set when the databases open.
namespace core {

extern long gDBVer;    // the open account set
extern long gDBSysVer; // the configuration database's structure
extern long gSysVer;   // the configuration database's definitions

void ResetStructureVersions();

} // namespace core
