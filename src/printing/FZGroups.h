#pragma once

#include "core/clsCalcParm.h"

#include <QString>

// The colour and size groups of the open account set. Each kind ("Color",
// "Size") has three tables: "FZ_<kind>Group" (the groups: ID, Name, OrderNo),
// "FZ_<kind>Rel" (ObjID = group, ID = member) and "FZ_<kind>" (the members:
// ID, OrderNo, Code, Name).
namespace printing {

// Groups keyed by the group's ID followed by "K", in the groups' OrderNo
// order; each the dictionary of its members keyed by the member's ID
// followed by "K" (Key = that key, Code and name of the member), in the
// members' OrderNo order.
using FZGroupDictionary = KeyedItems<CalcParmDictionary>;

// Rebuilt at every account-set opening; the lists are "#<ID>;<Name>" per
// group joined by "|", the item-data form of a grid column's drop-down list.
extern FZGroupDictionary gDicColorGroup;
extern QString gStrColorGroupList;
extern FZGroupDictionary gDicSizeGroup;
extern QString gStrSizeGroupList;

// All four empty again (tests).
void ResetFZGroups();

} // namespace printing

namespace mdlJxc {

// Replaces groups and list with the groups of the kind and their members.
// A missing column is logged under "BuildRptParm" and read as empty; any
// other failure (a failed query, a group ID met twice) is logged there too
// and ends the loading, keeping the groups added and the list built so far.
void LoadFZGroup(const QString& kind, printing::FZGroupDictionary& groups, QString& list);

// Replaces members with the members of one group of the kind. A missing
// column is logged under "BuildRptParm" and read as empty; any other failure
// is logged under "InitColorSizeDicChild" and ends the loading, keeping the
// members added so far.
void InitColorSizeDicChild(const QString& kind, long groupID, CalcParmDictionary& members);

} // namespace mdlJxc
