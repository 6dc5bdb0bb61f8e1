#pragma once

#include <QString>

// The edition's profile row of SoftParm, read into globals that the object
// list window, the permission tree and the data services read.
namespace startup {

extern long gSoftGridType;
extern QString gTableGroup;
extern QString gTableName;
extern QString gStrIndex;
extern QString gStrNavIndex;
extern QString gRoleStrIndex;
extern QString gStrGridListIndex;
extern QString gRptStrIndex;
extern QString gDftDBMtlFile;
extern QString gTableColor;
extern QString gDftCfgFile;
extern long gColorObjID;
extern QString gTabPropInfo;
extern QString gDBIDIndex;
extern QString gFLowIndex;
extern QString gCheckList;

void ResetSoftParm();

} // namespace startup

namespace mdlSoftParm {

// Fixes the edition identity (edition 4) and the application title.
void InitSoftID();

// Reads the edition's SoftParm row from the configuration database. Ends the
// program (startup::EndProgram) when the database, the query or the row is
// missing; a single unreadable column keeps its global's value.
void InitSoftParm();

} // namespace mdlSoftParm
