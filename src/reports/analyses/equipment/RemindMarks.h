#pragma once

#include <QString>

// The report tree's reminder marks (gDicRemind): a reminder node (IsTip 1)
// is marked while its stored query returns rows.
namespace mdlRpt {

// Refreshes the marks of the nodes under lngParentID; under the root only
// the nodes whose IDs strIDList names ("38", "38,41") are walked. Marks of
// nodes outside the walk stay.
void UpdateRemindFlag(long& lngParentID, QString& strIDList);

} // namespace mdlRpt
