#pragma once

#include <QString>

namespace mdlSystem {

// The step an approval row added now belongs to, for a record approved
// through rows of its own approval table (ObjID the record, FlowCurNo the
// step, AuthResult the outcome): step 1 without rows; otherwise the last
// row's step, one further when it passed ("通过"). Any other outcome, an
// empty or missing one included, keeps the step: it is approved again.
// stepNo receives the step; the result is the step's name in OA_FlowDetail,
// empty when the flow has no such step (it is finished) or the look-up
// failed (logged with the table as context).
QString GetNextFlowStep(long flowID, long ownerID, const QString& table, long& stepNo);

} // namespace mdlSystem
