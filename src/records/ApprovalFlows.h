#pragma once

#include <QString>

namespace platform::db {
class DbGate11;
}

// The read side of the approval engine: the flows a record type runs
// through (v_OA_FlowList, DBID = the record type), their steps (OA_FlowStep:
// ObjID = the flow, StepNo from 1) with their approvers, and what a record's
// history (OA_AuthStep) says about it. Nothing here writes.
//
// Approver lists are texts of user names separated by commas; membership is
// always by whole items (core/UserLists.h), so 张三 is not in 张三丰. Values
// go into the statements bound.
namespace mdlDoc {

// The first flow of the record type, in ascending StepS, whose starters
// (UserListPerm) admit the user; 0 when there is none or the account set
// cannot be read.
long GetUserFlowID(const QString& userName, long gridType);

// The number of the flow's last step; 0 when it has none or cannot be read.
long GetFlowMaxStepNo(platform::db::DbGate11& db, long flowID);

// The step's name; empty when there is no such step.
QString GetFlowStepName(platform::db::DbGate11& db, long flowID, long stepNo);

// The step's approvers with "[本级领导]" and "[上级领导]" replaced by the
// leaders (AuthGrade above 0) of the maker's own group and of the group above
// it; stepName receives the step's name (kept as passed when there is no
// step). A maker unknown to Sys_Users leaves the placeholders as they stand.
QString GetFlowStepAuthMan(platform::db::DbGate11& db, long flowID, long stepNo, const QString& billMan,
                           QString& stepName);

// The step a record has reached under the flow: the StepNo of its latest
// history row, whose StepName and NextAuthMan the out values receive. Without
// history 0, with the first step's name and stored approvers (out values kept
// when the flow has no first step). A failing read raises.
long GetCurAuthStep(platform::db::DbGate11& db, long objID, long dbID, long flowID, QString& stepName,
                    QString& nextAuthMan);

// Everybody who has acted on the record (all flows, oldest first), each once,
// joined by commas; empty when nobody.
QString GetAuthedManList(platform::db::DbGate11& db, long objID, long dbID);

// Whether the user may act on a step with these approvers: only as one of
// its names. An empty list admits nobody. Refusals are told to the user.
bool IsFlowAuthMan(const QString& authManList, const QString& userName);

// The step's list widened by the chosen names it does not hold, in order
// (a name chosen twice is added twice).
QString MergeAuthManList(const QString& stepList, const QString& chosenList);

// The three tables a list window may show as a tree (by ID and ParentID).
bool IsTreeTable(const QString& tableName);

} // namespace mdlDoc
