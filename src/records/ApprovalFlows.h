#pragma once

#include <QString>

// The approval flows a record type runs through (OA_FlowList, DBID = the
// record type) and who may start them.
namespace mdlDoc {

// The first flow of the record type, in the flows' order, whose starters
// (UserListPerm) admit the user; 0 when there is none or the account set
// cannot be read.
long GetUserFlowID(const QString& userName, long gridType);

} // namespace mdlDoc
